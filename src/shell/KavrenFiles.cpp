/*
 * Defines the three file types as function-local statics, built on first use, and the name rules
 * over them: matching an extension without regard to case, naming a saved file, and telling which
 * kind of record a name is. savedName and recordKindOf consider only the text and binary types,
 * never the preferences type.
 */
#include "shell/KavrenFiles.h"

#include <system_error>

#include "shell/GlobalsHelpers.h"

bool FileType::matchesName(std::string_view fileName) const
{
    // A bare ".KVB" is a hidden file with no name, not a record.
    return fileName.size() > extension.size() && Globals::endsWithIgnoringCase(fileName, extension);
}

bool FileType::matches(const std::filesystem::path& path) const
{
    std::error_code ec;
    // With an error_code, is_regular_file returns false instead of throwing for a path it cannot
    // examine. It follows links, so a link to a ".KVB" file counts.
    return std::filesystem::is_regular_file(path, ec) && matchesName(path.filename().string());
}

namespace KavrenFiles {

const FileType& textdatafile()
{
    static const FileType t{"Text/Kavren", ".XLS", "KVRN", "VELM", "public.text", "public.velmora.kavren.data", "", false};
    return t;
}

const FileType& prefsfile()
{
    static const FileType t{"kavren/prefs", ".KVP", "KVRP", "VELM", "public.text", "public.velmora.kavren.preferences", "", false};
    return t;
}

const FileType& binarydatafile()
{
    static const FileType t{"binarydatafile", ".KVB", "KVRB", "VELM", "public.binary", "public.velmora.kavren.binary", "", false};
    return t;
}

const std::array<const FileType*, 3>& all()
{
    // Holds pointers to the function-local statics, which live until the program ends.
    static const std::array<const FileType*, 3> list{&textdatafile(), &prefsfile(), &binarydatafile()};
    return list;
}

std::filesystem::path savedName(const std::filesystem::path& typed, const FileType& type)
{
    const std::string name = typed.filename().string();
    // An empty file name, as with a path ending in a separator, is returned unchanged instead of
    // getting a bare extension.
    if (name.empty() || type.matchesName(name))
        return typed;
    std::filesystem::path out = typed;
    // Only the two record types are tried, so "walk.KVP" saved as binary becomes "walk.KVP.KVB".
    for (const FileType* other : {&textdatafile(), &binarydatafile()}) {
        if (other != &type && other->matchesName(name)) {
            // Cuts off the length of the other extension and keeps the typed stem: "walk.xls"
            // saved as binary becomes "walk.KVB", in the type's own upper case.
            out.replace_filename(name.substr(0, name.size() - other->extension.size()) + type.extension);
            return out;
        }
    }
    out.replace_filename(name + type.extension);
    return out;
}

RecordKind recordKindOf(std::string_view fileName)
{
    // A bare ".KVB" or ".XLS" gives none, because matchesName requires a name longer than the
    // extension.
    if (binarydatafile().matchesName(fileName))
        return RecordKind::binary;
    if (textdatafile().matchesName(fileName))
        return RecordKind::text;
    return RecordKind::none;
}

} // namespace KavrenFiles
