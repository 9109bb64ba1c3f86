#pragma once
// What the control panel's Process button and its trial page act on: the
// application's trial windows. The application implements it; a panel
// without one (a test of the panel alone) does nothing for these controls.

#include <string>

namespace ControlPanel {

class TrialTab {
public:
    virtual ~TrialTab() = default;

    // Process: the live recording handed over to a new trial window.
    virtual void processdata() = 0;
    // Analyze, Save and Print: the front window's, when it is a trial window.
    virtual void analyzeFrontTrial() = 0;
    virtual void saveFrontTrial() = 0;
    virtual void printFrontTrial() = 0;
    // The notes field changed: the front trial window's notes take its text.
    virtual void notesChanged(const std::string& text) = 0;
    // A check box the trial graphs read changed: every open trial window is
    // refreshed (only its graphs for the auto-scale box).
    virtual void refreshTrialWindows(bool graphsOnly) = 0;
    // The tab panel turned to the live page (the live view, when it is open,
    // comes forward) or to the trial page (the front trial window does).
    virtual void showLiveView() = 0;
    virtual void showFrontTrialWindow() = 0;
};

} // namespace ControlPanel
