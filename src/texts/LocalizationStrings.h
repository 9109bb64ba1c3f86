#pragma once
// The table of user-visible texts: one accessor per key, each answering the
// text of its key in the wanted language, or the English default where no
// translation holds the key.
//
// English is built in. A translation table, when the application has one, is
// handed to the lookup with installTranslations(); tests hand it a small one.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace LocalizationStrings {

// One row of the table.
struct Entry {
    std::string_view name;           // the accessor's name, e.g. "BTErr6"
    std::string_view englishDefault; // exact text, possibly empty
};

// Every key of the system, in table order.
std::span<const Entry> table();

// "LocalizationStrings." followed by the accessor's name.
std::string keyOf(std::string_view name);

// Texts of one or more languages, and the order in which the user's system
// prefers languages (used when a caller asks for the empty language).
class Translations {
public:
    // Adds or replaces one text. `key` is the full lookup key.
    void set(const std::string& language, const std::string& key, std::string text);
    // The languages the user prefers, most preferred first ("de-CH", "de", "en-GB", ...).
    void setPreferredLanguages(std::vector<std::string> languages);
    const std::vector<std::string>& preferredLanguages() const { return preferred_; }

    // The table chosen for a language: the exact tag first, then its base
    // language ("de" for "de-CH" or "de_CH"). Null when none.
    const std::map<std::string, std::string>* tableFor(std::string_view language) const;

    // The text of `key` for `language`, or `englishDefault` when no table of
    // that language holds the key. The empty language walks the preferred
    // languages; an English one among them ends the walk with the default.
    std::string lookup(std::string_view key, std::string_view englishDefault,
                       std::string_view language) const;

    bool empty() const { return tables_.empty(); }

private:
    std::map<std::string, std::map<std::string, std::string>> tables_;
    std::vector<std::string> preferred_;
};

// Whether the table holds a text of that accessor name ("OKStr").
bool hasText(std::string_view name);

// Hands the lookup the translations to use from now on (null: English only),
// and answers the ones it used before.
std::shared_ptr<const Translations> installTranslations(std::shared_ptr<const Translations> t);

// The platform's localized-string lookup: the installed translation of `key`
// for `language`, or `englishDefault`. The empty language is the user's own.
std::string GetLocalizedString(std::string_view key, std::string_view englishDefault,
                               std::string_view language);

// The accessors: LocalizationStrings::BTErr6(), LocalizationStrings::errStr1(), ...
#define KAVREN_TEXT(name, english) std::string name(std::string_view language = {});
#include "texts/texts_table.def"
#undef KAVREN_TEXT

} // namespace LocalizationStrings
