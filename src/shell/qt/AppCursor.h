#pragma once
// The mouse pointer of the whole application: the standard arrow, the wait
// cursor while a connection is made, the pointing finger over the control
// panel's buttons. At most one override cursor is ever in place.

namespace AppCursor {

enum class Kind { standard, wait, pointingFinger };

void set(Kind kind);
Kind current();

} // namespace AppCursor
