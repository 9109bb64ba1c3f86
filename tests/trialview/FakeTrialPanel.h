#pragma once
// A control panel for trial-window tests: its check boxes as plain values,
// and a record of what the window set on it.

#include <string>
#include <vector>

#include "trialview/TrialPanel.h"

class FakeTrialPanel final : public TrialPanel {
public:
    bool isOpen() const override { return open; }
    bool magnify() const override { return magnifyBox; }
    bool greenzoneenabled() const override { return greenZone; }
    bool showgreen() const override { return showGreen; }
    bool correctOffsets() const override { return correct; }

    void setShowGreenBoxEnabled(bool on) override { greenBoxEnabled = on; }
    void EnableAnalysis(bool on) override
    {
        analysisenabled = on;
        analysisCalls.push_back(on);
    }
    void setSaveAsEnabled(bool on) override { saveAsEnabled = on; }
    void setPrintEnabled(bool on) override { printEnabled = on; }
    void setFileLabel(const std::string& text) override { filefld = text; }
    void setNotes(const std::string& text) override { notefld = text; }
    void setControlTab(int tab) override { controltabs = tab; }

    // The panel's check boxes, as they start.
    bool open = true;
    bool magnifyBox = true;
    bool greenZone = true;
    bool showGreen = true;
    bool correct = true;

    // What the window set.
    bool greenBoxEnabled = true;
    bool analysisenabled = false;
    std::vector<bool> analysisCalls;
    bool saveAsEnabled = false;
    bool printEnabled = false;
    std::string filefld;
    std::string notefld;
    int controltabs = 0;
};
