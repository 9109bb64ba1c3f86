#pragma once
// Whether a file still holds what this program read from it (or last wrote
// into it): the one rule by which every write over a file that was read is
// checked. Another copy of Kavren, another program or the user at the file
// manager may have saved over the file, replaced it, moved or removed it
// since it was read; nothing is then written over it unasked.
//
// The file is read again right before its new content takes its place: the
// new file is written whole beside it first, and only the look at the target
// and the rename stand between the check and the write.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/AtomicFile.h"

// What a file holds now against what was read from it.
enum class SinceRead {
    same,       // exactly the bytes read
    changed,    // other bytes: saved over or replaced since
    gone,       // nothing of that name any more: moved or removed
    unreadable, // something there that cannot be read (a folder, a link that
                // leads nowhere, a file this account may not read, a read
                // failing part way)
};

// A file as it was read: its path (empty: no file read) and its bytes.
struct FileAsRead {
    std::filesystem::path file;
    std::string bytes;
};

// The rule: what the file holds now (as readWholeFile answers) against the
// bytes read.
SinceRead sinceRead(std::string_view asRead, const FileContents& now);
// The same, the file read again now.
SinceRead sinceRead(const std::filesystem::path& file, std::string_view asRead);

// Whether two paths name one file: the same path once made absolute and
// normal, or two names of one existing file (a link, another way to it).
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// What a file must still hold for a write over it to go ahead.
struct Expected {
    enum class Kind {
        anything, // whatever it holds: a write as any other
        bytes,    // exactly `bytes`
        nothing,  // no file of that name (one moved away, put back)
    };
    Kind kind = Kind::anything;
    std::string bytes;

    static Expected holding(std::string bytes) { return {Kind::bytes, std::move(bytes)}; }
    // What the file holds now, as the user saw it when choosing to replace
    // it: its bytes, nothing where it is gone, anything where it cannot be
    // read (the write then goes or fails as any write would).
    static Expected now(const std::filesystem::path& file);
};

// What a write over a file that was read found and did.
struct WriteOverRead {
    // Written: the file holds the new bytes.
    bool written = false;
    // Not `same`: the file no longer held what was read, and was left
    // exactly as it was.
    SinceRead found = SinceRead::same;
    // A write that failed otherwise, why (as writeFileAtomically says it).
    std::string error;
};

// Writes `bytes` over `target` as writeFileAtomically does, but only while
// the target holds what `expected` says. The target is looked at before
// anything is written, and again right before the new file takes its place.
WriteOverRead writeOverRead(const std::filesystem::path& target, const Expected& expected, std::string_view bytes);

// The answers to the question a write over a changed file asks.
enum class OverReadAnswer {
    saveElsewhere, // the file is left as it is; another file is chosen
    replace,       // written over what the file holds now
    cancel,        // nothing written
};

// The sentence that says what became of `file` since it was read: "The file
// walk.KVB in the folder /a has changed since it was opened here: another
// copy of Kavren or another program has saved over it." `opened` names when
// it was read ("opened here", "opened or last saved here").
std::string sinceReadSentence(const std::filesystem::path& file, SinceRead since, std::string_view opened);
// What Replace does to a file in that state, as the question says it.
std::string replaceDoes(SinceRead since);
// Why a write was refused, at the end of "Error saving data to file. X: ...".
std::string sinceReadReason(SinceRead since);
