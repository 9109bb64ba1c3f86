/*
 * Implements StderrHost by routing every call through one formatter, which prefixes "kavren:" and
 * the kind of message. Alerts and modal alerts print the same way.
 */
#include "shell/Host.h"

#include <cstdio>

namespace {
void say(const char* kind, int level, const std::string& text)
{
    // The level is printed in parentheses only when one was given. messageBox passes
    // kNoMessageLevel and so prints the plain form.
    if (level != kNoMessageLevel)
        std::fprintf(stderr, "kavren: %s (%d): %s\n", kind, level, text.c_str());
    else
        std::fprintf(stderr, "kavren: %s: %s\n", kind, text.c_str());
}
} // namespace

void StderrHost::alert(int level, const std::string& text) { say("alert", level, text); }
void StderrHost::modalalert(int level, const std::string& text) { say("alert", level, text); }
void StderrHost::popupmessage(int level, const std::string& text) { say("message", level, text); }
void StderrHost::messageBox(const std::string& text) { say("message", kNoMessageLevel, text); }
// Writes the BEL character, which a terminal may sound. No newline follows it.
void StderrHost::beep() { std::fputs("\a", stderr); }
