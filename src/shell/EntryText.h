#pragma once
// What the two text-entry dialogs hand back.
//
// A trial's name becomes the second line of the text record stored on the
// sensor unit, which is read back only up to its first ")" and split at line
// ends and tabs; a port alias is one field of a tab-separated line of the
// alias file. So the text is taken as typed, blanks included, except that a
// control character (tab, line end, ...) becomes a blank and, in a trial
// name, "(" and ")" become "[" and "]".

#include <string>
#include <string_view>

// The name under which a trial is stored: the typed text, cleaned, then five
// blanks and the date. An empty text still gives the blanks and the date.
std::string storedTrialName(std::string_view typed, std::string_view date);

// A port alias: the typed text, cleaned. Empty stays empty.
std::string portAliasText(std::string_view typed);
