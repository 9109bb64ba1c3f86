// make_link_seeds FOLDER: writes the seeds of the three link targets into
// FOLDER (fuzz/seeds) from real sessions: the application's serial link
// (cCom) talking to the device emulator's engine, the unit's answers
// recorded as they arrived.
//
//   fuzz_link_exchanges/<session>  the input that replays the session (ScriptedLink.h)
//   fuzz_link_replies/<answer>     each answer of the unit as it arrived, and
//                                  the data of each block read
//   fuzz_port_aliases/<file>       alias files as the application writes them
//
// The sessions are made again the same way on every run, so after a change
// of the protocol the seeds are made again by running this.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ScriptedLink.h"
#include "kavren-emulator/Device.h"
#include "kavren-emulator/Faults.h"
#include "link/LinkProtocol.h"
#include "link/PortAliases.h"

namespace {

namespace fs = std::filesystem;
using emulator::Micros;
using ScriptedLink::Cause;

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "make_link_seeds: %s\n", why.c_str());
    std::exit(1);
}

// The emulated units at the far end of the scripted port. Before the port
// reads an answer, the unit is given what was written and run until it has
// been quiet for a while; what it sent is put into the input just ahead of
// the reading, in the input's own form, as pieces by their time of arrival.
class EmulatedUnit {
public:
    EmulatedUnit(ScriptedLink::Input& in, emulator::Device& device) : in_(in), device_(device) {}

    struct Answer {
        std::string to; // the command, or "banner"
        std::string bytes;
    };
    const std::vector<Answer>& answers() const { return answers_; }

    void operator()(Cause cause, std::string_view written, double nowUs)
    {
        Micros t = std::max(deviceNow_, static_cast<Micros>(nowUs));
        if (cause == Cause::opening)
            device_.open(t);
        else
            device_.receive(written, t);

        // The unit's answer is over once it has said nothing for this long.
        constexpr Micros kQuiet = 500'000;
        std::vector<std::pair<Micros, std::string>> arrived;
        Micros lastByte = t;
        for (int guard = 0; guard < 100000; ++guard) {
            const auto next = device_.nextActivity();
            if (!next || *next > lastByte + kQuiet)
                break;
            t = std::max(t, *next);
            std::string bytes = device_.transmit(t);
            if (!bytes.empty()) {
                arrived.emplace_back(t, std::move(bytes));
                lastByte = t;
            }
        }
        deviceNow_ = t;

        std::string all;
        for (const auto& a : arrived)
            all += a.second;
        std::string to = cause == Cause::opening ? "banner" : std::string(written);
        while (!to.empty() && (to.back() == '\r' || to.back() == '\n'))
            to.pop_back();
        answers_.push_back({to, all});
        in_.putNext(encode(arrived, nowUs));
    }

private:
    // The pieces: bytes that arrive in the same 25 ms step after the write
    // form one piece, at most 255 bytes long.
    static std::string encode(const std::vector<std::pair<Micros, std::string>>& arrived, double nowUs)
    {
        struct Piece {
            int step;
            std::string bytes;
        };
        std::vector<Piece> pieces;
        for (const auto& [at, bytes] : arrived) {
            const int step = static_cast<int>(std::floor((static_cast<double>(at) - nowUs) / ScriptedLink::kPieceStepUs));
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                if (pieces.empty() || pieces.back().step != step || pieces.back().bytes.size() == 255)
                    pieces.push_back({step, {}});
                pieces.back().bytes += bytes[i];
            }
        }
        if (pieces.size() > ScriptedLink::kMostPieces)
            fail("an answer arrived in more pieces than the input can hold");
        std::string out(1, static_cast<char>(pieces.size()));
        int previous = 0;
        for (const Piece& p : pieces) {
            const int delay = std::max(p.step, 0) - previous;
            if (delay > 127)
                fail("an answer came later than the input can say");
            previous += delay;
            out += static_cast<char>(delay);
            out += static_cast<char>(p.bytes.size());
            out += p.bytes;
        }
        return out;
    }

    ScriptedLink::Input& in_;
    emulator::Device& device_;
    Micros deviceNow_ = 0;
    std::vector<Answer> answers_;
};

// The exchanges of a session after the connection, in the input's own form.
namespace Exchange {
std::string battery() { return std::string(1, '\0'); }
std::string blockRead(int length, int address)
{
    return {'\1', static_cast<char>(length - 1), static_cast<char>(address)};
}
std::string bulkWriteCommand() { return std::string(1, '\2'); }
std::string bulkData(std::string_view bytes, bool progress)
{
    std::string out{'\3', static_cast<char>(bytes.size())};
    out += bytes;
    out += progress ? '\1' : '\0';
    return out;
}
std::string reconnect() { return std::string(1, '\4'); }
} // namespace Exchange

struct Session {
    std::string name;
    std::vector<std::string> exchanges;
    emulator::DeviceConfig config = {};
    std::vector<std::string> faults = {}; // as on the emulator's console
};

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        fail("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(file), {}};
}

