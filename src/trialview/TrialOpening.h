#pragma once
// What the code that opens a trial window decides from the trial: its title
// and whether its alignment analysis is offered.

#include <cstdint>
#include <string>

class cData;

namespace TrialOpening {

// Who opened the window.
enum class Opener {
    processed,   // the Process button, from the live recording
    openBinary,  // File > Open
    openText,    // File > Import
    retrieved,   // read back from the sensor unit
    batchReview, // the batch window's review
};

// "Unsaved", a blank, the client id, "-" and the running trial number:
// "Unsaved 1234-7".
std::string processedTitle(const std::string& id, int64_t trialID);

// Whether the window offers the alignment analysis of its trial. The models
// need more than three complete steps: a trial with fewer is never offered
// for analysis, whatever window was in front before it. A processed or
// retrieved trial with enough steps is offered; one opened from a file or by
// the batch window is offered as the preferences allow.
bool analysisOffered(Opener opener, int64_t stanceComplete, bool prefsEnableAnalyze);

// The step counts by which the graphs and the models walk the steps: for
// steps 1 to StanceComplete, the stance and swing counts the reader read.
// Step 0, the average step, is the window's own.
void takeStepCounts(cData& rec);

// "File: " and the title: what the control panel's file label shows after opening.
std::string fileLabel(const std::string& title);

} // namespace TrialOpening
