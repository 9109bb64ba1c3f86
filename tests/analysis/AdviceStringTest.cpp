// The advice string as the models write it and the alignment window reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "analysis/AdviceString.h"

using namespace Analysis;

namespace {

// One reading case: the advice string and the three rows the window should show. The rows are
// named by their place on screen, so `top` is the medial-lateral row even though it is the second
// pair in the string.
struct ReadCase {
    const char* name;
    std::string advice;
    AdviceRow top;    // medial-lateral
    AdviceRow middle; // anterior-posterior
    AdviceRow bottom; // foot or knee
};

class AdviceReading : public ::testing::TestWithParam<ReadCase> {};

// parseAdvice reads the fields in pairs, each a flag and then a text. The first pair fills the
// anterior-posterior row, the second the medial-lateral row and the third the third row, so
// "1~A~0~B~1~C" gives middle {1, "A"} and top {0, "B"}.
TEST_P(AdviceReading, FillsTheRowsOfTheWindow)
{
    const ReadCase& c = GetParam();
    const ParsedAdvice p = parseAdvice(c.advice);
    EXPECT_EQ(p.medialLateral, c.top);
    EXPECT_EQ(p.anteriorPosterior, c.middle);
    EXPECT_EQ(p.third, c.bottom);
}

// A missing field reads as flag 0 with empty text. Flags truncate toward zero, so 1.9 gives 1 and
// -0.5 gives 0. A leading space or trailing letters still read as 1, but a leading letter reads 0.
// Line ends inside a text are kept, and fields after the sixth are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdviceReading,
    ::testing::Values(
        ReadCase{"six_fields", "1~A~0~B~1~C", {0, "B"}, {1, "A"}, {1, "C"}},
        ReadCase{"empty_string_is_three_empty_rows", "", {0, ""}, {0, ""}, {0, ""}},
        ReadCase{"two_fields", "1~A", {0, ""}, {1, "A"}, {0, ""}},
        ReadCase{"flag_two_and_minus_one", "2~A~-1~B~0~C", {-1, "B"}, {2, "A"}, {0, "C"}},
        ReadCase{"fractional_flags_truncate", "1.9~A~0.9~B~-0.5~C", {0, "B"}, {1, "A"}, {0, "C"}},
        ReadCase{"letter_flag_reads_zero", "x~A~ 1~B~1abc~C", {1, "B"}, {0, "A"}, {1, "C"}},
        ReadCase{"line_ends_kept", "0~A\nB\n~1~C~1~D\n", {1, "C"}, {0, "A\nB\n"}, {1, "D\n"}},
        ReadCase{"fields_after_the_sixth_ignored", "1~A~1~B~1~C~0~D~0", {1, "B"}, {1, "A"}, {1, "C"}},
        ReadCase{"empty_texts_between_separators", "1~~0~~1~", {0, ""}, {1, ""}, {1, ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Flag 0 gives tools and flag 1 gives ok; anything else gives no symbol. An empty string's row has
// flag 0, so it shows tools.
TEST(AdviceSymbolTest, OnlyZeroAndOneHavePictures)
{
    EXPECT_EQ(adviceSymbol(0), AdviceSymbol::tools);
    EXPECT_EQ(adviceSymbol(1), AdviceSymbol::ok);
    for (int64_t flag : {2, -1, 1000})
        EXPECT_EQ(adviceSymbol(flag), AdviceSymbol::none) << flag;
    EXPECT_EQ(parseAdvice("").anteriorPosterior.symbol(), AdviceSymbol::tools);
}

// Fields count from 1. Index 0, a negative index, an index past the end and an empty trailing
// field all give "".
TEST(AdviceFieldTest, FieldsBeyondTheEndAndBeforeTheFirstAreEmpty)
{
    EXPECT_EQ(adviceField("1~A~0", 3), "0");
    EXPECT_EQ(adviceField("1~A~0", 4), "");
    EXPECT_EQ(adviceField("1~A~0", 0), "");
    EXPECT_EQ(adviceField("1~A~0", -3), "");
    EXPECT_EQ(adviceField("1~A~", 3), "");
}

// The arguments come in the order anterior-posterior, medial-lateral, third, matching the order
// the reader expects.
TEST(JoinAdviceTest, SixFieldsInTheOrderApMlThird)
{
    const std::string s = joinAdvice(1, "ap", 0, "ml\n", 1, "third\n");
    EXPECT_EQ(s, "1~ap~0~ml\n~1~third\n");
    EXPECT_EQ(parseAdvice(s), (ParsedAdvice{{1, "ap"}, {0, "ml\n"}, {1, "third\n"}}));
}

// A tilde inside a text comes back as a hyphen, so a joined string always has exactly five
// separators.
TEST(JoinAdviceTest, ATildeInsideATextCannotShiftTheFields)
{
    const std::string s = joinAdvice(0, "a~b", 1, "~", 0, "c~");
    EXPECT_EQ(std::count(s.begin(), s.end(), '~'), 5);
    const ParsedAdvice p = parseAdvice(s);
    EXPECT_EQ(p.anteriorPosterior, (AdviceRow{0, "a-b"}));
    EXPECT_EQ(p.medialLateral, (AdviceRow{1, "-"}));
    EXPECT_EQ(p.third, (AdviceRow{0, "c-"}));
}

} // namespace
