// The component strings: what the set-up writes, what it reads back, and what
// it makes of strings from older, foreign or damaged records.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "setup/ComponentDetails.h"
#include "support/RecordFixture.h"

namespace {

using Setup::ComponentDetails;
using Setup::ComponentStrings;

// The strings are written with "|" for the separator, for reading.
std::string s31(std::string text)
{
    // Replaces each '|' with the real separator, so the expected strings in the tests can be
    // written readably.
    for (char& c : text)
        if (c == '|')
            c = Setup::kComponentSeparator;
    return text;
}

// Knee fields and notes keep their defaults; only the foot, its boxes, the suspension and the
// level are set.
ComponentDetails details(int64_t foot, std::array<bool, 4> footBoxes, int64_t suspension, int64_t level)
{
    ComponentDetails d;
    d.footType = foot;
    d.footBoxes = footBoxes;
    d.suspensionType = suspension;
    d.functionLevel = level;
    return d;
}

// A foot or knee string is type, box flags and note; the suspension string is type, note and
// level. Box i is bit i of the flags: all four foot boxes give 15, boxes 1 and 3 give 2 + 8 = 10.
TEST(ComponentStrings, EncodeTheChosenComponents)
{
    struct Case {
        const char* what;
        std::optional<ComponentDetails> details;
        ComponentStrings want;
    };
    ComponentDetails transfemoral = details(3, {}, 2, 1);
    // Knee boxes 0 and 3 encode as 1 + 8 = 9.
    transfemoral.kneeType = 5;
    transfemoral.kneeBoxes = {true, false, false, true};
    transfemoral.kneeNote = "hydraulic";
    transfemoral.footNote = "carbon";
    transfemoral.suspensionNote = "liner";
    const Case cases[] = {
        {"SACH, all four foot boxes, empty note", details(0, {true, true, true, true}, 0, 0),
         {"i", s31("0|15|"), s31("0|0|"), s31("0||0")}},
        {"multi axis with torsion and electronic control", details(2, {false, true, false, true}, 0, 0),
         {"i", s31("2|10|"), s31("0|0|"), s31("0||0")}},
        {"elevated vacuum, level 4", details(0, {}, 5, 3), {"i", s31("0|0|"), s31("0|0|"), s31("5||3")}},
        {"every field", transfemoral,
         {"i", s31("3|0|carbon"), s31("5|9|hydraulic"), s31("2|liner|1")}},
        {"no choice in a pop-up", details(-1, {}, -1, -1), {"i", s31("-1|0|"), s31("0|0|"), s31("-1||-1")}},
        {"not included", std::nullopt, {"x", "", "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Setup::encodeComponents(c.details), c.want) << c.what;
}

// "i" or "I" marks the strings as included; any other flag, including "" or a longer word, yields
// no details, and the other three strings are then never read.
TEST(ComponentStrings, DecodeWhatTheStringsHold)
{
    ComponentDetails multiAxis;
    multiAxis.footType = 2;
    multiAxis.footBoxes = {false, true, false, true};
    multiAxis.footNote = "abc";
    ComponentDetails fromTrialTab;
    fromTrialTab.footType = 2;
    // Flags 5 are bits 0 and 2, which set boxes 0 and 2.
    fromTrialTab.footBoxes = {true, false, true, false};
    fromTrialTab.footNote = "carbon";
    fromTrialTab.suspensionType = 3;
    fromTrialTab.suspensionNote = "liner";
    fromTrialTab.functionLevel = 2;
    ComponentDetails bit0;
    // 17 is bits 0 and 4; bit 4 has no box and is dropped.
    bit0.kneeBoxes = {true, false, false, false};

    struct Case {
        const char* what;
        ComponentStrings strings;
        std::optional<ComponentDetails> want;
    };
    const Case cases[] = {
        {"included with empty strings: first items, no boxes, empty notes", {"i", "", "", ""}, ComponentDetails{}},
        {"foot string", {"i", s31("2|10|abc"), "", ""}, multiAxis},
        {"note in the middle of the suspension string", {"i", s31("2|5|carbon"), "", s31("3|liner|2")}, fromTrialTab},
        {"flags 17 hold bit 0 only", {"i", "", s31("0|17|"), ""}, bit0},
        {"an upper-case I counts as included", {"I", s31("2|10|abc"), "", ""}, multiAxis},
        {"a record from before the strings existed", {"", s31("2|10|abc"), "k", "s"}, std::nullopt},
        {"not included: nothing else is read", {"x", s31("2|10|abc"), s31("1|1|"), s31("1|n|1")}, std::nullopt},
        {"any other flag", {"include", s31("2|10|abc"), "", ""}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Setup::decodeComponents(c.strings), c.want) << c.what;
}

TEST(ComponentStrings, RoundTripKeepsEveryField)
{
    ComponentDetails d;
    d.footType = 3;
    d.footBoxes = {true, false, true, true};
    d.footNote = "Ti pylon, 30 mm";
    d.kneeType = 4;
    d.kneeBoxes = {false, true, true, false};
    d.kneeNote = "Kniegelenk \xC3\xBC"; // not plain ASCII
    d.suspensionType = 5;
    d.suspensionNote = "pin; liner 6 mm";
    d.functionLevel = 3;
    // The notes hold spaces, punctuation and non-ASCII bytes, and all of them must come back
    // unchanged.
    EXPECT_EQ(Setup::decodeComponents(Setup::encodeComponents(d)), d);
    EXPECT_EQ(Setup::decodeComponents(Setup::encodeComponents(ComponentDetails{})), ComponentDetails{});
    // Defaults and "not included" must also survive encoding and decoding.
    EXPECT_EQ(Setup::decodeComponents(Setup::encodeComponents(std::nullopt)), std::nullopt);
}

TEST(ComponentStrings, ControlCharactersInNotesBecomeBlanks)
{
    // A separator, tab or line end typed or pasted into a note would split it
    // into more fields (the suspension's function level would be read from
    // the note) or break the line of a text record.
    ComponentDetails d;
    d.footNote = s31("a|b");
    // Each control character becomes one blank, so "\r\n" becomes two blanks and "line  break tab"
    // keeps its length.
    d.kneeNote = "line\r\nbreak\ttab";
    d.suspensionNote = s31("soft|3");
    d.functionLevel = 2;
    const ComponentStrings s = Setup::encodeComponents(d);
    EXPECT_EQ(s.foot, s31("0|0|a b"));
    EXPECT_EQ(s.knee, s31("0|0|line  break tab"));
    EXPECT_EQ(s.suspension, s31("0|soft 3|2"));
    // The blanked separator in the suspension note means the level is still read from the third
    // field, as 2.
    const auto back = Setup::decodeComponents(s);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->functionLevel, 2);
    EXPECT_EQ(back->footNote, "a b");
}

TEST(ComponentStrings, LongNotesAreFittedSoThatTheFieldsAfterThemSurvive)
{
    // A record file holds at most 255 bytes of each string: the function
    // level after the suspension note must not be cut off with it.
    ComponentDetails d;
    d.suspensionType = 4;
    d.suspensionNote = std::string(300, 'n');
    d.functionLevel = 3;
    // "0|0|" plus 250 letters is 254 bytes; the two-byte character would make 256, over 255, so it
    // is dropped whole, and the two letters after it go too.
    d.footNote = std::string(250, 'a') + "\xC3\xBC" + "bb"; // the character straddles the end of the room
    const ComponentStrings s = Setup::encodeComponents(d);
    EXPECT_LE(s.suspension.size(), Setup::kMaxComponentBytes);
    EXPECT_LE(s.foot.size(), Setup::kMaxComponentBytes);
    const auto back = Setup::decodeComponents(s);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->suspensionType, 4);
    EXPECT_EQ(back->functionLevel, 3);
    // "4|" before the note and "|3" after it take 4 bytes, so 255 − 4 = 251 bytes are left for the
    // note.
    EXPECT_EQ(back->suspensionNote, std::string(255 - 4, 'n'));
    EXPECT_EQ(back->footNote, std::string(250, 'a')); // the character is dropped whole, never halved
}

// Box flags that are negative, too large or not a number give no boxes; fractions are cut toward
// zero (9.9 gives 9, bits 0 and 3); only bits 0 to 3 count, so 255 sets all four boxes.
TEST(ComponentStrings, DamagedOrForeignFieldsReadSafely)
{
    struct Case {
        const char* what;
        std::string foot;
        int64_t footType;
        std::array<bool, 4> boxes;
    };
    const Case cases[] = {
        {"negative flags", s31("1|-1|"), 1, {}},
        {"flags too large for any integer", s31("1|1e30|"), 1, {}},
        {"flags not a number", s31("1|abc|"), 1, {}},
        {"fractional flags are taken toward zero", s31("1|9.9|"), 1, {true, false, false, true}},
        {"flags beyond bit 3", s31("1|255|"), 1, {true, true, true, true}},
        {"type beyond the pop-up's rows", s31("7|0|"), -1, {}},
        {"negative type", s31("-3|0|"), -1, {}},
        {"type not a number", s31("x|2|"), 0, {false, true, false, false}},
        {"fractional type", s31("2.9|0|"), 2, {}},
        {"type too large for any integer", s31("1e300|0|"), -1, {}},
        {"type only", "3", 3, {}},
        {"extra fields", s31("1|1|note|more|fields"), 1, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        const auto d = Setup::decodeComponents({"i", c.foot, "", ""});
        ASSERT_TRUE(d) << c.what;
        EXPECT_EQ(d->footType, c.footType) << c.what;
        EXPECT_EQ(d->footBoxes, c.boxes) << c.what;
    }
    // A suspension string from before the function level was added: level 0.
    const auto noLevel = Setup::decodeComponents({"i", "", "", s31("3|note")});
    ASSERT_TRUE(noLevel);
    EXPECT_EQ(noLevel->suspensionType, 3);
    EXPECT_EQ(noLevel->suspensionNote, "note");
    EXPECT_EQ(noLevel->functionLevel, 0);
    // A function level beyond the four rows.
    EXPECT_EQ(Setup::decodeComponents({"i", "", "", s31("0||4")})->functionLevel, -1);
}

// Fields are numbered from 1; field 0, a field past the end and any field of an empty string are
// all empty, and a trailing separator gives an empty last field.
TEST(ComponentStrings, FieldsBetweenSeparators)
{
    const std::string s = s31("a|bb||d");
    EXPECT_EQ(Setup::componentField(s, 1), "a");
    EXPECT_EQ(Setup::componentField(s, 2), "bb");
    EXPECT_EQ(Setup::componentField(s, 3), "");
    EXPECT_EQ(Setup::componentField(s, 4), "d");
    EXPECT_EQ(Setup::componentField(s, 5), "");
    EXPECT_EQ(Setup::componentField(s, 0), "");
    EXPECT_EQ(Setup::componentField("", 1), "");
    EXPECT_EQ(Setup::componentField(s31("a|"), 2), "");
}

// A type's stored number is its row in these lists, so their order and their lengths, which must
// equal the counts used when decoding, fix the meaning of every stored type.
TEST(ComponentStrings, PopUpItemsInRowOrder)
{
    EXPECT_EQ(Setup::footTypeItems(), (std::vector<std::string>{"SACH", "Single Axis", "Multi Axis", "Dynamic Response"}));
    EXPECT_EQ(Setup::kneeTypeItems(),
              (std::vector<std::string>{"Single Axis Friction", "Single Axis Pneumatic", "Single Axis Hydraulic",
                                        "Polycentric Friction", "Polycentric Pneumatic", "Polycentric Hydraulic"}));
    EXPECT_EQ(Setup::suspensionTypeItems(),
              (std::vector<std::string>{"Anatomical", "Strap", "Sleeve (Non-Suction)", "Pin or Lanyard",
                                        "Suction Valve", "Elevated Vacuum"}));
    EXPECT_EQ(Setup::functionLevelItems(),
              (std::vector<std::string>{"1- Potential to transfer", "2- Can ambulate at single cadence",
                                        "3- Can ambulate at varied cadence", "4- Exceeds typical abilities"}));
    EXPECT_EQ(static_cast<int64_t>(Setup::footTypeItems().size()), Setup::kFootTypes);
    EXPECT_EQ(static_cast<int64_t>(Setup::kneeTypeItems().size()), Setup::kKneeTypes);
    EXPECT_EQ(static_cast<int64_t>(Setup::suspensionTypeItems().size()), Setup::kSuspensionTypes);
    EXPECT_EQ(static_cast<int64_t>(Setup::functionLevelItems().size()), Setup::kFunctionLevels);
    // The two "Electronic Control" boxes are bit 3 of different strings.
    EXPECT_EQ(Setup::footBoxCaptions()[3], "Electronic Control");
    EXPECT_EQ(Setup::kneeBoxCaptions()[3], "Electronic Control");
    ComponentDetails d;
    // Only foot box 3 is set: the foot flags become 8 and the knee flags stay 0.
    d.footBoxes[3] = true;
    const ComponentStrings s = Setup::encodeComponents(d);
    EXPECT_EQ(s.foot, s31("0|8|"));
    EXPECT_EQ(s.knee, s31("0|0|"));
}

// The four strings are stored into the record's four string fields unchanged and read back as the
// same strings.
TEST(ComponentStrings, StoredIntoAndReadFromARecord)
{
    RecordFixture f;
    cData& rec = f.record();
    const ComponentStrings s{"i", s31("1|2|f"), s31("3|4|k"), s31("5|s|2")};
    Setup::storeComponentStrings(rec, s);
    EXPECT_EQ(rec.FLAGstring, "i");
    EXPECT_EQ(rec.FOOTstring, s.foot);
    EXPECT_EQ(rec.KNEEstring, s.knee);
    EXPECT_EQ(rec.SUSPENSIONstring, s.suspension);
    EXPECT_EQ(Setup::componentStringsOf(rec), s);
}

} // namespace
