#pragma once
// The system's three kinds of file, and how a file is recognised as one of them.
// Linux keeps no type or creator codes; files are recognised by their extension,
// ignoring case, and the codes are kept here only as the description of the type.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

struct FileType {
    std::string name;       // "Text/Kavren"
    std::string extension;  // ".XLS", with its period
    std::string typeCode;   // "KVRN"
    std::string creatorCode; // "VELM"
    std::string conformsTo; // "public.text"
    std::string uti;        // "public.velmora.kavren.data"
    std::string mimeType;   // empty for all three
    bool imported = false;

    // The extension without its period, for a save dialog's default suffix.
    std::string suffix() const { return extension.substr(1); }
    // Whether a file name ends in this type's extension, ignoring case.
    bool matchesName(std::string_view fileName) const;
    // Whether a path is an existing regular file of this type.
    bool matches(const std::filesystem::path& path) const;
};

namespace KavrenFiles {

const FileType& textdatafile();   // tab-separated text records, ".XLS"
const FileType& prefsfile();      // declared only, ".KVP"
const FileType& binarydatafile(); // binary records, ".KVB"

// The three, in the order text, preferences, binary.
const std::array<const FileType*, 3>& all();

enum class RecordKind { none, text, binary };
// What kind of record file a file name names.
RecordKind recordKindOf(std::string_view fileName);

// The name a file of `type` is saved under: the name as typed where it ends in
// the type's extension (in any case); the type's extension in place of the
// other record kind's, so a binary record typed as "walk.XLS" is saved as
// "walk.KVB"; else the name with the type's extension added ("walk" and
// "walk.v2" become "walk.KVB" and "walk.v2.KVB"). A file of the wrong kind
// under a record's name would be refused when it is opened.
std::filesystem::path savedName(const std::filesystem::path& typed, const FileType& type);

} // namespace KavrenFiles
