#pragma once
// A locale whose decimal mark is a comma, in force for the C library and as
// the C++ global locale while this object lives. Tests of locale-free text
// need one: in the C locale they would pass whatever the code does, so a test
// skips when none is installed.
//
//   CommaLocale comma;
//   if (!comma.active())
//       GTEST_SKIP() << CommaLocale::kMissing;

#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale>
#include <stdexcept>
#include <string>

class CommaLocale {
public:
    static constexpr const char* kMissing = "no locale with a decimal comma is installed";

    CommaLocale() : previousC_(std::setlocale(LC_ALL, nullptr)), previousCpp_(std::locale())
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"}) {
            if (!std::setlocale(LC_ALL, name))
                continue;
            char check[16];
            std::snprintf(check, sizeof check, "%.1f", 1.5);
            if (std::strcmp(check, "1,5") != 0)
                continue;
            try {
                std::locale::global(std::locale(name));
            } catch (const std::runtime_error&) {
                continue;
            }
            name_ = name;
            return;
        }
        restore();
    }
    ~CommaLocale() { restore(); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return !name_.empty(); }
    const std::string& name() const { return name_; }

private:
    void restore()
    {
        std::setlocale(LC_ALL, previousC_.c_str());
        std::locale::global(previousCpp_);
    }

    std::string previousC_;
    std::locale previousCpp_;
    std::string name_;
};
