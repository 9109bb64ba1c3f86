#pragma once
// What the core reads from a record file, printed as plain, stable text: a
// tool for developers and tests, not a feature of the product.
//
// The printout is a list of sections, each a title and a printer over the
// record; a new section (the alignment advice, for one) is one more entry.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

class cData;

namespace Inspect {

enum class Kind { binary, text };

// A file is a binary record when its extension is ".KVB", a text record when
// it is ".XLS" (either case); otherwise its first byte decides: 2 to 5 are
// the versions of binary records, which no text record starts with.
Kind kindOf(const std::filesystem::path& file);

// Reads the file into the record through the core's readers; false when they
// refused it. They have told the record's Host; `why`, when given, receives
// their message and what they found wrong in the file.
bool readRecord(cData& rec, const std::filesystem::path& file, Kind kind, std::string* why = nullptr);

struct Section {
    std::string title;
    std::function<void(std::ostream&, cData&)> print;
};

// The sections, in the order they are printed: header, notes, steps,
// extremes, statistics.
std::vector<Section> sections();

// Prints every section of a record read from `file`.
void printRecord(std::ostream& out, const std::filesystem::path& file, Kind kind, cData& rec,
                 const std::vector<Section>& which);

// Text safe to print on one line: bytes outside printable ASCII as \xNN.
std::string printable(const std::string& bytes);

} // namespace Inspect
