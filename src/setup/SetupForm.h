#pragma once
// A prosthesis set-up as a form: what the set-up window (on the live record)
// and a trial window's Setup tab (on its trial record) show of a record, and
// how what the user leaves in their controls is stored back.
//
//   const SetupDisplay shown = showSetup(rec, prefs.pUnits, Surface::setupWindow, dp);
//   ... the window writes `shown` into its controls, in its own order ...
//   const StoreOutcome r = storeSetup(rec, shown, entryFromControls, Surface::setupWindow, dp);
//   if (!r.stored()) ... show r.refused->message; nothing was stored ...
//
// The display remembers the units its texts are in and the texts it wrote, so
// storing reads typed numbers in the units they were typed in (even if the
// preference changed since) and keeps the stored value of every number field
// whose text is still the one shown: saving without an edit never rounds a
// value to the precision it is shown at (30 cm shown as 11.8 in stays 30 cm).
//
// Stored values are metric whatever the units: kg, cm, degrees.

#include <optional>
#include <string>
#include <string_view>

#include "setup/ComponentDetails.h"
#include "setup/SetupNumbers.h"
#include "shell/GlobalsEnums.h"

class cData;

namespace Setup {

enum class Surface {
    setupWindow, // the prosthesis set-up window, on the live record
    trialTab,    // the Setup tab of a trial window, on the window's record
};

// The set-up window's weight field takes three digits: 999 in the units shown.
inline constexpr double kLargestWeightTyped = 999;

// The range a surface takes for a field, in stored units (kg, cm, degrees):
// the field's own (limitsOf), except that the set-up window's weight field,
// holding three digits, takes no more than 999 in `units`. The launch line's
// body weight and sensor height follow the set-up window's rule in pounds
// and inches (Setup::launchLineRules).
Limits limitsOn(Field field, Surface surface, Globals::myunits units);

// The four texts that follow the units preference.
struct MeasureTexts {
    std::string weight, height, apOffset, lrOffset;
    bool operator==(const MeasureTexts&) const = default;
};

// What a surface shows of a record: what it writes into its controls.
struct SetupDisplay {
    std::string id;
    // Rows of the level and side pop-ups: -1 for a value that has no row
    // (only a damaged or foreign record holds one): the pop-up then shows no choice.
    int levelRow = -1;
    int sideRow = -1;
    // Which orientation button is selected: "Points Down" unless the record
    // says the pyramid points up.
    bool pyramidDown = true;
    // The angle to the line of progression: "+12.5°".
    std::string angle;
    // The units the four measure texts are written in; nothing when the
    // preference is neither metric nor imperial: those four fields and their
    // unit labels then keep what they show, and are not stored.
    std::optional<Globals::myunits> units;
    MeasureTexts measures;
    std::string weightUnit, lengthUnit;
    // Whether the include box is checked, and the components it shows when
    // it is; when it is not, the components section keeps what it shows.
    bool included = false;
    std::optional<ComponentDetails> components;
};

SetupDisplay showSetup(const cData& rec, Globals::myunits units, Surface surface, std::string_view decimalPoint);

// The texts of the four measure fields for a record in given units, as
// `surface` writes them; nothing for units other than metric and imperial.
std::optional<MeasureTexts> measureTexts(const cData& rec, Globals::myunits units, Surface surface,
                                         std::string_view decimalPoint);
// The body-weight field's text for a weight in kg ("154" for 70 kg in lb).
std::optional<std::string> weightText(double kg, Globals::myunits units, std::string_view decimalPoint);
// The unit label of the weight: "kg", and "lb" (set-up window) or "lb." (trial tab).
std::optional<std::string> weightLabel(Globals::myunits units, Surface surface);

// After a measurement has written the live record, the field the window
// refreshes and the text it shows there; the display takes the text as shown,
// so that saving it untouched keeps the measured value exactly.
//   angle:  the record's angle correction as loading shows it, "+12.5" and
//           the degree sign
//   weight: the record's body weight in the display's units; nothing when the
//           display has none (the field is then left as it is)
std::string showMeasuredAngle(SetupDisplay& shown, const cData& live, std::string_view decimalPoint);
std::optional<std::string> showMeasuredWeight(SetupDisplay& shown, const cData& live, std::string_view decimalPoint);

// What the controls hold when the user saves.
struct SetupEntry {
    std::string id;
    int levelRow = -1;
    int sideRow = -1;
    bool pyramidDown = true;
    std::string angle;
    MeasureTexts measures;
    bool included = false;
    ComponentDetails components; // read whether or not its controls are enabled
};

// The entry of a display that nobody edited: what saving it untouched stores.
SetupEntry entryOf(const SetupDisplay& shown);

// Which controls of a surface hold an edit: something other than what the
// display last put there, typed or chosen by the user and not yet stored.
struct SetupEdits {
    bool id = false, level = false, side = false, orientation = false, angle = false;
    // Any of the four measure fields.
    bool measures = false;
    // The include box, or a component while the display showed them.
    bool components = false;
    bool operator==(const SetupEdits&) const = default;
};
SetupEdits editsOf(const SetupDisplay& shown, const SetupEntry& entry);

// A surface shown again over its record (the preferences' units changed, the
// window refreshed) without losing what the user typed or chose there and
// has not stored: the record as showSetup shows it in `units`, except where
// `edits` says a control holds an edit. That control keeps what it holds,
// and the display what it had shown there, so that a store still reads the
// edit as one. The four measures go together: while one of them holds an
// edit, all four keep their texts and the units they show, so that a number
// typed is read in the units it was typed in, as its label still says.
SetupDisplay showSetupAgain(const cData& rec, const SetupDisplay& before, const SetupEdits& edits,
                            Globals::myunits units, Surface surface, std::string_view decimalPoint);

// Which of the record's set-up fields a store changed.
struct SetupChange {
    bool id = false, weight = false, height = false, offsets = false;
    bool level = false, side = false, orientation = false, angle = false, components = false;

    // The alignment models read the level (which model runs), the side and the
    // sensor height: advice worked out before such a change is stale.
    bool adviceInputs() const { return level || side || height; }
    bool any() const;
};

struct Refusal {
    Field field;
    std::string message;
};

struct StoreOutcome {
    std::optional<Refusal> refused; // set: nothing at all was stored
    SetupChange changed;
    bool stored() const { return !refused; }
};

// Stores what the controls hold into the record, in this order: identifier;
// body weight, height and the two offsets (converted from the units of
// `shown`, only when it has units); level; orientation; side; angle; the
// component strings ("i" and the strings, or "x" and three empty strings).
//
// A number field whose text is still the one shown keeps the record's value.
// An edited one is read by the rule of every typed number
// (Globals::typedNumber): blanks around it, the desktop's decimal mark or
// ".", and after it the field's unit as its label shows it ("12,5 in") or,
// for the angle, the degree sign. Anything else (letters, "12,5" where the
// desktop writes "12.5", "12abc", "0x10", an empty field), or a number outside
// the field's range, refuses the whole store with a message that names the
// field and a range it takes, in both surfaces alike.
// Neither surface takes a height below 0.1 cm or a weight below 10 kg (what
// a record keeps); the set-up window takes no weight beyond
// kLargestWeightTyped shown.
// A level or side pop-up with no row chosen keeps the stored value.
StoreOutcome storeSetup(cData& rec, const SetupDisplay& shown, const SetupEntry& entry, Surface surface,
                        std::string_view decimalPoint);

} // namespace Setup
