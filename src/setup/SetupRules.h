#pragma once
// The rules the set-up window and a trial window's Setup tab follow as their
// controls change: pop-up rows and the values they stand for, which pictures
// show, how far the sensor unit's picture turns, which controls are enabled,
// and what a change writes into which record at once.

#include <optional>
#include <string_view>

#include "shell/GlobalsEnums.h"
#include "shell/ResourceTable.h"

class cData;

namespace Setup {

// --- Pop-up rows ---

// The level and side of a pop-up row (0 or 1); nothing for any other row,
// including -1 (no row chosen).
std::optional<Globals::amputationlevel> levelOfRow(int row);
std::optional<Globals::amputationside> sideOfRow(int row);
// The row of a level or side: -1 for a value the pop-up has no row for.
int rowOfLevel(Globals::amputationlevel level);
int rowOfSide(Globals::amputationside side);
// The orientation the radio pair stands for.
Globals::pyramidorientation orientationOf(bool downSelected);

// --- Pictures ---

// The limb-height diagram of a level: ttlimbhtsmall or tflimbhtsmall; nothing
// for any other level.
std::optional<Resources::PictureId> heightPicture(Globals::amputationlevel level);
// The front view of the pyramid for the selected orientation button.
Resources::PictureId frontPicture(bool downSelected);
// The trial window's walking-tab picture: TTMoment or TFMoment; nothing for any other level.
std::optional<Resources::PictureId> prosthesisPicture(Globals::amputationlevel level);

// --- The turned picture of the sensor unit (radians) ---

// The set-up window's angle picture (shell/SensorAngle.h), from the angle
// field's text as typed: the sensor unit's turn for angle / 57.2958 radians,
// the divisor the set-up has always used rather than the exact 180 / pi. The
// text is read as Save reads it (Setup::typedAngle): one Save would refuse
// ("12abc", "12,5" where the desktop writes "12.5") leaves the picture
// unturned rather than showing an angle that would not be stored.
inline constexpr double kPictureDegreesPerRadian = 57.2958;
double anglePictureRotation(std::string_view angleText, Globals::pyramidorientation orientation,
                            std::string_view decimalPoint);

// --- Enabling ---

// The components section: the group box follows the include box; the knee
// controls are disabled for a transtibial level, follow the include box for a
// transfemoral one, and are left as they are (nothing) for a level with no
// row. `levelRow` is the level the surface shows: the set-up window's level
// pop-up writes the live record at once, so the two agree there; a trial
// tab's own pop-up, never the live record, decides for the trial shown.
struct ComponentEnabling {
    bool group = false;
    std::optional<bool> knee;
    bool operator==(const ComponentEnabling&) const = default;
};
ComponentEnabling componentEnabling(bool included, int levelRow);

// The Measure button of the set-up window: enabled exactly while the master
// unit and the sensor unit are both connected. The window asks again whenever
// a link changes and each time it is shown, so a link that drops never leaves
// a measurement to start on a dead port.
bool measureEnabled(Globals::linkstatus master, Globals::linkstatus sensor);

// --- What a change writes at once ---

// Who changed a control: the user, or the surface filling itself from a record.
enum class ChangeSource { user, fill };

// The set-up window writes the identifier, the level and the orientation into
// the live record as they change; a level row with no level writes nothing.
void setupIdentifierChanged(cData& live, std::string_view text);
void setupLevelChanged(cData& live, int row);
void setupOrientationChanged(cData& live, bool downSelected);

// A trial tab's side pop-up stores the trial's side at once (rows 0 and 1).
void trialSideChanged(cData& trial, int row);
// A trial tab's identifier and level become the live record's, the set-up of
// the next recording, when the user types or chooses them; filling the tab
// from its trial writes nothing into the live record, so opening or
// refreshing a trial window never changes the set-up of the next recording.
void trialIdentifierChanged(cData& live, std::string_view text, ChangeSource source);
void trialLevelChanged(cData& live, int row, ChangeSource source);

} // namespace Setup
