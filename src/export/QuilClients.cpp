/*
 * Reads and writes the file of QUIL hand-overs, and answers which client a prescription was handed
 * over with. readLine parses one line and unescapes its client, and keepLatest folds hand-overs
 * into a map keyed by prescription number, so readClients and clientsText both yield one entry per
 * number. ClientHandovers::handedOver first notes a hand-over in its own memory, then rebuilds the
 * shared file inside SharedFile::update from what the file holds at that moment. clientOf rereads
 * the file and merges that memory. otherClientQuestion turns the Lookup it gives into the text
 * asked before filing a trial.
 */
#include "export/QuilClients.h"

#include <algorithm>
#include <charconv>

#include "shell/AtomicFile.h"
#include "shell/Numbers.h"
#include "shell/RecordsCommandLine.h"
#include "shell/SharedFile.h"

namespace fs = std::filesystem;

namespace QUIL {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Also escapes '%' itself, so that unescape never takes a literal percent sign for the start of a
// code.
bool escaped(unsigned char c) { return c < 0x20 || c == 0x7f || c == '%'; }

// Each escaped byte becomes '%' and two uppercase hex digits: "a%b" becomes "a%25b" and a tab
// becomes "%09". Bytes above 0x7F pass through unchanged.
std::string escape(std::string_view text)
{
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (escaped(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += ch;
        }
    }
    return out;
}

// Answers -1 for anything that is not a hex digit. Lowercase digits are accepted on reading,
// though escape only writes uppercase.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Fails the whole text on a bare control byte or on a '%' not followed by two hex digits ("%4" at
// the end, "%G0"), so a damaged line gives no client at all rather than a wrong one.
std::optional<std::string> unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != '%') {
            if (escaped(c))
                return std::nullopt; // written only as %XX
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// A whole number of digits only, no sign, no blank.
std::optional<int64_t> digits(std::string_view text)
{
    // At most 18 digits keeps the value below 10^18, well inside int64_t, so from_chars cannot
    // overflow.
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Splits at the first two '#': "42#100#A%25B" gives number 42, time 100 and client "A%B". A '#'
// inside the client stays where it is, because everything after the second '#' is the client.
std::optional<HandedOver> readLine(std::string_view line)
{
    if (line.size() > kMaxClientLine)
        return std::nullopt;
    const auto first = line.find('#');
    if (first == std::string_view::npos)
        return std::nullopt;
    const auto second = line.find('#', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto number = digits(line.substr(0, first));
    const auto when = digits(line.substr(first + 1, second - first - 1));
    auto client = unescape(line.substr(second + 1));
    // A number that is not a prescription number drops the line, just like a line that cannot be
    // parsed.
    if (!number || !Globals::isPrescriptionNumber(*number) || !when || !client)
        return std::nullopt;
    return HandedOver{*number, *when, std::move(*client)};
}

// Keeps `h` unless the prescription already has a later hand-over (of two
// at the same time, the later line).
void keepLatest(std::map<int64_t, HandedOver>& by, HandedOver h)
{
    // Using <= rather than < lets the later of two equal times win. Because readClients feeds
    // lines in order, that is the later line.
    const auto found = by.find(h.prescriptionID);
    if (found == by.end())
        by.emplace(h.prescriptionID, std::move(h));
    else if (found->second.when <= h.when)
        found->second = std::move(h);
}

} // namespace

std::string clientLine(const HandedOver& handover)
{
    std::string line = Globals::Str(handover.prescriptionID) + "#" + Globals::Str(handover.when) + "#" +
                       escape(handover.client);
    // The length is measured after escaping, so a short client made of many control bytes can
    // still exceed the limit.
    return line.size() > kMaxClientLine ? std::string() : line;
}

std::vector<HandedOver> readClients(std::string_view text, bool cut)
{
    // A cut text ends partway through a line, so everything after the last CR or LF is dropped. A
    // text with no line end at all becomes empty.
    if (cut) {
        const std::size_t end = text.find_last_of("\r\n");
        text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    }
    std::map<int64_t, HandedOver> by;
    forEachLine(text, [&](std::string_view line) {
        if (auto h = readLine(line))
            keepLatest(by, std::move(*h));
    });
    // The map orders the result by prescription number, not by time.
    std::vector<HandedOver> out;
    out.reserve(by.size());
    for (auto& [number, h] : by)
        out.push_back(std::move(h));
    return out;
}

std::string clientsText(std::vector<HandedOver> handovers)
{
    std::map<int64_t, HandedOver> by;
    for (HandedOver& h : handovers)
        keepLatest(by, std::move(h));
    std::vector<HandedOver> kept;
    // Lines too long to write are dropped before the count is limited, so they never take up one
    // of the kMaxClients places.
    for (auto& [number, h] : by)
        if (!clientLine(h).empty())
            kept.push_back(std::move(h));
    // The sort is stable, so hand-overs made in the same second keep their prescription-number
    // order.
    std::stable_sort(kept.begin(), kept.end(), [](const HandedOver& a, const HandedOver& b) { return a.when < b.when; });
    // Keeps the latest kMaxClients: with 2001 left, the first and oldest one is erased.
    if (kept.size() > kMaxClients)
        kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(kMaxClients));
    std::string text;
    for (const HandedOver& h : kept)
        text += clientLine(h) + "\n";
    return text;
}

ClientHandovers::ClientHandovers(fs::path prefsFolder, Clock* clock) : folder_(std::move(prefsFolder)), clock_(clock) {}

fs::path ClientHandovers::file() const { return folder_.empty() ? fs::path() : folder_ / kClientsFileName; }

bool ClientHandovers::handedOver(int64_t prescriptionID, std::string id, int64_t when, std::string* why)
{
    // The hand-over goes into memory before any check, so this run still knows it when there is no
    // folder, the line is too long, or the file cannot be written.
    const HandedOver mine{prescriptionID, when, std::move(id)};
    keepLatest(noted_, mine);
    auto say = [&](std::string text) {
        if (why)
            *why = std::move(text);
        return false;
    };
    if (folder_.empty())
        return say("there is no preferences folder");
    if (clientLine(mine).empty())
        return say("the client identifier is too long to be noted");
    SharedFile shared(file(), clock_);
    std::string refused;
    // The callback sees the file as it stands under the lock, so hand-overs written by other
    // copies since any earlier read are merged in, not lost.
    const SharedFile::Outcome done = shared.update(kMaxClientsBytes, [&](const SharedFile::Current& now)
                                                                         -> std::optional<std::string> {
        if (!now.readable && !now.missing) {
            refused = now.why; // what others noted there is not written over
            return std::nullopt;
        }
        // A missing file starts from an empty list; a cut file loses only its partial last line.
        std::vector<HandedOver> all = now.readable ? readClients(now.bytes, now.cut) : std::vector<HandedOver>{};
        all.push_back(mine);
        return clientsText(std::move(all));
    });
    // This is checked before done.settled, so an unreadable file reports its own reason rather
    // than the update's.
    if (!refused.empty())
        return say("it cannot be read: " + refused);
    if (!done.settled)
        return say(done.why);
    return true;
}

ClientHandovers::Lookup ClientHandovers::clientOf(int64_t prescriptionID) const
{
    Lookup out;
    std::map<int64_t, HandedOver> by;
    if (!folder_.empty()) {
        // Read without the clock, so this lookup does not wait for another copy's lock.
        const SharedFile::Current now = SharedFile(file()).read(kMaxClientsBytes);
        if (now.readable) {
            for (HandedOver& h : readClients(now.bytes, now.cut))
                if (h.prescriptionID == prescriptionID)
                    keepLatest(by, std::move(h));
        } else if (!now.missing) {
            // This stays unreadable only if nothing below finds the prescription; a note in memory
            // turns it into known and clears why.
            out.kind = Lookup::Kind::unreadable;
            out.why = now.why;
        }
    }
    // This copy's own note, where the file lacks it or holds an earlier one.
    if (const auto mine = noted_.find(prescriptionID); mine != noted_.end()) {
        const auto inFile = by.find(prescriptionID);
        // The file wins ties; memory wins only with a strictly later time.
        if (inFile == by.end() || inFile->second.when < mine->second.when)
            by[prescriptionID] = mine->second;
    }
    if (const auto found = by.find(prescriptionID); found != by.end()) {
        out.kind = Lookup::Kind::known;
        out.client = found->second.client;
        out.why.clear();
    }
    return out;
}

// An empty trial client matched against a hand-over that also had no client compares equal, so no
// question is asked.
std::optional<std::string> otherClientQuestion(int64_t prescriptionID, std::string_view trialClient,
                                               const ClientHandovers::Lookup& handedOver)
{
    using Kind = ClientHandovers::Lookup::Kind;
    // The identifier is compared as it stands: "aaa-1" may be another client
    // than "AAA-1" in the records product.
    if (handedOver.kind == Kind::known && handedOver.client == trialClient)
        return std::nullopt;
    const std::string number = Globals::Str(prescriptionID);
    std::string text = trialClient.empty() ? std::string("This trial has no client identifier")
                                           : "This trial is of client \"" + std::string(trialClient) + "\"";
    // Each kind finishes the first sentence in its own way; the closing question after the switch
    // is shared by all three.
    switch (handedOver.kind) {
    case Kind::known:
        text += ", but QUIL handed prescription " + number + " over ";
        text += handedOver.client.empty() ? std::string("with no client identifier")
                                          : "for client \"" + handedOver.client + "\"";
        text += ".";
        break;
    case Kind::unknown:
        text += ", but Kavren does not know which client prescription " + number +
                " belongs to: it has no note of QUIL handing that prescription over on this computer.";
        break;
    case Kind::unreadable:
        text += ", but Kavren does not know which client prescription " + number +
                " belongs to: the file that keeps what QUIL handed over, \"" + std::string(kClientsFileName) +
                "\" in the preferences folder, cannot be read (" + handedOver.why + ").";
        break;
    }
    text += " Save it to QUIL under prescription " + number + " all the same?";
    return text;
}

} // namespace QUIL
