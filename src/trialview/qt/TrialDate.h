#pragma once
// The date label of a trial: its time (seconds since 1 January 1904, local
// wall-clock time) as the desktop's abbreviated date, three blanks and its
// short time: "Mar 5, 2024   2:30 PM" in American English.

#include <QString>

namespace TrialDate {

// Empty for a time that names no date.
QString label(double trialident);

} // namespace TrialDate
