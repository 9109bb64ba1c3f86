// kavren-emulator: the master and sensor units on a pseudo-terminal. The
// protocol lives in Device; this file only moves bytes between it, the
// pseudo-terminal, standard input and the log, and keeps time.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "shell/AtomicFile.h"
#include "kavren-emulator/Console.h"
#include "kavren-emulator/Device.h"
#include "kavren-emulator/Options.h"
#include "kavren-emulator/Pty.h"

namespace {

using emulator::Micros;

// Set only by onSignal, and read by the main loop on each pass.
volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

// Output the application has not taken yet is kept up to this much; beyond
// it the oldest is dropped, as a serial line would lose it.
constexpr std::size_t kMaxPendingOutput = 256 * 1024;

// Owns the device model, the pseudo-terminal and the log, and runs one loop that polls them
// together with standard input.
class Program {
public:
    explicit Program(emulator::ProgramOptions options) : options_(std::move(options)) {}

    int run();

private:
    // Microseconds on the steady clock since the Program was built. This is the one time base
    // handed to the device and written in the log.
    Micros now() const
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_)
            .count();
    }
    void say(const std::string& line)
    {
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    void note(const std::string& text) { writeLog(emulator::LogEntry{now(), false, text}); }
    // A command entry with a known gap gets the gap appended: at 1500000 µs with sincePrevious
    // 12500 the line reads "[    1.500000] < text  (+12.5 ms)". Other entries are marked '<' for a
    // command and '*' for a note. Each line is flushed at once.
    void writeLog(const emulator::LogEntry& e)
    {
        if (e.command && e.sincePrevious >= 0)
            std::fprintf(log_, "[%12.6f] < %s  (+%.1f ms)\n", static_cast<double>(e.at) / 1e6, e.text.c_str(),
                         static_cast<double>(e.sincePrevious) / 1e3);
        else
            std::fprintf(log_, "[%12.6f] %c %s\n", static_cast<double>(e.at) / 1e6, e.command ? '<' : '*',
                         e.text.c_str());
        std::fflush(log_);
    }
    // Called after each device call that may log, so entries keep the order in which they
    // happened.
    void drainLog()
    {
        for (const emulator::LogEntry& e : device_->takeLog())
            writeLog(e);
    }

    bool openLog(std::string* error);
    std::optional<emulator::SensorMemory> loadMemory(std::string* error);
    bool saveMemory();
    bool openPty(std::string* error);
    void closePty();
    void endSession();
    void readDevice();
    void writeDevice();
    void readConsole();

    emulator::ProgramOptions options_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::optional<emulator::Device> device_;
    emulator::Pty pty_;
    FILE* log_ = stderr;
    // True from device_->open() until endSession(); only then is the pseudo-terminal read, written
    // and polled.
    bool session_ = false;
    bool stdinOpen_ = true;
    bool quit_ = false;
    bool linked_ = false;
    // Device output the application has not yet taken, capped at kMaxPendingOutput.
    std::string pending_;
    // Console input after its last newline, waiting for the rest of the line.
    std::string consoleBuffer_;
};

bool Program::openLog(std::string* error)
{
    if (!options_.logFile)
        return true;
    // Opened for appending. On failure log_ falls back to stderr, so later notes still have
    // somewhere to go.
    log_ = std::fopen(options_.logFile->c_str(), "a");
    if (!log_) {
        *error = "cannot open the log " + *options_.logFile + ": " + std::strerror(errno);
        log_ = stderr;
        return false;
    }
    return true;
}

// Uses the memory file's image if the file exists, or else a standard memory from the sensor
// setup. It then appends each trial file in the order given, and the first failure stops
// everything. The file is written back only when it was newly made or trials were added, so an
// image that is merely loaded is left as it is.
std::optional<emulator::SensorMemory> Program::loadMemory(std::string* error)
{
    std::optional<emulator::SensorMemory> memory;
    bool fresh = true;
    if (options_.memoryFile && std::filesystem::exists(*options_.memoryFile)) {
        auto bytes = readWholeFile(*options_.memoryFile);
        if (!bytes) {
            *error = "cannot read the memory file " + *options_.memoryFile;
            return std::nullopt;
        }
        std::string why;
        memory = emulator::SensorMemory::fromImage(std::move(*bytes), &why);
        if (!memory) {
            *error = "the memory file " + *options_.memoryFile + " is not a memory image: " + why +
                     " (it is left as it is)";
            return std::nullopt;
        }
        fresh = false;
    } else {
        memory = emulator::SensorMemory::standard(options_.device.sensor);
    }
    // Byte 0x0F is the model number. appendTrial does not check it, so the check is made here.
    if (!options_.storeFiles.empty() && memory->at(0x0F) != 2) {
        *error = "only a model-2 sensor unit keeps stored trials (its memory says model " +
                 std::to_string(memory->at(0x0F)) + ")";
        return std::nullopt;
    }
    for (const std::string& file : options_.storeFiles) {
        auto text = readWholeFile(file);
        if (!text) {
            *error = "cannot read the trial " + file;
            return std::nullopt;
        }
        std::string why;
        if (!memory->appendTrial(*text, &why)) {
            *error = "cannot store " + file + ": " + why;
            return std::nullopt;
        }
    }
    if (options_.memoryFile && (fresh || !options_.storeFiles.empty())) {
        std::string why;
        if (!writeFileAtomically(*options_.memoryFile, memory->image(), &why)) {
            *error = "cannot write the memory file " + *options_.memoryFile + ": " + why;
            return std::nullopt;
        }
    }
    return memory;
}

