#pragma once
// One accessor per picture of the application, named after the item: the
// shared picture, read from the resources folder at its first use, or null
// while its file cannot be read (the next call tries again).
//
//   if (const QPixmap* pic = Pictures::TopLtFoot()) painter.drawPixmap(0, 0, *pic);

#include <QPixmap>

#include <memory>
#include <string_view>

#include "drawing/qt/Painter.h"
#include "shell/ResourceTable.h"

class PictureStore;

namespace Pictures {

#define KAVREN_PICTURE(item, file, kind, mask) const QPixmap* item();
#define KAVREN_SOUND(item, file)
#include "shell/resources_table.def"
#undef KAVREN_PICTURE
#undef KAVREN_SOUND

// The same, by table position.
const QPixmap* picture(Resources::PictureId id);
// The same, by item name ("camera60", "TopLtFoot"); null for a name that is no picture.
const QPixmap* named(std::string_view item);
// named(), as drawings and windows look their pictures up.
Drawing::PictureLookup lookup();

// The store behind the accessors: made at first use over resourcesFolder(),
// emptied when the application object goes.
PictureStore& store();
// Puts another store behind the accessors (tests point them at a folder of
// their own) and answers the one it replaces.
std::unique_ptr<PictureStore> replaceStore(std::unique_ptr<PictureStore> store);

} // namespace Pictures
