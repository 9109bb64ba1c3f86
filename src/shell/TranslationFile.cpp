/*
 * Parses a translation file line by line into `into`, collecting warnings rather than stopping at
 * a bad line. Each line is skipped if blank or a comment, split at its first tab, checked for a
 * known name, unescaped and then stored under keyOf(name) for the language.
 */
#include "shell/TranslationFile.h"

#include <optional>

#include "shell/AtomicFile.h"

namespace LocalizationStrings {

namespace {

// The text of a line after its TAB with its escapes replaced; nothing for a
// bad escape.
std::optional<std::string> unescaped(std::string_view escaped)
{
    std::string text;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, and the whole line is rejected.
        if (i + 1 >= escaped.size())
            return std::nullopt;
        switch (escaped[++i]) {
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        case 'n': text += '\n'; break;
        case '\\': text += '\\'; break;
        // Any escape other than t, r, n or a backslash rejects the whole line rather than keeping
        // it as written.
        default: return std::nullopt;
        }
    }
    return text;
}

} // namespace

std::vector<TranslationWarning> readTranslation(std::string_view bytes, const std::string& language,
                                                Translations& into)
{
    std::vector<TranslationWarning> warnings;
    int lineNo = 0;
    forEachLine(bytes, [&](std::string_view line) {
        // The count goes up before skipped lines return, so warnings give the file's own line
        // numbers, starting at 1.
        ++lineNo;
        if (line.empty() || line.front() == '#')
            return;
        // Only the first tab splits the line. Any later tab belongs to the text.
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos) {
            warnings.push_back({lineNo, "no tab between name and text"});
            return;
        }
        const std::string_view name = line.substr(0, tab);
        if (!hasText(name)) {
            warnings.push_back({lineNo, "unknown text name \"" + std::string(name) + "\""});
            return;
        }
        auto text = unescaped(line.substr(tab + 1));
        if (!text) {
            warnings.push_back({lineNo, "bad escape in the text of \"" + std::string(name) + "\""});
            return;
        }
        into.set(language, keyOf(name), std::move(*text));
    });
    return warnings;
}

} // namespace LocalizationStrings
