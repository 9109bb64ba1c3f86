#include "shell/qt/alertWin.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "shell/qt/AccessibleText.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/Pictures.h"
#include "texts/LocalizationStrings.h"

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// What a screen reader says for the picture of each level.
QString pictureName(Resources::PictureId id)
{
    switch (id) {
    case Resources::PictureId::cone: return QStringLiteral("Warning");
    case Resources::PictureId::baby: return qs(LocalizationStrings::errStr1());
    case Resources::PictureId::waytogo: return QStringLiteral("Done");
    default: return QStringLiteral("Message");
    }
}

// A message window is an alert to a screen reader, not a plain dialog, so
// that it is announced as a message.
QAccessibleInterface* alertAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String("alertWin") || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
}

} // namespace

QString alertWin::title()
{
    return QStringLiteral("Kavren");
}

alertWin::alertWin(QWidget* parent) : QDialog(parent)
{
    static const bool accessibleAsAlert = (QAccessible::installFactory(alertAccessible), true);
    (void)accessibleAsAlert;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(title());
    setAccessibleName(windowTitle());
    setFixedSize(kWidth, kHeight);

    // Created in tab order: the picture, OK, the text.
    alerticon = new BackdropCanvas(this);
    alerticon->setGeometry(0, 0, 100, 150);
    PushButton1 = new QPushButton(this);
    PushButton1->setGeometry(177, 117, 110, 20);
    alertfld = new QLabel(this);
    alertfld->setGeometry(112, 14, 182, 99);

    setPicture(Resources::PictureId::smallclock1);
    PushButton1->setText(qs(LocalizationStrings::OKStr()));
    PushButton1->setAccessibleName(PushButton1->text());
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(true);
    alertfld->setTextFormat(Qt::PlainText);
    alertfld->setWordWrap(true);
    alertfld->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    alertfld->setTextInteractionFlags(Qt::NoTextInteraction);
    alertfld->setAutoFillBackground(true);
    QPalette pal = alertfld->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    alertfld->setPalette(pal);
    setMessage(QStringLiteral("Alert text"));

    connect(PushButton1, &QPushButton::clicked, this, &alertWin::PushButton1_Action);

    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void alertWin::setPicture(Resources::PictureId id)
{
    picture_ = id;
    alerticon->setBackdrop(Pictures::picture(id));
    alerticon->setAccessibleName(pictureName(id));
}

void alertWin::setMessage(const QString& message)
{
    alertfld->setText(message);
    alertfld->setAccessibleName(AccessibleText::spoken(message));
    // The text area neither grows nor scrolls: rather than cut a long
    // message off, set it smaller until it fits.
    QFont f = font();
    const QRect area(0, 0, alertfld->width(), 100000);
    for (int px = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize(); px >= 8; --px) {
        f.setPixelSize(px);
        const QRect needed = QFontMetrics(f).boundingRect(area, Qt::TextWordWrap, message);
        if (needed.height() <= alertfld->height() && needed.width() <= alertfld->width())
            break;
    }
    alertfld->setFont(f);
}

void alertWin::PushButton1_Action() { close(); }

void alertWin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A screen reader announces the message as it comes up.
    QAccessibleEvent shown(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
}
