#pragma once
// The date label of a trial: its time (seconds since 1 January 1904, local
// wall-clock time) as the desktop's abbreviated date, three blanks and its
// short time: "Mar 5, 2024   2:30 PM" in American English. The printed
// report writes the date and the time apart.

#include <QString>

namespace TrialDate {

// Empty for a time that names no date.
QString label(double trialident);
// The abbreviated date ("Mar 5, 2024") and the short time ("2:30 PM"); empty
// for a time that names no date.
QString date(double trialident);
QString time(double trialident);

} // namespace TrialDate
