#pragma once
// The lines and fields of a text record file.

#include <cstddef>
#include <string_view>
#include <vector>

// The lines of a whole text, ended by CR, LF or CRLF (a last line without an
// end counts too), handed out one after the other.
class LineCursor {
public:
    explicit LineCursor(std::string_view text);

    // The next line; false, with an empty line, when the text has no more.
    bool next(std::string_view& line);
    // How many lines have been handed out (the number of the last one).
    std::size_t lineNumber() const { return next_; }
    std::size_t lineCount() const { return lines_.size(); }

private:
    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
};

// Field n (from 1) of a line cut at every `separator`; empty beyond the last.
std::string_view fieldOf(std::string_view line, std::size_t n, char separator = '\t');
// How many fields a line holds when cut at every `separator` (at least 1).
std::size_t fieldCount(std::string_view line, char separator = '\t');
// All fields of a line cut at every `separator`, into `out` (cleared first).
void splitFields(std::string_view line, std::vector<std::string_view>& out, char separator = '\t');
