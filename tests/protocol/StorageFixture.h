#pragma once
// The link fixture with what storing and reading back trials needs: a folder
// for the transfer file, a name dialog that answers what the test types,
// records on the fixture's shared objects, and the sensor unit's memory as
// the emulated unit holds it.
//
//   StorageFixture f;
//   ASSERT_TRUE(f.connected());
//   cData& rec = f.sixSteps();
//   EXPECT_TRUE(f.storage.StoreOnDV(rec));
//   f.unitCommands()   // what the unit received since the last call

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "LinkFixture.h"
#include "files/RecordFiles.h"
#include "link/TrialDirectory.h"
#include "protocol/StoredTrials.h"
#include "support/RecordBuilder.h"
#include "support/TempDir.h"

namespace TrialDirectory {
inline void PrintTo(const Entry& e, std::ostream* os) { *os << "{" << e.start << ", " << e.length << "}"; }
inline void PrintTo(const Row& r, std::ostream* os) { *os << "{\"" << r.name << "\", " << r.tag << "}"; }
} // namespace TrialDirectory

class StorageFixture : public LinkFixture {
public:
    explicit StorageFixture(const emulator::DeviceConfig& config = {})
        : LinkFixture(config),
          storage(commands, link, folder.path(), [this](const std::string& current) {
              asked.push_back(current);
              return typed;
          })
    {
    }

    bool connected()
    {
        const bool up = LinkFixture::connected();
        device.device.takeLog();
        return up;
    }

    // A new, empty record on the fixture's shared objects.
    cData& record()
    {
        records.push_back(std::make_unique<cData>(
            RecordContext{sensor, master, prefs, datamode, host, clock, commands.sensor, nullptr}));
        return *records.back();
    }
    // A record of six steps with every field set.
    cData& sixSteps()
    {
        cData& rec = record();
        RecordBuilder::fillSixSteps(rec);
        return rec;
    }

    // The commands the unit received since the last call (the data of bulk
    // writes are no commands).
    Strings unitCommands()
    {
        Strings out;
        for (const auto& e : device.device.takeLog())
            if (e.command)
                out.push_back(e.text);
        return out;
    }

    const emulator::SensorMemory& memory() const { return device.device.memory(); }
    // The directory and everything below it.
    std::string lowMemory() const { return memory().read(0, TrialDirectory::kFirstTrial); }
    int count() const { return memory().at(TrialDirectory::kCountAddress); }
    TrialDirectory::Entry entry(int slot) const
    {
        const auto e = memory().entry(slot);
        return {e.start, e.length};
    }

    // Puts a text at `start` and enters it in `slot`, as on the bench.
    void putTrial(int slot, uint32_t start, const std::string& text)
    {
        device.poke(start, text);
        device.poke(static_cast<uint32_t>(TrialDirectory::BLOCKslot(slot)),
                    TrialDirectory::addressBytes(start) +
                        TrialDirectory::lengthBytes(static_cast<int64_t>(text.size())));
        device.poke(TrialDirectory::kCountAddress, std::string(1, static_cast<char>(slot + 1)));
    }
    void setCount(int n) { device.poke(TrialDirectory::kCountAddress, std::string(1, static_cast<char>(n))); }

    // The transfer file's bytes ("" when there is none).
    std::string transferFile() const { return folder.read(RecordFiles::kTransferFileName); }

    TempDir folder;
    std::string typed = "Walk 1     1/11/26";
    Strings asked;
    StoredTrials storage;
    std::vector<std::unique_ptr<cData>> records;
};
