#pragma once
// The preferences window's rules, apart from its widgets: how each preference
// shows in its control, how a control's value goes back into the preferences,
// which values are refused, and what a saved change takes effect on.
//
// The window (prefWin) loads a Form from the preferences when it opens,
// keeps its controls and the Form in step, and on Save hands the Form to
// save(). A refused field stores nothing: the window shows the message and
// stays open. Otherwise the preferences hold the new values and the result
// says what the application must do about them: show or hide the control
// panel's Analyze button; redraw every open window in the new units or with
// the new standing-balance target; send a new sample rate to the master unit
// (at once when the sensor link is connected and the file was written; the
// stream is paused while the window is open, so the rate applies from the
// next stream; otherwise the link sends it when it next sets the unit up);
// and restart step collection (always: the cadence and the automatic zero
// apply from the next step on).
//
// A control that shows no choice keeps what the preferences hold: a stored
// sample rate the window does not offer, or a battery type it does not know,
// is not replaced by the rate code 0 (one sample a second) or by -1, and a
// port list with no port ("None Found.") does not erase the chosen port.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/GlobalsEnums.h"

class cPrefs;

namespace PrefsForm {

// --- The pop-ups' rows and the slider ---

// Rows of the sample-rate pop-up: "50 Hz", "100 Hz", "150 Hz" for the codes
// 5, 6 and 7; -1 (no row) for any other code.
int ListIndexbyRate(Globals::rate r);
// The code of a row; nothing for no row (-1) or a row that does not exist.
std::optional<Globals::rate> RatebyListIndex(int row);
// Rows of the units pop-up: row 0 "Metric", row 1 "US"; -1 for another value.
int ListIndexbyUnits(Globals::myunits u);
// Units of a row: row 0 metric, any other row (no row included) US.
Globals::myunits UnitsbyListIndex(int row);
// Rows of the battery pop-up: the type's own number, -1 for another value.
int ListIndexbyBattery(Globals::batterytype t);
std::optional<Globals::batterytype> BatterybyListIndex(int row);

// The stance-time slider: hundredths of a second, 20 to 200.
inline constexpr int kSliderMinimum = 20, kSliderMaximum = 200;
inline constexpr int kSliderBuilt = 87; // the value the window is built with
// The slider's value for a stance time: rounded to the nearest hundredth
// (0.29 gives 29, not 28), held to the slider's range.
int cadenceToSlider(double seconds);
double sliderToCadence(int value);
// The label beside the slider: the value / 100 under the mask "#.00"
// (".87", "1.00"), with the desktop's decimal separator.
std::string cadenceLabel(int value, std::string_view decimalPoint);

// The bias fields: the value under the mask "+0.0" ("+2.0", "-1.5").
std::string biasText(double value, std::string_view decimalPoint);
// What the window says when a connected master unit did not take a new
// sample rate: the preferences hold it, and the link sends it again when it
// next sets the master unit up.
inline constexpr const char* kRateNotTakenMessage =
    "The master unit did not take the new sample rate. It will be sent again at the next connection.";

// The largest bias taken, Nm either way.
inline constexpr double kLargestBias = 1000.0;

// --- The form ---

struct Form {
    int unitRow = -1;
    int rateRow = -1;
    bool autoRotate = true;
    int cadenceSlider = kSliderBuilt;
    bool autoZero = true;
    bool enableAnalyze = false;
    std::string antBiasText, latBiasText;
    int batteryRow = 0;
    // The tag of the port row chosen; none when no row carrying a port is
    // chosen (no row, or the single "None Found." row).
    std::optional<std::string> portTag;
};

// The controls as the preferences set them, the port row as the preferences
// name it (the port list selects that row itself).
Form load(const cPrefs& prefs, std::string_view decimalPoint);

enum class Field { stanceTime, anteriorBias, lateralBias };

struct Problem {
    Field field;
    std::string message;
};

// A bias field's text as a number, read as every typed number is
// (Globals::typedNumber: blanks around it, an optional sign, the desktop's
// decimal separator or a point, no exponent). An empty field is 0. Nothing
// for a text that is not a number, or a number beyond kLargestBias.
std::optional<double> readBias(std::string_view text, std::string_view decimalPoint);

// The message that refuses a field's value.
std::string refusal(Field field, std::string_view decimalPoint);

// What the fields of a form would refuse, in the order of the window.
std::vector<Problem> check(const Form& form, std::string_view decimalPoint);

// The preferences that a save changed.
struct Changes {
    bool units = false;
    bool sampleRate = false;
    bool cadence = false;
    bool autoRotate = false;
    bool autoZero = false;
    bool bias = false;
    bool battery = false;
    bool port = false;
    bool analysis = false;
    bool any() const { return units || sampleRate || cadence || autoRotate || autoZero || bias || battery || port || analysis; }
};

struct SaveResult {
    // Not empty: the form was refused and the preferences are as they were.
    std::vector<Problem> problems;
    Changes changed;
    // The control panel's Analyze button is shown exactly when this holds.
    bool showAnalyzeButton = false;
    // Every open window redraws: its values in the new units, or its
    // standing-balance target with the new bias.
    bool redrawOpenWindows = false;

    bool stored() const { return problems.empty(); }
    // Whether the window sends the new sample rate to the master unit now:
    // only a changed rate, only once the file was written, only over a
    // connected sensor link. Otherwise the link sends it when it next sets
    // the master unit up.
    bool sendSampleRateNow(bool fileWritten, bool sensorLinkConnected) const
    {
        return stored() && changed.sampleRate && fileWritten && sensorLinkConnected;
    }
};

// Stores the form into the preferences (all of it or, when a field is
// refused, nothing). `portAtOpen` is the chosen port as it was when the
// window opened, taken before the port list is built (building it selects a
// row, and the port list stores that row's port at once): a form with no
// port row keeps it. The filter switch, which
// nothing reads, becomes true as every save of the window makes it.
SaveResult save(const Form& form, cPrefs& prefs, const std::string& portAtOpen, std::string_view decimalPoint);

} // namespace PrefsForm
