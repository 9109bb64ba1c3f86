#include "drawing/TextLines.h"

namespace Drawing {

namespace {

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the first character of `s` (a UTF-8 sequence; a stray byte
// counts as one).
std::size_t firstCharacter(std::string_view s)
{
    std::size_t n = 1;
    while (n < s.size() && continuation(s[n]))
        ++n;
    return n;
}

// Where the character before `end` starts.
std::size_t lastCharacterStart(std::string_view s, std::size_t end)
{
    std::size_t at = end - 1;
    while (at > 0 && continuation(s[at]))
        --at;
    return at;
}

void trimBlanksAtEnd(std::string& s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
}

constexpr std::size_t kDone = std::string_view::npos;

// Lines of one paragraph (no line break in it), added to `out` until it
// holds `maxLines`. Answers where in the paragraph the first line that found
// no room starts, or kDone.
std::size_t wrapParagraph(const Text& t, std::string_view paragraph, const TextMeasure& measure,
                          std::size_t maxLines, std::vector<std::string>& out)
{
    const auto full = [&] { return maxLines > 0 && out.size() >= maxLines; };
    // A line of more than eight bytes to a unit of the width (two characters
    // and more) is not measured: no text of visible characters fits there,
    // and measuring notes of a hundred thousand characters to learn it would
    // hold up the print.
    const auto fits = [&](std::string_view line) {
        if (t.wrap <= 0)
            return true;
        return line.size() <= 8 * static_cast<std::size_t>(t.wrap) && measure.width(t, line) <= t.wrap;
    };
    if (paragraph.empty() || fits(paragraph)) {
        if (full())
            return 0;
        out.emplace_back(paragraph);
        return kDone;
    }
    const std::size_t before = out.size();
    std::string line;
    std::size_t lineStart = 0;
    std::size_t at = 0;
    while (at < paragraph.size()) {
        // The next word with the blanks before it.
        std::size_t wordStart = at;
        while (wordStart < paragraph.size() && paragraph[wordStart] == ' ')
            ++wordStart;
        if (wordStart == paragraph.size())
            break; // blanks ending the paragraph are not shown
        std::size_t wordEnd = wordStart;
        while (wordEnd < paragraph.size() && paragraph[wordEnd] != ' ')
            ++wordEnd;
        const std::string_view blanks = paragraph.substr(at, wordStart - at);
        const std::string_view word = paragraph.substr(wordStart, wordEnd - wordStart);

        std::string candidate = line;
        candidate.append(blanks).append(word);
        if (fits(candidate)) {
            line = std::move(candidate);
            at = wordEnd;
            continue;
        }
        if (line.find_first_not_of(' ') != std::string::npos) {
            // The word starts the next line.
            if (full())
                return lineStart;
            trimBlanksAtEnd(line);
            out.push_back(std::move(line));
            line.clear();
            at = lineStart = wordStart;
            continue;
        }
        // A word too wide for a line of its own: as many of its characters
        // as fit (one at least), the rest on the next line.
        if (full())
            return lineStart;
        std::string part = line;
        part.append(blanks);
        std::size_t taken = 0;
        while (taken < word.size()) {
            const std::size_t next = taken + firstCharacter(word.substr(taken));
            std::string longer = part;
            longer.append(word.substr(0, next));
            if (taken > 0 && !fits(longer))
                break;
            taken = next;
        }
        part.append(word.substr(0, taken));
        out.push_back(std::move(part));
        line.clear();
        at = lineStart = wordStart + taken;
    }
    if (line.find_first_not_of(' ') == std::string::npos && out.size() > before)
        return kDone; // nothing but the blanks after its last word
    if (full())
        return lineStart;
    trimBlanksAtEnd(line);
    out.push_back(std::move(line)); // (an empty line for a paragraph of blanks alone)
    return kDone;
}

// Whether `rest` holds anything a reader would miss: more than blanks and
// line breaks.
bool showsSomething(std::string_view rest) { return rest.find_first_not_of(" \r\n") != std::string_view::npos; }

} // namespace

TextLines wrapLines(const Text& t, const TextMeasure& measure, std::size_t maxLines)
{
    TextLines result;
    const std::string_view text = t.text;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::string_view paragraph = text.substr(start, end == std::string_view::npos ? end : end - start);
        const std::size_t stopped = wrapParagraph(t, paragraph, measure, maxLines, result.lines);
        if (stopped != kDone) {
            result.more = showsSomething(text.substr(start + stopped));
            return result;
        }
        if (end == std::string_view::npos)
            return result;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (maxLines > 0 && result.lines.size() >= maxLines) {
            result.more = showsSomething(text.substr(start));
            return result;
        }
    }
}

std::string endWith(const Text& font, std::string line, std::string_view mark, int wrap, const TextMeasure& measure)
{
    const auto fits = [&](const std::string& s) {
        std::string marked = s;
        marked.append(mark);
        return wrap <= 0 || measure.width(font, marked) <= wrap;
    };
    trimBlanksAtEnd(line);
    while (!line.empty() && !fits(line)) {
        line.erase(lastCharacterStart(line, line.size()));
        trimBlanksAtEnd(line);
    }
    line.append(mark);
    return line;
}

Extent textExtent(const Text& t, const TextMeasure& measure)
{
    const double advance = measure.width(t, t.text);
    const LineMetrics m = measure.lines(t);
    // Along the baseline from its point, and across it (downwards positive).
    const double from = t.anchor == Anchor::middle ? -advance / 2 : 0;
    const double to = from + advance;
    if (t.rotation == -90) // along runs up the page, across to the right
        return Extent{t.x - m.ascent, t.y - to, t.x + m.descent, t.y - from};
    if (t.rotation == 90) // along runs down the page, across to the left
        return Extent{t.x - m.descent, t.y + from, t.x + m.ascent, t.y + to};
    return Extent{t.x + from, t.y - m.ascent, t.x + to, t.y + m.descent};
}

} // namespace Drawing
