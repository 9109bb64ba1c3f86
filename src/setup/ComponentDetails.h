#pragma once
// The prosthesis components of a trial record, in the four component strings
// the record and its files carry:
//
//   FLAGstring        "i" when the components are recorded, "x" when not
//   FOOTstring        foot type <31> foot flags <31> foot note
//   KNEEstring        knee type <31> knee flags <31> knee note
//   SUSPENSIONstring  suspension type <31> suspension note <31> function level
//
// <31> is the single character 31 (unit separator). A type or level is the
// row of the item chosen in its pop-up menu, counted from 0, -1 when none is
// chosen; the flags are the sum of the bits of the component's four check
// boxes (1, 2, 4, 8 from top to bottom). Numbers are plain decimal digits.
// The set-up window and the trial window's Setup tab both read and write
// them here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class cData;

namespace Setup {

inline constexpr char kComponentSeparator = '\x1f';

// The longest component string a binary record file holds (a counted string
// of one length byte): the encoder fits the note so that every field after
// it survives.
inline constexpr std::size_t kMaxComponentBytes = 255;

struct ComponentDetails {
    // Foot: type 0 SACH, 1 single axis, 2 multi axis, 3 dynamic response.
    // Boxes: vertical shock absorbing, torsion adaptor, dynamic pylon, electronic control.
    int64_t footType = 0;
    std::array<bool, 4> footBoxes{};
    std::string footNote;
    // Knee: type 0 to 5 (single axis friction ... polycentric hydraulic).
    // Boxes: manual lock, swing and stance, stance flexion, electronic control.
    int64_t kneeType = 0;
    std::array<bool, 4> kneeBoxes{};
    std::string kneeNote;
    // Suspension: type 0 to 5 (anatomical ... elevated vacuum).
    int64_t suspensionType = 0;
    std::string suspensionNote;
    // Physical function level: 0 to 3 for levels 1 to 4.
    int64_t functionLevel = 0;

    bool operator==(const ComponentDetails&) const = default;
};

// The four strings as the record holds them.
struct ComponentStrings {
    std::string flag, foot, knee, suspension;
    bool operator==(const ComponentStrings&) const = default;
};

// Number of items of each pop-up menu.
inline constexpr int64_t kFootTypes = 4, kKneeTypes = 6, kSuspensionTypes = 6, kFunctionLevels = 4;

// The items of the pop-up menus, in row order (localized texts).
std::vector<std::string> footTypeItems();
std::vector<std::string> kneeTypeItems();
std::vector<std::string> suspensionTypeItems();
std::vector<std::string> functionLevelItems();
// The captions of the four check boxes of the foot and of the knee, in bit order.
std::array<std::string, 4> footBoxCaptions();
std::array<std::string, 4> kneeBoxCaptions();

// Whether a flag string says the components are recorded: "i", in either case.
bool componentsIncluded(std::string_view flag);

// Field n (from 1) of a component string: the text between the (n-1)-th and
// the n-th separator; the last field runs to the end; a missing field is empty.
std::string_view componentField(std::string_view s, int n);

// A note as it is stored: every control character (tab, line ends, the
// separator itself) becomes a blank, so that it stays one field of its string
// and one field of a text record's line.
std::string storedNote(std::string_view note);

// The strings of a set-up: "i" and the three strings when the components are
// included (notes as storedNote gives them, cut where needed so that each
// string fits kMaxComponentBytes, never inside a character), "x" and three
// empty strings when they are not.
ComponentStrings encodeComponents(const std::optional<ComponentDetails>& details);

// The components the strings hold, or nothing when the flag does not say they
// are included (then nothing else is read). A number field is read as the
// number it begins with ("." as decimal point), 0 when none; a type or level
// is that number truncated toward zero, and -1 (no choice) when its pop-up
// has no such row; flags that are not a whole number from 0 up count as none,
// and bits above bit 3 are ignored.
std::optional<ComponentDetails> decodeComponents(const ComponentStrings& strings);

// The record's four strings, and storing four strings into a record.
ComponentStrings componentStringsOf(const cData& rec);
void storeComponentStrings(cData& rec, const ComponentStrings& strings);

} // namespace Setup
