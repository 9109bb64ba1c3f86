/*
 * Turns a fault written as blank-separated words into a Fault, writes a Fault back as words, and
 * decides which received command a fault aims at. parseFault first sets the defaults each kind
 * carries, then reads the remaining words left to right. Each word is taken by the first rule that
 * accepts it: field's manner, "always", drop's "after", a duration, a count, "data", then a
 * command. Flags let each slot be filled only once. describe emits the words in the order
 * parseFault reads them, and aimsAt checks a command against the target parseFault recorded.
 */
#include "kavren-emulator/Faults.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace emulator {

namespace {

// faultName and parseFault both search this table from the start, so a name reaches a kind only
// through an entry here.
constexpr std::array<std::pair<FaultKind, std::string_view>, 12> kFaultNames{{
    {FaultKind::noReply, "noreply"},
    {FaultKind::late, "late"},
    {FaultKind::refuse, "refuse"},
    {FaultKind::garbage, "garbage"},
    {FaultKind::stall, "stall"},
    {FaultKind::badChecksum, "badsum"},
    {FaultKind::noSensor, "nosensor"},
    {FaultKind::xducer, "xducer"},
    {FaultKind::drop, "drop"},
    {FaultKind::value, "value"},
    {FaultKind::lose, "lose"},
    {FaultKind::field, "field"},
}};

// The longest delay or drop a fault takes: an hour.
constexpr Micros kMaxDuration = 3'600'000'000;
// The most garbage at once.
constexpr int kMaxGarbage = 65536;

// Runs of blanks and tabs separate words and never yield an empty word: " late  2s" gives "late"
// and "2s".
std::vector<std::string_view> words(std::string_view s)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t')
            ++j;
        if (j > i)
            out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be decimal digits forming a value of at least 1, so "0", "-2" and "3x" give
// nothing.
std::optional<int> parseCount(std::string_view w)
{
    int v = 0;
    const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size() || v < 1)
        return std::nullopt;
    return v;
}

// A word of a fault as written, in quotes, for messages.
std::string quoted(std::string_view w)
{
    std::string s;
    s.reserve(w.size() + 2);
    s.push_back('"');
    s.append(w);
    s.push_back('"');
    return s;
}

// A memory command and an address without a blank: "W13", "L1E".
std::optional<std::pair<CommandKind, uint32_t>> commandAtAddress(std::string_view w)
{
    // A letter followed by one to five hex digits.
    if (w.size() < 2 || w.size() > 6)
        return std::nullopt;
    CommandKind kind;
    switch (w[0]) {
    case 'W': kind = CommandKind::writeByte; break;
    case 'E': kind = CommandKind::readByte; break;
    case 'K': kind = CommandKind::blockRead; break;
    case 'L': kind = CommandKind::bulkWrite; break;
    default: return std::nullopt;
    }
    uint32_t address = 0;
    // from_chars in base 16 also accepts a to f, which is why the loop below rejects them
    // afterwards.
    const auto [p, ec] = std::from_chars(w.data() + 1, w.data() + w.size(), address, 16);
    if (ec != std::errc() || p != w.data() + w.size())
        return std::nullopt;
    for (char c : w.substr(1))
        if (c >= 'a' && c <= 'f')
            return std::nullopt; // the unit's hexadecimal is upper-case
    return std::make_pair(kind, address);
}

// Whole seconds print as seconds and anything else as whole milliseconds: 2000000 gives "2s",
// 2500000 gives "2500ms".
std::string formatDuration(Micros us)
{
    if (us % 1000000 == 0)
        return std::to_string(us / 1000000) + "s";
    return std::to_string(us / 1000) + "ms";
}

} // namespace

// A kind missing from the table gets an empty name.
std::string_view faultName(FaultKind kind)
{
    for (const auto& [k, n] : kFaultNames)
        if (k == kind)
            return n;
    return {};
}

