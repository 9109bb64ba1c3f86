// kavren-snapshots OUTDIR: renders what the application shows of its
// pictures and shell windows to PNG files, for people to look at:
//   contact-sheet.png  every picture as its accessor answers it, at its real
//                      size, on a chequered ground that shows transparency;
//   alert-*.png        the message window at each level of each function;
//   splash.png, about.png, enter-file-name.png, user-entry.png.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPainter>

#include <cstdio>
#include <functional>

#include <QLabel>
#include <QLineEdit>

#include "shell/MessageLevels.h"
#include "shell/qt/EntryDialogs.h"
#include "shell/qt/Pictures.h"
#include "shell/qt/Splash.h"
#include "shell/qt/alertWin.h"
#include "texts/LocalizationStrings.h"

namespace {

QString itemName(Resources::PictureId id)
{
    const auto n = Resources::picture(id).item;
    // The length is passed explicitly, so the name need not be null-terminated.
    return QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
}

// The sheet is built in two passes: first place every picture, then paint. A missing picture is
// laid out as 60x20. Each cell is at least 170 wide so its labels fit, and each row is as tall as
// its tallest picture plus 30 for two label lines.
QImage contactSheet()
{
    const int width = 1400, gap = 14, label = 30;
    struct Placed {
        Resources::PictureId id;
        QPoint at;
    };
    QList<Placed> placed;
    int x = gap, y = gap, rowHeight = 0;
    for (std::size_t i = 0; i < Resources::pictureCount; ++i) {
        const auto id = static_cast<Resources::PictureId>(i);
        const QPixmap* pic = Pictures::picture(id);
        const QSize size = pic ? pic->size() : QSize(60, 20);
        const int w = std::max(size.width(), 170);
        // A cell that would cross the 1400 edge wraps to a new row. For example, three 400-wide
        // pictures sit at x 14, 428 and 842, and a fourth would reach 1656, so it starts the next
        // row.
        if (x + w > width) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        placed.append({id, QPoint(x, y)});
        x += w + gap;
        rowHeight = std::max(rowHeight, size.height() + label);
    }
    // The sheet height covers the last row plus a bottom gap.
    QImage sheet(width, y + rowHeight + gap, QImage::Format_RGB32);
    sheet.fill(QColor(0xF4, 0xF4, 0xF4));
    QPainter p(&sheet);
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    for (const auto& pl : placed) {
        const QPixmap* pic = Pictures::picture(pl.id);
        const auto& item = Resources::picture(pl.id);
        if (pic) {
            // The picture's area is tiled with 6-pixel squares in two alternating tints, clipped
            // at the right and bottom edges, so its transparent parts show the chequer.
            for (int cy = 0; cy < pic->height(); cy += 6)
                for (int cx = 0; cx < pic->width(); cx += 6)
                    p.fillRect(QRect(pl.at + QPoint(cx, cy), QSize(std::min(6, pic->width() - cx),
                                                                     std::min(6, pic->height() - cy))),
                               ((cx + cy) / 6) % 2 ? QColor(0xFF, 0xD6, 0xF4) : QColor(0xD6, 0xF4, 0xFF));
            p.drawPixmap(pl.at, *pic);
        } else {
            p.setPen(Qt::red);
            p.drawText(pl.at + QPoint(0, 14), QStringLiteral("MISSING"));
        }
        p.setPen(Qt::black);
        // `below` is the picture's bottom edge, or 20 below the cell top when the picture is
        // missing. The two labels sit 12 and 25 pixels under it, inside the 30-pixel band.
        const int below = pl.at.y() + (pic ? pic->height() : 20);
        p.drawText(pl.at + QPoint(0, below - pl.at.y() + 12), itemName(pl.id));
        p.setPen(Qt::darkGray);
        p.drawText(pl.at + QPoint(0, below - pl.at.y() + 25),
                   QStringLiteral("%1 x %2 \"%3\"")
                       .arg(pic ? pic->width() : 0)
                       .arg(pic ? pic->height() : 0)
                       .arg(QString::fromUtf8(item.file.data(), static_cast<qsizetype>(item.file.size()))));
    }
    return sheet;
}

bool save(const QString& folder, const QString& name, const QImage& img)
{
    const QString path = QDir(folder).filePath(name);
    // The format follows the file name's suffix. Failure is reported but returned rather than
    // fatal, so the other snapshots are still written.
    if (!img.save(path)) {
        std::fprintf(stderr, "kavren-snapshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

QImage grabbed(QWidget& w)
{
    // Showing the widget and processing events lets it lay out and paint before it is grabbed.
    w.show();
    QCoreApplication::processEvents();
    return w.grab().toImage();
}

} // namespace

int main(int argc, char** argv)
{
    // QApplication is created before the argument check because it removes Qt's own options from
    // argc and argv.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: kavren-snapshots OUTDIR\n", stderr);
        // The exit code is 2 for bad usage, 1 if any file failed to save, and 0 otherwise.
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // mkpath creates missing parent folders. If it fails, the failure shows up as save errors.
    QDir().mkpath(out);
    bool ok = save(out, "contact-sheet.png", contactSheet());

    // Three kinds at five levels give fifteen files, from alert-alert-0.png to
    // alert-popupmessage-4.png. Only "alert" passes true to messagePicture, and level 2 gets a
    // different message.
    const char* kinds[] = {"alert", "modalalert", "popupmessage"};
    for (const char* kind : kinds)
        for (int level = 0; level <= 4; ++level) {
            alertWin win;
            win.setPicture(messagePicture(level, QString(kind) == "alert"));
            win.setMessage(level == 2 ? QStringLiteral("Error: Object not defined in read prefs.")
                                      : QStringLiteral("Unable to read sensor memory."));
            ok &= save(out, QStringLiteral("alert-%1-%2.png").arg(kind).arg(level), grabbed(win));
        }
    {
        // A several-sentence message shows how the window lays out long text.
        alertWin win;
        win.setPicture(Resources::PictureId::cone);
        win.setMessage(QStringLiteral(
            "The sensor unit did not answer while its calibration was being read. Check that the Kavren Master "
            "is switched on, that its Check light is lit and that the prosthesis is not moved, then connect "
            "again. If the Check light stays dark, change the batteries of the Kavren Master."));
        ok &= save(out, "alert-long-message.png", grabbed(win));
    }
    {
        Splash splash;
        ok &= save(out, "splash.png", grabbed(splash));
    }
    {
        // The about window comes back as a pointer and is closed once captured.
        Splash* about = Splash::showAbout();
        ok &= save(out, "about.png", grabbed(*about));
        about->close();
    }
    {
        EnterFileNameWin store;
        store.filenamefld->setText(QStringLiteral("Walk A"));
        ok &= save(out, "enter-file-name.png", grabbed(store));
        // A second, untouched window captures the empty-field state.
        EnterFileNameWin empty;
        ok &= save(out, "enter-file-name-empty.png", grabbed(empty));
    }
    {
        UserEntry alias;
        alias.prompt->setText(QString::fromStdString(LocalizationStrings::EnterNameStr()));
        alias.filenamefld->setText(QStringLiteral("/dev/ttyUSB0"));
        // Selecting the text makes the selection highlight appear in the snapshot.
        alias.filenamefld->selectAll();
        ok &= save(out, "user-entry.png", grabbed(alias));
    }
    return ok ? 0 : 1;
}
