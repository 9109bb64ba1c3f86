#pragma once
// What the core asks of the application for messages and sounds.
// The application shows windows; tests record the calls; the default writes to
// standard error so that tools without a display still say what happened.

#include <string>

// The level of a message that has none, the plain message box: alert levels
// are 1 to 4.
inline constexpr int kNoMessageLevel = 0;

class Host {
public:
    virtual ~Host() = default;

    // The message window. An alert also ends acquisition (the application
    // pauses the control panel and stops the stream and any spooling first).
    // Level chooses the picture: 1 cone, 2 baby, 3 smallclock1, 4 waytogo.
    virtual void alert(int level, const std::string& text) = 0;
    // The message window, modal; acquisition goes on.
    virtual void modalalert(int level, const std::string& text) = 0;
    // The message window, not modal; acquisition goes on.
    virtual void popupmessage(int level, const std::string& text) = 0;
    // The platform's plain modal message box.
    virtual void messageBox(const std::string& text) = 0;
    // The system beep.
    virtual void beep() = 0;
};

// Writes every message to standard error, one line each.
class StderrHost final : public Host {
public:
    void alert(int level, const std::string& text) override;
    void modalalert(int level, const std::string& text) override;
    void popupmessage(int level, const std::string& text) override;
    void messageBox(const std::string& text) override;
    void beep() override;
};

// Says nothing: for benchmarks and fuzzing, where messages are not the point.
class SilentHost final : public Host {
public:
    void alert(int, const std::string&) override {}
    void modalalert(int, const std::string&) override {}
    void popupmessage(int, const std::string&) override {}
    void messageBox(const std::string&) override {}
    void beep() override {}
};
