/*
 * Cleans typed text for storage. Control characters (below 0x20, and 0x7F) become blanks, and a
 * trial name also gets square brackets for round ones, then five blanks and the date.
 */
#include "shell/EntryText.h"

namespace {
bool isControl(char c)
{
    // Unsigned, so bytes above 0x7F, negative as char, are not taken for control characters.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}
} // namespace

std::string storedTrialName(std::string_view typed, std::string_view date)
{
    std::string out;
    out.reserve(typed.size() + 5 + date.size());
    for (char c : typed)
        out += c == '(' ? '[' : c == ')' ? ']' : isControl(c) ? ' ' : c;
    out += "     ";
    for (char c : date)
        out += isControl(c) ? ' ' : c;
    return out;
}

std::string portAliasText(std::string_view typed)
{
    std::string out(typed);
    for (char& c : out)
        if (isControl(c))
            c = ' ';
    return out;
}
