/*
 * Writes and reads the advice string: joinAdvice puts the separator between six fields,
 * adviceField reaches field n by skipping n−1 separators, and parseAdvice pairs fields 1, 3 and 5
 * as flags with the field after each as its text.
 */
#include "analysis/AdviceString.h"

#include <array>

#include "shell/Numbers.h"

namespace Analysis {

namespace {
// Replacing the separator keeps a text to one field, so "a~b" is written as "a-b".
void appendText(std::string& out, std::string_view text)
{
    for (char c : text)
        out += c == kAdviceSeparator ? '-' : c;
}
} // namespace

std::string joinAdvice(int64_t apFlag, std::string_view apText, int64_t mlFlag, std::string_view mlText,
                       int64_t thirdFlag, std::string_view thirdText)
{
    std::string out = Globals::Str(apFlag);
    out += kAdviceSeparator;
    appendText(out, apText);
    out += kAdviceSeparator;
    out += Globals::Str(mlFlag);
    out += kAdviceSeparator;
    appendText(out, mlText);
    out += kAdviceSeparator;
    out += Globals::Str(thirdFlag);
    out += kAdviceSeparator;
    appendText(out, thirdText);
    return out;
}

std::string adviceField(std::string_view advice, int n)
{
    if (n < 1)
        return {};
    std::size_t start = 0;
    // For n = 3 over "1~A~0~B", the loop skips two separators and start lands at index 4, the "0".
    for (int field = 1; field < n; ++field) {
        const std::size_t cut = advice.find(kAdviceSeparator, start);
        if (cut == std::string_view::npos)
            return {};
        start = cut + 1;
    }
    const std::size_t end = advice.find(kAdviceSeparator, start);
    // With no separator after it, the field runs to the end of the string.
    return std::string(advice.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

int64_t adviceFlag(std::string_view field) { return Globals::truncSaturate(Globals::Val(field)); }

AdviceSymbol adviceSymbol(int64_t flag)
{
    switch (flag) {
    case 0:
        return AdviceSymbol::tools;
    case 1:
        return AdviceSymbol::ok;
    default:
        return AdviceSymbol::none;
    }
}

ParsedAdvice parseAdvice(std::string_view advice)
{
    auto row = [&](int flagField) {
        return AdviceRow{adviceFlag(adviceField(advice, flagField)), adviceField(advice, flagField + 1)};
    };
    return ParsedAdvice{row(1), row(3), row(5)};
}

} // namespace Analysis
