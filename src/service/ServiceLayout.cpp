/*
 * Declares the control tables of the sensor service window and the support window as constexpr
 * arrays of ControlTable::Row, and derives the sensor window's Tab order from the table geometry.
 * Each row gives a name, a kind, bounds, a lock, a Look and its texts. withState marks a row
 * read-only or hidden. controls() hands each array out in creation order. tabOrder() picks the
 * buttons and editable fields, groups them into visual rows by their vertical middles, and orders
 * each row by its left edge. isHeading picks out the support window's three column headings by
 * name.
 */
#include "service/ServiceLayout.h"

#include <algorithm>

namespace {

using namespace ControlTable;
// LT pins a row to the left and top. In the support window, every row of the software and master
// columns uses it, and the sensor-unit column uses None.
constexpr unsigned LT = Lock::left | Lock::top, None = Lock::none;

// Labels wrap onto more lines and stand at their tops.
constexpr Look kLabel{0, false, std::nullopt, Across::left, Down::top, true};
// Centres the text of the temperature-coefficient field. The remaining Look members take their
// defaults.
constexpr Look kCentredField{0, false, std::nullopt, Across::centre};
// Flags combined into a row's state. tabOrder tests RO to pass over read-only fields, and does not
// test HID.
constexpr unsigned RO = State::readOnly, HID = State::hidden;

} // namespace

