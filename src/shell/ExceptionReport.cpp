/*
 * Turns a stored exception into the words the user reads. knownFailure rethrows it and matches its
 * type against the known kinds. exceptionReport falls back to the not-defined words for anything
 * else.
 */
#include "shell/ExceptionReport.h"

#include <any>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <variant>

#include "shell/AcquisitionStop.h"
#include "texts/LocalizationStrings.h"

namespace Globals {

namespace {

std::string notDefined() { return LocalizationStrings::errStr1() + ": Object not defined."; }

} // namespace

std::optional<std::string> knownFailure(const std::exception_ptr& failure)
{
    if (!failure)
        return std::nullopt;
    // Rethrowing is how the type held by an exception_ptr is tested; the catch-all below swallows
    // every other type, so it yields nothing instead of escaping.
    try {
        std::rethrow_exception(failure);
    } catch (const ObjectNotDefined&) {
        return notDefined();
    } catch (const std::bad_optional_access&) {
        return notDefined();
    } catch (const std::out_of_range&) {
        return "Object out of bounds.";
    } catch (const std::length_error&) {
        return "Object out of bounds.";
    } catch (const std::bad_cast&) { // bad_any_cast too
        return "Data type mismatch.";
    } catch (const std::bad_variant_access&) {
        return "Data type mismatch.";
    } catch (const std::bad_typeid&) {
        return "Data type mismatch.";
    } catch (...) {
    }
    return std::nullopt;
}

std::string exceptionReport(const std::exception_ptr& failure)
{
    // An empty pointer and an unknown type both come out as the not-defined words.
    return knownFailure(failure).value_or(notDefined());
}

} // namespace Globals
