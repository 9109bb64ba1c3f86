#pragma once
// Texts a person types into a number field, and the number every field of
// the application reads from each: with "." as the desktop's decimal mark
// (the C locale) and with "," (a comma locale). Nothing: the text is no
// number, and the field refuses it naming itself.
//
// "{u}" stands for the field's own unit as its label shows it ("cm", "lb.",
// the degree sign), "{o}" for a unit that is not the field's: a case with
// "{u}" is left out for a field that shows no unit.
//
// Every number here lies inside the range of every field that reads it, so
// that a field takes exactly what the table says; only the body weight,
// which takes nothing lighter than 10 kg, refuses the smallest of them.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/CommaLocale.h"

namespace TypedNumberCases {

struct Case {
    const char* typed;
    std::optional<double> withPoint; // "." is the desktop's decimal mark
    std::optional<double> withComma; // "," is
};

inline const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        {"12.5", 12.5, 12.5},
        {"12,5", std::nullopt, 12.5},
        {" 12,5\t", std::nullopt, 12.5},
        {"+12,5", std::nullopt, 12.5},
        {"1,9", std::nullopt, 1.9},
        {"1.9", 1.9, 1.9},
        {"12", 12, 12},
        {".5", 0.5, 0.5},
        {",5", std::nullopt, 0.5},
        {"12.", 12, 12},
        // The field's unit after the number, as the field shows it.
        {"12.5{u}", 12.5, 12.5},
        {"12.5 {u}", 12.5, 12.5},
        {"12,5 {u}", std::nullopt, 12.5},
        {" 12 {u} ", 12, 12},
        // Whatever else follows the number is no number: never its start.
        {"12abc", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"12.5 {o}", std::nullopt, std::nullopt},
        {"12.5 {u}{u}", std::nullopt, std::nullopt},
        {"{u}12.5", std::nullopt, std::nullopt},
        {"12 5", std::nullopt, std::nullopt},
        {"1.234,5", std::nullopt, std::nullopt},
        {"1,234.5", std::nullopt, std::nullopt},
        {"12,5,0", std::nullopt, std::nullopt},
        {"1e1", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"{u}", std::nullopt, std::nullopt},
    };
    return table;
}

// The case's text typed into a field showing `unit` ("" for none), `other`
// standing for a unit that is not the field's; nothing when the case needs a
// unit and the field shows none.
inline std::optional<std::string> typedInto(const Case& c, std::string_view unit, std::string_view other)
{
    std::string text = c.typed;
    if (unit.empty() && text.find("{u}") != std::string::npos)
        return std::nullopt;
    for (const auto& [mark, by] : {std::pair<std::string_view, std::string_view>{"{u}", unit}, {"{o}", other}}) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
            text.replace(at, mark.size(), by);
    }
    return text;
}

// Runs `check` with "." as the decimal mark in the locale the test runs in
// (C), then with "," while a comma locale is in force, so that nothing of the
// C library's locale can stand in for the rule. False when no comma locale
// is installed: the caller skips.
template <typename Check>
bool withEachDecimalMark(Check check)
{
    check(".");
    const CommaLocale comma;
    if (!comma.active())
        return false;
    check(",");
    return true;
}

} // namespace TypedNumberCases
