#pragma once
// A Host that remembers every message, in order, for tests to inspect.

#include <functional>
#include <string>
#include <vector>

#include "shell/Host.h"

class FakeHost final : public Host {
public:
    struct Message {
        std::string kind; // "alert", "modalalert", "popupmessage", "box"
        int level = kNoMessageLevel; // a plain message box has none
        std::string text;
        bool operator==(const Message&) const = default;
    };

    void alert(int level, const std::string& text) override { messages.push_back({"alert", level, text}); }
    void modalalert(int level, const std::string& text) override
    {
        messages.push_back({"modalalert", level, text});
        // What happens while the message waits for its answer.
        if (whileModal)
            whileModal();
    }
    void popupmessage(int level, const std::string& text) override { messages.push_back({"popupmessage", level, text}); }
    void messageBox(const std::string& text) override { messages.push_back({"box", kNoMessageLevel, text}); }
    void beep() override { ++beeps; }

    std::vector<Message> messages;
    int beeps = 0;
    std::function<void()> whileModal;
};

// Printed by GoogleTest when a comparison fails.
void PrintTo(const FakeHost::Message& m, std::ostream* os);