namespace SensorServiceLayout {

namespace {

// Creation order of the sensor window. The fields without RO are the identity fields, the A
// coefficients, the B corrections, skewfld and tcfield, and together with all five buttons they
// are the Tab stops. The three HID buttons are Tab stops too, because tabOrder checks only the
// kind and RO. The names match those produced by ServiceFill, which is how a Fill reaches these
// rows.
constexpr Row kControls[] = {
    {"readadcbtn", Kind::button, "", {82, 318, 134, 20}, None, {}, "Read Values"},
    Row{"nulloffbtn", Kind::button, "", {82, 270, 58, 20}, None, {}, "^ Null"}.withState(HID),
    {"readoffbtn", Kind::button, "", {20, 58, 128, 20}, None, {}, "Read Properties"},
    {"tcfield", Kind::field, "", {151, 204, 69, 22}, None, kCentredField, {}, "Temperature coefficient"},
    Row{"changeTCbtn", Kind::button, "", {151, 268, 145, 20}, None, {}, "^  Write EEPROM  ^"}.withState(HID),
    Row{"tempfld", Kind::field, "", {82, 204, 64, 22}, None, {}, {}, "Temperature offset"}.withState(RO),
    {"StaticText2", Kind::label, "", {20, 205, 57, 20}, None, kLabel, "Temp"},
    Row{"axfld", Kind::field, "", {82, 173, 64, 22}, None, {}, {}, "Ax zero point"}.withState(RO),
    {"StaticText4", Kind::label, "", {20, 178, 57, 20}, None, kLabel, "Ax"},
    Row{"apfld", Kind::field, "", {82, 141, 64, 22}, None, {}, {}, "APM zero point"}.withState(RO),
    {"StaticText5", Kind::label, "", {20, 145, 57, 20}, None, kLabel, "APM"},
    Row{"lrfld", Kind::field, "", {82, 109, 64, 22}, None, {}, {}, "LRM zero point"}.withState(RO),
    {"StaticText6", Kind::label, "", {20, 111, 57, 20}, None, kLabel, "LRM"},
    {"StaticText7", Kind::label, "", {86, 84, 57, 20}, None, kLabel, "Zero Pt."},
    {"axfldA", Kind::field, "", {151, 173, 69, 22}, None, {}, {}, "Ax coefficient A"},
    {"apfldA", Kind::field, "", {151, 142, 69, 22}, None, {}, {}, "APM coefficient A"},
    {"lrfldA", Kind::field, "", {151, 109, 69, 22}, None, {}, {}, "LRM coefficient A"},
    {"StaticText8", Kind::label, "", {156, 84, 58, 20}, None, kLabel, "Coeff. A"},
    {"axfldB", Kind::field, "", {226, 173, 70, 22}, None, {}, {}, "Ax correction"},
    {"apfldB", Kind::field, "", {226, 142, 70, 22}, None, {}, {}, "APM correction"},
    {"lrfldB", Kind::field, "", {226, 109, 70, 22}, None, {}, {}, "LRM correction"},
    {"StaticText9", Kind::label, "", {226, 84, 73, 20}, None, kLabel, "Correction"},
    {"StaticText10", Kind::label, "", {82, 342, 64, 20}, None, kLabel, "Raw"},
    {"StaticText3", Kind::label, "", {20, 446, 57, 20}, None, kLabel, "Temp"},
    {"StaticText11", Kind::label, "", {20, 419, 57, 20}, None, kLabel, "Ax"},
    {"StaticText12", Kind::label, "", {20, 392, 57, 20}, None, kLabel, "APM"},
    {"StaticText13", Kind::label, "", {20, 364, 57, 20}, None, kLabel, "LRM"},
    {"StaticText14", Kind::label, "", {20, 237, 57, 20}, None, kLabel, "Skew"},
    // A reading like those beside it: nothing takes its text back.
    Row{"tempval", Kind::field, "", {151, 444, 68, 22}, None, {}, {}, "Temperature"}.withState(RO),
    Row{"TempRaw", Kind::field, "", {82, 444, 64, 22}, None, {}, {}, "Temperature raw"}.withState(RO),
    Row{"AXRaw", Kind::field, "", {82, 416, 64, 22}, None, {}, {}, "Ax raw"}.withState(RO),
    Row{"APRaw", Kind::field, "", {82, 389, 64, 22}, None, {}, {}, "APM raw"}.withState(RO),
    Row{"LRRaw", Kind::field, "", {82, 362, 64, 22}, None, {}, {}, "LRM raw"}.withState(RO),
    Row{"axVal", Kind::field, "", {151, 416, 69, 22}, None, {}, {}, "Ax real"}.withState(RO),
    Row{"apVal", Kind::field, "", {151, 389, 69, 22}, None, {}, {}, "APM real"}.withState(RO),
    Row{"lrVal", Kind::field, "", {151, 362, 69, 22}, None, {}, {}, "LRM real"}.withState(RO),
    {"StaticText15", Kind::label, "", {151, 342, 68, 20}, None, kLabel, "Real"},
    {"lrunits", Kind::label, "", {229, 362, 70, 20}, None, kLabel, "*", "LRM units"},
    {"apunits", Kind::label, "", {229, 388, 70, 20}, None, kLabel, "*", "APM units"},
    {"axunits", Kind::label, "", {229, 417, 70, 20}, None, kLabel, "*", "Ax units"},
    {"tempunits", Kind::label, "", {229, 446, 70, 20}, None, kLabel, "*", "Temperature units"},
    {"StaticText16", Kind::label, "", {12, 7, 57, 20}, None, kLabel, "Serial #"},
    {"StaticText17", Kind::label, "", {82, 7, 47, 20}, None, kLabel, "Model"},
    {"StaticText18", Kind::label, "", {131, 7, 46, 20}, None, kLabel, "Rev"},
    {"StaticText19", Kind::label, "", {179, 7, 41, 20}, None, kLabel, "Cal"},
    {"serialnum", Kind::field, "", {12, 28, 58, 22}, None, {}, {}, "Serial #"},
    {"modelnum", Kind::field, "", {82, 28, 47, 22}, None, {}, {}, "Model"},
    {"revnum", Kind::field, "", {132, 28, 46, 22}, None, {}, {}, "Rev"},
    {"calnum", Kind::field, "", {181, 28, 44, 22}, None, {}, {}, "Cal"},
    Row{"PushButton1", Kind::button, "", {235, 30, 73, 20}, None, {}, "<Update"}.withState(HID),
    {"skewfld", Kind::field, "", {151, 235, 69, 22}, None, {}, {}, "Skew"},
    {"Separator1", Kind::custom, "", {16, 300, 288, 14}, None, {}, {}, "Separator"},
};

} // namespace

// Hands out the table in the order the window creates the controls. The array has static storage,
// so it lasts as long as the program.
ControlTable::Rows controls() { return kControls; }

// Worked through the table, the stops form these rows: serialnum, modelnum, revnum, calnum,
// PushButton1 (middles 78–80); readoffbtn; lrfldA, lrfldB; apfldA, apfldB; axfldA, axfldB;
// tcfield; skewfld; nulloffbtn, changeTCbtn; readadcbtn.
std::vector<std::string_view> tabOrder()
{
    // Pointers into kControls, so the names pushed into `order` refer to the table's own strings
    // rather than to copies.
    std::vector<const Row*> stops;
    for (const Row& r : kControls)
        if (r.kind == Kind::button || (r.kind == Kind::field && !(r.state & RO)))
            stops.push_back(&r);
    // Doubling avoids halving a height and keeps the value an integer. lrfld, at top 109 with
    // height 22, gives 2 × 109 + 22 = 240, which is its middle 120 doubled.
    const auto middle = [](const Row* r) { return r->bounds.top * 2 + r->bounds.height; }; // twice the middle
    // Stable, so controls with equal middles keep their table order. serialnum, modelnum, revnum
    // and calnum all sit at 78.
    std::stable_sort(stops.begin(), stops.end(), [&](const Row* a, const Row* b) { return middle(a) < middle(b); });
    // Controls whose middles lie within half a field's height of the row's first stand on one row.
    constexpr int kRowSpread = 11 * 2;
    std::vector<std::string_view> order;
    // Each row is measured against its first stop, not the previous one, so a chain of small steps
    // cannot stretch a row past 22 doubled units. PushButton1 at 80 joins the row that begins at
    // 78, while readoffbtn at 136 starts a new one.
    for (std::size_t first = 0; first < stops.size();) {
        std::size_t end = first + 1;
        while (end < stops.size() && middle(stops[end]) - middle(stops[first]) <= kRowSpread)
            ++end;
        // The row is copied so that it can be re-sorted by left edge without disturbing the middle
        // order the outer loop walks.
        std::vector<const Row*> row(stops.begin() + static_cast<std::ptrdiff_t>(first),
                                    stops.begin() + static_cast<std::ptrdiff_t>(end));
        // Stable, so equal left edges keep their middle order. nulloffbtn (middle 560, left 82)
        // comes before changeTCbtn (middle 556, left 151).
        std::stable_sort(row.begin(), row.end(),
                         [](const Row* a, const Row* b) { return a->bounds.left < b->bounds.left; });
        for (const Row* r : row)
            order.push_back(r->name);
        // The next row starts at the first stop outside this one's spread, so each stop is emitted
        // exactly once.
        first = end;
    }
    return order;
}

} // namespace SensorServiceLayout

