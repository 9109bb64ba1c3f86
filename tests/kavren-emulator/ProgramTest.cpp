// The emulator as a program: its first line, the pseudo-terminal it serves
// session after session, its standard input, its log and its memory file.
// These run the real program over a real pseudo-terminal; every wait has a
// deadline, and none lasts longer than the answer takes to come.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

// Runs the built emulator as a child process and checks it from both of its ends: its standard
// streams through pipes, and the device it creates through a raw port. Emulator spawns the program
// and reads the first stdout line as the device path; Port opens that path; tell() sends console
// commands that change what the port sees. Every read and wait polls against kDeadlineMs and
// returns as soon as the awaited data arrives. The emulator is always created first because the
// port path only exists once it has printed it.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Shared by line(), wait(), readUntil(), waitUnread() and readAtLeast(); each gives up and returns
// what it has once this many milliseconds pass.
constexpr int kDeadlineMs = 5000; // only reached when something is wrong

// A running kavren-emulator with pipes on its standard streams.
class Emulator {
public:
    // Creates three pipes and hands the child the read end of one as stdin and the write ends of
    // the others as stdout and stderr. If any pipe fails, nothing is spawned and every descriptor
    // stays -1.
    explicit Emulator(std::vector<std::string> args)
    {
        int in[2], out[2], err[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        // After the dup2 actions the child closes all six original pipe ends, so it holds only fds
        // 0 to 2 and the parent's read ends see end of file when the child exits.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        // The executable path comes from the KAVREN_EMULATOR_PROGRAM macro and also serves as
        // argv[0].
        args.insert(args.begin(), KAVREN_EMULATOR_PROGRAM);
        // argv points into the strings of args, so args must stay alive and unchanged until
        // posix_spawn returns; the trailing nullptr ends the list as posix_spawn requires.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // On spawn failure pid_ is -1, so the destructor sends no signal, but the pipes are still
        // kept and closed.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        // The parent has closed the child's ends above and keeps only the write end of stdin and
        // the read ends of stdout and stderr.
        stdin_ = in[1];
        stdout_ = out[0];
        stderr_ = err[0];
        ::fcntl(stdout_, F_SETFL, O_NONBLOCK);
        ::fcntl(stderr_, F_SETFL, O_NONBLOCK);
    }
    // A child still running is sent SIGTERM and reaped through wait(); exited_ keeps an already
    // reaped pid from being signalled.
    ~Emulator()
    {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGTERM);
            wait();
        }
        for (int fd : {stdin_, stdout_, stderr_})
            if (fd >= 0)
                ::close(fd);
    }

    // The next line of standard output.
    std::optional<std::string> line()
    {
        const auto end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        for (;;) {
            // Lines already buffered are handed out one per call, so several lines arriving in one
            // read are not lost; the returned text excludes the newline.
            if (const std::size_t eol = out_.find('\n'); eol != std::string::npos) {
                std::string l = out_.substr(0, eol);
                out_.erase(0, eol + 1);
                return l;
            }
            const int left =
                static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
            if (left <= 0)
                return std::nullopt;
            pollfd p{stdout_, POLLIN, 0};
            // A poll timeout or interruption loops back, where the remaining time is recomputed
            // and the deadline check ends the loop.
            if (::poll(&p, 1, left) <= 0)
                continue;
            char buf[512];
            const ssize_t n = ::read(stdout_, buf, sizeof buf);
            // Zero means the child closed stdout; a negative value is a read error. Both end the
            // call with no line.
            if (n <= 0)
                return std::nullopt;
            out_.append(buf, static_cast<std::size_t>(n));
        }
    }

    void tell(const std::string& command)
    {
        const std::string l = command + "\n";
        // A failed ASSERT here returns only from tell(); the test body continues and the failure
        // is still recorded.
        ASSERT_EQ(::write(stdin_, l.data(), l.size()), static_cast<ssize_t>(l.size()));
    }

    // The exit status, or -1 when it does not end in time.
    int wait()
    {
        // Checks with WNOHANG every 2 ms. A normal exit gives its code; a signal gives 128 plus
        // its number, so a process ended by SIGTERM (15) reports 143.
        const auto end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        while (Clock::now() < end) {
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            ::usleep(2000);
        }
        return -1;
    }

    // Drains only what stderr holds right now and adds it to err_, so each call returns everything
    // seen so far. Called after wait(), the child has exited and all its output is already in the
    // pipe.
    std::string errors()
    {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(stderr_, buf, sizeof buf)) > 0)
            err_.append(buf, static_cast<std::size_t>(n));
        return err_;
    }
    // Includes any bytes line() buffered but did not yet hand out.
    std::string allOutput()
    {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(stdout_, buf, sizeof buf)) > 0)
            out_.append(buf, static_cast<std::size_t>(n));
        return out_;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int stdin_ = -1, stdout_ = -1, stderr_ = -1;
    std::string out_, err_;
};

