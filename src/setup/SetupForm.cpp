#include "setup/SetupForm.h"

#include <cmath>
#include <initializer_list>

#include "record/cData.h"
#include "setup/SetupRules.h"
#include "shell/MaskFormat.h"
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
    if (surface == Surface::trialTab && units == myunits::metric)
        return {"0", "-0"};
    if (surface == Surface::trialTab)
        return {"0.0", "-0.0"};
    return {"0.0", "0.0"};
}

// The lowest stored value a surface takes for a field: a trial record is never
// reset, so its height must be one the alignment models can use.
double lowestOf(Field field, Surface surface)
{
    if (field == Field::height && surface == Surface::trialTab)
        return cData::kLowestSensorHeight;
    return limitsOf(field).lowest;
}

// The stored value an edited field asks for, or the refusal of its text.
struct Reading {
    std::optional<double> value; // nothing: the field keeps the record's value
    std::optional<Refusal> refused;
};

Reading readField(Field field, std::string_view shown, std::string_view typed, std::optional<myunits> units,
                  Surface surface, std::string_view decimalPoint)
{
    if (typed == shown)
        return {};
    const myunits u = units.value_or(myunits::metric);
    const double lowest = lowestOf(field, surface);
    const auto refuse = [&] { return Reading{std::nullopt, Refusal{field, refusalMessage(field, lowest, u, decimalPoint)}}; };

    // Letters or an empty field are no number: never a silent 0 over what was stored.
    const Typed t = readTyped(typed, decimalPoint);
    if (t.kind != TypedKind::number)
        return refuse();
    double value = t.value;
    if (field == Field::weight)
        value = weightStored(value, u).value_or(value);
    else if (field != Field::angle)
        value = lengthStored(value, u).value_or(value);
    if (!std::isfinite(value) || value < lowest || value > limitsOf(field).highest)
        return refuse();
    return Reading{value, std::nullopt};
}

template <typename T>
bool assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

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
    d.pyramidDown = rec.Porientation != Globals::pyramidorientation::up;
    d.angle = SensorAngle::text(rec.gAngleCorrection, decimalPoint);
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
    shown.angle = SensorAngle::text(live.gAngleCorrection, decimalPoint, false);
    return shown.angle;
}

std::optional<std::string> showMeasuredWeight(SetupDisplay& shown, const cData& live, std::string_view decimalPoint)
{
    if (!shown.units)
        return std::nullopt;
    const auto text = weightText(live.bodywt, *shown.units, decimalPoint);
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
    e.components = shown.components.value_or(ComponentDetails{});
    return e;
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
    if (shown.units) {
        weight = readField(Field::weight, shown.measures.weight, entry.measures.weight, shown.units, surface, decimalPoint);
        height = readField(Field::height, shown.measures.height, entry.measures.height, shown.units, surface, decimalPoint);
        ap = readField(Field::apOffset, shown.measures.apOffset, entry.measures.apOffset, shown.units, surface, decimalPoint);
        lr = readField(Field::lrOffset, shown.measures.lrOffset, entry.measures.lrOffset, shown.units, surface, decimalPoint);
    }
    const Reading angle = readField(Field::angle, shown.angle, entry.angle, shown.units, surface, decimalPoint);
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
    if (lr.value)
        c.offsets = assign(rec.pyrLROffset, *lr.value) || c.offsets;
    if (const auto level = levelOfRow(entry.levelRow))
        c.level = assign(rec.amplevel, *level);
    c.orientation = assign(rec.Porientation, orientationOf(entry.pyramidDown));
    if (const auto side = sideOfRow(entry.sideRow))
        c.side = assign(rec.ampside, *side);
    if (angle.value)
        c.angle = assign(rec.gAngleCorrection, *angle.value);

    const ComponentStrings before = componentStringsOf(rec);
    const ComponentStrings after =
        encodeComponents(entry.included ? std::optional<ComponentDetails>(entry.components) : std::nullopt);
    storeComponentStrings(rec, after);
    c.components = before != after;
    return out;
}

} // namespace Setup
