/*
 * Maps pop-up rows to levels and sides through two fixed tables, where atRow and rowOf are
 * inverses over the same array. Level pictures reuse a level's row to index a two-entry picture
 * array. The change handlers write into the record they are given only when the row stands for a
 * value. The trial identifier and level handlers also write only for a user change.
 */
#include "setup/SetupRules.h"

#include <algorithm>
#include <array>

#include "record/cData.h"
#include "setup/SetupNumbers.h"
#include "shell/SensorAngle.h"

namespace Setup {

using Globals::amputationlevel;
using Globals::amputationside;
using Globals::pyramidorientation;
using Resources::PictureId;

namespace {

// The rows of the level and side menus, in order.
constexpr std::array kLevelRows{amputationlevel::transtibial, amputationlevel::transfemoral};
constexpr std::array kSideRows{amputationside::left, amputationside::right};

// What a menu's row stands for; nothing for a row the menu does not have.
template <typename E, std::size_t N>
std::optional<E> atRow(const std::array<E, N>& rows, int row)
{
    // Any row outside the table, such as -1 for no row chosen or 2, falls here, so no index past
    // the array is read.
    if (row < 0 || row >= static_cast<int>(N))
        return std::nullopt;
    return rows[static_cast<std::size_t>(row)];
}

// The row of a value in a menu; -1 for a value the menu does not list.
template <typename E, std::size_t N>
int rowOf(const std::array<E, N>& rows, E value)
{
    const auto at = std::find(rows.begin(), rows.end(), value);
    // The row is the iterator's distance from the start, so the row order is the table's order.
    return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
}

// A level's picture: one for transtibial, one for transfemoral; nothing for
// any other level.
std::optional<PictureId> levelPicture(amputationlevel level, PictureId transtibial, PictureId transfemoral)
{
    // For example, transfemoral gives row 1, which picks the second picture; a level the table
    // lacks gives -1, which atRow turns into nothing.
    return atRow(std::array{transtibial, transfemoral}, rowOf(kLevelRows, level));
}

} // namespace

std::optional<amputationlevel> levelOfRow(int row) { return atRow(kLevelRows, row); }

std::optional<amputationside> sideOfRow(int row) { return atRow(kSideRows, row); }

int rowOfLevel(amputationlevel level) { return rowOf(kLevelRows, level); }

int rowOfSide(amputationside side) { return rowOf(kSideRows, side); }

pyramidorientation orientationOf(bool downSelected)
{
    return downSelected ? pyramidorientation::down : pyramidorientation::up;
}

std::optional<PictureId> heightPicture(amputationlevel level)
{
    return levelPicture(level, PictureId::ttlimbhtsmall, PictureId::tflimbhtsmall);
}

PictureId frontPicture(bool downSelected) { return downSelected ? PictureId::frontDnsmall2 : PictureId::frontUpsmall2; }

std::optional<PictureId> prosthesisPicture(amputationlevel level)
{
    return levelPicture(level, PictureId::TTMoment, PictureId::TFMoment);
}

double anglePictureRotation(std::string_view angleText, pyramidorientation orientation, std::string_view decimalPoint)
{
    // Text that cannot be read counts as 0 degrees, so the picture stays unturned; "57.2958" turns
    // it by exactly 1 radian before the orientation is applied.
    return SensorAngle::turn(orientation, typedAngle(angleText, decimalPoint).value_or(0) / kPictureDegreesPerRadian);
}

ComponentEnabling componentEnabling(bool included, int levelRow)
{
    ComponentEnabling e;
    e.group = included;
    // A row with no level leaves knee empty; transtibial gives false even while the components are
    // included.
    if (const auto level = levelOfRow(levelRow))
        e.knee = *level == amputationlevel::transfemoral && included;
    return e;
}

bool measureEnabled(Globals::linkstatus master, Globals::linkstatus sensor)
{
    return master == Globals::linkstatus::ready && sensor == Globals::linkstatus::ready;
}

void setupIdentifierChanged(cData& live, std::string_view text) { live.id = std::string(text); }

void setupLevelChanged(cData& live, int row)
{
    // Row -1 or any other unlisted row leaves amplevel as it was.
    if (const auto level = levelOfRow(row))
        live.amplevel = *level;
}

void setupOrientationChanged(cData& live, bool downSelected) { live.Porientation = orientationOf(downSelected); }

void trialSideChanged(cData& trial, int row)
{
    if (const auto side = sideOfRow(row))
        trial.ampside = *side;
}

void trialIdentifierChanged(cData& live, std::string_view text, ChangeSource source)
{
    // A fill from the trial's own record never reaches the live record.
    if (source == ChangeSource::user)
        live.id = std::string(text);
}

void trialLevelChanged(cData& live, int row, ChangeSource source)
{
    if (source == ChangeSource::user)
        setupLevelChanged(live, row);
}

} // namespace Setup
