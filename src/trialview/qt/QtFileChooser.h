#pragma once
// The desktop's open, save and folder dialogs behind the file-dialog seam.
// They belong to the window whose command asks (ModalRun::Command): should
// it close or go while a dialog is up, the dialog ends and nothing is chosen.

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
    // Runs `dialog` (made on the heap, deleted here), set up for `request`;
    // `title`, when given, receives the title it showed.
    std::filesystem::path run(QFileDialog* dialog, const FileDialogRequest& request, QString* title = nullptr);
    QPointer<QWidget> parent_;
};
