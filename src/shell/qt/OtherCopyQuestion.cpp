/*
 * Asks a plain-text question with the two custom buttons and returns true only when the "Save
 * Mine" button is the one that was clicked. "Keep Theirs" is both the default button and the
 * Escape button, so Return and Escape both keep the other copy's values.
 */
#include "shell/qt/OtherCopyQuestion.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "shell/PrefsSettings.h"
#include "shell/qt/AccessibleText.h"
#include "shell/qt/ModalRun.h"
#include "shell/qt/alertWin.h"

namespace OtherCopyQuestion {

bool askToReplace(const std::string& question, QWidget* owner)
{
    auto* box = new QMessageBox(QMessageBox::Question, alertWin::title(), QString::fromStdString(question),
                                QMessageBox::NoButton, owner);
    box->setTextFormat(Qt::PlainText);
    QPushButton* mine = box->addButton(QString::fromUtf8(PrefsText::kSaveMine), QMessageBox::AcceptRole);
    QPushButton* theirs = box->addButton(QString::fromUtf8(PrefsText::kKeepTheirs), QMessageBox::RejectRole);
    box->setDefaultButton(theirs);
    box->setEscapeButton(theirs);
    box->setAccessibleName(box->windowTitle());
    // The message label is found by its Qt object name; when it is absent, only the box itself
    // gets an accessible name.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setAccessibleName(AccessibleText::spoken(label->text()));
    // Guarded, so that if the button is destroyed while the question is up, the && stops before
    // the box is touched again.
    const QPointer<QPushButton> saveMine(mine);
    ModalRun run(box, owner);
    return run.exec() && saveMine && box->clickedButton() == saveMine;
}

} // namespace OtherCopyQuestion
