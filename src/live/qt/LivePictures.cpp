/*
 * Maps the names the live drawings give their pictures to a LivePictures' accessors, and builds
 * the application's own set from Pictures.
 */
#include "live/qt/LivePictures.h"

#include "live/AngleIndicator.h"
#include "live/CopTarget.h"
#include "shell/qt/Pictures.h"

Drawing::PictureLookup LivePictures::lookup() const
{
    // The lambda holds its own copy of the accessors, so the lookup still works after this
    // LivePictures is gone.
    return [pictures = *this](const std::string& name) -> const QPixmap* {
        if (name == Live::kLeftFoot)
            return get(pictures.TopLtFoot);
        if (name == Live::kRightFoot)
            return get(pictures.TopRtFoot);
        if (name == Live::kPyramidUp)
            return get(pictures.DVTOPSMALL);
        if (name == Live::kPyramidDown)
            return get(pictures.DVBOTTOMSMALL);
        return nullptr;
    };
}

LivePictures LivePictures::application()
{
    return LivePictures{&Pictures::TopLtFoot, &Pictures::TopRtFoot, &Pictures::DVTOPSMALL, &Pictures::DVBOTTOMSMALL,
                        &Pictures::camera60};
}
