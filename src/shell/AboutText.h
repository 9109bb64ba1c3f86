#pragma once
// The text of the About window: the version line, then the maker's name and
// two lines of legal notice.

#include <string>

// The application's version data, as start-up sets it.
struct AppVersion {
    int major = 1;
    int minor = 6;
    int bug = 0;
    int nonRelease = 3; // the build number
};

// "Version 1.6.0 build 3  English": the word for version, the three numbers,
// the build, two blanks and the language's name.
std::string aboutVersionLine(const AppVersion& version, const std::string& versionWord,
                             const std::string& languageName);

// The version line and the maker's three lines, each after a line feed.
std::string aboutText(const AppVersion& version, const std::string& versionWord, const std::string& languageName);
