#include "live/qt/LivePictures.h"

#include "shell/qt/Pictures.h"

LivePictures LivePictures::application()
{
    return LivePictures{&Pictures::TopLtFoot, &Pictures::TopRtFoot, &Pictures::DVTOPSMALL, &Pictures::DVBOTTOMSMALL,
                        &Pictures::camera60};
}
