#include "trialview/TrialMenus.h"

#include <algorithm>

#include "shell/GlobalsHelpers.h"

namespace TrialMenus {

namespace {
bool isBound(const Facts& f, std::string_view name)
{
    return std::any_of(f.bound.begin(), f.bound.end(),
                       [&](const std::string& b) { return Globals::equalsIgnoringCase(b, name); });
}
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

const std::vector<std::string>& deviceItems()
{
    static const std::vector<std::string> items{"ControlZeroValues", "ControlToggleLaser", "KavrenReset",
                                                "KavrenShutDown",    "FileContinuousData", "fileStoreData"};
    return items;
}

void enabling(const Facts& f, KavrenMenu::MenuState& state)
{
    state.enable("FileSaveRecord");
    state.enable("FilePrint");
    state.enable("FileClose");
    state.set("ControlAnalyzeGait", f.analysisenabled);
    // The sensor link counts only once the master unit is connected.
    const bool ready =
        f.masterLink == Globals::linkstatus::ready && f.sensorLink == Globals::linkstatus::ready;
    for (const std::string& item : deviceItems())
        state.set(item, ready);
    state.set("FileSavetoQUIL", f.prescriptionID >= 1 && f.QUILEnabled);

    // What the trial window handles and has not bound does nothing: disabled.
    for (const KavrenMenu::MenuDef& m : KavrenMenu::menus())
        for (const KavrenMenu::ItemDef& i : m.items)
            if ((i.handler == KavrenMenu::Handler::trialWindow ||
                 i.handler == KavrenMenu::Handler::trialWindowAndLiveView) &&
                !isBound(f, i.name))
                state.disable(i.name);
}

} // namespace TrialMenus