bool Program::saveMemory()
{
    if (!options_.memoryFile)
        return true;
    std::string why;
    if (writeFileAtomically(*options_.memoryFile, device_->memory().image(), &why))
        return true;
    note("cannot write the memory file " + *options_.memoryFile + ": " + why + " (the earlier image is kept)");
    return false;
}

// The link may replace an existing symbolic link, dangling or not, because symlink_status does not
// follow it. Any other kind of file makes this fail. The removal's error is not checked, and
// create_symlink then sets ec afresh.
bool Program::openPty(std::string* error)
{
    if (!pty_.open(error))
        return false;
    if (options_.linkPath) {
        namespace fs = std::filesystem;
        const fs::path link(*options_.linkPath);
        std::error_code ec;
        const auto st = fs::symlink_status(link, ec);
        if (fs::exists(st) && !fs::is_symlink(st)) {
            *error = *options_.linkPath + " exists and is no symbolic link: it is left alone";
            return false;
        }
        fs::remove(link, ec);
        fs::create_symlink(pty_.path(), link, ec);
        if (ec) {
            *error = "cannot link " + *options_.linkPath + ": " + ec.message();
            return false;
        }
        // Set only once the link exists, so closePty removes only a link this run has made.
        linked_ = true;
    }
    return true;
}

void Program::closePty()
{
    if (linked_ && options_.linkPath) {
        std::error_code ec;
        // The comparison must come before pty_.close(), which clears the path. A link that now
        // points somewhere else is left alone.
        if (std::filesystem::read_symlink(*options_.linkPath, ec) == pty_.path())
            std::filesystem::remove(*options_.linkPath, ec);
        linked_ = false;
    }
    pty_.close();
}

// Drops any output still waiting and calls pty_.reset() to flush both queues. reset() also
// discards the open and close events caused by its own brief open of the device.
void Program::endSession()
{
    device_->close(now());
    session_ = false;
    pending_.clear();
    pty_.reset();
}

// The master side was opened non-blocking, so this loop drains everything waiting and then stops
// at EAGAIN.
void Program::readDevice()
{
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(pty_.fd(), buf, sizeof buf);
        if (n > 0) {
            device_->receive(std::string_view(buf, static_cast<std::size_t>(n)), now());
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // nothing more (EAGAIN), or the device was closed (EIO)
    }
}

void Program::writeDevice()
{
    const std::string out = device_->transmit(now());
    // Transmit is called even with no session, and its output is then thrown away.
    if (!session_)
        return;
    pending_ += out;
    // Drops the oldest bytes: 300 KiB waiting loses 300×1024 − 256×1024 = 45056 bytes from the
    // front.
    if (pending_.size() > kMaxPendingOutput) {
        const std::size_t lost = pending_.size() - kMaxPendingOutput;
        pending_.erase(0, lost);
        note("output overflow: " + std::to_string(lost) + " bytes lost (the application is not reading)");
    }
    while (!pending_.empty()) {
        const ssize_t n = ::write(pty_.fd(), pending_.data(), pending_.size());
        if (n > 0) {
            pending_.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Write would block (EAGAIN) or failed. What is left stays in pending_, and the next poll
        // asks for POLLOUT.
        break;
    }
}

// Only one read is made, because standard input is blocking and is read only after a zero-timeout
// poll has reported input.
void Program::readConsole()
{
    char buf[1024];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        // Standard input has ended (run in the background, say): the
        // emulator goes on until it is stopped.
        stdinOpen_ = false;
        return;
    }
    if (n < 0)
        return;
    consoleBuffer_.append(buf, static_cast<std::size_t>(n));
    std::size_t eol;
    // Runs each complete line and keeps any partial line for the next call.
    while ((eol = consoleBuffer_.find('\n')) != std::string::npos) {
        const std::string line = consoleBuffer_.substr(0, eol);
        consoleBuffer_.erase(0, eol + 1);
        const emulator::ConsoleResult r = emulator::runConsoleCommand(*device_, line, now());
        if (!r.reply.empty())
            say(r.reply);
        drainLog();
        if (r.quit)
            quit_ = true;
        // A hang-up ends any session, closes the pseudo-terminal and opens a new one, whose path
        // is printed. If that fails, the program quits.
        if (r.hangup) {
            if (session_)
                endSession();
            closePty();
            std::string error;
            if (!openPty(&error)) {
                note("hangup: " + error);
                say("error: " + error);
                quit_ = true;
                return;
            }
            note("hung up; now on " + pty_.path());
            say(pty_.path());
        }
    }
    // A line longer than 4096 bytes without a newline is discarded.
    if (consoleBuffer_.size() > 4096)
        consoleBuffer_.clear();
}

