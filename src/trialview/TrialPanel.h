#pragma once
// What a trial window uses of the control panel: the check boxes its graphs
// read at every drawing, and the controls of the panel's trial tab that it
// sets when it is opened, activated or closed. The control panel implements
// it; a window made without a panel (a test, the batch window's hidden
// working window) reads the panel's initial settings and sets nothing.

#include <string>

#include "graphs/GraphSettings.h"

class TrialPanel {
public:
    virtual ~TrialPanel() = default;

    // Whether the panel's window is open.
    virtual bool isOpen() const = 0;

    // "Auto Scale Graphs", the green band's two switches and the offset correction.
    virtual bool magnify() const = 0;
    virtual bool greenzoneenabled() const = 0;
    virtual bool showgreen() const = 0;
    virtual bool correctOffsets() const = 0;

    // The green-band check box is offered only while a stance graph is shown;
    // its value is the user's.
    virtual void setShowGreenBoxEnabled(bool on) = 0;
    // The Analyse button (shown only when the preferences offer analysis).
    virtual void EnableAnalysis(bool on) = 0;
    virtual void setSaveAsEnabled(bool on) = 0;
    virtual void setPrintEnabled(bool on) = 0;
    // The label that names the trial the panel acts on.
    virtual void setFileLabel(const std::string& text) = 0;
    // The notes field, which edits the front trial's notes.
    virtual void setNotes(const std::string& text) = 0;
    // 0 the live tab, 1 the trial tab.
    virtual void setControlTab(int tab) = 0;
};
