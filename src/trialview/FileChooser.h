#pragma once
// The desktop's file dialogs, as the trial window and the openers of trial
// windows ask them: which file to save to, which file to open. The
// application shows real dialogs; tests answer with a fake.

#include <filesystem>
#include <optional>
#include <string>

struct FileType;

struct FileDialogRequest {
    // The dialog's title; empty for the desktop's own.
    std::string title;
    // The folder the dialog starts in; empty for the user's home folder.
    std::filesystem::path folder;
    // The name offered in a save dialog.
    std::string suggestedName;
    // The kind of file shown first; none lets any file be chosen.
    const FileType* filter = nullptr;
    // Where the dialog stands on the screen; none for the desktop's placement.
    struct Point {
        int left = 0, top = 0;
    };
    std::optional<Point> position;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The file to write; an empty path when the user cancelled. With a
    // record kind as the filter, the name carries that kind's extension
    // (KavrenFiles::savedName); replacing an existing file is asked first.
    virtual std::filesystem::path chooseSaveFile(const FileDialogRequest& request) = 0;
    // An existing file to read; an empty path when the user cancelled.
    virtual std::filesystem::path chooseOpenFile(const FileDialogRequest& request) = 0;
};
