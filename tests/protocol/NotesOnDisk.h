#pragma once
// What a notes file holds, for tests that compare it: the file's text with
// the notes' marks taken out (each keeping of a note has a mark of its own,
// drawn at random), and notes without their marks.

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "protocol/SensorNotes.h"
#include "shell/AtomicFile.h"

// The text without " mark XXXXXXXXXXXXXXXX" on each line.
inline std::string withoutMarks(const std::string& text)
{
    static const std::regex mark(" mark [0-9A-F]{16}");
    return std::regex_replace(text, mark, "");
}

// The notes file in `folder`, without its marks ("<none>" when there is none).
inline std::string notesOnDisk(const std::filesystem::path& folder)
{
    const auto text = readWholeFile(folder / SensorNotes::kFileName);
    return text ? withoutMarks(*text) : "<none>";
}

inline std::vector<SensorNotes::Note> unmarked(std::vector<SensorNotes::Note> notes)
{
    for (SensorNotes::Note& n : notes)
        n.mark.clear();
    return notes;
}
