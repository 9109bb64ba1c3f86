#pragma once
// The picture a message window shows for a level: 1 a warning, 2 the report
// of a caught failure, 3 the clock (also the window's first picture), and 4
// finished work, which only the alert shows. Any other level keeps the clock.

#include "shell/ResourceTable.h"

constexpr Resources::PictureId messagePicture(int level, bool isAlert)
{
    switch (level) {
    case 1: return Resources::PictureId::cone;
    case 2: return Resources::PictureId::baby;
    case 4: return isAlert ? Resources::PictureId::waytogo : Resources::PictureId::smallclock1;
    default: return Resources::PictureId::smallclock1;
    }
}
