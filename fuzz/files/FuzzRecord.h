#pragma once
// The shared objects a record needs, for the fuzz targets: a record built on
// them has nowhere to send its messages but a silent Host.

#include "shell/Clock.h"
#include "shell/GlobalsEnums.h"
#include "shell/Host.h"
#include "record/cData.h"
#include "record/ZeroSource.h"
#include "link/cMaster.h"
#include "shell/cPrefs.h"
#include "link/cSensor.h"

struct FuzzShared {
    SilentHost host;
    StoppedClock clock;
    NoZeroSource noZeroSource;
    cSensor sensor;
    cMaster master;
    cPrefs prefs{"", host};
    Globals::DAQmode mode = Globals::DAQmode::idle;
    RecordContext context() { return RecordContext{sensor, master, prefs, mode, host, clock, noZeroSource}; }
};

// After any read, accepted or not, the record must still fit its arrays and
// be writable again without reading past them.
inline void checkRecord(const cData& rec)
{
    if (rec.StanceComplete < 0 || rec.StanceComplete > 6)
        __builtin_trap();
    for (int64_t s = 1; s <= rec.StanceComplete; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (rec.STANCEindex[i] < 0 || rec.SWINGindex[i] < 0 || rec.STANCEindex[i] + rec.SWINGindex[i] > 300)
            __builtin_trap();
    }
}
