/*
 * Turns each link and mode call into one line appended to `calls`, in call order, and answers the
 * tests' lookups over those lines by prefix or by exact match.
 */
#include "support/RecordingLinkObserver.h"

#include <algorithm>

namespace {
// The state is written as its enum's number, so a link in a state numbered 2 with text "Ready"
// gives "sensor 2 Ready".
std::string line(const char* link, Globals::linkstatus state, const std::string& text)
{
    return std::string(link) + " " + std::to_string(static_cast<int>(state)) + " " + text;
}
} // namespace

void RecordingLinkObserver::setMasterLink(Globals::linkstatus state, const std::string& text)
{
    calls.push_back(line("master", state, text));
}

void RecordingLinkObserver::setSensorLink(Globals::linkstatus state, const std::string& text)
{
    calls.push_back(line("sensor", state, text));
}

void RecordingLinkObserver::setDataLink(Globals::linkstatus state, const std::string& text)
{
    calls.push_back(line("data", state, text));
}

void RecordingLinkObserver::dataModeChanged(Globals::DAQmode mode)
{
    calls.push_back("mode " + std::to_string(static_cast<int>(mode)));
}

std::vector<std::string> RecordingLinkObserver::starting(std::string_view prefix) const
{
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) == 0)
            out.push_back(c);
    return out;
}

int RecordingLinkObserver::count(std::string_view call) const
{
    // Counts whole lines only; a call that merely begins with `call` is not counted.
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

std::string RecordingLinkObserver::last(std::string_view prefix) const
{
    const auto found = starting(prefix);
    // Builds the whole prefix list and takes its end; "" when none matched.
    return found.empty() ? std::string() : found.back();
}
