#pragma once
// A translation file of the text table: the texts of one language that the
// application installs for the lookup (texts/LocalizationStrings.h).

#include <string>
#include <string_view>
#include <vector>

#include "texts/LocalizationStrings.h"

namespace LocalizationStrings {

// A problem found while reading a translation file: its line and what is wrong.
struct TranslationWarning {
    int line = 0;
    std::string detail;
};

// Reads one language's translation file into `into`. The file is UTF-8 text,
// one text per line: the accessor's name, a TAB, the text. In the text "\t",
// "\r", "\n" and "\\" stand for a tab, a carriage return, a line feed and a
// backslash; nothing else is changed (blanks are kept). Lines that are empty
// or begin with "#" are skipped. Lines ending in CR, LF or CRLF are accepted.
// Unknown names, lines without a TAB and bad escapes are skipped and reported.
std::vector<TranslationWarning> readTranslation(std::string_view bytes, const std::string& language,
                                                Translations& into);

} // namespace LocalizationStrings
