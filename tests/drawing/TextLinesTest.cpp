// The lines a text is set in: breaks where the text has them, wrapping at
// blanks to the wrap width, a word too wide broken between characters, at
// most so many lines, saying whether text is left, and a line ended by a mark
// that keeps within the width; and how wide a text of the drawings' own
// family stands before any painter sets it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/SansMeasure.h"
#include "drawing/TextLines.h"
#include "support/FixedTextMeasure.h"

using namespace Drawing;

namespace {

using Lines = std::vector<std::string>;

// Size 10: 6 units a character, so a wrap of 60 holds ten characters.
Text textOf(std::string text, int wrap) { return Text{0, 0, wrap, 10, kBlack, std::move(text)}; }

} // namespace

TEST(WrapLines, BreaksWhereTheTextDoesAndWrapsAtBlanks)
{
    struct Case {
        const char* name;
        std::string text;
        int wrap;
        Lines expect;
    };
    const Case cases[] = {
        {"one short line", "Heel wedge", 60, {"Heel wedge"}},
        {"no wrap width", "Socket fit checked; client walked well", 0, {"Socket fit checked; client walked well"}},
        {"every kind of line break", "a\nb\r\nc\rd", 60, {"a", "b", "c", "d"}},
        {"empty lines kept", "a\n\nb\r\n\r\nc", 60, {"a", "", "b", "", "c"}},
        {"a break ending the text", "a\n", 60, {"a", ""}},
        {"wrapped at blanks", "Toe load late on the left", 60, {"Toe load", "late on", "the left"}},
        {"exactly the width", "0123456789 abc", 60, {"0123456789", "abc"}},
        {"blanks at a break not shown", "Toe load     late", 60, {"Toe load", "late"}},
        {"blanks inside a line kept", "a  b", 60, {"a  b"}},
        {"indentation kept", "  walk more", 60, {"  walk", "more"}},
        {"a word too wide broken", "abcdefghijklmnop qr", 60, {"abcdefghij", "klmnop qr"}},
        {"characters kept whole", "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC",
         60, {"\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC", "\xC3\xBC"}},
        {"a width narrower than a character", "abc", 3, {"a", "b", "c"}},
        {"blanks alone, wider than the width", std::string(20, ' ') + "\nx", 60, {"", "x"}},
        {"empty text", "", 60, {""}},
    };
    const FixedTextMeasure measure;
    for (const Case& c : cases) {
        const TextLines l = wrapLines(textOf(c.text, c.wrap), measure);
        EXPECT_EQ(l.lines, c.expect) << c.name;
        EXPECT_FALSE(l.more) << c.name;
    }
}

TEST(WrapLines, StopsAtTheLinesAskedForAndSaysWhenTextIsLeft)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t maxLines;
        Lines expect;
        bool more;
    };
    const Case cases[] = {
        {"fits exactly", "Toe load late on the left", 3, {"Toe load", "late on", "the left"}, false},
        {"one line left over", "Toe load late on the left", 2, {"Toe load", "late on"}, true},
        {"a paragraph left over", "a\nb", 1, {"a"}, true},
        {"a paragraph after an empty line left over", "a\n\nb", 2, {"a", ""}, true},
        {"only blanks and breaks left over", "a\n \r\n\n", 1, {"a"}, false},
        {"only blanks left after a wrapped line", "Toe load late      ", 2, {"Toe load", "late"}, false},
        {"the rest of a broken word", "abcdefghijklmnop", 1, {"abcdefghij"}, true},
    };
    const FixedTextMeasure measure;
    for (const Case& c : cases) {
        const TextLines l = wrapLines(textOf(c.text, 60), measure, c.maxLines);
        EXPECT_EQ(l.lines, c.expect) << c.name;
        EXPECT_EQ(l.more, c.more) << c.name;
    }
}

