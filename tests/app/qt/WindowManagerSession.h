#pragma once
// A desktop of the test's own: a virtual X server (Xvfb) on a free display
// and the openbox window manager on it, started before the application and
// stopped with the session. The test then runs the application on the xcb
// platform, so that activation, raising and frames are the window manager's.
// What the window manager shows is read back with xprop, and a user's clicks
// come through the X server with xdotool, as a person's would.
//
//   WindowManagerSession desktop;       // before QApplication
//   if (!desktop.ready()) return skip;   // the programs are not installed
//   desktop.useForThisProcess();         // DISPLAY and the xcb platform
//
// WindowManagerSession bare(WindowManagerSession::Manager::none) is the
// same X server with no window manager at all, as on a bare kiosk: nothing
// frames, stacks or activates the windows but the application itself.

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

class WindowManagerSession {
public:
    enum class Manager { openbox, none };

    explicit WindowManagerSession(Manager manager = Manager::openbox) : manager_(manager)
    {
        if (!onPath("Xvfb") || !onPath("openbox") || !onPath("xprop") || !onPath("xdotool")) {
            why_ = "Xvfb, openbox, xprop and xdotool are needed";
            return;
        }
        if (!startServer())
            return;
        if (manager == Manager::none)
            return;
        wm_ = spawn({"openbox", "--sm-disable"}, -1);
        if (wm_ <= 0) {
            why_ = "openbox did not start";
            return;
        }
        // The window manager is up once it names its check window on the root.
        for (int i = 0; i < 100; ++i) {
            if (xprop({"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"))
                return;
            ::usleep(100 * 1000);
        }
        why_ = "openbox did not take over the display";
    }

    ~WindowManagerSession()
    {
        stop(wm_);
        stop(server_);
    }

    WindowManagerSession(const WindowManagerSession&) = delete;
    WindowManagerSession& operator=(const WindowManagerSession&) = delete;

    bool ready() const { return server_ > 0 && (wm_ > 0 || manager_ == Manager::none) && why_.empty(); }
    Manager manager() const { return manager_; }
    const std::string& why() const { return why_; }

    // The application of this process opens its windows on this desktop.
    void useForThisProcess() const
    {
        ::setenv("DISPLAY", display_.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }

    // The X window ids of the managed windows, bottom to top, as the window
    // manager stacks them.
    static QList<quint64> stacking() { return ids(xprop({"-root", "_NET_CLIENT_LIST_STACKING"})); }
    // The window the window manager activated; 0 for none.
    static quint64 activeWindow()
    {
        const QList<quint64> a = ids(xprop({"-root", "_NET_ACTIVE_WINDOW"}));
        return a.isEmpty() ? 0 : a.front();
    }
    // A click of the left button at a point of the screen.
    static void click(QPoint at)
    {
        const std::string command =
            "xdotool mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " click 1";
        [[maybe_unused]] const int status = std::system(command.c_str());
    }

private:
    static bool onPath(const char* program)
    {
        const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    static QString xprop(const QStringList& args)
    {
        const QString command = "xprop " + args.join(' ') + " 2>/dev/null";
        FILE* p = ::popen(command.toLocal8Bit().constData(), "r");
        if (!p)
            return {};
        QByteArray out;
        char buffer[512];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
            out.append(buffer, static_cast<qsizetype>(n));
        ::pclose(p);
        return QString::fromLocal8Bit(out);
    }

    static QList<quint64> ids(const QString& text)
    {
        QList<quint64> out;
        const int hash = text.indexOf('#');
        if (hash < 0)
            return out;
        static const QRegularExpression hex("0x[0-9a-fA-F]+");
        for (auto it = hex.globalMatch(text.mid(hash)); it.hasNext();)
            out << it.next().captured().toULongLong(nullptr, 16);
        return out;
    }

    // Xvfb picks a free display and writes its number to a pipe once it listens.
    bool startServer()
    {
        int fds[2];
        if (::pipe(fds) != 0) {
            why_ = "no pipe";
            return false;
        }
        server_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten",
                         "tcp"},
                        fds[1]);
        ::close(fds[1]);
        std::string number;
        pollfd in{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (::poll(&in, 1, 200) <= 0)
                continue;
            char c = 0;
            const ssize_t n = ::read(fds[0], &c, 1);
            if (n <= 0 || c == '\n')
                break;
            number += c;
        }
        ::close(fds[0]);
        if (server_ <= 0 || number.empty()) {
            why_ = "Xvfb did not start";
            return false;
        }
        display_ = ":" + number;
        ::setenv("DISPLAY", display_.c_str(), 1);
        return true;
    }

    // Starts a program with its output dropped; `keep` stays open in the child.
    static pid_t spawn(const std::vector<std::string>& argv, int keep)
    {
        const pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keep)
                ::close(fd);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }

    static void stop(pid_t pid)
    {
        if (pid <= 0)
            return;
        ::kill(pid, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid)
                return;
            ::usleep(100 * 1000);
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

    Manager manager_ = Manager::openbox;
    pid_t server_ = -1;
    pid_t wm_ = -1;
    std::string display_;
    std::string why_;
};
