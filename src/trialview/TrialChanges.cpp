/*
 * Tracks whether a trial window would lose work by keeping a snapshot of the editable fields as
 * last saved or opened, and comparing the live trial against it.
 */
#include "trialview/TrialChanges.h"

TrialChanges::Edits TrialChanges::editsOf(const cData& t)
{
    return Edits{t.notes,       t.includestep, t.id,          t.prescriptionID, t.amplevel,
                 t.ampside,     t.Porientation, t.bodywt,     t.sensorHt,       t.pyrAPOffset,
                 t.pyrLROffset, t.gAngleCorrection, t.FOOTstring, t.KNEEstring, t.SUSPENSIONstring,
                 t.FLAGstring};
}

void TrialChanges::presented(const cData& trial, TrialOpening::Opener opener)
{
    shown_ = true;
    onFile_.reset();
    // Only a trial read from a record file with a known path starts out saved; a processed or
    // read-back trial leaves onFile_ empty.
    const bool fromFile = opener == TrialOpening::Opener::openBinary || opener == TrialOpening::Opener::openText ||
                          opener == TrialOpening::Opener::batchReview;
    if (fromFile && !trial.myFile.empty())
        onFile_ = editsOf(trial);
}

void TrialChanges::saved(const cData& trial)
{
    shown_ = true;
    onFile_ = editsOf(trial);
}

bool TrialChanges::unsaved(const cData& trial) const
{
    if (!shown_)
        return false;
    return !onFile_ || !(*onFile_ == editsOf(trial));
}
