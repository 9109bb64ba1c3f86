#pragma once
// The notes file's own helpers, shared by the pieces of SensorNotes: what a
// notes file (or a set-aside one) holds, and the setting aside of a damaged
// one. Not for use outside SensorNotes.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "protocol/SensorNotes.h"

namespace sensornotes {

// A notes file is a few lines a unit; what lies past this is not read.
inline constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// Puts a unit's notes in the order of the cells.
void sortByCell(std::vector<SensorNotes::Note>& notes);

// What a notes file (or a set-aside one) holds.
struct Examined {
    bool missing = false;
    bool readable = false; // a regular file this account could read
    SensorNotes::Reading reading;
};
Examined examine(const std::filesystem::path& path);

// Puts a damaged notes file under a set-aside name no other file has. A
// file that was read stays where it is as well (linked, or copied on a disk
// that keeps no links) until the lines that read replace it; anything else
// is moved. The name; nothing, with why, when it could not be done.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& file, bool stays, std::string* why);

// The set-aside files beside the notes file, in the order they were made.
std::vector<std::filesystem::path> setAsideFiles(const std::filesystem::path& file);

} // namespace sensornotes