TEST(EndWith, TheMarkEndsTheLineWithinTheWidth)
{
    struct Case {
        const char* name;
        std::string line;
        int wrap;
        std::string expect;
    };
    const std::string e(kEllipsis);
    const Case cases[] = {
        {"room for the mark", "Toe load", 60, "Toe load" + e},
        {"blanks at the end dropped", "Toe load   ", 60, "Toe load" + e},
        {"a full line shortened", "0123456789", 60, "012345678" + e},
        {"blanks left by shortening dropped", "01234567 9", 60, "01234567" + e},
        {"characters kept whole", "012345678\xC3\xBC", 60, "012345678" + e},
        {"no room at all", "abc", 3, e},
        {"no wrap width", "0123456789", 0, "0123456789" + e},
    };
    const FixedTextMeasure measure;
    for (const Case& c : cases)
        EXPECT_EQ(endWith(textOf("", 0), c.line, kEllipsis, c.wrap, measure), c.expect) << c.name;
}

// Where a line stands: as wide as its advance from its start or about its
// middle, from its ascent to its descent, and a quarter turn either way
// standing on end (size 10: 6 a character, 9 above the baseline, 3 below).
TEST(TextExtent, TheLineAsSetByItsAnchorAndTurn)
{
    struct Case {
        const char* name;
        Anchor anchor;
        double rotation;
        Extent expect;
    };
    const Case cases[] = {
        {"from its start", Anchor::start, 0, {100, 41, 160, 53}},
        {"about its middle", Anchor::middle, 0, {70, 41, 130, 53}},
        {"reading upward about its middle", Anchor::middle, -90, {91, 20, 103, 80}},
        {"reading upward from its start", Anchor::start, -90, {91, -10, 103, 50}},
        {"reading downward about its middle", Anchor::middle, 90, {97, 20, 109, 80}},
    };
    const FixedTextMeasure measure;
    for (const Case& c : cases) {
        Text t{100, 50, 0, 10, kBlack, "0123456789"};
        t.anchor = c.anchor;
        t.rotation = c.rotation;
        const Extent e = textExtent(t, measure);
        EXPECT_DOUBLE_EQ(e.left, c.expect.left) << c.name;
        EXPECT_DOUBLE_EQ(e.top, c.expect.top) << c.name;
        EXPECT_DOUBLE_EQ(e.right, c.expect.right) << c.name;
        EXPECT_DOUBLE_EQ(e.bottom, c.expect.bottom) << c.name;
    }
}

// A text of the drawings' family measured before any painter sets it: as
// wide as the family sets its characters, scaled to the size; a character
// outside ASCII as wide as the widest, never narrower than it may stand; a
// bold text wider.
TEST(SansMeasure, SetsTheFamilysCharactersAtTheTextsSize)
{
    const auto width = [](const std::string& s, int size, int weight = Drawing::kNormal) {
        Drawing::Text t{0, 0, 0, size, Drawing::kBlack, {}};
        t.weight = weight;
        return Drawing::sansMeasure().width(t, s);
    };
    EXPECT_NEAR(width("Initial Contact", 12), 83.71, 0.01);
    EXPECT_NEAR(width("Initial Contact", 6), 83.71 / 2, 0.01);
    EXPECT_NEAR(width("+18", 12), 25.32, 0.01);
    EXPECT_DOUBLE_EQ(width("", 12), 0);
    EXPECT_DOUBLE_EQ(width("\xC3\xBC", 12), 12) << "one character outside ASCII, the widest";
    EXPECT_GT(width("Toe Off", 12, Drawing::kBold), width("Toe Off", 12));
    EXPECT_DOUBLE_EQ(width("Toe Off", 0), width("Toe Off", 1)) << "no text is set smaller than 1";
    const Drawing::LineMetrics m = Drawing::sansMeasure().lines(Drawing::Text{0, 0, 0, 12, Drawing::kBlack, {}});
    EXPECT_NEAR(m.ascent, 11.14, 0.01);
    EXPECT_NEAR(m.descent, 2.83, 0.01);
    EXPECT_GE(m.spacing, m.ascent + m.descent);
}
