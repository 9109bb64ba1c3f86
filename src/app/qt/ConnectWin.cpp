#include "app/qt/ConnectWin.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPushButton>

#include "control/PanelLayout.h"
#include "link/qt/ConnectionListMenu.h"
#include "shell/cPrefs.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/WindowBuilder.h"
#include "texts/LocalizationStrings.h"

ConnectWin::ConnectWin(Parts parts, QWidget* parent) : QDialog(parent), parts_(std::move(parts))
{
    using namespace LocalizationStrings;
    setWindowTitle(QString::fromStdString(BluetoothMenustr()));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(ConnectDialog::kWidth, ConnectDialog::kHeight);

    Anchors fixed; // the dialog keeps its size
    WindowBuilder b(this, fixed);
    b.make("LiveConnectionPop", [&](const ControlTable::Row&, QWidget* parent) {
        return LiveConnectionPop =
                   new ConnectionListMenu(parts_.prefs, parts_.host, parts_.aliasFolder, parts_.ports, parent);
    });
    b.build(ConnectDialog::controls());
    alerticon = b.get<BackdropCanvas>("alerticon");
    PushButton1 = b.get<QPushButton>("PushButton1");
    alertfld = b.get<QLabel>("alertfld");
    PushButton2 = b.get<QPushButton>("PushButton2");
    portfld = b.get<QLabel>("portfld");

    PushButton1->setAutoDefault(true);
    PushButton2->setAutoDefault(false);
    alerticon->lower();
    LiveConnectionPop->BuildMenu();

    connect(PushButton1, &QPushButton::clicked, this, &ConnectWin::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &ConnectWin::PushButton2_Action);
}

void ConnectWin::PushButton1_Action()
{
    // The preferences report their own success and failure; the answer stands either way.
    parts_.prefs.writeprefs();
    answered_ = true;
    if (parts_.answer)
        parts_.answer(true);
    if (parts_.showPanel)
        parts_.showPanel();
    QDialog::accept();
}

void ConnectWin::PushButton2_Action()
{
    answered_ = true;
    if (parts_.answer)
        parts_.answer(false);
    if (parts_.showPanel)
        parts_.showPanel();
    QDialog::reject();
}

void ConnectWin::reject()
{
    if (!answered_)
        PushButton2_Action();
    else
        QDialog::reject();
}

void ConnectWin::closeEvent(QCloseEvent* event)
{
    if (parts_.showPanel)
        parts_.showPanel();
    QDialog::closeEvent(event);
}

void ConnectWin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}
