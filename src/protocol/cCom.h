#pragma once
// The serial link to the Kavren Master unit: every byte the application
// exchanges with the master unit, and through it with the Dorvan sensor unit,
// passes through the one cCom.
//
// An exchange is synchronous: the command is written, then the port is
// polled until one of the answer's end marks has arrived or the time-out has
// passed. It blocks the event loop on purpose and processes no events, so the
// stream reader can never run in the middle of an exchange; the link is
// "busy" for the whole of it (including a message box it shows), and the
// stream reader's tick does nothing while it is.
//
// Every wait ends: a command after 1.5 s, a block transfer after 10 s plus 1
// ms per byte (a stored trial's text after 10 s more than the progress
// window's estimate of its storing), and a port that goes away ends the wait
// at once. A block read, and the wait for the unit to store a trial's text,
// can also be cancelled by the user (the cancel keystroke, which the observer
// reports): they then fail with "User Cancelled.". Other writes cannot be
// cancelled.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Clock;
class Host;
class LinkLamps;
class SerialPort;
class cMaster;
class cPrefs;

class cCom {
public:
    // The serial ports of the computer by system name, in the platform's order.
    using PortSource = std::function<std::vector<std::string>()>;

    // The master unit's firmware line and stream state are kept in `master`.
    cCom(SerialPort& port, Clock& clock, Host& host, LinkLamps& lamps, const cPrefs& prefs, cMaster& master,
         PortSource ports);

    // Chooses the port named by the preferences (ignoring case; of two
    // matches the later); the connection start has already shown
    // "Connecting..." on the master lamp. When no port of that name is
    // offered, no port is chosen at all, so that the link never opens another
    // port than the one the user chose. Answers true.
    bool initPort();
    // Opens the chosen port, reads the master unit's banner (its firmware
    // line goes to cMaster::firmware), and starts its command mode with "s".
    // Answers `connected`. A port that will not open shows "No Connection"
    // on the master lamp, and no message, but for a port that another
    // program holds (LinkProtocol::kPortHeld): a message names it.
    bool connect();
    // Closes the port; the link is no longer connected.
    void disconnect();
    // Which connection the link is on: counted up each time connect opens
    // the port, so that what was read of a unit at one connection is told
    // apart from the unit on the line after the next (0 before the first).
    uint64_t connection() const { return connections_; }

    // Sends a command and waits for its answer: true when an end mark
    // arrived within 1.5 s of the command leaving. The whole answer stays in
    // lastStr; a failure is reported by handleError.
    bool cmd(std::string_view command);
    // Sends a command that stops the stream ("SF0", "SD0") while frames may
    // still be arriving, and waits up to 1.5 s for its answer after its echo
    // (LinkProtocol::echoedAnswer): true when the unit answered without
    // refusing. Everything that arrived, frames and all, is read and
    // dropped; lastStr keeps the answer from its echo on.
    bool stopCmd(std::string_view command);
    // The value of the last answer: between its first "(" and the next ")".
    std::string reply() const;
    // Writes the text and a carriage return in one write; waits for nothing.
    // Nothing is written to a closed port.
    void SendMessage(std::string_view text);
    // Block read of `length` bytes of the sensor unit's memory at `address`
    // ("K"): true when the whole block arrived; it is left in datareply, and
    // everything received in lastStr. A unit that stops answering ends the
    // read after 10 s plus 1 ms per byte with "Communication time out."; the
    // cancel keystroke ends it with "User Cancelled.". With `progress` the
    // transfer progress window counts the bytes as they arrive.
    bool getData(int64_t address, int64_t length, bool progress = false);

    // A bulk write ("L"): the command, and only once it was accepted,
    // exactly the bytes it announced.
    // Sends the command (without its carriage return) and waits for the
    // unit's readiness, "(" and a carriage return: true then; false when it
    // refused ("?") or did not answer.
    bool writeDataCmd(std::string_view command);
    // Sends the bytes as they are and waits until the unit has stored them
    // (")" and a carriage return: true; "?" or no answer: false), with the
    // transfer progress window counting the bytes sent (and "stored" only
    // once the unit has said so) and its bar estimating the storing. The cancel
    // keystroke ends the wait with "User Cancelled." (the bytes sent stay
    // sent: the caller records nothing as stored).
    bool writeData(std::string_view bytes);
    // The same without the progress window (a few bytes).
    bool writeDataQuiet(std::string_view bytes);

    void clearError();
    // Names the last error (the port's, or the link's own) and shows its
    // message, when it has one, in a plain message box.
    void handleError();

    // The port's facilities the rest of the link uses directly.
    // Flush: nothing received earlier is left to be read.
    void flush();
    // Waits until the output has been sent (bounded: a stalled port gives up).
    bool waitUntilSent();
    // Reads everything received so far and drops it.
    void dropInput();
    SerialPort& port() { return port_; }

