#pragma once
// The desktop's open, save and folder dialogs behind the file-dialog seam.

#include <QPointer>
#include <QWidget>

#include "trialview/FileChooser.h"

class QFileDialog;

class QtFileChooser final : public FileChooser {
public:
    // Dialogs stand over `parent` when it is given.
    explicit QtFileChooser(QWidget* parent = nullptr) : parent_(parent) {}

    std::filesystem::path chooseSaveFile(const FileDialogRequest& request) override;
    std::filesystem::path chooseOpenFile(const FileDialogRequest& request) override;
    std::filesystem::path chooseFolder(const FileDialogRequest& request) override;

private:
    std::filesystem::path run(QFileDialog& dialog, const FileDialogRequest& request);
    QPointer<QWidget> parent_;
};
