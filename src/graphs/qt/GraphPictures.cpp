// The pictures the trial graphs name, from the application's picture files.
#include "graphs/qt/GraphPainter.h"

#include <map>
#include <string_view>

#include "shell/qt/Pictures.h"

namespace Graphs {

PictureLookup applicationPictures()
{
    return [](const std::string& name) -> const QPixmap* {
        using Accessor = const QPixmap* (*)();
        // Built once, on the first lookup, from the resource table's picture entries, each keyed
        // by its item name; sound entries expand to nothing.
        static const std::map<std::string_view, Accessor> byName = {
#define KAVREN_PICTURE(item, file, kind, mask) {#item, &Pictures::item},
#define KAVREN_SOUND(item, file)
#include "shell/resources_table.def"
#undef KAVREN_PICTURE
#undef KAVREN_SOUND
        };
        const auto found = byName.find(name);
        // An unknown name gives null, so the painter leaves that picture out.
        return found == byName.end() ? nullptr : found->second();
    };
}

} // namespace Graphs
