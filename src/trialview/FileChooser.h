#pragma once
// The desktop's file dialogs, as the trial window, the openers of trial
// windows and the batch and records-export windows ask them: which file to
// save to, which file to open, which folder to work in. The application shows
// real dialogs; tests answer with a fake.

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
    // What the dialog asks for, in its own words; empty for the desktop's.
    std::string prompt;
    // The caption of the button that takes the choice; empty for the desktop's.
    std::string acceptLabel;
    // The kind of file shown first; none lets any file be chosen.
    const FileType* filter = nullptr;
    // What the dialog calls that kind of file; empty for the kind's own name
    // ("Kavren records").
    std::string filterName;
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
    // (KavrenFiles::savedName); replacing an existing file is asked first,
    // about the file that will be written, never about one that will not.
    virtual std::filesystem::path chooseSaveFile(const FileDialogRequest& request) = 0;
    // An existing file to read; an empty path when the user cancelled.
    virtual std::filesystem::path chooseOpenFile(const FileDialogRequest& request) = 0;
    // An existing folder; an empty path when the user cancelled (and from a
    // chooser that offers no folders).
    virtual std::filesystem::path chooseFolder(const FileDialogRequest& request)
    {
        (void)request;
        return {};
    }
};