// The set-up order is: log, memory, device, pseudo-terminal. Any failure returns 1 before the loop
// starts. The pseudo-terminal's path is always the first line written to stdout.
int Program::run()
{
    std::string error;
    if (!openLog(&error)) {
        std::fprintf(stderr, "kavren-emulator: %s\n", error.c_str());
        return 1;
    }
    auto memory = loadMemory(&error);
    if (!memory) {
        std::fprintf(stderr, "kavren-emulator: %s\n", error.c_str());
        return 1;
    }
    device_.emplace(options_.device, std::move(*memory));
    if (!openPty(&error)) {
        std::fprintf(stderr, "kavren-emulator: %s\n", error.c_str());
        closePty();
        return 1;
    }
    // The first line of output: the device to open.
    say(pty_.path());

    for (const emulator::Fault& f : options_.faults)
        device_->arm(f, now());
    note("master model " + std::to_string(options_.device.masterModel) + ", sensor model " +
         std::to_string(options_.device.sensor.model) + ", on " + pty_.path());
    drainLog();

    // Standard input stays blocking (it may be the terminal the emulator was
    // started from, shared with the shell): it is read only when poll says
    // there is something, one read at a time.
    while (!stopRequested && !quit_) {
        // Without a session, look for the application every few
        // milliseconds; with one, wake for the device's next output.
        int timeoutMs = 5;
        if (session_) {
            timeoutMs = 20;
            if (const auto next = device_->nextActivity()) {
                const Micros wait = *next - now();
                // Rounds up to whole milliseconds and caps at 20: a wait of 2300 µs gives 3 ms,
                // and an activity already due gives 0.
                timeoutMs = static_cast<int>(std::clamp<Micros>((wait + 999) / 1000, 0, 20));
            }
            if (!pending_.empty())
                timeoutMs = std::min(timeoutMs, 5);
        }
        pollfd fds[3];
        nfds_t count = 0;
        if (stdinOpen_)
            fds[count++] = pollfd{STDIN_FILENO, POLLIN, 0};
        if (pty_.notifyFd() >= 0)
            fds[count++] = pollfd{pty_.notifyFd(), POLLIN, 0};
        // POLLOUT is asked for only while output waits. Otherwise poll would return at once
        // whenever the device could take more.
        if (session_)
            fds[count++] = pollfd{pty_.fd(), static_cast<short>(POLLIN | (pending_.empty() ? 0 : POLLOUT)), 0};
        ::poll(fds, count, timeoutMs);

        if (session_)
            readDevice();

        const emulator::Pty::Notes notes = pty_.readNotes();
        const bool open = pty_.deviceOpen();
        // A close event ends the session even if the device is open again by now. A quick
        // reconnect therefore ends the old session here, and the next check starts a new one in
        // the same pass.
        if (session_ && (!open || notes.closed)) {
            endSession();
            drainLog();
        }
        if (!session_ && open) {
            // Flushed before device_->open so that bytes left by an earlier client do not reach
            // the new session.
            pty_.reset();
            device_->open(now());
            session_ = true;
        }

        if (stdinOpen_) {
            pollfd in{STDIN_FILENO, POLLIN, 0};
            // Standard input is checked again with a zero-timeout poll rather than read from the
            // first poll's results.
            if (::poll(&in, 1, 0) > 0)
                readConsole();
        }
        // Checked before writeDevice, so no output is sent after a quit or a signal.
        if (quit_ || stopRequested)
            break;

        writeDevice();
        drainLog();
        if (device_->takeMemoryWritten())
            saveMemory();
    }

    // Only the device is closed here, not the whole session: closePty below closes the
    // pseudo-terminal.
    if (session_)
        device_->close(now());
    note("stopped");
    drainLog();
    closePty();
    if (log_ != stderr)
        std::fclose(log_);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const emulator::ParsedOptions parsed = emulator::parseOptions(args);
    if (parsed.options.help) {
        std::fputs(emulator::usage().c_str(), stdout);
        return 0;
    }
    // --help is checked first, so it wins over any option error. Bad options exit with 2.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "kavren-emulator: %s\nTry kavren-emulator --help.\n", parsed.error.c_str());
        return 2;
    }

    // sa_flags is zeroed and SA_RESTART is not set, so a blocking poll or read is interrupted, and
    // the loop sees stopRequested on its next check.
    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    // Ignoring SIGPIPE makes a write to a closed pipe fail with EPIPE instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    Program program(parsed.options);
    return program.run();
}
