/*
 * Converts prosthesis component choices to and from the record's four component strings. The item
 * and caption functions give localized texts in the row and bit order that the counts in the
 * header assume. encodeComponents joins type, flag sum and note with the separator and fits the
 * note so that the string stays within kMaxComponentBytes. decodeComponents splits the strings
 * with componentField and brings each number back to a valid row, or -1. The record functions copy
 * the strings unchanged, in both directions.
 */
#include "setup/ComponentDetails.h"

#include "files/TextLines.h"
#include "record/cData.h"
#include "shell/GlobalsHelpers.h"
#include "shell/Numbers.h"
#include "texts/LocalizationStrings.h"

namespace Setup {

namespace LS = LocalizationStrings;

// The row order here must match ComponentDetails' type numbers; the counts are 4, 6, 6 and 4, as
// kFootTypes and the others state.
std::vector<std::string> footTypeItems() { return {LS::SACHStr(), LS::SAStr(), LS::MAStr(), LS::DYnStr()}; }

std::vector<std::string> kneeTypeItems()
{
    return {LS::SAFStr(), LS::SAPStr(), LS::SAHStr(), LS::PFStr(), LS::PPStr(), LS::PHStr()};
}

std::vector<std::string> suspensionTypeItems()
{
    return {LS::AnatStr(), LS::strapStr(), LS::SleeveStr(), LS::PinStr(), LS::SuctionStr(), LS::VacStr()};
}

std::vector<std::string> functionLevelItems() { return {LS::k1str(), LS::k2Str(), LS::k3Str(), LS::k4Str()}; }

std::array<std::string, 4> footBoxCaptions() { return {LS::VSStr(), LS::TorStr(), LS::DynPylStr(), LS::ECStr()}; }

std::array<std::string, 4> kneeBoxCaptions()
{
    return {LS::ManLockStr(), LS::SNSStr(), LS::StanceFlexStr(), LS::ECStr()};
}

// Only "i" or "I" qualifies; an empty or any other string means no components.
bool componentsIncluded(std::string_view flag) { return flag == "i" || flag == "I"; }

std::string_view componentField(std::string_view s, int n)
{
    // A field number below 1 answers empty rather than being passed on as a size.
    return n < 1 ? std::string_view{} : fieldOf(s, static_cast<std::size_t>(n), kComponentSeparator);
}

std::string storedNote(std::string_view note)
{
    std::string out(note);
    // The unsigned cast keeps UTF-8 bytes (0x80 and up) from counting as negative and being
    // blanked; 0x7F stays as it is.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return out;
}

namespace {

int64_t flagsOf(const std::array<bool, 4>& boxes)
{
    int64_t sum = 0;
    // Each checked box adds its bit value, so boxes 1 and 3 checked give 1 + 4 = 5.
    for (std::size_t bit = 0; bit < boxes.size(); ++bit)
        sum += Globals::bitaddend(boxes[bit], static_cast<int64_t>(bit));
    return sum;
}

std::array<bool, 4> boxesOf(std::string_view field)
{
    // A foreign or damaged value (negative, fractional beyond range, not a
    // number) holds no flags; converting it to an unsigned integer would be
    // undefined.
    const auto whole = Globals::truncToInt64(Globals::Val(field));
    // "-3" and "abc" both end up as 0 flags.
    const uint64_t flags = whole && *whole > 0 ? static_cast<uint64_t>(*whole) : 0;
    std::array<bool, 4> boxes{};
    for (std::size_t bit = 0; bit < boxes.size(); ++bit)
        boxes[bit] = Globals::bittest(flags, static_cast<int64_t>(bit));
    return boxes;
}

int64_t rowOf(std::string_view field, int64_t items)
{
    const int64_t row = Globals::ValInt(field);
    // A row past the menu, such as "7" for the knee's 6 rows, gives -1.
    return row >= 0 && row < items ? row : -1;
}

// The first bytes of `s` that fit `room`, never cutting a UTF-8 character.
std::string fitted(std::string s, std::size_t room)
{
    if (s.size() <= room)
        return s;
    std::size_t n = room;
    // Steps back over continuation bytes (10xxxxxx) until s[n] starts a character. For "ab"
    // followed by a two-byte character and room 3, s[3] is a continuation byte, so the cut falls
    // at 2. s[n] exists because s is longer than room.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    s.resize(n);
    return s;
}

const std::string kSep(1, kComponentSeparator);

// "type<31>flags<31>note", the note fitted to what is left.
std::string typeFlagsNote(int64_t type, const std::array<bool, 4>& boxes, std::string_view note)
{
    // The head is built first so that its length can be taken off the room: "2<31>5<31>" is 4
    // bytes and leaves 251 for the note.
    const std::string head = Globals::Str(type) + kSep + Globals::Str(flagsOf(boxes)) + kSep;
    return head + fitted(storedNote(note), kMaxComponentBytes - head.size());
}

} // namespace

ComponentStrings encodeComponents(const std::optional<ComponentDetails>& details)
{
    // Every detail is dropped; only the flag says none were recorded.
    if (!details)
        return ComponentStrings{"x", "", "", ""};
    const ComponentDetails& d = *details;
    ComponentStrings s;
    s.flag = "i";
    s.foot = typeFlagsNote(d.footType, d.footBoxes, d.footNote);
    s.knee = typeFlagsNote(d.kneeType, d.kneeBoxes, d.kneeNote);
    const std::string type = Globals::Str(d.suspensionType) + kSep;
    const std::string level = kSep + Globals::Str(d.functionLevel);
    // The level goes after the note and its length is reserved too, so a long note is cut before
    // the level is lost.
    s.suspension = type + fitted(storedNote(d.suspensionNote), kMaxComponentBytes - type.size() - level.size()) + level;
    return s;
}

std::optional<ComponentDetails> decodeComponents(const ComponentStrings& s)
{
    if (!componentsIncluded(s.flag))
        return std::nullopt;
    ComponentDetails d;
    // Each type is checked against its own menu's count.
    d.footType = rowOf(componentField(s.foot, 1), kFootTypes);
    d.footBoxes = boxesOf(componentField(s.foot, 2));
    d.footNote = std::string(componentField(s.foot, 3));
    d.kneeType = rowOf(componentField(s.knee, 1), kKneeTypes);
    d.kneeBoxes = boxesOf(componentField(s.knee, 2));
    d.kneeNote = std::string(componentField(s.knee, 3));
    d.suspensionType = rowOf(componentField(s.suspension, 1), kSuspensionTypes);
    d.suspensionNote = std::string(componentField(s.suspension, 2));
    d.functionLevel = rowOf(componentField(s.suspension, 3), kFunctionLevels);
    return d;
}

ComponentStrings componentStringsOf(const cData& rec)
{
    return ComponentStrings{rec.FLAGstring, rec.FOOTstring, rec.KNEEstring, rec.SUSPENSIONstring};
}

void storeComponentStrings(cData& rec, const ComponentStrings& s)
{
    // Stored as given, with no checks, so strings from encodeComponents keep their fitted lengths.
    rec.FLAGstring = s.flag;
    rec.FOOTstring = s.foot;
    rec.KNEEstring = s.knee;
    rec.SUSPENSIONstring = s.suspension;
}

} // namespace Setup
