/*
 * Builds the About window's text by joining the version numbers, the caller's word for version and
 * the language name into one line, then adding the maker's fixed lines.
 */
#include "shell/AboutText.h"

std::string aboutVersionLine(const AppVersion& v, const std::string& versionWord, const std::string& languageName)
{
    return versionWord + " " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
           std::to_string(v.bug) + " build " + std::to_string(v.nonRelease) + "  " + languageName;
}

std::string aboutText(const AppVersion& v, const std::string& versionWord, const std::string& languageName)
{
    // Each fixed line starts with its own line feed, so the text ends without one.
    return aboutVersionLine(v, versionWord, languageName) +
           "\nVelmora"
           "\nCopyright \xC2\xA9 Velmora. All rights reserved."
           "\nAn aid to clinical judgement, never a replacement for it.";
}