// "ms" is tested before "s" because "1500ms" also ends in s, and the size checks require at least
// one character before the unit. "1.5s" becomes 1.5 × 1e6 = 1500000 µs. Negative, non-finite and
// over-an-hour values give nothing.
std::optional<Micros> parseDuration(std::string_view text)
{
    double scale = 0;
    std::string_view number;
    if (text.size() > 2 && text.substr(text.size() - 2) == "ms") {
        scale = 1e3;
        number = text.substr(0, text.size() - 2);
    } else if (text.size() > 1 && text.back() == 's') {
        scale = 1e6;
        number = text.substr(0, text.size() - 1);
    } else {
        return std::nullopt;
    }
    double v = 0;
    const auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (ec != std::errc() || p != number.data() + number.size() || !std::isfinite(v) || v < 0)
        return std::nullopt;
    const double us = v * scale;
    if (us > static_cast<double>(kMaxDuration))
        return std::nullopt;
    return static_cast<Micros>(std::llround(us));
}

std::optional<Fault> parseFault(std::string_view text, std::string* error)
{
    // The reason is stored only when the caller passed somewhere to put it.
    const auto fail = [&](std::string why) -> std::optional<Fault> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    const std::vector<std::string_view> w = words(text);
    if (w.empty())
        return fail("no fault named");

    Fault f;
    bool known = false;
    // The loop does not break, but the names are distinct, so at most one entry matches.
    for (const auto& [k, n] : kFaultNames)
        if (w[0] == n) {
            f.kind = k;
            known = true;
        }
    if (!known)
        return fail("unknown fault " + quoted(w[0]) +
                    " (noreply, late, refuse, value, garbage, stall, badsum, nosensor, xducer, drop, lose, field)");

    // These defaults are set before the words are read, so a later duration or count overrides
    // them.
    if (f.kind == FaultKind::late)
        f.delay = 2'000'000;
    if (f.kind == FaultKind::noSensor || f.kind == FaultKind::xducer)
        f.remaining = -1;
    // Only the polled reading's answer has counts to lose or garble.
    if (f.kind == FaultKind::field)
        f.command = CommandKind::measure;

    std::size_t first = 1;
    // The answer text is the second word taken as it stands, so it cannot hold a blank, and a
    // digit there is not read as a count.
    if (f.kind == FaultKind::value) {
        if (w.size() < 2)
            return fail("value needs the text to answer, such as: value 0 B");
        f.value = std::string(w[1]);
        first = 2;
    }
    bool haveCount = false, haveTarget = false, haveBytes = false, haveFor = false, haveDelay = false;
    bool haveHow = false;
    for (std::size_t i = first; i < w.size(); ++i) {
        const std::string_view t = w[i];
        if (f.kind == FaultKind::field && (t == "missing" || t == "garbled")) {
            if (haveHow)
                return fail("field is either missing or garbled, once");
            f.garbled = t == "garbled";
            haveHow = true;
            continue;
        }
        if (t == "always") {
            if (haveCount || f.kind == FaultKind::drop)
                return fail("\"always\" is out of place here");
            f.remaining = -1;
            haveCount = true;
            continue;
        }
        // "after" consumes the following word as its duration: "drop 3s after 2s" lasts 3s and
        // begins 2s in.
        if (f.kind == FaultKind::drop && t == "after") {
            if (haveDelay || i + 1 >= w.size())
                return fail("\"after\" needs one duration, such as 2s");
            auto d = parseDuration(w[++i]);
            if (!d)
                return fail(quoted(w[i]) + " is not a duration (such as 1500ms or 2s)");
            f.delay = *d;
            haveDelay = true;
            continue;
        }
        // The first duration is late's delay or drop's length; any further duration, or one on
        // another kind, is refused.
        if (auto d = parseDuration(t)) {
            if (f.kind == FaultKind::late && !haveDelay) {
                f.delay = *d;
                haveDelay = true;
                continue;
            }
            if (f.kind == FaultKind::drop && !haveFor) {
                f.duration = *d;
                haveFor = true;
                continue;
            }
            return fail("a duration is out of place here: " + quoted(t));
        }
        // For garbage, a count before any other count or command is the byte count, and a later
        // one is the repeat count: "garbage 64 3" sends 64 bytes, three times.
        if (auto n = parseCount(t)) {
            if (f.kind == FaultKind::garbage && !haveBytes && !haveTarget) {
                if (*n > kMaxGarbage)
                    return fail("at most " + std::to_string(kMaxGarbage) + " bytes of garbage at once");
                f.bytes = *n;
                haveBytes = true;
                continue;
            }
            if (haveCount || f.kind == FaultKind::drop)
                return fail("a count is out of place here: " + quoted(t));
            f.remaining = *n;
            haveCount = true;
            continue;
        }
        // A target has already been taken, so any further word that is no count or duration is a
        // second command.
        if (haveTarget)
            return fail("one command only: " + quoted(t));
        if (t == "data") {
            if (f.kind != FaultKind::noReply && f.kind != FaultKind::late && f.kind != FaultKind::refuse)
                return fail("only noreply, late and refuse take \"data\"");
            f.onData = true;
            haveTarget = true;
            continue;
        }
        // A kind name is tried first, then the word as one whole command, then as a memory letter
        // with an address, so a word such as W13 can still aim at the write at 0x13.
        auto kind = kindFromName(t);
        if (!kind) {
            // One whole command, waited for exactly.
            const Command exact = parseCommand(t);
            if (exact.kind != CommandKind::unknown && exact.kind != CommandKind::malformed &&
                exact.kind != CommandKind::empty) {
                kind = exact.kind;
                f.commandText = exact.text;
            } else if (const auto at = commandAtAddress(t)) {
                // A memory command at one address, whatever else it carries.
                kind = at->first;
                f.address = at->second;
            }
        }
        if (!kind)
            return fail(quoted(t) + " is no command, count or duration");
        // Checked against the kind after it has been resolved, whichever of the three ways found
        // it.
        switch (f.kind) {
        case FaultKind::badChecksum:
        case FaultKind::noSensor:
        case FaultKind::xducer:
            return fail(std::string(faultName(f.kind)) + " takes no command");
        case FaultKind::stall:
            if (*kind != CommandKind::blockRead && *kind != CommandKind::bulkWrite)
                return fail("only K and L can stall");
            break;
        case FaultKind::lose:
            if (*kind != CommandKind::writeByte && *kind != CommandKind::bulkWrite)
                return fail("only W and L can lose what they write");
            break;
        case FaultKind::field:
            if (*kind != CommandKind::measure)
                return fail("only the answer to M has fields to lose or garble");
            break;
        default:
            break;
        }
        f.command = kind;
        haveTarget = true;
    }
    if (f.kind == FaultKind::drop && haveCount)
        return fail("drop takes no count");
    return f;
}

