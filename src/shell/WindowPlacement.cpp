#include "shell/WindowPlacement.h"

namespace Globals {

Rect besideControlPanel(const Rect& available)
{
    return Rect{available.left + 208, available.top + 22, available.width - 209, available.height - 22};
}

} // namespace Globals
