// The control tables of the sensor service window and the support window.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "service/ServiceLayout.h"
#include "shell/ControlTable.h"

using ControlTable::Kind;

namespace {

// Tallies rows by kind with map operator[], so a kind not in the table reads back as 0 rather than
// failing a lookup; later checks index the map the same way.
std::map<Kind, int> kinds(ControlTable::Rows rows)
{
    std::map<Kind, int> n;
    for (const auto& r : rows)
        ++n[r.kind];
    return n;
}

// Copies the row names in table order, so a whole sequence can be compared in one EXPECT_EQ and
// its first or last entry read directly.
std::vector<std::string> names(ControlTable::Rows rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.emplace_back(r.name);
    return out;
}

} // namespace

TEST(ServiceLayout, BothTablesAreSound)
{
    // The same checks run over both tables; one failing table does not stop the other from being
    // checked, because EXPECT_ rather than ASSERT_ is used.
    for (ControlTable::Rows rows : {SensorServiceLayout::controls(), SupportLayout::controls()}) {
        const std::vector<std::string> problems = ControlTable::problems(rows);
        // front() is reached only when the expectation fails, that is when the list is non-empty,
        // because gtest evaluates the streamed message only in its failing branch.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

TEST(ServiceLayout, TheSensorWindowMakesItsControlsInItsOrder)
{
    // All 52 names in creation order (eight rows of six, then four); StaticText19 belongs here
    // even though the support table must not contain it.
    const std::vector<std::string> order{
        "readadcbtn",   "nulloffbtn",   "readoffbtn",   "tcfield",      "changeTCbtn",  "tempfld",
        "StaticText2",  "axfld",        "StaticText4",  "apfld",        "StaticText5",  "lrfld",
        "StaticText6",  "StaticText7",  "axfldA",       "apfldA",       "lrfldA",       "StaticText8",
        "axfldB",       "apfldB",       "lrfldB",       "StaticText9",  "StaticText10", "StaticText3",
        "StaticText11", "StaticText12", "StaticText13", "StaticText14", "tempval",      "TempRaw",
        "AXRaw",        "APRaw",        "LRRaw",        "axVal",        "apVal",        "lrVal",
        "StaticText15", "lrunits",      "apunits",      "axunits",      "tempunits",    "StaticText16",
        "StaticText17", "StaticText18", "StaticText19", "serialnum",    "modelnum",     "revnum",
        "calnum",       "PushButton1",  "skewfld",      "Separator1"};
    // Comparing whole vectors fails on any insertion, removal, rename or swap, not just a missing
    // control.
    EXPECT_EQ(names(SensorServiceLayout::controls()), order);
}

TEST(ServiceLayout, TheSensorWindowsServiceButtonsAreHiddenAndItsReadingsReadOnly)
{
    // Each case pins a control's caption, its four bounds numbers (compared as one value) and its
    // full state bits.
    struct Case {
        const char* name;
        const char* caption;
        ControlTable::Bounds bounds;
        unsigned state;
    };
    using namespace ControlTable::State;
    // Hidden service buttons, read-only readings and plain editable or static rows are mixed, so a
    // wrong bit fails whichever way it is set; an empty caption expects caption.str() to be empty.
    const Case cases[] = {
        {"changeTCbtn", "^  Write EEPROM  ^", {151, 268, 145, 20}, hidden},
        {"nulloffbtn", "^ Null", {82, 270, 58, 20}, hidden},
        {"PushButton1", "<Update", {235, 30, 73, 20}, hidden},
        {"readoffbtn", "Read Properties", {20, 58, 128, 20}, none},
        {"readadcbtn", "Read Values", {82, 318, 134, 20}, none},
        {"lrfld", "", {82, 109, 64, 22}, readOnly},
        {"tempfld", "", {82, 204, 64, 22}, readOnly},
        {"LRRaw", "", {82, 362, 64, 22}, readOnly},
        {"lrVal", "", {151, 362, 69, 22}, readOnly},
        {"lrfldA", "", {151, 109, 69, 22}, none},
        {"serialnum", "", {12, 28, 58, 22}, none},
        {"tcfield", "", {151, 204, 69, 22}, none},
        {"tempunits", "*", {229, 446, 70, 20}, none},
        {"Separator1", "", {16, 300, 288, 14}, none},
    };
    for (const Case& c : cases) {
        const ControlTable::Row* row = ControlTable::find(SensorServiceLayout::controls(), c.name);
        // ASSERT ends the test before a missing row would be dereferenced below.
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->caption.str(), c.caption) << c.name;
        EXPECT_EQ(row->bounds, c.bounds) << c.name;
        // state is compared as a whole unsigned, so an extra bit such as hidden on a read-only
        // field also fails.
        EXPECT_EQ(row->state, c.state) << c.name;
    }
    // The find result is dereferenced without a check because the loop above has already asserted
    // that tcfield exists.
    EXPECT_EQ(ControlTable::find(SensorServiceLayout::controls(), "tcfield")->look.across,
              ControlTable::Across::centre);
}

TEST(ServiceLayout, TheSupportWindowHasItsLabelsFieldsAndSeparator)
{
    const auto rows = SupportLayout::controls();
    // 67 is 42 labels plus 24 fields plus 1 custom row, so the three kind counts below account for
    // every row.
    EXPECT_EQ(rows.size(), 67u);
    auto n = kinds(rows);
    EXPECT_EQ(n[Kind::label], 42);
    EXPECT_EQ(n[Kind::field], 24);
    EXPECT_EQ(n[Kind::custom], 1);
    // The support table leaves out StaticText19, which the sensor table creates.
    EXPECT_EQ(ControlTable::find(rows, "StaticText19"), nullptr);
    for (const auto& r : rows) {
        // Every field in the support window must be read-only; labels and the custom row are not
        // checked.
        if (r.kind == Kind::field) {
            EXPECT_EQ(r.state, ControlTable::State::readOnly) << r.name;
        }
    }
    // The headings and the software and master columns keep to the top-left corner; the sensor column floats.
    EXPECT_EQ(ControlTable::find(rows, "StaticText3")->locks, ControlTable::Lock::left | ControlTable::Lock::top);
    EXPECT_EQ(ControlTable::find(rows, "Firmwarefld")->locks, ControlTable::Lock::left | ControlTable::Lock::top);
    EXPECT_EQ(ControlTable::find(rows, "lrfld")->locks, ControlTable::Lock::none);
    // These bounds place rows that share names with the sensor window at positions of their own in
    // the support window.
    EXPECT_EQ(ControlTable::find(rows, "modelnum")->bounds, (ControlTable::Bounds{382, 57, 23, 22}));
    EXPECT_EQ(ControlTable::find(rows, "serialnum")->bounds, (ControlTable::Bounds{400, 57, 58, 22}));
    EXPECT_EQ(ControlTable::find(rows, "Separator1")->bounds, (ControlTable::Bounds{382, 276, 288, 14}));
    EXPECT_EQ(ControlTable::find(rows, "locationfld")->look.pixels, 10);
    // The first and last names pin both ends of the table; the row count above covers what lies
    // between them.
    EXPECT_EQ(names(rows).front(), "StaticText1");
    EXPECT_EQ(names(rows).back(), "StaticText30");
}

// Tab walks the sensor service window as it is read: the identity row, Read
// Properties, the grid row by row (slope, then correction), the service
// buttons, then Read Values; read-only fields and labels are passed by.
TEST(ServiceLayout, TabWalksTheSensorWindowTopDownInReadingOrderPastReadOnlyFields)
{
    // tabOrder yields 17 names as string_views, compared against the exact sequence.
    const std::vector<std::string_view> order = SensorServiceLayout::tabOrder();
    EXPECT_EQ(order, (std::vector<std::string_view>{"serialnum", "modelnum", "revnum", "calnum", "PushButton1",
                                                    "readoffbtn", "lrfldA", "lrfldB", "apfldA", "apfldB", "axfldA",
                                                    "axfldB", "tcfield", "skewfld", "nulloffbtn", "changeTCbtn",
                                                    "readadcbtn"}));
    // Each tab stop must name an existing row, and none may carry the readOnly bit, which is
    // tested with a bitwise and.
    for (std::string_view name : order) {
        const auto* row = ControlTable::find(SensorServiceLayout::controls(), name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_FALSE(row->state & ControlTable::State::readOnly) << name;
    }
}