// Each target field left unset matches anything, so a fault with no command, text or address aims
// at every command, and an address narrows a command kind to one location.
bool aimsAt(const Fault& f, const Command& c)
{
    return (!f.command || *f.command == c.kind) && (f.commandText.empty() || f.commandText == c.text) &&
           (!f.address || *f.address == c.address);
}

// A count of one is left unwritten, late always shows its delay, including the 2s default, and
// drop shows its length only when set and "after" only for a positive delay.
std::string describe(const Fault& f)
{
    std::vector<std::string> w{std::string(faultName(f.kind))};
    if (f.kind == FaultKind::value)
        w.push_back(f.value);
    if (f.kind == FaultKind::field)
        w.emplace_back(f.garbled ? "garbled" : "missing");
    if (f.kind == FaultKind::late)
        w.push_back(formatDuration(f.delay));
    if (f.kind == FaultKind::garbage)
        w.push_back(std::to_string(f.bytes));
    if (f.kind == FaultKind::drop) {
        if (f.duration >= 0)
            w.push_back(formatDuration(f.duration));
        if (f.delay > 0) {
            w.emplace_back("after");
            w.push_back(formatDuration(f.delay));
        }
    }
    // Only one target is written: "data", else the exact command text, else letter and hex
    // address, else the kind name.
    if (f.onData)
        w.emplace_back("data");
    else if (!f.commandText.empty())
        w.push_back(f.commandText);
    else if (f.command && f.address)
        w.push_back(std::string(kindName(*f.command)) + hex(*f.address));
    else if (f.command && f.kind != FaultKind::field) // which aims at M only, without saying so
        w.emplace_back(kindName(*f.command));
    // drop takes no count, so none is written for it.
    if (f.kind != FaultKind::drop) {
        if (f.remaining < 0)
            w.emplace_back("always");
        else if (f.remaining != 1)
            w.push_back(std::to_string(f.remaining));
    }
    std::string s;
    for (const std::string& word : w) {
        if (!s.empty())
            s.push_back(' ');
        s.append(word);
    }
    return s;
}

} // namespace emulator
