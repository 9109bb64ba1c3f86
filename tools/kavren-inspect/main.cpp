// kavren-inspect FILE...: prints what the core reads from each record file.
// Messages of the readers go to standard error; a file that could not be read
// gets "not read:" and why, and the exit status is then 1. Anything but a
// regular file (a folder, a pipe, a link that leads nowhere) is refused so,
// without being opened.
#include <iostream>
#include <string>

#include "shell/Clock.h"
#include "shell/GlobalsEnums.h"
#include "shell/Host.h"
#include "shell/RegularFile.h"
#include "kavren-inspect/Inspect.h"
#include "record/cData.h"
#include "record/ZeroSource.h"
#include "link/cMaster.h"
#include "shell/cPrefs.h"
#include "link/cSensor.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: kavren-inspect FILE...\n";
        return 2;
    }
    StderrHost host;
    SteadyClock clock;
    NoZeroSource noZeroSource;
    cSensor sensor;
    cMaster master;
    const cPrefs prefs("", host);
    const Globals::DAQmode datamode = Globals::DAQmode::idle;
    const auto sections = Inspect::sections();

    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path file = argv[i];
        // A fresh record per file, as a new trial window has.
        cData rec(RecordContext{sensor, master, prefs, datamode, host, clock, noZeroSource});
        if (i > 1)
            std::cout << "\n";
        const auto notRead = [&](const std::string& why) {
            std::cout << "file: " << Inspect::printable(file.filename().string()) << "\nnot read: "
                      << Inspect::printable(why) << "\n";
            status = 1;
        };
        // Only a regular file is opened: a pipe would hold the tool up for good.
        if (const auto refused = RegularFile::refusal(file); refused != RegularFile::Refusal::none) {
            notRead(RegularFile::reason(refused));
            continue;
        }
        const Inspect::Kind kind = Inspect::kindOf(file);
        std::string why;
        if (!Inspect::readRecord(rec, file, kind, &why)) {
            notRead(why);
            continue;
        }
        Inspect::printRecord(std::cout, file, kind, rec, sections);
    }
    return status;
}
