#include "setup/SetupRules.h"

#include "record/cData.h"
#include "setup/SetupNumbers.h"
#include "shell/SensorAngle.h"

namespace Setup {

using Globals::amputationlevel;
using Globals::amputationside;
using Globals::pyramidorientation;
using Resources::PictureId;

std::optional<amputationlevel> levelOfRow(int row)
{
    if (row == 0)
        return amputationlevel::transtibial;
    if (row == 1)
        return amputationlevel::transfemoral;
    return std::nullopt;
}

std::optional<amputationside> sideOfRow(int row)
{
    if (row == 0)
        return amputationside::left;
    if (row == 1)
        return amputationside::right;
    return std::nullopt;
}

int rowOfLevel(amputationlevel level)
{
    switch (level) {
    case amputationlevel::transtibial:
        return 0;
    case amputationlevel::transfemoral:
        return 1;
    }
    return -1;
}

int rowOfSide(amputationside side)
{
    switch (side) {
    case amputationside::left:
        return 0;
    case amputationside::right:
        return 1;
    }
    return -1;
}

pyramidorientation orientationOf(bool downSelected)
{
    return downSelected ? pyramidorientation::down : pyramidorientation::up;
}

std::optional<PictureId> heightPicture(amputationlevel level)
{
    switch (level) {
    case amputationlevel::transtibial:
        return PictureId::ttlimbhtsmall;
    case amputationlevel::transfemoral:
        return PictureId::tflimbhtsmall;
    }
    return std::nullopt;
}

PictureId frontPicture(bool downSelected) { return downSelected ? PictureId::frontDnsmall2 : PictureId::frontUpsmall2; }

std::optional<PictureId> prosthesisPicture(amputationlevel level)
{
    switch (level) {
    case amputationlevel::transtibial:
        return PictureId::TTMoment;
    case amputationlevel::transfemoral:
        return PictureId::TFMoment;
    }
    return std::nullopt;
}

double anglePictureRotation(std::string_view angleText, pyramidorientation orientation, std::string_view decimalPoint)
{
    return SensorAngle::turn(orientation, typedValue(angleText, decimalPoint) / kPictureDegreesPerRadian);
}

ComponentEnabling componentEnabling(bool included, int levelRow)
{
    ComponentEnabling e;
    e.group = included;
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
    if (source == ChangeSource::user)
        live.id = std::string(text);
}

void trialLevelChanged(cData& live, int row, ChangeSource source)
{
    if (source == ChangeSource::user)
        setupLevelChanged(live, row);
}

} // namespace Setup
