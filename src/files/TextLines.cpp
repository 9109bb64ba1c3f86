/*
 * Splits text into lines once and hands them out in order, and picks separated fields out of a
 * line. The field helpers count fields from 1 and treat a line without a separator as a single
 * field.
 */
#include "files/TextLines.h"

#include "shell/AtomicFile.h"

LineCursor::LineCursor(std::string_view text)
{
    forEachLine(text, [this](std::string_view line) { lines_.push_back(line); });
}

bool LineCursor::next(std::string_view& line)
{
    // After the last line every call returns false and leaves line empty.
    if (next_ >= lines_.size()) {
        line = {};
        return false;
    }
    line = lines_[next_++];
    return true;
}

std::string_view fieldOf(std::string_view line, std::size_t n, char separator)
{
    // Fields count from 1. Field 0, or a field past the last, gives an empty view, the same as an
    // empty field does. For "a\tb\tc", n = 2 gives "b" and n = 4 gives an empty view.
    if (n == 0)
        return {};
    std::size_t start = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const std::size_t cut = line.find(separator, start);
        if (cut == std::string_view::npos)
            return {};
        start = cut + 1;
    }
    const std::size_t end = line.find(separator, start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::size_t fieldCount(std::string_view line, char separator)
{
    // An empty line, or one without a separator, counts as one field; "a\t\tb" counts three.
    std::size_t n = 1;
    for (char c : line)
        if (c == separator)
            ++n;
    return n;
}

void splitFields(std::string_view line, std::vector<std::string_view>& out, char separator)
{
    out.clear();
    std::size_t start = 0;
    // A trailing separator adds a final empty field, so out always ends with fieldCount(line)
    // entries.
    while (true) {
        const std::size_t cut = line.find(separator, start);
        if (cut == std::string_view::npos) {
            out.push_back(line.substr(start));
            return;
        }
        out.push_back(line.substr(start, cut - start));
        start = cut + 1;
    }
}
