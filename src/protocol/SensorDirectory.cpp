#include "protocol/SensorDirectory.h"

#include "link/LinkObserver.h"
#include "link/LinkProtocol.h"
#include "link/cSensor.h"
#include "protocol/LinkLamps.h"
#include "protocol/cCom.h"
#include "shell/GlobalsHelpers.h"
#include "shell/Host.h"
#include "texts/LocalizationStrings.h"

namespace {
using namespace TrialDirectory;

// "W4F 0": the count byte back to 0.
std::string eraseCommand() { return "W" + LinkProtocol::hexDigits(kCountAddress) + " 0"; }
} // namespace

SensorDirectory::SensorDirectory(cCom& com, LinkLamps& lamps, Host& host, cSensor& sensor)
    : com_(com), lamps_(lamps), host_(host), sensor_(sensor)
{
}

void SensorDirectory::say(const std::string& text)
{
    // Through the link, which keeps it for the erase's one report while that holds its messages.
    if (com_.connected)
        com_.say(text);
}

void SensorDirectory::unreadable()
{
    // A read the user cancelled has said so; it is no fault of the memory.
    if (com_.errorcode != LinkProtocol::kCancelled)
        say(LocalizationStrings::MemErr());
}

std::optional<int64_t> SensorDirectory::readCount()
{
    if (!com_.cmd(LinkProtocol::byteReadCommand(kCountAddress)))
        return std::nullopt;
    const auto byte = LinkProtocol::hexByte(com_.reply());
    if (!byte)
        return std::nullopt;
    return trialCount(*byte);
}

std::optional<int64_t> SensorDirectory::nextAvailableAddress(int64_t slot)
{
    if (slot <= 0)
        return kFirstTrial;
    if (!com_.getData(BLOCKslot(slot - 1), kEntryBytes))
        return std::nullopt;
    const auto last = decodeEntry(com_.datareply);
    if (!last || !inTextArea(*last))
        return std::nullopt;
    return nextStart(*last);
}

bool SensorDirectory::AddFileToDirectory(int64_t slot, int64_t address, int64_t length, const std::string& /*name*/)
{
    const auto writeField = [&](int64_t at, const std::string& bytes) {
        const auto command = LinkProtocol::bulkWriteCommand(at, static_cast<int64_t>(bytes.size()));
        return command && com_.writeDataCmd(*command) && com_.writeDataQuiet(bytes);
    };
    if (!writeField(ADDRslot(slot), addressBytes(address)) || !writeField(LENGTHslot(slot), lengthBytes(length)))
        return false;
    if (!com_.getData(BLOCKslot(slot), kEntryBytes) || decodeEntry(com_.datareply) != Entry{address, length})
        return false;
    const int64_t count = slot + 1;
    if (!com_.cmd(LinkProtocol::byteWriteCommand(kCountAddress, count)) || LinkProtocol::refused(com_.lastStr))
        return false;
    return readCount() == count;
}

void SensorDirectory::setUp()
{
    if (!com_.cmd(eraseCommand()) || LinkProtocol::refused(com_.lastStr))
        say(LocalizationStrings::CmdErrStr());
}

bool SensorDirectory::onUnit(const std::function<bool()>& run)
{
    return com_.operation(LinkProtocol::byteReadCommand(kCountAddress), run);
}

bool SensorDirectory::stillAnswers() { return com_.stillAnswers(LinkProtocol::byteReadCommand(kCountAddress)); }

bool SensorDirectory::ShowDirectory(const TrialChooser& choose)
{
    std::vector<Row> rows;
    if (!onUnit([&] { return readList(rows); }))
        return false;
    // Only a choice made in this window counts, whatever closed it.
    chooseNothing(sensor_.selectedTrial);
    if (choose)
        choose(rows);
    return sensor_.selectedTrial[0] >= 0;
}

bool SensorDirectory::readList(std::vector<Row>& rows)
{
    if (!com_.getData(kCountAddress, 1)) {
        unreadable();
        return false;
    }
    int64_t n = Globals::byte1(com_.datareply);
    if (n == kErasedCount) {
        setUp();
        n = 0;
    }
    if (n > kMaxTrials) {
        // No store ever writes such a count: the byte is damaged, and its
        // entries would be read from among the stored texts.
        say(LocalizationStrings::MemErr());
        return false;
    }
    if (n == 0) {
        sensor_.DVfileptr.assign(1, 0);
        sensor_.DVfilesize.assign(1, 0);
        say(LocalizationStrings::noFilesonDV());
        return false;
    }
    auto read = readRows(n);
    if (!read)
        return false;
    const auto serial = readSerial();
    if (!serial) {
        unreadable();
        return false;
    }
    listed_ = {*serial, com_.connection()};
    rows = std::move(*read);
    return true;
}

