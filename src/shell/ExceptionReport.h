#pragma once
// What the user reads when something failed: the words for each kind of
// failure the application knows, shared by every place that reports one.
// Failures that no operation caught are reported at level 2 and the
// application goes on running, so no open trial is lost to an exception.

#include <exception>
#include <optional>
#include <string>

namespace Globals {

// The words for a failure of a known kind: a missing object (ObjectNotDefined,
// an empty optional) is the localized word for error followed by ": Object
// not defined."; an index or length out of range "Object out of bounds."; a
// failed conversion between types (a cast, a variant's or an any's wrong
// type, a type id) "Data type mismatch.". Nothing for any other failure, or
// for none at all.
std::optional<std::string> knownFailure(const std::exception_ptr& failure);

// The words for a failure that no operation caught: its known words, else
// the localized word for error followed by ": Object not defined.".
std::string exceptionReport(const std::exception_ptr& failure);

} // namespace Globals
