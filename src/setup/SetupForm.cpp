/*
 * Turns a record into what a set-up surface shows, and stores what its controls hold back into the
 * record. showSetup builds a SetupDisplay; entryOf gives the entry of an untouched display;
 * editsOf finds the controls that differ from it; showSetupAgain shows the record again while
 * keeping those edits. storeSetup reads every edited number through readField before it writes
 * anything, so one refusal leaves the record unchanged. Only then does assign write each field and
 * report whether it changed.
 */
#include "setup/SetupForm.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>

#include "record/cData.h"
#include "setup/SetupRules.h"
#include "shell/MaskFormat.h"
#include "shell/Numbers.h"
#include "shell/SensorAngle.h"

namespace Setup {

using Globals::myunits;

namespace {

struct MeasureMasks {
    const char* height;
    const char* offset;
};

// The set-up window shows lengths with one decimal in either unit system;
// the trial tab shows whole centimetres, or inches with one decimal.
MeasureMasks masksOf(Surface surface, myunits units)
{
    // The metric trial-tab case is tested first, so the trial tab in any other units falls to the
    // one-decimal masks below.
    if (surface == Surface::trialTab && units == myunits::metric)
        return {"0", "-0"};
    if (surface == Surface::trialTab)
        return {"0.0", "-0.0"};
    return {"0.0", "0.0"};
}

// The stored value an edited field asks for, or the refusal of its text.
struct Reading {
    std::optional<double> value; // nothing: the field keeps the record's value
    std::optional<Refusal> refused;
};

// Reads a field's text by the rule of every typed number, with the field's
// unit labels allowed after it (none for the angle, which takes its degree
// sign). Letters, an empty field, anything after the number but its unit, or
// a number outside the range is refused: never a silent 0 or a number taken
// from the start of the text over what was stored.
Reading readField(Field field, std::string_view shown, std::string_view typed, std::optional<myunits> units,
                  std::span<const std::string> unitLabels, Surface surface, std::string_view decimalPoint)
{
    // The text is compared exactly. An untouched field returns no value and no refusal, and
    // storeSetup keeps the record's value; any change at all, even an added blank, makes the field
    // read and checked.
    if (typed == shown)
        return {};
    // Units are absent here only for the angle of a display without units, and then limits and
    // conversion are taken in metric.
    const myunits u = units.value_or(myunits::metric);
    const Limits limits = limitsOn(field, surface, u);
    const std::optional<double> number =
        field == Field::angle ? typedAngle(typed, decimalPoint) : Globals::typedNumber(typed, decimalPoint, unitLabels);
    // A text that does not parse and a number that storedWithin rejects end the same way: one
    // refusal carrying the field's message with its range.
    const std::optional<double> value = number ? storedWithin(field, *number, limits, u) : std::nullopt;
    if (!value)
        return Reading{std::nullopt, Refusal{field, refusalMessage(field, limits, u, decimalPoint)}};
    return Reading{value, std::nullopt};
}

template <typename T>
bool assign(T& field, const T& value)
{
    // Writes only when the value differs and answers whether it wrote, which is what fills
    // SetupChange; storing a value equal to the record's reports no change.
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

Limits limitsOn(Field field, Surface surface, myunits units)
{
    Limits limits = limitsOf(field);
    // Only the set-up window's weight gets this extra ceiling: the smaller of the field's own
    // highest and 999 shown, converted to kg; when weightStored gives nothing, the field's own
    // limit stays.
    if (field == Field::weight && surface == Surface::setupWindow)
        limits.highest = std::min(limits.highest, weightStored(kLargestWeightTyped, units).value_or(limits.highest));
    return limits;
}

std::optional<MeasureTexts> measureTexts(const cData& rec, myunits units, Surface surface, std::string_view decimalPoint)
{
    if (!convertsUnits(units))
        return std::nullopt;
    const MeasureMasks m = masksOf(surface, units);
    MeasureTexts t;
    t.weight = *weightText(rec.bodywt, units, decimalPoint);
    t.height = Globals::formatMask(*lengthShown(rec.sensorHt, units), m.height, decimalPoint);
    t.apOffset = Globals::formatMask(*lengthShown(rec.pyrAPOffset, units), m.offset, decimalPoint);
    t.lrOffset = Globals::formatMask(*lengthShown(rec.pyrLROffset, units), m.offset, decimalPoint);
    return t;
}

std::optional<std::string> weightText(double kg, myunits units, std::string_view decimalPoint)
{
    const auto shown = weightShown(kg, units);
    if (!shown)
        return std::nullopt;
    return Globals::formatMask(*shown, "0", decimalPoint);
}

std::optional<std::string> weightLabel(myunits units, Surface surface)
{
    // Only the trial tab in US units has its own label; every other case takes weightUnit's, which
    // can be nothing.
    if (surface == Surface::trialTab && units == myunits::us)
        return "lb.";
    return weightUnit(units);
}

SetupDisplay showSetup(const cData& rec, myunits units, Surface surface, std::string_view decimalPoint)
{
    SetupDisplay d;
    d.id = rec.id;
    d.levelRow = rowOfLevel(rec.amplevel);
    d.sideRow = rowOfSide(rec.ampside);
    // Any orientation but up, including a value with no button, selects Points Down.
    d.pyramidDown = rec.Porientation != Globals::pyramidorientation::up;
    d.angle = SensorAngle::text(rec.gAngleCorrection, decimalPoint);
    // The units, the four texts and both unit labels are set together, and only when the record
    // can be shown in these units. Otherwise units stays empty, and editsOf and storeSetup leave
    // those four fields alone.
    if (const auto texts = measureTexts(rec, units, surface, decimalPoint)) {
        d.units = units;
        d.measures = *texts;
        d.weightUnit = *weightLabel(units, surface);
        d.lengthUnit = *lengthUnit(units);
    }
    d.components = decodeComponents(componentStringsOf(rec));
    d.included = d.components.has_value();
    return d;
}

std::string showMeasuredAngle(SetupDisplay& shown, const cData& live, std::string_view decimalPoint)
{
    // The display takes the very text the window shows, so a later store finds the angle field
    // unedited and keeps the measured value rather than re-reading a rounded text.
    shown.angle = SensorAngle::text(live.gAngleCorrection, decimalPoint);
    return shown.angle;
}

std::optional<std::string> showMeasuredWeight(SetupDisplay& shown, const cData& live, std::string_view decimalPoint)
{
    if (!shown.units)
        return std::nullopt;
    const auto text = weightText(live.bodywt, *shown.units, decimalPoint);
    // When weightText gives nothing, the display keeps its old weight text and the caller gets
    // nothing to show.
    if (text)
        shown.measures.weight = *text;
    return text;
}

SetupEntry entryOf(const SetupDisplay& shown)
{
    SetupEntry e;
    e.id = shown.id;
    e.levelRow = shown.levelRow;
    e.sideRow = shown.sideRow;
    e.pyramidDown = shown.pyramidDown;
    e.angle = shown.angle;
    e.measures = shown.measures;
    e.included = shown.included;
    // With no components shown, the entry holds default details; editsOf compares components only
    // when the display had some.
    e.components = shown.components.value_or(ComponentDetails{});
    return e;
}

SetupEdits editsOf(const SetupDisplay& shown, const SetupEntry& entry)
{
    SetupEdits e;
    e.id = entry.id != shown.id;
    e.level = entry.levelRow != shown.levelRow;
    e.side = entry.sideRow != shown.sideRow;
    e.orientation = entry.pyramidDown != shown.pyramidDown;
    e.angle = entry.angle != shown.angle;
    // Without units the display wrote nothing into the measure fields.
    e.measures = shown.units && !(entry.measures == shown.measures);
    // Components the display did not show are not its to compare.
    e.components = entry.included != shown.included || (shown.components && !(entry.components == *shown.components));
    return e;
}

SetupDisplay showSetupAgain(const cData& rec, const SetupDisplay& before, const SetupEdits& edits, myunits units,
                            Surface surface, std::string_view decimalPoint)
{
    // Starts from a fresh display of the record, then puts back, control by control, what the
    // earlier display showed wherever an edit is pending. For example, with edits.measures set
    // after a switch to metric, all four fields keep their imperial texts and labels.
    SetupDisplay d = showSetup(rec, units, surface, decimalPoint);
    if (edits.id)
        d.id = before.id;
    if (edits.level)
        d.levelRow = before.levelRow;
    if (edits.side)
        d.sideRow = before.sideRow;
    if (edits.orientation)
        d.pyramidDown = before.pyramidDown;
    if (edits.angle)
        d.angle = before.angle;
    if (edits.measures) {
        d.units = before.units;
        d.measures = before.measures;
        d.weightUnit = before.weightUnit;
        d.lengthUnit = before.lengthUnit;
    }
    if (edits.components) {
        d.included = before.included;
        d.components = before.components;
    }
    return d;
}

bool SetupChange::any() const
{
    return id || weight || height || offsets || level || side || orientation || angle || components;
}

StoreOutcome storeSetup(cData& rec, const SetupDisplay& shown, const SetupEntry& entry, Surface surface,
                        std::string_view decimalPoint)
{
    StoreOutcome out;

    // Every typed number is read and checked before anything is stored.
    Reading weight, height, ap, lr;
    // Without units the four readings stay empty, so none of the record's four measure fields is
    // touched.
    if (shown.units) {
        // The unit as the field's label shows it ("lb." on the trial tab),
        // and as written elsewhere ("lb").
        const std::string weightUnits[] = {shown.weightUnit, weightUnit(*shown.units).value_or("")};
        const std::string lengthUnits[] = {shown.lengthUnit};
        const auto read = [&](Field field, const std::string& was, const std::string& is,
                              std::span<const std::string> unitLabels) {
            return readField(field, was, is, shown.units, unitLabels, surface, decimalPoint);
        };
        weight = read(Field::weight, shown.measures.weight, entry.measures.weight, weightUnits);
        height = read(Field::height, shown.measures.height, entry.measures.height, lengthUnits);
        ap = read(Field::apOffset, shown.measures.apOffset, entry.measures.apOffset, lengthUnits);
        lr = read(Field::lrOffset, shown.measures.lrOffset, entry.measures.lrOffset, lengthUnits);
    }
    const Reading angle = readField(Field::angle, shown.angle, entry.angle, shown.units, {}, surface, decimalPoint);
    // Refusals are checked in the order weight, height, AP offset, LR offset, angle. The first one
    // returns before any assignment, so not even the identifier is stored.
    for (const Reading* r : std::initializer_list<const Reading*>{&weight, &height, &ap, &lr, &angle}) {
        if (r->refused) {
            out.refused = r->refused;
            return out;
        }
    }

    SetupChange& c = out.changed;
    c.id = assign(rec.id, entry.id);
    if (weight.value)
        c.weight = assign(rec.bodywt, *weight.value);
    if (height.value)
        c.height = assign(rec.sensorHt, *height.value);
    if (ap.value)
        c.offsets = assign(rec.pyrAPOffset, *ap.value);
    // AP and LR share one flag. assign sits left of || so that the LR offset is written even when
    // AP has already set the flag.
    if (lr.value)
        c.offsets = assign(rec.pyrLROffset, *lr.value) || c.offsets;
    // A row with no level, such as -1, keeps the stored level.
    if (const auto level = levelOfRow(entry.levelRow))
        c.level = assign(rec.amplevel, *level);
    c.orientation = assign(rec.Porientation, orientationOf(entry.pyramidDown));
    if (const auto side = sideOfRow(entry.sideRow))
        c.side = assign(rec.ampside, *side);
    if (angle.value)
        c.angle = assign(rec.gAngleCorrection, *angle.value);

    // The component strings are always rewritten from the entry, with an unchecked include box
    // encoding none. The change flag compares the encoded strings before and after, not the
    // details.
    const ComponentStrings before = componentStringsOf(rec);
    const ComponentStrings after =
        encodeComponents(entry.included ? std::optional<ComponentDetails>(entry.components) : std::nullopt);
    storeComponentStrings(rec, after);
    c.components = before != after;
    return out;
}

} // namespace Setup
