#include "shell/ExceptionReport.h"

#include <any>
#include <stdexcept>
#include <typeinfo>
#include <variant>

#include "texts/LocalizationStrings.h"

namespace Globals {

std::string exceptionReport(const std::exception_ptr& failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::out_of_range&) {
        return "Object out of bounds.";
    } catch (const std::length_error&) {
        return "Object out of bounds.";
    } catch (const std::bad_cast&) {
        return "Data type mismatch.";
    } catch (const std::bad_variant_access&) {
        return "Data type mismatch.";
    } catch (const std::bad_typeid&) {
        return "Data type mismatch.";
    } catch (...) {
    }
    return LocalizationStrings::errStr1() + ": Object not defined.";
}

} // namespace Globals