    // The port went away under the link (the stream reader found it gone).
    // Every loss takes this one path, also one that an exchange finds: the
    // stream stops, the port is closed, the lamps show the link down, and
    // the port's own error (else "not found") is said once. The operations
    // under way then fail without a message of their own.
    void lostPort();
    // The lamps of a link that is down: data and sensor off, the master unit
    // "No Connection"; the device commands are then disabled and Connect is
    // offered again.
    void showLinkDown();
    // Told on that one path, once the lamps show the link down: ends what
    // hangs on the link (continuous recording) and answers what to say of it,
    // which is said after the loss itself (empty: nothing).
    std::function<std::string()> onLinkLost;

    // The unit stopped answering altogether (an operation heard nothing of
    // two exchanges in a row): the link is treated as lost, by the loss's
    // one path, with "Communication time out." said.
    void lostUnit();
    // How many exchanges in a row heard nothing at all from the unit, not
    // even the echo of their command.
    int64_t unanswered() const { return unanswered_; }
    // That many exchanges in a row heard nothing at all: the unit has gone.
    static constexpr int64_t kSilentExchanges = 2;
    // Gives the link up (lostUnit) once the unit has heard nothing of the
    // last kSilentExchanges exchanges. Answers whether the link is still up.
    bool giveUpWhenSilent();
    // The one rule of every operation that may find the unit gone, after an
    // exchange that failed: a unit that fell silent under it (heard nothing
    // of it, or stopped answering before a transfer's end) is asked `probe`
    // (a read that changes nothing) until it answers or has heard nothing of
    // kSilentExchanges exchanges in a row; then the link is given up
    // (giveUpWhenSilent), so that the lamps and Connect show a link that is
    // gone. Answers whether the link is still up.
    bool stillAnswers(std::string_view probe);
    // An operation of several exchanges on the unit: `run` answers whether
    // it succeeded. What the link and the operation say meanwhile is held;
    // after a failure (other than the user's cancel) the one rule above is
    // applied (stillAnswers(probe));
    // then everything held is said, each message once, in the order it came
    // (so a time-out and the loss it leads to are said once). Answers what
    // `run` answered.
    bool operation(std::string_view probe, const std::function<bool()>& run);

    // While an operation holds the link's messages, the message of a failed
    // exchange or of a lost link (and whatever the operation has to say
    // through say()) is kept instead of shown, so that the operation can say
    // all of it once, in its own report.
    class MessageHold {
    public:
        explicit MessageHold(cCom& com);
        ~MessageHold();
        MessageHold(const MessageHold&) = delete;
        MessageHold& operator=(const MessageHold&) = delete;
        // What was held, each message once, in the order it came.
        const std::vector<std::string>& messages() const { return com_.held_; }

    private:
        cCom& com_;
    };
    bool holdsMessages() const { return holds_ > 0; }
    // A message of an operation on the link: shown in a plain message box,
    // or kept while the messages are held.
    void say(const std::string& text);

    // True while an exchange runs; the stream reader does nothing meanwhile.
    bool isBusy() const { return busy_ > 0; }

    bool connected = false;
    std::string lastStr;   // everything received for the last command or transfer
    std::string datareply; // the data bytes of the last block read
    bool errorflag = false;
    int64_t errorcode = 0;
    std::string errorstring;
    bool done = false;

private:
    class BusyScope;
    // One pass of a wait: lets bytes arrive for up to `ms`; false when the
    // port is gone.
    bool poll(double ms);
    bool portFailed() const;
    // Starts an exchange: nothing of an earlier failure is left over.
    void beginExchange();
    std::string readEverything();
    // Reports a failed exchange; a port that failed under it takes the loss's path.
    void finishExchange(bool portLost);
    // Ends an exchange that could not send its command: failed, and reported.
    bool failUnsent(bool portLost);
    // What a bulk write waits for: the unit's readiness, or the end of the data.
    enum class BulkWait { acceptance, end };
    bool bulkExchange(std::string_view bytes, BulkWait until, bool progress);
    // A block read's or bulk write's wait ends without its answer when the
    // port has gone (`lost`) or the deadline has passed (a time-out).
    bool endsWithoutAnswer(bool alive, double deadline, bool& lost);
    // Ends a block read's or bulk write's wait that the user cancelled: failed, cancelled.
    void endCancelled();
    // After a block read that did not complete, the rest of the block may
    // still be on its way: it is read and dropped until the line has been
    // quiet for a moment (within `limitMs`), so that it cannot pass for the
    // answer to the next command.
    void drainLine(double limitMs);
    // The loss's path, once the exchange's error is set.
    void portGone();
    // The loss's path with the error it is said with.
    void linkGone(int code);

    SerialPort& port_;
    Clock& clock_;
    Host& host_;
    LinkLamps& lamps_;
    const cPrefs& prefs_;
    cMaster& master_;
    PortSource ports_;
    std::string chosenPort_; // the device initPort chose, by the platform's name for it
    int linkError_ = 0; // a code the link itself sets (cancel, time-out), else 0
    int busy_ = 0;
    int64_t unanswered_ = 0;
    uint64_t connections_ = 0;
    int holds_ = 0;
    std::vector<std::string> held_;
};
