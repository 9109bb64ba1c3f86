#pragma once
// The application's trial windows: each opener has the application make a
// new one (App::newTrialWindow: its menu bar, its menu commands and their
// enabling) for the hand-over of a recording from the control panel's
// Process, File > Open, File > Import, a record file given at launch and a
// trial retrieved from the sensor unit, fills it, shows it and points the
// control panel at it. Windows are found
// in the front-to-back list of windows, as the control panel's trial page
// finds the front one; the list kept here only closes them with the
// application.
//
// A window whose record could not be read is never shown: the reader has
// said what was wrong, and nothing half read stays on screen bound to a file.

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <vector>

#include "control/TrialTab.h"
#include "shell/MacDate.h"

class App;
class FileChooser;
class QtFileChooser;
class cWin;

class TrialWindows final : public ControlPanel::TrialTab {
public:
    explicit TrialWindows(App& app);
    ~TrialWindows() override;

    // The file dialogs (the desktop's unless a test gives its own).
    void setFileChooser(FileChooser* chooser);
    // The local date and time that stamps a hand-over (the desktop's unless a test gives its own).
    void setLocalTime(Globals::LocalTimeSource* time);

    // The file dialogs the trial windows ask.
    FileChooser& chooser() { return *chooser_; }
    // The local date and time they are stamped with.
    Globals::LocalTimeSource& localTime() { return *time_; }
    // A trial window the application made, to be closed with the application.
    void remember(cWin* window);

    // File > Open (a binary record) and File > Import (a text record), and a
    // record file given at launch: the file into a new trial window. An empty
    // file asks for one. False when the user cancelled; true once a file was
    // in hand, also when it could not be read.
    bool OpenBinary(const std::filesystem::path& file);
    bool OpenText(const std::filesystem::path& file);
    // File > Retrieve Trial from Dorvan...: the list of trials stored on the
    // sensor unit, and the chosen one read back into a new trial window.
    void RetrieveDataFromDV();

    // Process: the live recording into a new trial window through the
    // transfer file; the window, or null when the hand-over failed.
    cWin* handOver();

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
    bool open(const std::filesystem::path& file, Kind kind);

    App& app_;
    std::unique_ptr<QtFileChooser> desktopChooser_;
    FileChooser* chooser_ = nullptr;
    std::unique_ptr<Globals::LocalTimeSource> desktopTime_;
    Globals::LocalTimeSource* time_ = nullptr;
    // The windows made here, so that they go before the objects they use.
    std::vector<QPointer<QWidget>> made_;
};
