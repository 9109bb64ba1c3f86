#include "trialview/TrialMenus.h"

#include <algorithm>
#include <array>

#include "shell/RecordsCommandLine.h"

namespace TrialMenus {

using KavrenMenu::Command;

std::span<const Command> commands()
{
    static constexpr std::array table{Command::ControlAnalyzeGait, Command::FileClose,      Command::FileExport,
                                      Command::FilePrint,          Command::FileSaveRecord, Command::FileSavetoQUIL,
                                      Command::fileStoreData};
    return table;
}

void enabling(const Facts& f, KavrenMenu::MenuState& state)
{
    state.enable(Command::FileSaveRecord);
    state.enable(Command::FilePrint);
    state.enable(Command::FileClose);
    state.set(Command::ControlAnalyzeGait, f.analysisenabled);
    // Zero, laser, re-initialise, shut down and continuous recording while
    // both links are ready; the window's setting holds while it is in front.
    KavrenMenu::deviceEnabling(f.masterLink, f.sensorLink, state);
    // The sensor link counts only once the master unit is connected.
    state.set(Command::fileStoreData,
              f.masterLink == Globals::linkstatus::ready && f.sensorLink == Globals::linkstatus::ready);
    state.set(Command::FileSavetoQUIL, Globals::isPrescriptionNumber(f.prescriptionID) && f.QUILEnabled);

    // What the trial window handles and has not bound does nothing: disabled.
    for (Command item : commands())
        if (std::find(f.bound.begin(), f.bound.end(), item) == f.bound.end())
            state.disable(item);
}

} // namespace TrialMenus