void writeFile(const fs::path& path, std::string_view bytes)
{
    fs::create_directories(path.parent_path());
    const fs::path partial = path.string() + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush())
            fail("cannot write " + partial.string());
    }
    fs::rename(partial, path);
}

// A file name for an answer: the command's letters and digits.
std::string nameOf(std::string_view command)
{
    std::string name;
    for (char c : command)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name.empty() ? "empty" : name;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: make_link_seeds SEEDS_FOLDER\n", stderr);
        return 2;
    }
    const fs::path seeds = argv[1];

    // A sensor unit with a stored trial, so that its directory and text read
    // as a clinic's unit does.
    emulator::SensorMemory stored = emulator::SensorMemory::standard({});
    std::string why;
    if (!stored.appendTrial(readFile(KAVREN_FIXTURES "/records/text_v3_device.XLS"), &why))
        fail("cannot store the trial: " + why);

    emulator::DeviceConfig modelOne;
    modelOne.masterModel = 1;
    modelOne.sensor.model = 1;

    using namespace Exchange;
    const std::vector<Session> sessions = {
        {"connect_battery", {battery()}},
        {"identity_and_directory", {blockRead(16, 0x00), blockRead(64, 0x10), blockRead(11, 0x4F), battery()}},
        {"bulk_write", {bulkWriteCommand(), bulkData("Trial", true), battery()}},
        {"bulk_write_quiet", {bulkWriteCommand(), bulkData("Trial", false), blockRead(6, 0x4F)}},
        {"reconnect", {battery(), reconnect(), battery(), blockRead(1, 0x4F)}},
        {"whole_session",
         {battery(), blockRead(64, 0x00), blockRead(6, 0x4F), bulkWriteCommand(), bulkData("Trial", true),
          reconnect(), battery()}},
        {"model_one_master", {battery(), blockRead(8, 0x00), bulkWriteCommand()}, modelOne},
        {"battery_refused", {battery(), battery()}, {}, {"refuse B 1"}},
        {"battery_late", {battery(), battery()}, {}, {"late 2s B 1"}},
        {"block_read_no_reply", {blockRead(16, 0x00), battery()}, {}, {"noreply K 1"}},
    };

    std::map<std::string, std::string> replies;
    for (const Session& s : sessions) {
        emulator::Device device(s.config, s.config.sensor.model == 2 ? stored
                                                                     : emulator::SensorMemory::standard(s.config.sensor));
        for (const std::string& f : s.faults) {
            const auto fault = emulator::parseFault(f, &why);
            if (!fault)
                fail("fault \"" + f + "\": " + why);
            device.arm(*fault, 0);
        }
        std::string plan;
        for (const std::string& e : s.exchanges)
            plan += e;
        ScriptedLink::Input in(plan);
        EmulatedUnit unit(in, device);
        ScriptedLink::run(in, std::ref(unit));
        writeFile(seeds / "fuzz_link_exchanges" / s.name, in.data());

        // Each answer under the command's name, or where another session
        // answered that command otherwise, under the session's name too.
        const auto keep = [&](const std::string& name, const std::string& bytes) {
            const auto [at, added] = replies.emplace(name, bytes);
            if (!added && at->second != bytes)
                replies.emplace(name + "_" + s.name, bytes);
        };
        for (const auto& a : unit.answers()) {
            if (a.bytes.empty())
                continue;
            keep(nameOf(a.to), a.bytes);
            // The data of a block read on its own: a directory entry, the
            // head of a stored text.
            if (a.to.starts_with("K")) {
                const auto space = a.to.find(' ');
                const std::size_t length = std::stoul(a.to.substr(space + 1), nullptr, 16) + 1;
                if (const auto data = LinkProtocol::blockData(a.bytes, a.to + "(", length))
                    keep("data_" + nameOf(a.to), *data);
            }
        }
    }
    for (const auto& [name, bytes] : replies)
        writeFile(seeds / "fuzz_link_replies" / name, bytes);

    // Alias files as the application writes them, for the ports it offers:
    // the emulator's pseudo-terminal, a USB adapter and a built-in port.
    PortTable one;
    one.set("/dev/pts/3", "Kavren Master (emulator)");
    PortTable several;
    several.set("/dev/ttyUSB0", "Gait lab master");
    several.set("/dev/ttyS0", "");
    several.set("/dev/pts/3", "Kavren Master (emulator)");
    PortTable renamed = several;
    renamed.set("/DEV/TTYUSB0", "Room 2 – master");
    writeFile(seeds / "fuzz_port_aliases" / "one_port", PortAliases::serialise(one));
    writeFile(seeds / "fuzz_port_aliases" / "several_ports", PortAliases::serialise(several));
    writeFile(seeds / "fuzz_port_aliases" / "renamed_port", PortAliases::serialise(renamed));
    return 0;
}
