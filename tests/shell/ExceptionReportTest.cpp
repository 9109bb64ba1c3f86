#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <variant>
#include <vector>

#include "shell/ExceptionReport.h"

TEST(ExceptionReport, EachKindOfFailureHasItsWords)
{
    using Globals::exceptionReport;
    EXPECT_EQ(exceptionReport(std::make_exception_ptr(std::out_of_range("at"))), "Object out of bounds.");
    EXPECT_EQ(exceptionReport(std::make_exception_ptr(std::length_error("len"))), "Object out of bounds.");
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
        EXPECT_EQ(exceptionReport(std::current_exception()), "Object out of bounds.");
    }
}
