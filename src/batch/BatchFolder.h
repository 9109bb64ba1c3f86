#pragma once
// The folder a batch works on: which of its items are listed, and the texts
// the batch window shows about them.
//
// Only the items directly in the folder count; hidden ones (whose name
// begins with ".") are neither counted nor listed, as the desktop's file
// manager shows a folder. A binary record file is listed when its name ends
// in ".KVB" (any case) and it is a regular file, directly or through a
// symbolic link; folders are never entered, whatever their name. An item that
// cannot be examined (a link that leads nowhere or round in a circle, one
// this account may not look at) is not listed; the scan names it and says
// why, for the window to say with its listing. Both lists are sorted by
// name, ignoring case, so that a table lists its records in the same order
// every time.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "batch/BatchNotes.h"

namespace Batch {

inline constexpr const char* kFolderDialogTitle = "Select directory of files for batch";
inline constexpr const char* kNoFilesMessage = "No files in folder.";
inline constexpr const char* kReadyStatusEnd = " Kavren files ready to review, export or analyze.";

struct FolderScan {
    enum class Outcome {
        listed,     // the folder holds items; `files` lists its records (maybe none)
        empty,      // no item at all: the window says kNoFilesMessage and closes
        unreadable, // the folder could not be read: `message` says so
    };
    Outcome outcome = Outcome::empty;
    std::size_t itemCount = 0;                     // the items counted
    std::vector<std::filesystem::path> files;      // the binary record files, sorted by name
    std::vector<LeftOut> unexamined;               // items that could not be examined, and why

    std::string message;                           // what the window shows when nothing is listed
};

// Whether a file name names a binary record (".KVB", any case; a bare ".KVB" does not).
bool isBinaryRecordName(std::string_view name);

// Reads the folder once.
FolderScan scanFolder(const std::filesystem::path& folder);

// The status line after the scan: the count, then kReadyStatusEnd.
std::string readyStatus(std::size_t count);

// What the window says with its listing of a folder where some items could
// not be examined: the folder, then the items, each with why (leftOutLines).
std::string unexaminedHeading(const std::filesystem::path& folder, std::size_t count);
// That list window's title (leftOutTitle).
std::string unexaminedTitle(const std::filesystem::path& folder);

} // namespace Batch
