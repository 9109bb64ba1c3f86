/*
 * Builds the fixed-size splash and About dialog from labels and two backdrop canvases placed at
 * absolute positions, filled from pictures and localized strings, and centres it on a screen. A
 * key press or a mouse release closes it. showModal waits through ModalRun; showAbout shows a
 * window that deletes itself when closed.
 */
#include "shell/qt/Splash.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/ModalRun.h"
#include "shell/qt/Pictures.h"
#include "texts/LocalizationStrings.h"

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Plain, unselectable text, centred horizontally and aligned to the top, coloured through the
// palette's WindowText.
QLabel* label(QWidget* parent, QRect bounds, QColor colour, int pixelSize, bool bold)
{
    auto* l = new QLabel(parent);
    l->setGeometry(bounds);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

} // namespace

Splash::Splash(const AppVersion& version, QWidget* parent) : QDialog(parent)
{
    // A dialog frame without close, minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(qs(LocalizationStrings::AboutStr()));
    setAccessibleName(windowTitle());
    setFixedSize(kWidth, kHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    // The pointing finger while the pointer is over the window; it goes back
    // by itself when the pointer leaves or the window closes, however it closes.
    setCursor(Qt::PointingHandCursor);

    // Children created later are stacked above earlier ones, so Label1 (rows 139 to 168) lies over
    // the header's last rows, which end at -7+153 = 146.
    pyramid = new BackdropCanvas(this);
    pyramid->setGeometry(20, 180, 176, 308);
    StaticText4 = label(this, QRect(220, 267, 323, 40), QColor(0xFF, 0x00, 0x00), 16, true);
    StaticText4->setWordWrap(true);
    header = new BackdropCanvas(this);
    header->setGeometry(0, -7, 556, 153);
    abouttext = label(this, QRect(220, 409, 323, 79), Qt::black, 10, false);
    abouttext->setWordWrap(true);
    Label1 = label(this, QRect(20, 139, 523, 29), QColor(0x99, 0x99, 0x99), 18, true);

    header->setBackdrop(Pictures::dorvanlogo());
    header->setAccessibleName(QStringLiteral("Kavren, with the Dorvan sensor unit"));
    header->setEnabled(false);
    pyramid->setBackdrop(Pictures::KavrenAKSplash());
    pyramid->setAccessibleName(QStringLiteral("A prosthesis with the Dorvan sensor unit"));
    pyramid->setEnabled(false);
    Label1->setText(QStringLiteral("Kavren: Prosthetic Alignment Analysis"));
    StaticText4->setText(qs(LocalizationStrings::hitkeystr()));
    abouttext->setText(qs(aboutText(version, LocalizationStrings::Versionstr(), LocalizationStrings::AALangNameStr())));
    // Copies the text set above; a later change of text does not update the name.
    for (QLabel* l : {StaticText4, abouttext, Label1})
        l->setAccessibleName(l->text());

    // With no screen, the dialog keeps its default position. For example, 1920x1080 at the origin
    // has centre (959,539) and the dialog's rect centre is (281,253), so the dialog moves to
    // (678,286).
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Splash::showModal(const AppVersion& version)
{
    auto* splash = new Splash(version);
    splash->setWindowModality(Qt::ApplicationModal);
    ModalRun(splash).exec();
}

Splash* Splash::showAbout(const AppVersion& version)
{
    auto* about = new Splash(version);
    // The returned pointer is valid only until that window closes.
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->show();
    return about;
}

void Splash::keyPressEvent(QKeyEvent* event)
{
    // Any key, a modifier alone included, closes the window.
    event->accept();
    close();
}

void Splash::mousePressEvent(QMouseEvent* event)
{
    // Taken, so that the release comes here too.
    event->accept();
}

void Splash::mouseReleaseEvent(QMouseEvent* event)
{
    // The press was accepted, so this release comes here and closes the window.
    event->accept();
    close();
}
