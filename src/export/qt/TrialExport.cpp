/*
 * Supplies the desktop side of exporting a trial. It has two message-box questions that serve as
 * the default confirmations in TrialExportParts. exportTrial gathers the parts into ExportServices
 * and hands the trial to SaveToQuil.
 */
#include "export/qt/TrialExport.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include "export/qt/QuilPictures.h"
#include "files/RecordFiles.h"
#include "shell/qt/ModalRun.h"
#include "trialview/qt/cWin.h"

namespace fs = std::filesystem;

namespace QUIL {

bool askToReplace(const fs::path& file)
{
    const QString name = QString::fromStdString(file.filename().string());
    auto* box = new QMessageBox(QMessageBox::Question, QString::fromUtf8(kDialogTitle),
                                QStringLiteral("\u201C%1\u201D already exists. Do you want to replace it?").arg(name),
                                QMessageBox::Yes | QMessageBox::No);
    // With No as default, pressing Return keeps the existing file.
    box->setDefaultButton(QMessageBox::No);
    // Nothing is replaced when the trial's window went meanwhile.
    ModalRun run(box, ModalRun::ofCommand);
    // A false exec (the box ended without being answered) counts as a refusal, as does any button
    // but Yes.
    return run.exec() && run.result() == QMessageBox::Yes;
}

bool askToFileForAnotherClient(const std::string& question)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromUtf8(kDialogTitle), QString::fromStdString(question),
                                QMessageBox::Cancel);
    // The save choice is a custom accept-role button; Cancel is both the default and the Escape
    // button, so neither Return nor Escape files the trial.
    QPushButton* save = box->addButton(QStringLiteral("Save to QUIL"), QMessageBox::AcceptRole);
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    // Guards the comparison below in case the button is destroyed before the box's answer is read.
    const QPointer<QPushButton> saveButton(save);
    ModalRun run(box, ModalRun::ofCommand);
    return run.exec() && saveButton && box->clickedButton() == saveButton;
}

TrialSaving::Status exportTrial(cWin& window, const Settings& settings, TrialExportParts& parts)
{
    // An empty parts.render falls back to drawing with this window's own graphs.
    ExportServices services{parts.chooser,     parts.render ? parts.render : pictureRenderer(window),
                            parts.host,        parts.shared,
                            parts.prefs,       parts.handovers,
                            parts.confirmOtherClient, parts.confirmReplace,
                            parts.clock};
    return SaveToQuil(window.trialData, settings, services);
}

} // namespace QUIL