namespace SupportLayout {

namespace {

// kHeading and kCaption carry the same values. Which rows count as headings is decided by
// isHeading, not by the Look.
constexpr Look kHeading{0, true, std::nullopt, Across::left, Down::top};
constexpr Look kCaption{0, true, std::nullopt, Across::left, Down::top};
constexpr Look kValue{0, false, std::nullopt, Across::left, Down::top};
constexpr Look kValueLines{0, false, std::nullopt, Across::left, Down::top, true};
// Differs from kValueLines only in its first member, 10. It is used by the app-location text
// alone.
constexpr Look kSmallLines{10, false, std::nullopt, Across::left, Down::top, true};
// Centred wrapping captions for the sensor-unit column, matching the layout of the sensor window's
// labels.
constexpr Look kCentredCaption{0, false, std::nullopt, Across::centre, Down::top, true};
constexpr Look kUnits{0, false, std::nullopt, Across::left, Down::top, true};
constexpr Look kCentredField{0, false, std::nullopt, Across::centre};

// Every field in this table has RO, so nothing here can be typed into. The sensor-unit column
// reuses the sensor window's field names, so supportSensor's fill matches these rows by name, and
// supportMaster's four names match the master column. versionfld, creationfld, locationfld,
// serialportfld and portnamefld are filled by neither function and start as "Unknown".
constexpr Row kControls[] = {
    {"StaticText1", Kind::label, "", {20, 14, 100, 20}, LT, kHeading, "Software"},
    {"StaticText2", Kind::label, "", {201, 14, 100, 20}, LT, kHeading, "Master"},
    {"StaticText3", Kind::label, "", {382, 13, 100, 20}, LT, kHeading, "Dorvan"},
    {"versionfld", Kind::label, "", {20, 58, 146, 69}, LT, kValueLines, "Unknown", "Software version"},
    {"mstrVersionFld", Kind::label, "", {201, 107, 145, 20}, LT, kValue, "Unknown", "Master version"},
    {"masterbattfld", Kind::label, "", {201, 222, 145, 20}, LT, kValue, "Unknown", "Master battery"},
    {"MasterIDFld", Kind::label, "", {201, 58, 145, 20}, LT, kValue, "Unknown", "Master ID"},
    Row{"tcfield", Kind::field, "", {517, 212, 69, 22}, None, kCentredField, {}, "Temperature coefficient"}
        .withState(RO),
    Row{"tempfld", Kind::field, "", {448, 212, 64, 22}, None, {}, {}, "Temperature offset"}.withState(RO),
    {"StaticText4", Kind::label, "", {386, 212, 57, 20}, None, kCentredCaption, "Temp"},
    Row{"axfld", Kind::field, "", {448, 181, 64, 22}, None, {}, {}, "Ax zero point"}.withState(RO),
    {"StaticText5", Kind::label, "", {386, 185, 57, 20}, None, kCentredCaption, "Ax"},
    Row{"apfld", Kind::field, "", {448, 149, 64, 22}, None, {}, {}, "APM zero point"}.withState(RO),
    {"StaticText6", Kind::label, "", {386, 152, 57, 20}, None, kCentredCaption, "APM"},
    Row{"lrfld", Kind::field, "", {448, 117, 64, 22}, None, {}, {}, "LRM zero point"}.withState(RO),
    {"StaticText7", Kind::label, "", {386, 118, 57, 20}, None, kCentredCaption, "LRM"},
    {"StaticText8", Kind::label, "", {452, 91, 57, 20}, None, kCentredCaption, "Zero Pt."},
    Row{"axfldA", Kind::field, "", {517, 181, 69, 22}, None, {}, {}, "Ax coefficient A"}.withState(RO),
    Row{"apfldA", Kind::field, "", {517, 150, 69, 22}, None, {}, {}, "APM coefficient A"}.withState(RO),
    Row{"lrfldA", Kind::field, "", {517, 117, 69, 22}, None, {}, {}, "LRM coefficient A"}.withState(RO),
    {"StaticText9", Kind::label, "", {522, 91, 58, 20}, None, kCentredCaption, "Coeff. A"},
    Row{"axfldB", Kind::field, "", {592, 181, 70, 22}, None, {}, {}, "Ax correction"}.withState(RO),
    Row{"apfldB", Kind::field, "", {592, 150, 70, 22}, None, {}, {}, "APM correction"}.withState(RO),
    Row{"lrfldB", Kind::field, "", {592, 117, 70, 22}, None, {}, {}, "LRM correction"}.withState(RO),
    {"StaticText10", Kind::label, "", {592, 91, 73, 20}, None, kCentredCaption, "Correction"},
    {"StaticText11", Kind::label, "", {448, 302, 64, 20}, None, kCentredCaption, "Raw"},
    {"StaticText12", Kind::label, "", {386, 406, 57, 20}, None, kCentredCaption, "Temp"},
    {"StaticText13", Kind::label, "", {386, 379, 57, 20}, None, kCentredCaption, "Ax"},
    {"StaticText14", Kind::label, "", {386, 352, 57, 20}, None, kCentredCaption, "APM"},
    {"StaticText15", Kind::label, "", {386, 324, 57, 20}, None, kCentredCaption, "LRM"},
    {"StaticText16", Kind::label, "", {386, 244, 57, 20}, None, kCentredCaption, "Skew"},
    Row{"tempval", Kind::field, "", {517, 403, 68, 22}, None, {}, {}, "Temperature"}.withState(RO),
    Row{"TempRaw", Kind::field, "", {448, 403, 64, 22}, None, {}, {}, "Temperature raw"}.withState(RO),
    Row{"AXRaw", Kind::field, "", {448, 376, 64, 22}, None, {}, {}, "Ax raw"}.withState(RO),
    Row{"APRaw", Kind::field, "", {448, 350, 64, 22}, None, {}, {}, "APM raw"}.withState(RO),
    Row{"LRRaw", Kind::field, "", {448, 323, 64, 22}, None, {}, {}, "LRM raw"}.withState(RO),
    Row{"axVal", Kind::field, "", {517, 376, 69, 22}, None, {}, {}, "Ax real"}.withState(RO),
    Row{"apVal", Kind::field, "", {517, 350, 69, 22}, None, {}, {}, "APM real"}.withState(RO),
    Row{"lrVal", Kind::field, "", {517, 323, 69, 22}, None, {}, {}, "LRM real"}.withState(RO),
    {"StaticText17", Kind::label, "", {517, 302, 68, 20}, None, kCentredCaption, "Real"},
    {"lrunits", Kind::label, "", {595, 322, 70, 20}, None, kUnits, "*", "LRM units"},
    {"apunits", Kind::label, "", {595, 348, 70, 20}, None, kUnits, "*", "APM units"},
    {"axunits", Kind::label, "", {595, 377, 70, 20}, None, kUnits, "*", "Ax units"},
    {"tempunits", Kind::label, "", {592, 404, 70, 20}, None, kUnits, "*", "Temperature units"},
    {"StaticText18", Kind::label, "", {382, 36, 100, 20}, None, kCentredCaption, "Serial Number"},
    {"StaticText20", Kind::label, "", {511, 36, 46, 20}, None, kCentredCaption, "Rev"},
    {"StaticText21", Kind::label, "", {559, 36, 41, 20}, None, kCentredCaption, "Cal"},
    Row{"revnum", Kind::field, "", {512, 57, 46, 22}, None, {}, {}, "Rev"}.withState(RO),
    Row{"calnum", Kind::field, "", {561, 57, 44, 22}, None, {}, {}, "Cal"}.withState(RO),
    Row{"skewfld", Kind::field, "", {517, 241, 69, 22}, None, {}, {}, "Skew"}.withState(RO),
    {"Separator1", Kind::custom, "", {382, 276, 288, 14}, None, {}, {}, "Separator"},
    Row{"modelnum", Kind::field, "", {382, 57, 23, 22}, None, {}, {}, "Model number"}.withState(RO),
    Row{"serialnum", Kind::field, "", {400, 57, 58, 22}, None, {}, {}, "Serial number"}.withState(RO),
    {"locationfld", Kind::label, "", {20, 270, 169, 64}, LT, kSmallLines, "Unknown", "App location"},
    {"StaticText22", Kind::label, "", {20, 243, 100, 20}, LT, kCaption, "App Location"},
    {"StaticText23", Kind::label, "", {20, 37, 100, 20}, LT, kCaption, "Version"},
    {"StaticText24", Kind::label, "", {20, 135, 100, 20}, LT, kCaption, "Created"},
    {"creationfld", Kind::label, "", {20, 158, 152, 76}, LT, kValueLines, "Unknown", "Created"},
    {"StaticText25", Kind::label, "", {201, 37, 100, 20}, LT, kCaption, "ID"},
    {"StaticText26", Kind::label, "", {201, 86, 100, 20}, LT, kCaption, "Version"},
    {"StaticText27", Kind::label, "", {201, 203, 100, 20}, LT, kCaption, "Battery"},
    {"StaticText28", Kind::label, "", {201, 139, 100, 20}, LT, kCaption, "Firmware"},
    {"StaticText29", Kind::label, "", {20, 346, 188, 20}, LT, kCaption, "Serial Port Count"},
    {"serialportfld", Kind::label, "", {156, 346, 145, 20}, LT, kValue, "Unknown", "Serial port count"},
    {"Firmwarefld", Kind::label, "", {201, 158, 145, 20}, LT, kValue, "Unknown", "Master firmware"},
    {"portnamefld", Kind::label, "", {156, 384, 145, 20}, LT, kValue, "Unknown", "Serial port name"},
    {"StaticText30", Kind::label, "", {20, 384, 188, 20}, LT, kCaption, "Serial Port Name"},
};

} // namespace

// Hands out the support table in creation order. The array has static storage.
ControlTable::Rows controls() { return kControls; }

// Matches by name alone. These are the three kHeading rows at the head of the table, one for each
// column.
bool isHeading(std::string_view name)
{
    return name == "StaticText1" || name == "StaticText2" || name == "StaticText3";
}

} // namespace SupportLayout
