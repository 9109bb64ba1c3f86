#include "trialview/qt/QtFileChooser.h"

#include <QDir>
#include <QFileDialog>

#include "shell/KavrenFiles.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// "Kavren records (*.KVB *.kvb)": the desktop matches names by case, the
// system does not.
QString filterOf(const FileType& type)
{
    const QString upper = q(type.extension).toUpper();
    const QString lower = q(type.extension).toLower();
    const QString what = &type == &KavrenFiles::binarydatafile() ? QStringLiteral("Kavren records")
                         : &type == &KavrenFiles::textdatafile() ? QStringLiteral("Kavren text records")
                                                                 : QStringLiteral("Kavren files");
    return QStringLiteral("%1 (*%2 *%3)").arg(what, upper, lower);
}

} // namespace

std::filesystem::path QtFileChooser::run(QFileDialog& dialog, const FileDialogRequest& request)
{
    if (!request.title.empty())
        dialog.setWindowTitle(q(request.title));
    // With no folder of records yet, the dialog starts in the user's home
    // folder, never wherever the application was started from.
    dialog.setDirectory(request.folder.empty() ? QDir::homePath() : QString::fromStdString(request.folder.string()));
    QStringList filters;
    if (request.filter)
        filters << filterOf(*request.filter);
    filters << QStringLiteral("All files (*)");
    dialog.setNameFilters(filters);
    if (!request.suggestedName.empty())
        dialog.selectFile(q(request.suggestedName));
    if (request.position)
        dialog.move(request.position->left, request.position->top);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return {};
    return std::filesystem::path(files.front().toStdString());
}

std::filesystem::path QtFileChooser::chooseSaveFile(const FileDialogRequest& request)
{
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The name is used exactly as the user confirms it: no suffix is added.
    dialog.setDefaultSuffix(QString());
    return run(dialog, request);
}

std::filesystem::path QtFileChooser::chooseOpenFile(const FileDialogRequest& request)
{
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog, request);
}
