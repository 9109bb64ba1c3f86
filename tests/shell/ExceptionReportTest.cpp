/*
 * Checks how a captured exception becomes the words shown to the user. knownFailure gives words
 * for three groups: index or length out of range, failed type conversions, and a missing object or
 * empty optional. For anything else it gives nothing. exceptionReport uses the same words and
 * falls back to the missing-object words otherwise, including for a null pointer or a thrown int.
 */
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include "shell/AcquisitionStop.h"
#include "shell/ExceptionReport.h"

TEST(ExceptionReport, EachKindOfFailureHasItsWords)
{
    using Globals::exceptionReport;
    EXPECT_EQ(exceptionReport(std::make_exception_ptr(std::out_of_range("at"))), "Object out of bounds.");
    EXPECT_EQ(exceptionReport(std::make_exception_ptr(std::length_error("len"))), "Object out of bounds.");
    // bad_any_cast derives from bad_cast but bad_variant_access does not, so each is checked on
    // its own.
    EXPECT_EQ(exceptionReport(std::make_exception_ptr(std::bad_any_cast())), "Data type mismatch.");
    EXPECT_EQ(exceptionReport(std::make_exception_ptr(std::bad_variant_access())), "Data type mismatch.");
    EXPECT_EQ(exceptionReport(std::make_exception_ptr(std::runtime_error("x"))), "Error: Object not defined.");
    EXPECT_EQ(exceptionReport(std::make_exception_ptr(42)), "Error: Object not defined.");
    EXPECT_EQ(exceptionReport(nullptr), "Error: Object not defined.");
    // A real failure, as the library throws it.
    try {
        std::vector<int> v;
        (void)v.at(3);
    } catch (...) {
        // vector::at throws std::out_of_range for an index past the end.
        EXPECT_EQ(exceptionReport(std::current_exception()), "Object out of bounds.");
    }
}

TEST(ExceptionReport, KnownFailuresHaveTheirWordsAndOthersNone)
{
    struct Case {
        const char* kind;
        std::exception_ptr failure;
        std::optional<std::string> words;
    };
    const std::string notDefined = "Error: Object not defined.";
    // invalid_argument shares logic_error with out_of_range and length_error yet gets no words, so
    // the grouping goes by the specific type, not the base class.
    const Case cases[] = {
        {"missing object", std::make_exception_ptr(ObjectNotDefined()), notDefined},
        {"empty optional", std::make_exception_ptr(std::bad_optional_access()), notDefined},
        {"index out of range", std::make_exception_ptr(std::out_of_range("at")), "Object out of bounds."},
        {"length out of range", std::make_exception_ptr(std::length_error("len")), "Object out of bounds."},
        {"failed cast", std::make_exception_ptr(std::bad_cast()), "Data type mismatch."},
        {"any of another type", std::make_exception_ptr(std::bad_any_cast()), "Data type mismatch."},
        {"variant of another type", std::make_exception_ptr(std::bad_variant_access()), "Data type mismatch."},
        {"type id of nothing", std::make_exception_ptr(std::bad_typeid()), "Data type mismatch."},
        {"other runtime error", std::make_exception_ptr(std::runtime_error("x")), std::nullopt},
        {"other logic error", std::make_exception_ptr(std::invalid_argument("x")), std::nullopt},
        {"not an exception class", std::make_exception_ptr(42), std::nullopt},
        {"no failure", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Globals::knownFailure(c.failure), c.words) << c.kind;
        // A failure nobody caught is reported all the same: as a missing object.
        EXPECT_EQ(Globals::exceptionReport(c.failure), c.words.value_or(notDefined)) << c.kind;
    }
}
