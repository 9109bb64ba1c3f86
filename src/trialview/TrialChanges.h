#pragma once
// Whether a trial window holds something that closing it would lose: a trial
// that was never saved to a file (a processed recording, a trial read back
// from the sensor unit), or one whose notes, step inclusion or set-up were
// edited since it was last saved or opened. A trial opened from a record file
// counts as saved until it is edited; an edit undone counts as no edit.
//
//   TrialChanges changes;
//   changes.presented(trial, opener);  // once the window shows the trial
//   ...
//   if (changes.unsaved(trial)) ask();
//   changes.saved(trial);              // after a save that wrote the file

#include <array>
#include <optional>
#include <string>

#include "record/cData.h"
#include "trialview/TrialOpening.h"

class TrialChanges {
public:
    // What the user answers when a window holding an unsaved trial closes:
    // save it first, close without saving, or keep the window open.
    enum class Answer { save, discard, cancel };

    // The window shows `trial` as `opener` brought it: a trial read from a
    // record file is saved as it stands; any other was never saved.
    void presented(const cData& trial, TrialOpening::Opener opener);
    // The trial was written to its file as it stands now.
    void saved(const cData& trial);
    // Whether closing the window would lose the trial or an edit of it. A
    // window that never showed a trial has nothing to lose.
    bool unsaved(const cData& trial) const;

    // What an edit of the trial may change, as it stood when last saved.
    struct Edits {
        std::string notes;
        cData::PerStep<bool> includestep{};
        // The set-up.
        std::string id;
        int64_t prescriptionID = 0;
        Globals::amputationlevel amplevel{};
        Globals::amputationside ampside{};
        Globals::pyramidorientation Porientation{};
        double bodywt = 0, sensorHt = 0, pyrAPOffset = 0, pyrLROffset = 0, gAngleCorrection = 0;
        std::string FOOTstring, KNEEstring, SUSPENSIONstring, FLAGstring;
        bool operator==(const Edits&) const = default;
    };
    static Edits editsOf(const cData& trial);

private:
    bool shown_ = false;
    // What the file holds; none while the trial was never saved.
    std::optional<Edits> onFile_;
};
