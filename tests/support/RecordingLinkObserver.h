#pragma once
// A LinkObserver that writes down every call, in order, as short lines such
// as "master 1 Connecting...", "sensor 2 Dorvan Ready", "data lamp yellow",
// "laser on", "sound laseronsnd", "battery", "mode 0". The transfer progress
// window's calls go to `progress` ("open", "text 12 / 40 bytes.", "bar 30",
// "close"), and a test answers the cancel keystroke through `cancel`.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "link/LinkObserver.h"

class RecordingLinkObserver final : public LinkObserver {
public:
    void setMasterLink(Globals::linkstatus state, const std::string& text) override;
    void setSensorLink(Globals::linkstatus state, const std::string& text) override;
    void setDataLink(Globals::linkstatus state, const std::string& text) override;
    void dataLampWarning() override { calls.emplace_back("data lamp yellow"); }
    void laserButton(bool pressed) override { calls.emplace_back(pressed ? "laser on" : "laser off"); }
    void batteryChanged() override { calls.emplace_back("battery"); }
    void playSound(const std::string& name) override { calls.push_back("sound " + name); }
    void waitCursor(bool on) override { calls.emplace_back(on ? "wait cursor" : "arrow cursor"); }
    void repaintPanel() override { calls.emplace_back("repaint"); }
    void dataModeChanged(Globals::DAQmode mode) override;
    void ResetSteps() override { calls.emplace_back("ResetSteps"); }
    void StartNewTrial() override { calls.emplace_back("StartNewTrial"); }
    void UIPause() override { calls.emplace_back("UIPause"); }
    void streamChanged(bool running) override { streamChanges.push_back(running); }
    bool confirm(const std::string& question, const std::string& goOn) override
    {
        questions.push_back(question + " [" + goOn + "]");
        return goOnAnswer;
    }

    void progressOpen() override { noteProgress("open"); }
    void progressText(const std::string& text) override { noteProgress("text " + text); }
    void progressBar(int value) override { noteProgress("bar " + std::to_string(value)); }
    void progressClose() override { noteProgress("close"); }
    void cancellableWait(bool waiting) override { ++(waiting ? cancellableWaits : cancellableWaitsEnded); }
    bool cancelRequested() override
    {
        ++cancelAsks;
        return cancel && cancel();
    }

    void noteProgress(const std::string& call)
    {
        progress.push_back(call);
        if (onProgress)
            onProgress(call);
    }

    // The calls that start with `prefix` ("master", "sensor", "data ").
    std::vector<std::string> starting(std::string_view prefix) const;
    // How many calls were exactly `call`.
    int count(std::string_view call) const;
    // The last call that starts with `prefix`; "" when there is none.
    std::string last(std::string_view prefix) const;

    std::vector<std::string> calls;
    // Each start (true) and stop (false) of the stream reader, kept apart
    // from the panel's calls.
    std::vector<bool> streamChanges;
    std::vector<std::string> progress;
    // Called with each progress call as it is noted.
    std::function<void(const std::string&)> onProgress;
    // Asked on every pass of a block read's wait: true gives the cancel keystroke.
    std::function<bool()> cancel;
    int cancelAsks = 0;
    // Every question asked, with its button that goes on in brackets, and the answer each gets.
    std::vector<std::string> questions;
    bool goOnAnswer = true;
    int cancellableWaits = 0;
    int cancellableWaitsEnded = 0;
};
