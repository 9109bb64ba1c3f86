// The pictures the trial graphs name, from the application's picture files.
#include "graphs/qt/GraphPainter.h"

namespace Graphs {

PictureLookup applicationPictures()
{
    // The application's picture files are not part of the build yet: every
    // picture is left out of the drawing until they are.
    return [](const std::string&) -> const QPixmap* { return nullptr; };
}

} // namespace Graphs
