/*
 * Builds the transfer progress dialog at fixed pixel positions: a wrapping wait message, a
 * picture, a 0 to 100 bar, a byte-count label and a Cancel button that starts hidden. The transfer
 * drives it through setBar, setBytes and setCancellable. Each of these can paint at once, because
 * the transfer holds the event loop and queued paints would not run. Closing is refused in both
 * reject and closeEvent, so the window stays until its owner deletes it.
 */
#include "link/qt/comProgressWin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

#include "shell/qt/AccessibleText.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/Pictures.h"
#include "link/qt/StorageDialogFrame.h"
#include "texts/LocalizationStrings.h"

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }


// Plain-text labels that cannot be selected, with black set in their own palette, so the text is
// drawn black whatever palette they inherit.
QLabel* blackLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
    return l;
}
} // namespace

comProgressWin::comProgressWin(QWidget* parent) : QDialog(parent)
{
    // The children below sit at fixed positions inside this kWidth x kHeight area; Cancel's row
    // ends at y 168, within the height of 180.
    StorageDialogFrame::apply(*this, kWidth, kHeight);

    StaticText1 = blackLabel(this);
    StaticText1->setGeometry(20, 20, 262, 53);
    Canvas1 = new BackdropCanvas(this);
    Canvas1->setGeometry(20, 72, 66, 60);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(95, 92, 187, 20);
    bytes = blackLabel(this);
    bytes->setGeometry(95, 118, 193, 20);
    // Right-aligned with the bar, below the count.
    cancelbtn = new QPushButton(this);
    cancelbtn->setGeometry(182, 148, 100, 20);

    setWindowTitle(qs(LocalizationStrings::DVDataStr()));
    setAccessibleName(windowTitle());
    StaticText1->setText(qs(LocalizationStrings::PlzWaitStr()));
    StaticText1->setWordWrap(true);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AccessibleText::followText(*StaticText1, StaticText1->text());
    Canvas1->setBackdrop(Pictures::quorvel601());
    Canvas1->setAccessibleName(windowTitle());
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setAccessibleName(QStringLiteral("Progress"));
    bytes->setText(QStringLiteral("Bytes"));
    bytes->setAlignment(Qt::AlignCenter);
    AccessibleText::followText(*bytes, QStringLiteral("Bytes transferred"));
    cancelbtn->setText(qs(LocalizationStrings::Cancelstr()));
    cancelbtn->setAccessibleName(cancelbtn->text());
    // Return is no way to cancel by mistake; Escape and the click are.
    cancelbtn->setAutoDefault(false);
    cancelbtn->setDefault(false);
    // Stays hidden until a cancellable wait calls setCancellable(true).
    cancelbtn->hide();

    // Centred only after the size and every child are set.
    StorageDialogFrame::centre(*this, parent);
}

void comProgressWin::setBytes(const QString& text, bool paint)
{
    bytes->setText(text);
    if (paint)
        bytes->repaint();
}

void comProgressWin::setCancellable(bool on)
{
    // isVisibleTo(this) is used rather than isVisible, so the comparison holds even before the
    // dialog itself is shown; an unchanged state returns without any repaint.
    if (cancelbtn->isVisibleTo(this) == on)
        return;
    cancelbtn->setVisible(on);
    if (on)
        cancelbtn->setFocus();
    // The transfer holds the event loop: the change is painted now.
    if (isVisible())
        repaint(cancelbtn->geometry());
}

void comProgressWin::setBar(int value, bool paint)
{
    // Clamped to the bar's range, so 130 shows as 100 and -5 as 0; QProgressBar would otherwise
    // keep its old value for an out-of-range one.
    ProgressBar1->setValue(std::clamp(value, ProgressBar1->minimum(), ProgressBar1->maximum()));
    if (paint)
        ProgressBar1->repaint();
}

void comProgressWin::closeEvent(QCloseEvent* event)
{
    // Only the transfer ends the window (by deleting it).
    event->ignore();
}
