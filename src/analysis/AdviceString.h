#pragma once
// The advice string: the one value an alignment model hands back. Six fields
// joined by "~": the anterior-posterior flag and text, the medial-lateral flag
// and text, then the flag and text of the foot (transtibial) or the knee
// (transfemoral). A flag of 1 means the model judged that subject adequate,
// 0 that it advises a change or could not judge it.
//
// The string lives only while the alignment window is filled; it is never
// stored with the trial.

#include <cstdint>
#include <string>
#include <string_view>

namespace Analysis {

inline constexpr char kAdviceSeparator = '~';
// Line ends inside advice texts.
inline constexpr std::string_view kEOL = "\n";

// Flag, "~", text, "~", flag, "~", text, "~", flag, "~", text. A "~" inside a
// text (a translation that brought one in) is written as "-", so that it
// cannot shift the fields that follow it.
std::string joinAdvice(int64_t apFlag, std::string_view apText, int64_t mlFlag, std::string_view mlText,
                       int64_t thirdFlag, std::string_view thirdText);

// Field n (counted from 1) of an advice string cut at every "~"; the empty
// text for a field beyond the end or an n below 1.
std::string adviceField(std::string_view advice, int n);

// A flag field as the window reads it: the value of its leading number
// truncated toward zero, 0 when it has none ("1.9" gives 1, "x" and "" give 0).
int64_t adviceFlag(std::string_view field);

// The picture a row of the alignment window shows for a flag.
enum class AdviceSymbol {
    tools, // 0: a change is advised, or the subject could not be judged
    ok,    // 1: adequate
    none,  // any other value: no picture
};
AdviceSymbol adviceSymbol(int64_t flag);

// One subject of the advice: its flag and its text.
struct AdviceRow {
    int64_t flag = 0;
    std::string text;
    AdviceSymbol symbol() const { return adviceSymbol(flag); }
    bool operator==(const AdviceRow&) const = default;
};

// The three subjects of an advice string. The alignment window shows
// medial-lateral on top, anterior-posterior in the middle and the foot or
// knee at the bottom. Missing fields read as empty texts with flag 0, and
// fields after the sixth are ignored.
struct ParsedAdvice {
    AdviceRow anteriorPosterior; // fields 1 and 2
    AdviceRow medialLateral;     // fields 3 and 4
    AdviceRow third;             // fields 5 and 6: the foot or the knee
    bool operator==(const ParsedAdvice&) const = default;
};
ParsedAdvice parseAdvice(std::string_view advice);

} // namespace Analysis
