#pragma once
// The pictures the live window shows: the feet seen from above (the
// centre-of-pressure target), the pyramid pointing up and down (the angle
// indicator) and the camera of the snapshot button. Each is asked for when it
// is drawn; an accessor that answers nothing (a picture that cannot be read)
// leaves that picture out.

#include <QPixmap>

#include <functional>

#include "drawing/qt/Painter.h"

struct LivePictures {
    using Accessor = std::function<const QPixmap*()>;
    Accessor TopLtFoot;
    Accessor TopRtFoot;
    Accessor DVTOPSMALL;
    Accessor DVBOTTOMSMALL;
    Accessor camera60;

    // The picture of an accessor, or nothing.
    static const QPixmap* get(const Accessor& a) { return a ? a() : nullptr; }

    // The pictures by the names the live graphs' drawings give them.
    Drawing::PictureLookup lookup() const;

    // The application's own pictures, from its resources folder.
    static LivePictures application();
};