// The application's end of the line: the device opened raw, as a serial
// port library opens it.
class Port {
public:
    // O_NOCTTY keeps the device from becoming the test's controlling terminal; O_NONBLOCK lets
    // open and read return at once. cfmakeraw turns off echo and line editing, so CR, NUL and
    // other bytes arrive unchanged.
    explicit Port(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        if (fd_ < 0)
            return;
        termios t{};
        ::tcgetattr(fd_, &t);
        ::cfmakeraw(&t);
        ::cfsetspeed(&t, B115200);
        ::tcsetattr(fd_, TCSANOW, &t);
    }
    ~Port() { close(); }
    // Resetting fd_ to -1 makes a later close() or the destructor do nothing.
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    bool isOpen() const { return fd_ >= 0; }

    void write(const std::string& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

    // Reads until the text received ends with `end`, or the deadline.
    std::string readUntil(const std::string& end)
    {
        std::string got;
        const auto deadline = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        while (Clock::now() < deadline) {
            // Matching is by suffix of everything received; after the deadline the partial text is
            // returned so the comparison in the test shows what came.
            if (got.size() >= end.size() && got.compare(got.size() - end.size(), end.size(), end) == 0)
                return got;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0)
                got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

    // Waits, reading nothing, until `n` bytes wait to be read.
    bool waitUnread(int n)
    {
        // FIONREAD reports bytes queued without consuming them, which proves the emulator sent
        // data while leaving it in the device for the next session to not see.
        const auto deadline = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        int waiting = 0;
        while (Clock::now() < deadline) {
            if (::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting >= n)
                return true;
            ::usleep(2000);
        }
        return false;
    }

    // Reads until at least `n` bytes have come, or the deadline.
    std::string readAtLeast(std::size_t n)
    {
        std::string got;
        const auto deadline = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        while (got.size() < n && Clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0)
                continue;
            char buf[4096];
            const ssize_t r = ::read(fd_, buf, sizeof buf);
            if (r > 0)
                got.append(buf, static_cast<std::size_t>(r));
        }
        return got;
    }

private:
    int fd_ = -1;
};

// Two CR LF lines, 30 bytes in all, sent at the start of each session.
const std::string kBanner = "Kavren Master\r\nFirmware 2.31\r\n";
// Options that set the banner and reply delays to zero and turn pacing off, so tests wait only for
// the program itself.
const std::vector<std::string> kQuick{"--banner-delay", "0", "--reply-delay", "0", "--no-pacing"};

// Appends the test's own options after kQuick.
std::vector<std::string> quick(std::vector<std::string> more)
{
    std::vector<std::string> args = kQuick;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the XXXXXX in place; on failure path_ stays empty and names built by
        // operator/ become relative.
        std::string templ = (fs::temp_directory_path() / "kavren-emulator-test-XXXXXX").string();
        if (::mkdtemp(templ.data()))
            path_ = templ;
    }
    ~TempFolder()
    {
        std::error_code ec;
        // The error_code overload keeps removal failures from throwing in the destructor.
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// Reads the whole file in binary; a missing file gives an empty string.
std::string fileBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// --help exits 0 with usage on stdout; an unknown option exits 2, names the option on stderr and
// prints no device path.
TEST(Program, HelpAndMistakenOptions)
{
    Emulator help({"--help"});
    EXPECT_EQ(help.wait(), 0);
    EXPECT_NE(help.allOutput().find("Usage: kavren-emulator"), std::string::npos);

    Emulator bad({"--weight", "heavy"});
    EXPECT_EQ(bad.wait(), 2);
    EXPECT_NE(bad.errors().find("--weight"), std::string::npos);
    EXPECT_EQ(bad.allOutput(), "") << "no device path when it will not run";
}

// The first stdout line must name a character device that stays usable across several open and
// close cycles.
TEST(Program, ServesEverySessionOfTheDeviceItNamesFirst)
{
    Emulator emu(kQuick);
    const auto path = emu.line();
    ASSERT_TRUE(path);
    struct stat st{};
    ASSERT_EQ(::stat(path->c_str(), &st), 0) << *path;
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    {
        Port port(*path);
        ASSERT_TRUE(port.isOpen());
        EXPECT_EQ(port.readUntil(kBanner), kBanner);
        port.write("s\r");
        EXPECT_EQ(port.readUntil("Ruzo\r\n"), "s\r\nRuzo\r\n");
        port.write("U\r");
        EXPECT_EQ(port.readUntil(">"), "U(KM2-00417)\r\n>");
        port.write("G\r");
        // G starts a stream; two frames of 52 bytes are read and each must start with two NUL
        // bytes.
        const std::string frames = port.readAtLeast(2 * 52);
        ASSERT_GE(frames.size(), 2u * 52);
        EXPECT_EQ(frames.substr(0, 2), std::string(2, '\0'));
        EXPECT_EQ(frames.substr(52, 2), std::string(2, '\0'));
        // Leave frames unread: the next session must not see them.
        EXPECT_TRUE(port.waitUnread(52));
    }
    // Once the emulator has seen the port close, the stream is over.
    emu.tell("status");
    // A reply is only read after the port is closed, so the status line must already reflect that
    // close.
    EXPECT_NE(emu.line().value_or("").find("port closed, not streaming"), std::string::npos);
    {
        // Opened again: a new session with its own banner and nothing left
        // over from the last one.
        Port port(*path);
        EXPECT_EQ(port.readUntil(kBanner), kBanner);
        port.write("G\r");
        EXPECT_TRUE(port.waitUnread(52));
        port.close();
        // Closed and opened at once, as the application does on every
        // connect, which then reads the banner 60 ms later.
        Port again(*path);
        ::usleep(60000);
        EXPECT_EQ(again.readUntil(kBanner), kBanner);
        again.write("U\r");
        EXPECT_EQ(again.readUntil(">"), "U(KM2-00417)\r\n>");
    }
    emu.tell("quit");
    EXPECT_EQ(emu.line(), "bye");
    EXPECT_EQ(emu.wait(), 0);
}

// With 25 garbage bytes the first read is 25 + 30 = 55 bytes, the garbage followed by the banner.
TEST(Program, GarbageGivenAtStartComesInTheFirstSession)
{
    Emulator emu(quick({"--fault", "garbage 25"}));
    const auto path = emu.line();
    ASSERT_TRUE(path);
    Port port(*path);
    const std::string first = port.readUntil(kBanner);
    ASSERT_EQ(first.size(), 25 + kBanner.size());
    EXPECT_EQ(first.substr(25), kBanner);
}

// With --link, the symlink names the device; hangup prints a new device path and the link is moved
// to it.
TEST(Program, StandardInputDrivesTheUnitsAndHangsUp)
{
    TempFolder dir;
    const fs::path link = dir / "device";
    Emulator emu(quick({"--link", link.string()}));
    const auto path = emu.line();
    ASSERT_TRUE(path);
    EXPECT_EQ(fs::read_symlink(link), *path);

    Port port(link.string());
    EXPECT_EQ(port.readUntil(kBanner), kBanner);
    emu.tell("fault refuse U");
    EXPECT_EQ(emu.line(), "ok: refuse U");
    port.write("U\r");
    EXPECT_EQ(port.readUntil(">"), "U\r\n?\r\n>");
    emu.tell("status");
    const auto status = emu.line();
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("port open"), std::string::npos) << *status;
    emu.tell("nonsense");
    EXPECT_EQ(emu.line().value_or("").rfind("error: ", 0), 0u);

    emu.tell("hangup");
    EXPECT_EQ(emu.line(), "ok: hanging up");
    const auto second = emu.line();
    ASSERT_TRUE(second);
    EXPECT_EQ(fs::read_symlink(link), *second) << "the link follows the new device";
    port.close();
    Port again(link.string());
    EXPECT_EQ(again.readUntil(kBanner), kBanner);

    // On leaving it removes its link.
    emu.tell("quit");
    EXPECT_EQ(emu.wait(), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

// The image file is 131072 bytes from the start. The write reply can come before the file is
// updated, so byte 0x4F is polled until it reads 5 or the deadline passes; a second run reads it
// back through E4F.
TEST(Program, KeepsTheSensorMemoryInItsFileAcrossRuns)
{
    TempFolder dir;
    const fs::path memory = dir / "sensor.bin";
    {
        Emulator emu(quick({"--memory", memory.string()}));
        const auto path = emu.line();
        ASSERT_TRUE(path);
        EXPECT_EQ(fileBytes(memory).size(), 131072u) << "a fresh image is written at start";
        Port port(*path);
        port.readUntil(kBanner);
        port.write("W4F 05\r");
        EXPECT_EQ(port.readUntil(">"), "W4F 05\r\n>");
        const auto deadline = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
        while (fileBytes(memory)[0x4F] != 5 && Clock::now() < deadline)
            ::usleep(2000);
        EXPECT_EQ(fileBytes(memory)[0x4F], 5);
        emu.tell("quit");
        EXPECT_EQ(emu.wait(), 0);
    }
    {
        Emulator emu(quick({"--memory", memory.string()}));
        const auto path = emu.line();
        ASSERT_TRUE(path);
        Port port(*path);
        port.readUntil(kBanner);
        port.write("E4F\r");
        EXPECT_EQ(port.readUntil(">"), "E4F(05)\r\n>");
    }
}

// A file that is not an image ends the run with exit 1, quotes its content in the error, and keeps
// its bytes unchanged.
TEST(Program, RefusesADamagedMemoryFileAndLeavesItAlone)
{
    TempFolder dir;
    const fs::path memory = dir / "sensor.bin";
    std::ofstream(memory, std::ios::binary) << "not a memory image";
    Emulator emu(quick({"--memory", memory.string()}));
    EXPECT_EQ(emu.wait(), 1);
    EXPECT_NE(emu.errors().find("not a memory image"), std::string::npos);
    EXPECT_EQ(fileBytes(memory), "not a memory image");
}

// After one trial file is stored, E4F reads 01; K50 4 returns five bytes, the last being the trial
// file's length, here 26.
TEST(Program, StoresTrialsGivenAtStart)
{
    TempFolder dir;
    const fs::path trial = dir / "trial.txt";
    const std::string text = "3\r\nStored one     1/2/25\r\n";
    std::ofstream(trial, std::ios::binary) << text;
    Emulator emu(quick({"--store", trial.string()}));
    const auto path = emu.line();
    ASSERT_TRUE(path);
    Port port(*path);
    port.readUntil(kBanner);
    port.write("E4F\r");
    EXPECT_EQ(port.readUntil(">"), "E4F(01)\r\n>");
    port.write("K50 4\r");
    const std::string entry{'\x00', '\x03', '\xE8', '\x00', static_cast<char>(text.size())};
    EXPECT_EQ(port.readUntil(">"), "K50 4(" + entry + ")\r\n>");

    // A model-1 unit keeps no directory: its axial slope lies there.
    Emulator model1(quick({"--sensor", "1", "--store", trial.string()}));
    EXPECT_EQ(model1.wait(), 1);
    EXPECT_NE(model1.errors().find("only a model-2 sensor unit keeps stored trials"), std::string::npos);
}

// The port is closed inside the block before quit, so both port events reach the log; every entry
// starts with a bracketed time, and the second command also carries "(+" with the time since the
// first.
TEST(Program, LogsEveryCommandWithItsTime)
{
    TempFolder dir;
    const fs::path log = dir / "emulator.log";
    Emulator emu(quick({"--log", log.string()}));
    const auto path = emu.line();
    ASSERT_TRUE(path);
    {
        Port port(*path);
        port.readUntil(kBanner);
        port.write("U\rZ\r");
        port.readUntil("Unknown Command\r\n>");
    }
    emu.tell("quit");
    EXPECT_EQ(emu.wait(), 0);
    const std::string text = fileBytes(log);
    EXPECT_NE(text.find("] < U\n"), std::string::npos) << text;
    EXPECT_NE(text.find("] < Z  (+"), std::string::npos) << "with the time since the last command: " << text;
    EXPECT_NE(text.find("] * port opened\n"), std::string::npos) << text;
    EXPECT_NE(text.find("] * port closed\n"), std::string::npos) << text;
    EXPECT_EQ(text.front(), '[');
    EXPECT_EQ(emu.errors(), "") << "the log went to the file";
}

} // namespace
