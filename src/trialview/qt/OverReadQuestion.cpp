/*
 * Builds the warning box and runs it modally through ModalRun, then turns the button clicked into
 * an OverReadAnswer.
 */
#include "trialview/qt/OverReadQuestion.h"

#include <QMessageBox>
#include <QPushButton>

#include "shell/qt/ModalRun.h"

namespace OverReadQuestion {

QMessageBox* make(QWidget& window, const std::string& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, window.windowTitle(), QString::fromStdString(text),
                                QMessageBox::NoButton, &window);
    box->addButton(QString::fromLatin1(kSaveElsewhere), QMessageBox::ActionRole);
    box->addButton(QString::fromLatin1(kReplace), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    // Nothing is written by a Return pressed without reading.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    return box;
}

OverReadAnswer ask(QWidget& window, const std::string& text, QWidget* alsoFor)
{
    QMessageBox* box = make(window, text);
    // Watched: the box's own window (its parent) and the other one.
    ModalRun run(box, alsoFor ? alsoFor : &window);
    // A run that did not end normally, and a box closed without any button, both answer Cancel.
    if (!run.exec())
        return OverReadAnswer::cancel;
    QAbstractButton* clicked = box->clickedButton();
    if (!clicked)
        return OverReadAnswer::cancel;
    // The buttons are told apart by role, not by text: ActionRole is Save Elsewhere...,
    // DestructiveRole is Replace, and any other role is Cancel.
    switch (box->buttonRole(clicked)) {
    case QMessageBox::ActionRole: return OverReadAnswer::saveElsewhere;
    case QMessageBox::DestructiveRole: return OverReadAnswer::replace;
    default: return OverReadAnswer::cancel;
    }
}

} // namespace OverReadQuestion
