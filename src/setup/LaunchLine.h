#pragma once
// The prosthesis set-up's rule for the body weight and the sensor height
// that the records product writes on the launch line (in pounds and inches):
// the launch line takes what the set-up window takes, refuses the rest with
// the set-up window's own message, and puts the record's default in place of
// a field refused or missing, saying so.

#include <string_view>

#include "shell/RecordsCommandLine.h"

namespace Setup {

Globals::MeasureRules launchLineRules(std::string_view decimalPoint);

} // namespace Setup
