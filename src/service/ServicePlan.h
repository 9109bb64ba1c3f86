#pragma once
// What the sensor service window writes into the sensor unit, decided before
// anything is sent: every typed value is checked (whole numbers in range,
// decimal numbers in full, in the desktop's form or with a point), and a
// calibration value becomes the exact bytes of its 7-byte cell in the unit's
// own form, with a point whatever the desktop's locale. A value that does not
// fit is refused with a message, never cut; one refusal sends nothing at all.
//
// After the writes, the reports say in words which cells the unit holds and
// which it does not, and which values it holds in part.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/cSensor.h"

namespace Service {

// --- Typed values ---

// A whole number, blanks around it allowed, from `low` to `high`; nothing
// for anything else ("12.5", "abc", "", "70000" past 65535).
std::optional<int64_t> wholeNumber(std::string_view text, int64_t low, int64_t high);
// A decimal number written in full, read as every typed number is
// (Globals::typedNumber): an optional sign, digits with at most one decimal
// separator (the desktop's, or a point), blanks around it; nothing for an
// empty text, trailing characters or an exponent.
std::optional<double> decimalNumber(std::string_view text, std::string_view decimalPoint);
// The bytes of a calibration cell for a typed decimal number: its exact
// digits in the shortest form (no "+", no zero before the point, no
// trailing zeros after it: "+0.0500" gives ".05"), blanks after it up to
// the cell's 7 bytes. Nothing when the text is not a number or its digits
// do not fit in 7 bytes.
std::optional<std::string> cellText(std::string_view text, std::string_view decimalPoint);

// --- Identity ---

struct IdentityTexts {
    std::string serial, model, revision, calibration;
};
struct IdentityPlan {
    std::optional<SensorMemory::Identity> identity;
    std::string refusal; // why nothing is written, when identity is empty
};
// The serial number 0 to 65535, the model, revision and calibration number
// 0 to 255. `unread` names the fields ("serialnum", "modelnum", ...) whose
// value could not be read from the unit: left empty, the refusal says so.
IdentityPlan planIdentity(const IdentityTexts& texts, const std::vector<std::string_view>& unread = {});

// --- Calibration ---

// The calibration fields as typed; `shown` holds the slope and skew texts the
// window last showed, so that a value the technician did not touch is left in
// the unit as it is (the screen shows fewer digits than the cell may hold).
struct CalibrationTexts {
    std::string lrA, apA, axA, skew; // slopes and skew: written into the unit
    std::string tc;                  // temperature coefficient, 0 to 255
    std::string lrB, apB, axB;       // zero corrections: the system's only
};
struct PlannedCell {
    std::string name;        // "LR Coefficient A", "Skew Coefficient", ...
    std::string failMessage; // "Error writing LR Coefficient A."
    SensorMemory::TextCell cell;
    std::string_view field;  // the window's field of it: "lrfldA", "skewfld", ...
};
struct CalibrationPlan {
    std::vector<PlannedCell> cells; // in the order the unit's model writes them
    // The temperature coefficient to write; none when it was not read from
    // the unit and none was typed.
    std::optional<int64_t> tCoeff;
    double lrCorrection = 0, apCorrection = 0, axCorrection = 0;
    // Which corrections were typed (their text differs from what was shown):
    // only those are taken, so that an untouched one keeps every digit it has.
    bool lrCorrectionTyped = false, apCorrectionTyped = false, axCorrectionTyped = false;
    std::string refusal; // non-empty: nothing is to be written
};
// The cells of the model's layout: model 2 LR 0x14, AP 0x1E, AX 0x28, skew
// 0x32 in that order; any other model LR 0x14, skew 0x1C, AP 0x32, AX 0x50.
// `inDoubt` names the fields ("lrfldA", "skewfld", ...) of cells in doubt (a
// note stands for them, or they hold no number): each is written whatever
// its field shows, untouched or not, so that the cell can be mended by
// writing it as shown. The temperature coefficient is written as shown
// when it was read from the unit (`tcRead`); otherwise only when a value
// was typed, never what its empty field stands for. A write of nothing at
// all is refused, saying why.
CalibrationPlan planCalibration(const CalibrationTexts& typed, const CalibrationTexts& shown, int64_t model,
                                std::string_view decimalPoint, const std::vector<std::string_view>& inDoubt = {},
                                bool tcRead = true);
// The corrections typed into the sensor object (they never go to the unit).
void applyCorrections(const CalibrationPlan& plan, cSensor& sensor);
// Whether any correction was typed.
bool changesCorrections(const CalibrationPlan& plan);

// --- Reports ---

// "" when every identity cell was written; else "Error Saving to Dorvan"
// and which identity values the unit holds now and which it does not.
// `steps` are the five cells in the order written: serial high and low
// byte, model, revision, calibration number.
std::string identityReport(const std::vector<SensorMemory::ByteWrite>& steps);
// "" when every planned cell, the temperature coefficient and its reference
// temperature were written; else the message of each that was not, and
// what the unit holds now: which values were written, which were not (put
// back where part of a new one had gone in), which it holds in part (with
// the text it holds) and which may be partly written, unseen.
std::string calibrationReport(const CalibrationPlan& plan, const std::vector<SensorMemory::TextWrite>& cells,
                              const SensorMemory::TCWrite& tc, std::string_view decimalPoint);
// Said before anything is sent when the link is down.
std::string notConnectedMessage();
// Why a write did not go to the unit on the line (SensorWriter::unitCheck),
// naming the unit the values were read from and the one on the line, then
// what the link said meanwhile (`held`, each once); empty when it went
// (sameUnit).
std::string unitRefusal(const SensorMemory::UnitCheck& check, const std::vector<std::string>& held = {});
// The tip of a field read at an earlier connection (`from`), once another
// has begun with the unit `connected` (its serial number as the connection
// read it): not read from the unit on the line now.
std::string earlierConnectionNote(const SensorMemory::ReadFrom& from, int64_t connected);
// Said once every cell of a write was read back as sent (an empty report).
std::string identitySavedMessage();
// For a calibration: "Calibration saved to Dorvan." when texts were
// written, else that the temperature coefficient was; that the temperature
// coefficient was not written (`tcLeft`: it was neither read nor typed);
// and when the zero corrections changed, that they stay in Kavren and not
// in the unit.
std::string calibrationSavedMessage(bool textsWritten, bool correctionsChanged, bool tcLeft = false);

// What a write says and shows once it is over: one message, a box when
// anything is not as meant (with everything the link and the unit said
// meanwhile, cCom::MessageHold), else a notice as the work goes on; and the
// fields that show the system's copy of a value the unit could not be read
// back to hold after the write.
struct Said {
    std::string box;
    std::string notice;
    std::vector<std::string_view> notReadBack;
};
// What followed the writes: the link was lost (nothing more was sent or
// read), and what was said meanwhile.
struct Aftermath {
    bool linkLost = false;
    std::vector<std::string> held;
    // Why the notes of the cells in doubt could not be kept, when they could not.
    std::string noteProblem = {};
};
// "<Update": `readAgain` when the identity was read from the unit after a
// failed write.
Said identitySaid(const std::vector<SensorMemory::ByteWrite>& steps, bool readAgain, const Aftermath& after);
// "Write EEPROM": the writes, whether the corrections changed, and whether
// the offsets and the texts were read again afterwards.
struct CalibrationAfter {
    bool correctionsChanged = false;
    bool offsetsRead = false;
    bool textsRead = false;
};
Said calibrationSaid(const CalibrationPlan& plan, const SensorMemory::CoefficientWrites& steps,
                     const CalibrationAfter& read, const Aftermath& after, std::string_view decimalPoint);
// "^ Null".
Said nullSaid(const SensorMemory::NullWrite& null, const Aftermath& after, std::string_view decimalPoint);

// --- The window's rules ---

// Service mode, which shows the three service buttons: Shift held with
// Option, whose part Alt or Control takes (Alt with Shift switches the
// keyboard layout on many desktops).
bool serviceMode(bool alt, bool control, bool shift);
// A press on a button within 10 ticks (1/6 s) of the end of the window's
// last operation is swallowed: it was made while the operation ran.
bool swallowPress(int64_t nowTicks, int64_t lastOperationEndTicks);

} // namespace Service
