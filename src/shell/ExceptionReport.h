#pragma once
// What the user reads when something failed that no operation caught: the
// application reports it at level 2 and goes on running, so no open trial is
// lost to an exception.

#include <exception>
#include <string>

namespace Globals {

// "Object out of bounds." for an index or length out of range, "Data type
// mismatch." for a failed conversion between types, else the localized word
// for error followed by ": Object not defined.".
std::string exceptionReport(const std::exception_ptr& failure);

} // namespace Globals
