#pragma once
// The application's trial windows: each opener makes a new one (its menu
// bar, its menu commands and their enabling) for the hand-over of a
// recording from the control panel's Process, File > Open, File > Import, a
// record file given at launch and a trial retrieved from the sensor unit,
// fills it, shows it and points the control panel at it. Windows are found
// in the front-to-back list of windows, as the control panel's trial page
// finds the front one; the list kept here only closes them with the
// application.
//
// A window whose record could not be read is never shown: the reader has
// said what was wrong, and nothing half read stays on screen bound to a file.
// Every opener answers how it ended (cancelled, refused or opened), so that
// a caller opening many can count what failed.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "control/TrialTab.h"
#include "record/cData.h"
#include "shell/MacDate.h"
#include "trialview/TrialChanges.h"
#include "trialview/TrialMenus.h"
#include "trialview/TrialOpening.h"
#include "trialview/TrialSaving.h"

class FileChooser;
class Host;
class KavrenMenus;
class PrintModule;
class QtFileChooser;
class SensorDirectory;
class StoredTrials;
class WindowTracker;
class cControlWin;
class cLiveWin;
class cWin;

// What the trial windows work with.
struct TrialWindowParts {
    // What each trial record is made on: the shared objects, and no device
    // feeding it.
    RecordContext record;
    // The live recording that Process hands over.
    cData& live;
    Host& host;
    KavrenMenus& menus;
    WindowTracker& tracker;
    // The control panel, every trial window's trial panel (it may go first).
    QPointer<cControlWin> panel;
    // The live view, while one is open.
    const QPointer<cLiveWin>& liveWindow;
    // The running trial number and the last folder records were read from or written to.
    int64_t& trialID;
    std::filesystem::path& lastDir;
    // The trials stored on the sensor unit, and its directory (which the
    // list of stored trials can erase).
    StoredTrials& storage;
    SensorDirectory& directory;
    // What a trial window's menu enabling reads beyond the window: the links
    // and the records export.
    std::function<void(TrialMenus::Facts&)> menuFacts;
    // The records export of a window's trial; none while it cannot be
    // offered (its command then stays disabled).
    std::function<std::function<TrialSaving::Status(cData&)>(cWin&)> quilExport;
    // Prints a window's one-page report (none: the windows do not print).
    PrintModule* printing = nullptr;
};

class TrialWindows final : public ControlPanel::TrialTab {
public:
    // How an opener ended: the user cancelled before anything was read; the
    // record was refused (what was wrong has been said, and no window stays);
    // or a window opened.
    enum class Outcome { cancelled, refused, opened };
    struct Opening {
        Outcome outcome = Outcome::cancelled;
        cWin* window = nullptr; // the window shown, when one opened
    };

    explicit TrialWindows(TrialWindowParts parts);
    ~TrialWindows() override;

    // The file dialogs (the desktop's unless a test gives its own).
    void setFileChooser(FileChooser* chooser);
    // The local date and time that stamps a hand-over (the desktop's unless a test gives its own).
    void setLocalTime(Globals::LocalTimeSource* time);
    // The question an unsaved trial asks before its window closes (the
    // desktop's message box unless a test gives its own); it applies to
    // windows made from now on.
    void setSaveQuestion(std::function<TrialChanges::Answer(QWidget& trialWindow)> ask);
    // The question Process asks before it hands over a recording that is not
    // zeroed (HandOver::kNotZeroedQuestion); true processes it. The
    // desktop's message box unless a test gives its own.
    void setNotZeroedQuestion(std::function<bool()> ask);

    // The file dialogs the trial windows ask.
    FileChooser& chooser() { return *chooser_; }
    // The local date and time they are stamped with.
    Globals::LocalTimeSource& localTime() { return *time_; }

    // A new trial window with its menu bar, the commands it handles and their
    // enabling, to be closed with the application; not yet shown (a reader
    // fills its record, then cWin::present shows it).
    cWin* newTrialWindow();

    // File > Open (a binary record) and File > Import (a text record), and a
    // record file given at launch: the file into a new trial window. An empty
    // file asks for one.
    Opening OpenBinary(const std::filesystem::path& file);
    Opening OpenText(const std::filesystem::path& file);
    // File > Retrieve Trial from Dorvan...: the list of trials stored on the
    // sensor unit, and the chosen one read back into a new trial window.
    Opening RetrieveDataFromDV();
    // Process: the live recording into a new trial window through the
    // transfer file. A recording that is not zeroed is handed over only once
    // the question says so (it is then cancelled otherwise, and stays in
    // the live record), and its window says it is not zeroed.
    Opening handOver();

    // File > Print... and the panel's Print: the one-page report of `w`,
    // over the front trial window.
    void printTrial(cWin& w);

    // The front window when it is a trial window; null otherwise.
    cWin* frontTrialWindow() const;
    // Every trial window, front to back, hidden ones included.
    std::vector<cWin*> openTrialWindows() const;

    // --- The control panel's trial page ---
    void processdata() override { handOver(); }
    void analyzeFrontTrial() override;
    void saveFrontTrial() override;
    void printFrontTrial() override;
    void notesChanged(const std::string& text) override;
    void refreshTrialWindows(bool graphsOnly) override;
    void showLiveView() override;
    void showFrontTrialWindow() override;

private:
    enum class Kind { binary, text };
    Opening open(const std::filesystem::path& file, Kind kind);
    // Makes a trial window, has `fill` read its record, and shows it as
    // `opener` under `title` (read from the filled record); a window whose
    // record `fill` refused goes without ever being shown.
    Opening openWindow(const std::function<bool(cData&)>& fill, TrialOpening::Opener opener,
                       const std::function<QString(const cData&)>& title);
    // Places a new window a title bar's height below and right of the trial
    // window shown last, so that it does not lie exactly over it; on the screen.
    void cascade(QWidget& window) const;

    TrialWindowParts parts_;
    std::unique_ptr<QtFileChooser> desktopChooser_;
    FileChooser* chooser_ = nullptr;
    std::unique_ptr<Globals::LocalTimeSource> desktopTime_;
    Globals::LocalTimeSource* time_ = nullptr;
    std::function<TrialChanges::Answer(QWidget&)> ask_;
    std::function<bool()> askNotZeroed_;
    // The windows made here, so that they go before the objects they use.
    std::vector<QPointer<QWidget>> made_;
};
