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
#include "shell/qt/Pictures.h"
#include "texts/LocalizationStrings.h"

namespace {

void place(QWidget* w, std::string_view name)
{
    if (const ConnectDialog::ControlGeometry* g = ConnectDialog::geometryOf(name))
        w->setGeometry(g->left, g->top, g->width, g->height);
    w->setObjectName(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
}

} // namespace

ConnectWin::ConnectWin(Parts parts, QWidget* parent) : QDialog(parent), parts_(std::move(parts))
{
    using namespace LocalizationStrings;
    setWindowTitle(QString::fromStdString(BluetoothMenustr()));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(ConnectDialog::kWidth, ConnectDialog::kHeight);

    alerticon = new BackdropCanvas(this);
    place(alerticon, "alerticon");
    alerticon->setBackdrop(Pictures::pushthebtn());
    alerticon->setAccessibleName(QString::fromStdString(str6()));

    PushButton1 = new QPushButton(QString::fromStdString(ReadyStr()), this);
    place(PushButton1, "PushButton1");
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(true);
    PushButton1->setAccessibleName(PushButton1->text());

    alertfld = new QLabel("Alert Text", this);
    place(alertfld, "alertfld");
    alertfld->setWordWrap(true);
    alertfld->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont big = alertfld->font();
    big.setPixelSize(14);
    alertfld->setFont(big);

    PushButton2 = new QPushButton(QString::fromStdString(Cancelstr()), this);
    place(PushButton2, "PushButton2");
    PushButton2->setAutoDefault(false);
    PushButton2->setAccessibleName(PushButton2->text());

    portfld = new QLabel(QString::fromStdString(ConnectToStr()), this);
    place(portfld, "portfld");

    LiveConnectionPop = new ConnectionListMenu(parts_.prefs, parts_.host, parts_.aliasFolder, parts_.ports, this);
    place(LiveConnectionPop, "LiveConnectionPop");

    // Filled after the controls are built.
    alerticon->lower();
    alertfld->setText(QString::fromStdString(str6() + "\n\n" + str7()));
    alertfld->setAccessibleName(alertfld->text());
    portfld->setText(QString::fromStdString(ConnectToStr() + ": "));
    portfld->setAccessibleName(portfld->text());
    LiveConnectionPop->BuildMenu();
    LiveConnectionPop->setAccessibleName(portfld->text());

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
