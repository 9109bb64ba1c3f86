/*
 * Builds the connect dialog from the ConnectDialog control table and wires its two buttons.
 * PushButton1 keeps the port setting as this copy's own, writes the preferences and answers yes,
 * while PushButton2 answers no. answer() records that an answer was given, passes it to the Parts
 * callback, shows the control panel and ends the dialog. reject() turns Escape into the no answer
 * only while nothing has been answered.
 */
#include "app/qt/ConnectWin.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "control/PanelLayout.h"
#include "shell/Host.h"
#include "shell/cPrefs.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/WindowBuilder.h"
#include "texts/LocalizationStrings.h"

ConnectWin::ConnectWin(Parts parts, QWidget* parent)
    : CentredDialog(Over::parentWindow, parent), parts_(std::move(parts))
{
    using namespace LocalizationStrings;
    setWindowTitle(QString::fromStdString(BluetoothMenustr()));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(ConnectDialog::kWidth, ConnectDialog::kHeight);

    Anchors fixed; // the dialog keeps its size
    WindowBuilder b(this, fixed);
    // The port menu's factory is registered before build(), which then creates the controls listed
    // by ConnectDialog::controls().
    b.make("LiveConnectionPop", ConnectionListMenu::factory(parts_.portList, LiveConnectionPop, parts_.clock));
    b.build(ConnectDialog::controls());
    alerticon = b.get<BackdropCanvas>("alerticon");
    PushButton1 = b.get<QPushButton>("PushButton1");
    alertfld = b.get<QLabel>("alertfld");
    PushButton2 = b.get<QPushButton>("PushButton2");
    portfld = b.get<QLabel>("portfld");

    // Only PushButton1 is auto-default, so Return confirms rather than cancels.
    PushButton1->setAutoDefault(true);
    PushButton2->setAutoDefault(false);
    // Lowering the icon keeps it beneath the controls drawn over it.
    alerticon->lower();
    // The menu is filled only after build() has made it.
    LiveConnectionPop->BuildMenu();

    connect(PushButton1, &QPushButton::clicked, this, &ConnectWin::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &ConnectWin::PushButton2_Action);
}

void ConnectWin::PushButton1_Action()
{
    // The preferences report their own success and failure; the answer stands either way.
    // The port chosen here is the one this connection is made on: it
    // replaces one another copy of Kavren saved meanwhile, and says so.
    Host& host = parts_.portList.host;
    // The locale's decimal point is captured by value for the message shown on a clash.
    const std::string decimalPoint = QLocale().decimalPoint().toStdString();
    parts_.portList.prefs.keepOwn(PrefsSetting::port);
    parts_.portList.prefs.writeprefs([&host, decimalPoint](const PrefsClash& clash) {
        host.messageBox(PrefsText::replacedText(clash, decimalPoint));
        return true;
    });
    answer(true);
}

void ConnectWin::PushButton2_Action() { answer(false); }

void ConnectWin::answer(bool yes)
{
    // Set first, so a reject() arriving afterwards ends the dialog instead of answering a second
    // time.
    answered_ = true;
    if (parts_.answer)
        parts_.answer(yes);
    if (parts_.showPanel)
        parts_.showPanel();
    if (yes)
        QDialog::accept();
    else
        QDialog::reject();
}

void ConnectWin::reject()
{
    // Escape or a close request before any answer becomes a no answer. After one, it only closes
    // the dialog.
    if (!answered_)
        PushButton2_Action();
    else
        QDialog::reject();
}

void ConnectWin::closeEvent(QCloseEvent* event)
{
    // The panel is shown here as well as in answer(), so a close by any route leaves it shown.
    if (parts_.showPanel)
        parts_.showPanel();
    QDialog::closeEvent(event);
}
