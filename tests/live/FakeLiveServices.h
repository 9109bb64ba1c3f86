/*
 * Stands in for LiveServices in the live window's tests. Each action override appends a one-line
 * text to calls, so a test can compare the whole ordered list at once. Queries return fields the
 * test sets beforehand. setdatamode both records the call and, when datamode points somewhere,
 * writes the new mode there, so code that reads the shared mode sees the change. chooseSpoolFile
 * records the name it was offered and returns spoolAnswer, which lets a test choose a file or a
 * cancel. setDebugText stays out of calls and keeps only the latest text and a count, and
 * localTime always answers from FixedTime.
 */
#pragma once
// The rest of the application as the live window sees it, recording every
// call in order ("UIPause", "setDataLink 1 Data Paused", ...), with the link
// states, the spool dialog's answer and the shared values a test sets.

#include <filesystem>
#include <string>
#include <vector>

#include "live/LiveServices.h"
#include "shell/Numbers.h"

class FakeLiveServices final : public LiveServices {
public:
    // localNow returns t unchanged on every call, so anything stamped with local time is
    // predictable unless a test changes t.
    struct FixedTime final : Globals::LocalTimeSource {
        Globals::DateTime t{2024, 3, 5, 14, 7, 9};
        Globals::DateTime localNow() override { return t; }
    };

    void stopData(bool laser, bool wait) override
    {
        // The flags become digits, for example stopData(true, false) records "stopData 10".
        calls.push_back(std::string("stopData ") + (laser ? "1" : "0") + (wait ? "1" : "0"));
    }
    void stopspooling() override { calls.push_back("stopspooling"); }
    void nullGyro() override { calls.push_back("nullGyro"); }
    void UIPause() override { calls.push_back("UIPause"); }
    void setDataLink(Globals::linkstatus state, const std::string& text) override
    {
        // The state is recorded as its integer value, followed by the text.
        calls.push_back("setDataLink " + Globals::Str(static_cast<int64_t>(state)) + " " + text);
    }
    void ResetSteps() override { calls.push_back("ResetSteps"); }
    Globals::linkstatus getMasterLink() const override { return masterLink; }
    Globals::linkstatus getSensorLink() const override { return sensorLink; }
    void showControlPanel() override { calls.push_back("showControlPanel"); }
    void selectControlLivePage() override { calls.push_back("selectControlLivePage"); }
    void enableAnalyzeButton(bool enabled) override { calls.push_back(std::string("analyze ") + (enabled ? "on" : "off")); }
    void enableProcessButton(bool enabled) override { calls.push_back(std::string("process ") + (enabled ? "on" : "off")); }
    void setDebugText(const std::string& text) override
    {
        debugText = text;
        ++debugTextsTold;
    }
    void setdatamode(Globals::DAQmode mode) override
    {
        calls.push_back("setdatamode " + Globals::Str(static_cast<int64_t>(mode)));
        // Without a pointer the mode is only recorded.
        if (datamode)
            *datamode = mode;
    }
    void setMenuItemEnabled(KavrenMenu::Command item, bool enabled) override
    {
        calls.push_back("menu " + std::string(KavrenMenu::nameOf(item)) + (enabled ? " on" : " off"));
    }
    std::filesystem::path chooseSpoolFile(const std::string& defaultName) override
    {
        offeredName = defaultName;
        calls.push_back("chooseSpoolFile");
        return spoolAnswer;
    }
    // The result is built from trialID and lastDir on each call, so a change to those fields shows
    // in the next call.
    FileShared fileShared() override { return FileShared{trialID, lastDir}; }
    Globals::LocalTimeSource& localTime() override { return time; }
    void playCameraShutter() override { calls.push_back("CameraShutter"); }
    void liveWindowClosed() override { calls.push_back("liveWindowClosed"); }

    std::vector<std::string> calls;
    // Both links default to ready.
    Globals::linkstatus masterLink = Globals::linkstatus::ready;
    Globals::linkstatus sensorLink = Globals::linkstatus::ready;
    std::string debugText;
    int debugTextsTold = 0;
    Globals::DAQmode* datamode = nullptr; // the data mode setdatamode writes, when given
    std::filesystem::path spoolAnswer;    // what the spool dialog answers; empty: cancelled
    std::string offeredName;
    int64_t trialID = 0;
    std::filesystem::path lastDir;
    FixedTime time;
};
