/*
 * Shows a warning picture at the top left and, beside it, a wrapping heading above a read-only
 * list that scrolls, with OK at the bottom right. The dialog deletes itself when closed, so a
 * caller that creates it with new keeps no pointer to it.
 */
#include "batch/qt/BatchListWin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/MessageLevels.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/Pictures.h"
#include "texts/LocalizationStrings.h"

BatchListWin::BatchListWin(const QString& title, const QString& heading, const QString& lines, QWidget* parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(title);
    setAccessibleName(windowTitle());
    resize(kWidth, kHeight);
    // The window can shrink to three quarters of its size, which is 345 by 210 for 460 by 280.
    setMinimumSize(kWidth * 3 / 4, kHeight * 3 / 4);

    // Made in tab order: the list, then OK.
    picturefld = new BackdropCanvas(this);
    picturefld->setFixedSize(100, 150);
    picturefld->setBackdrop(Pictures::picture(messagePicture(1, false)));
    picturefld->setAccessibleName(QStringLiteral("Warning"));
    headingfld = new QLabel(heading, this);
    // Plain text, so a file name holding "<" or "&" shows as typed and is not read as markup.
    headingfld->setTextFormat(Qt::PlainText);
    headingfld->setWordWrap(true);
    headingfld->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    listfld = new QPlainTextEdit(this);
    listfld->setReadOnly(true);
    listfld->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    listfld->setPlainText(lines);
    // A screen reader names the list by its heading.
    listfld->setAccessibleName(heading);
    okbtn = new QPushButton(QString::fromStdString(LocalizationStrings::OKStr()), this);
    okbtn->setAccessibleName(okbtn->text());
    okbtn->setDefault(true);
    okbtn->setAutoDefault(true);

    auto* text = new QVBoxLayout;
    text->addWidget(headingfld);
    // Stretch 1 gives the list all the extra height, while the heading and the button row keep
    // theirs.
    text->addWidget(listfld, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okbtn);
    text->addLayout(buttons);
    auto* all = new QHBoxLayout(this);
    all->addWidget(picturefld, 0, Qt::AlignTop);
    all->addLayout(text, 1);

    // OK only closes the dialog, and WA_DeleteOnClose then deletes it.
    connect(okbtn, &QPushButton::clicked, this, &QDialog::close);
    okbtn->setFocus();
}
