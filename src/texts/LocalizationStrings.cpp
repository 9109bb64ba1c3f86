/*
 * Builds the text table by expanding texts_table.def twice: once into kTable's name and default
 * rows, and once into one accessor per row that calls GetLocalizedString with its prefixed key.
 * Every lookup goes through one process-wide pointer to Translations, and with none installed each
 * accessor answers its English default. Translations keeps one map per language tag, from key to
 * text.
 */
#include "texts/LocalizationStrings.h"

#include <array>

namespace LocalizationStrings {

namespace {

constexpr Entry kTable[] = {
#define KAVREN_TEXT(name, english) {#name, english},
#include "texts/texts_table.def"
#undef KAVREN_TEXT
};

// The translations in use. The application installs them once at start-up;
// until then every text is its English default.
std::shared_ptr<const Translations>& installed()
{
    // A function-local static exists from its first use, and returning it by reference lets
    // installTranslations swap it in place.
    static std::shared_ptr<const Translations> current;
    return current;
}

constexpr std::string_view kPrefix = "LocalizationStrings.";

std::string_view baseLanguage(std::string_view tag)
{
    // Cuts at the first separator, so "de_CH.UTF-8" gives "de" and "sr@latin" gives "sr"; a tag
    // with no separator comes back whole.
    const auto cut = tag.find_first_of("-_.@");
    return cut == std::string_view::npos ? tag : tag.substr(0, cut);
}

bool isEnglish(std::string_view tag)
{
    const auto base = baseLanguage(tag);
    // "C" and "POSIX" count as English, so a preferred list that reaches one of them gets the
    // built-in text.
    return base == "en" || base == "C" || base == "POSIX";
}

const Entry* findEntry(std::string_view name)
{
    // A linear scan in table order; a duplicated name would find its first row.
    for (const auto& e : kTable)
        if (e.name == name)
            return &e;
    return nullptr;
}

} // namespace

std::span<const Entry> table() { return kTable; }

std::string keyOf(std::string_view name)
{
    std::string key(kPrefix);
    key += name;
    return key;
}

void Translations::set(const std::string& language, const std::string& key, std::string text)
{
    // operator[] creates the language's map on its first text, and a second set of the same key
    // replaces the first.
    tables_[language][key] = std::move(text);
}

void Translations::setPreferredLanguages(std::vector<std::string> languages)
{
    preferred_ = std::move(languages);
}

const std::map<std::string, std::string>* Translations::tableFor(std::string_view language) const
{
    if (language.empty())
        return nullptr;
    if (auto it = tables_.find(std::string(language)); it != tables_.end())
        return &it->second;
    // Only tried when the exact tag has no table: with tables "de" and "de-CH", "de-CH" wins; with
    // only "de", "de-CH" falls back to "de".
    if (auto it = tables_.find(std::string(baseLanguage(language))); it != tables_.end())
        return &it->second;
    return nullptr;
}

std::string Translations::lookup(std::string_view key, std::string_view englishDefault,
                                 std::string_view language) const
{
    const std::map<std::string, std::string>* chosen = nullptr;
    if (!language.empty()) {
        chosen = tableFor(language);
    } else {
        // With preferred {"fr-CA", "en-GB", "de"} and no French table, the walk stops at "en-GB",
        // and the answer is English even though a "de" table exists.
        for (const auto& tag : preferred_) {
            if (isEnglish(tag))
                break;
            if ((chosen = tableFor(tag)))
                break;
        }
    }
    // Only the chosen table is searched: a "de-CH" table without the key gives the English
    // default, not the "de" text.
    if (chosen) {
        if (auto it = chosen->find(std::string(key)); it != chosen->end())
            return it->second;
    }
    return std::string(englishDefault);
}

bool hasText(std::string_view name) { return findEntry(name) != nullptr; }

std::shared_ptr<const Translations> installTranslations(std::shared_ptr<const Translations> t)
{
    // The old pointer is moved out before the new one is stored, so the caller gets it back and
    // can reinstall it later.
    auto previous = std::move(installed());
    installed() = std::move(t);
    return previous;
}

std::string GetLocalizedString(std::string_view key, std::string_view englishDefault,
                               std::string_view language)
{
    if (const auto& t = installed())
        return t->lookup(key, englishDefault, language);
    return std::string(englishDefault);
}

// The key literal is the same "LocalizationStrings." prefix that keyOf builds, so table texts set
// with keyOf(name) reach these accessors.
#define KAVREN_TEXT(name, english)                                                                 \
    std::string name(std::string_view language)                                                    \
    {                                                                                              \
        return GetLocalizedString("LocalizationStrings." #name, english, language);               \
    }
#include "texts/texts_table.def"
#undef KAVREN_TEXT

} // namespace LocalizationStrings
