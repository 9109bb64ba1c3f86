#pragma once
// File dialogs for tests: each question is recorded, and answered with the
// next path the test queued (an empty path, as a cancelled dialog answers,
// when none is left).

#include <deque>
#include <filesystem>
#include <functional>
#include <vector>

#include "trialview/FileChooser.h"

class FakeFileChooser final : public FileChooser {
public:
    std::filesystem::path chooseSaveFile(const FileDialogRequest& request) override
    {
        saveRequests.push_back(request);
        if (onSaveRequest)
            onSaveRequest(request);
        return next();
    }
    std::filesystem::path chooseOpenFile(const FileDialogRequest& request) override
    {
        openRequests.push_back(request);
        return next();
    }

    std::filesystem::path chooseFolder(const FileDialogRequest& request) override
    {
        folderRequests.push_back(request);
        return next();
    }

    std::deque<std::filesystem::path> answers;
    // Called as a save dialog is asked, before it is answered: what stands
    // on the screen beside the dialog.
    std::function<void(const FileDialogRequest&)> onSaveRequest;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> folderRequests;

private:
    std::filesystem::path next()
    {
        if (answers.empty())
            return {};
        std::filesystem::path p = answers.front();
        answers.pop_front();
        return p;
    }
};
