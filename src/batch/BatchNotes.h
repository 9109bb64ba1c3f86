#pragma once
// What the batch says about the files it leaves out and the files it cannot
// write, in a clinician's words: never an error code or a program's message.
//
// Files left out (records that could not be read, items of the folder that
// could not be examined) are named together, once, in one list of lines
// "name: why", rather than one message each.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Batch {

// A file the batch passed over, and why, as a clinician reads it ("it was
// saved by a newer version of Kavren.").
struct LeftOut {
    std::filesystem::path file;
    std::string why;
    bool operator==(const LeftOut&) const = default;
};

// Why an item of the folder could not be examined, from what examining it answered.
std::string whyNotExamined(const std::error_code& ec);

// One line for each: "b.KVB: it was saved by a newer version of Kavren."
std::string leftOutLines(const std::vector<LeftOut>& leftOut);

// The title of a list window of files passed over: what they are, then the
// folder's name ("Items Not Listed: walks"), so that the list is told apart
// from the batch window and from another folder's list.
std::string leftOutTitle(std::string_view what, const std::filesystem::path& folder);

// Why a file cannot be created or replaced where it is, as a sentence: the
// folder is not there, it is on a read-only disk, this account may not write
// in it, its place is taken by something that is not a file, the file is
// marked read-only; else the disk did not take it.
std::string whyNotWritable(const std::filesystem::path& file);

// Whether a record there could be replaced: the file may be written, and the
// folder may take the temporary file that replaces it.
bool canReplace(const std::filesystem::path& file);

// Whether the file's folder itself takes no file (it is not there, it is on a
// read-only disk, this account may not write in it), so that no record in it
// can be written; a file that cannot be replaced in a folder that can be
// written is that file's own matter.
bool folderCannotBeWritten(const std::filesystem::path& file);

} // namespace Batch
