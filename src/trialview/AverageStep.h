#pragma once
// The average step of a trial window's record: step 0 becomes the
// sample-by-sample mean of the included recorded steps, so the walking graphs
// draw it like any other step.
//
// Samples 1 to 300 of the medial-lateral and anterior-posterior moments and of
// the axial force are averaged, sample j of the mean over sample j of every
// included step, without resampling in time. Step 0 gets the largest stance
// count and the largest swing count of the included steps, the swing count
// held so that stance and swing stay within the step's 300 samples. With no
// recorded step included, step 0 is all zeros with no samples, and no graph
// draws it. Only the recorded steps 1 to StanceComplete take part.
//
// Sample 0, the angle and phase arrays and the per-step maxima of step 0 are
// left as they are.

class cData;

void calcAvgStep(cData& rec);
