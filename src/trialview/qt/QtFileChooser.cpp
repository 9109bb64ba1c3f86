#include "trialview/qt/QtFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include <system_error>

#include "shell/KavrenFiles.h"
#include "shell/qt/ModalRun.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// "Kavren records (*.KVB *.kvb)": the desktop matches names by case, the
// system does not. `name`, when given, says what the files are.
QString filterOf(const FileType& type, const std::string& name)
{
    const QString upper = q(type.extension).toUpper();
    const QString lower = q(type.extension).toLower();
    const QString what = !name.empty()                           ? q(name)
                         : &type == &KavrenFiles::binarydatafile() ? QStringLiteral("Kavren records")
                         : &type == &KavrenFiles::textdatafile()   ? QStringLiteral("Kavren text records")
                                                                   : QStringLiteral("Kavren files");
    return QStringLiteral("%1 (*%2 *%3)").arg(what, upper, lower);
}

} // namespace

std::filesystem::path QtFileChooser::run(QFileDialog* made, const FileDialogRequest& request, QString* title)
{
    QFileDialog& dialog = *made;
    if (!request.title.empty())
        dialog.setWindowTitle(q(request.title));
    // With no folder of records yet, the dialog starts in the user's home
    // folder, never wherever the application was started from.
    dialog.setDirectory(request.folder.empty() ? QDir::homePath() : QString::fromStdString(request.folder.string()));
    if (dialog.fileMode() != QFileDialog::Directory) {
        QStringList filters;
        if (request.filter)
            filters << filterOf(*request.filter, request.filterName);
        filters << QStringLiteral("All files (*)");
        dialog.setNameFilters(filters);
    }
    if (!request.suggestedName.empty())
        dialog.selectFile(q(request.suggestedName));
    if (!request.prompt.empty())
        dialog.setLabelText(QFileDialog::FileName, q(request.prompt));
    if (!request.acceptLabel.empty())
        dialog.setLabelText(QFileDialog::Accept, q(request.acceptLabel));
    if (request.position)
        dialog.move(request.position->left, request.position->top);
    if (title)
        *title = dialog.windowTitle();
    // Nothing is chosen when the window whose command asks went meanwhile.
    ModalRun run(made, ModalRun::ofCommand);
    if (!run.exec() || run.result() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return {};
    return std::filesystem::path(files.front().toStdString());
}

std::filesystem::path QtFileChooser::chooseSaveFile(const FileDialogRequest& request)
{
    FileDialogRequest ask = request;
    while (true) {
        auto* dialog = new QFileDialog(parent_);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // The kind's extension is given below, where the name lacks it or
        // carries the other kind's; the dialog adds none of its own.
        dialog->setDefaultSuffix(QString());
        // With a kind, the name typed may not be the file written ("walk.KVB"
        // typed for a table is saved as "walk.XLS"): replacing is asked below,
        // about the file written, and the dialog asks nothing about the name
        // as typed.
        if (request.filter)
            dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
        QString title;
        const std::filesystem::path typed = run(dialog, ask, &title);
        if (typed.empty() || !request.filter)
            return typed;
        const std::filesystem::path saved = KavrenFiles::savedName(typed, *request.filter);
        std::error_code ec;
        if (!std::filesystem::exists(saved, ec))
            return saved;
        const QString name = QString::fromStdString(saved.filename().string());
        auto* question =
            new QMessageBox(QMessageBox::Question, title,
                            QStringLiteral("\u201C%1\u201D already exists. Do you want to replace it?").arg(name),
                            QMessageBox::Yes | QMessageBox::No, parent_);
        question->setDefaultButton(QMessageBox::No);
        ModalRun asked(question, ModalRun::ofCommand);
        if (!asked.exec())
            return {};
        if (asked.result() == QMessageBox::Yes)
            return saved;
        // Choose again, from the name it would have had.
        ask.folder = saved.parent_path();
        ask.suggestedName = saved.filename().string();
    }
}

std::filesystem::path QtFileChooser::chooseOpenFile(const FileDialogRequest& request)
{
    auto* dialog = new QFileDialog(parent_);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return run(dialog, request);
}

std::filesystem::path QtFileChooser::chooseFolder(const FileDialogRequest& request)
{
    auto* dialog = new QFileDialog(parent_);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    return run(dialog, request);
}