std::optional<int64_t> SensorDirectory::readSerial()
{
    int64_t serial = 0;
    for (const int64_t address : {SensorMemory::kSerial, SensorMemory::kSerial + 1}) {
        if (!com_.cmd(LinkProtocol::byteReadCommand(address)))
            return std::nullopt;
        const auto byte = LinkProtocol::hexByte(com_.reply());
        if (!byte)
            return std::nullopt;
        serial = serial * 256 + *byte;
    }
    return serial;
}

SensorMemory::UnitCheck SensorDirectory::checkListedUnit()
{
    using Verdict = SensorMemory::UnitCheck::Verdict;
    SensorMemory::UnitCheck c;
    c.readFrom = listed_;
    if (com_.connected) {
        c.onLine = readSerial();
        if (!c.onLine)
            stillAnswers();
    }
    if (!com_.connected)
        c.verdict = Verdict::linkDown;
    else if (!c.onLine)
        c.verdict = Verdict::serialUnread;
    else if (listed_.connection != com_.connection())
        c.verdict = Verdict::earlierConnection;
    else if (*c.onLine != listed_.serial)
        c.verdict = Verdict::otherUnit;
    else
        c.verdict = Verdict::sameUnit;
    return c;
}

std::optional<std::vector<Row>> SensorDirectory::readRows(int64_t n)
{
    const auto size = static_cast<std::size_t>(n) + 1;
    sensor_.DVfileptr.assign(size, 0);
    sensor_.DVfilesize.assign(size, 0);
    LinkObserver& ui = lamps_.observer();
    ui.waitCursor(true);
    for (int64_t i = 0; i < n; ++i) {
        const auto entry = com_.getData(BLOCKslot(i), kEntryBytes) ? decodeEntry(com_.datareply) : std::nullopt;
        if (!entry) {
            ui.waitCursor(false);
            unreadable();
            return std::nullopt;
        }
        sensor_.DVfileptr[static_cast<std::size_t>(i)] = entry->start;
        sensor_.DVfilesize[static_cast<std::size_t>(i)] = entry->length;
    }
    std::vector<Row> rows;
    for (int64_t j = 0; j < n; ++j) {
        const Entry e{sensor_.DVfileptr[static_cast<std::size_t>(j)], sensor_.DVfilesize[static_cast<std::size_t>(j)]};
        std::string name;
        // The name is the text's second line, within its first 255 bytes; an
        // entry that points outside the stored texts has none to read.
        const int64_t head = nameBytes(e);
        if (inTextArea(e) && head > 0) {
            if (!com_.getData(e.start, head)) {
                ui.waitCursor(false);
                return std::nullopt;
            }
            name = trialName(com_.datareply);
        }
        rows.push_back({std::move(name), rowTag(e)});
    }
    ui.waitCursor(false);
    return rows;
}

std::optional<int64_t> SensorDirectory::readCountBack()
{
    // A unit that heard nothing of the erase may still answer this read; one
    // that hears nothing of two exchanges in a row has gone, and the link is
    // given up as the sensor writer gives it up.
    for (int tries = 0; tries < 2 && com_.connected; ++tries) {
        if (const auto count = readCount())
            return count;
        com_.giveUpWhenSilent();
    }
    return std::nullopt;
}

Erasure SensorDirectory::EraseDirectory()
{
    Erasure e;
    bool refused = false;
    std::vector<std::string> held;
    {
        // What the link says meanwhile goes into the one report.
        const cCom::MessageHold hold(com_);
        if (const auto unit = checkListedUnit(); unit.verdict != SensorMemory::UnitCheck::Verdict::sameUnit) {
            e.result = Erasure::Result::notSent;
            e.why = otherUnitRefusal(unit, ListAct::erase);
        } else {
            com_.cmd(eraseCommand());
            refused = LinkProtocol::refused(com_.lastStr);
            e.count = readCountBack();
            e.result = erasureOf(e.count);
            if (e.result == Erasure::Result::notErased && *e.count <= kMaxTrials && com_.connected) {
                e.rows = readRows(*e.count);
                if (!e.rows)
                    stillAnswers();
            }
        }
        held = hold.messages();
    }
    if (e.result == Erasure::Result::notSent) {
        // The window says why in place of its list; what the link said
        // meanwhile (a unit that fell silent) is said here.
        std::string said;
        for (const std::string& line : held)
            said += (said.empty() ? "" : "\n") + line;
        if (!said.empty())
            host_.messageBox(said);
        return e;
    }
    const std::string report = erasureReport(e, refused, !com_.connected, held);
    if (!report.empty())
        host_.messageBox(report);
    return e;
}
