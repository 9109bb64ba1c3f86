#include "trialview/TrialMenus.h"

#include "shell/GlobalsHelpers.h"

namespace TrialMenus {

namespace {

bool sameName(std::string_view a, std::string_view b) { return Globals::equalsIgnoringCase(a, b); }

} // namespace

const std::array<Binding, 7>& bindings()
{
    static const std::array<Binding, 7> table = {{
        {"controlanalyzegait", "ControlAnalyzeGait", Command::controlanalyzegait},
        {"fileclose", "FileClose", Command::fileclose},
        {"fileExport", "FileExport", Command::fileExport},
        {"FilePrint", "FilePrint", Command::FilePrint},
        {"filesaverecord", "FileSaveRecord", Command::filesaverecord},
        {"FileSavetoQUIL", "FileSavetoQUIL", Command::FileSavetoQUIL},
        {"FileStoreData", "fileStoreData", Command::FileStoreData},
    }};
    return table;
}

std::optional<Command> commandFor(std::string_view menuItem)
{
    for (const Binding& b : bindings())
        if (sameName(b.name, menuItem))
            return b.command;
    return std::nullopt;
}

std::vector<ItemState> enabling(const EnablingInputs& in)
{
    std::vector<ItemState> s;
    s.push_back({"FileSaveRecord", true});
    s.push_back({"FilePrint", in.canPrint});
    s.push_back({"FileClose", true});
    s.push_back({"ControlAnalyzeGait", in.analysisenabled});
    const bool connected = in.masterLink && in.masterLink() == Globals::linkstatus::ready && in.sensorLink &&
                           in.sensorLink() == Globals::linkstatus::ready;
    for (const char* item : kDeviceItems) {
        const bool store = sameName(item, "fileStoreData");
        s.push_back({item, connected && (!store || in.canStore)});
    }
    s.push_back({"FileSavetoQUIL", in.prescriptionID >= 1 && in.quilEnabled});
    return s;
}

} // namespace TrialMenus
