// kavren-artwork: makes every picture and sound file of the application, under
// its exact file name, into one folder, and the application's icon for the
// desktop's icon theme. Run at build time, offscreen.
//
//   kavren-artwork --out DIR --icons BREEZE_THEME_DIR [--app-icons HICOLOR_DIR]
//
// HICOLOR_DIR receives <size>x<size>/apps/kavren.png at each size of the icon.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <string>

#include "Art.h"

namespace {

// QSaveFile writes to a temporary file and replaces the target only on commit. A failed or short
// write therefore leaves any earlier file at path as it was, and it throws Art::Failure.
void writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Art::Failure("cannot write " + path.toStdString());
}

// The suffix, in any case, picks the format. "jpg" gives JPEG at quality 95 and "bmp" gives BMP,
// both from an opaque RGB32 copy. Any other suffix gives PNG, which keeps alpha only when the
// image has an alpha channel. A quality of -1 leaves Qt's default.
void writePicture(const QString& path, const QImage& img)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    QImage out = img;
    const char* format = "PNG";
    int quality = -1;
    if (suffix == "jpg") {
        format = "JPEG";
        quality = 95;
        out = img.convertToFormat(QImage::Format_RGB32);
    } else if (suffix == "bmp") {
        format = "BMP";
        out = img.convertToFormat(QImage::Format_RGB32);
    } else {
        out = img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !out.save(&file, format, quality) || !file.commit())
        throw Art::Failure("cannot write " + path.toStdString());
}

// Status 2 marks a usage error, apart from 1 for a failure while making the files.
int usage()
{
    std::fputs("usage: kavren-artwork --out DIR --icons BREEZE_THEME_DIR [--app-icons HICOLOR_DIR]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QString out, icons, appIcons;
    const QStringList args = QCoreApplication::arguments();
    // Options are read in flag and value pairs from index 1, and an unknown flag ends the run with
    // the usage text. A trailing flag without a value is not read here; the count check below
    // catches it.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--out")
            out = args[i + 1];
        else if (args[i] == "--icons")
            icons = args[i + 1];
        else if (args[i] == "--app-icons")
            appIcons = args[i + 1];
        else
            return usage();
    }
    // The program name plus two or three pairs makes 5 or 7 arguments. With 7, --app-icons must
    // have a value; with 5, it must have none. "--out a --out b --icons c" gives 7 arguments with
    // appIcons empty, so it fails.
    const bool withAppIcons = args.size() == 7;
    if ((args.size() != 5 && !withAppIcons) || out.isEmpty() || icons.isEmpty() || withAppIcons == appIcons.isEmpty())
        return usage();

    try {
        if (!QDir().mkpath(out))
            throw Art::Failure("cannot make the folder " + out.toStdString());
        // Position i in Resources::pictures is cast to PictureId i. Each item's UTF-8 file name is
        // joined to the output folder.
        for (std::size_t i = 0; i < Resources::pictureCount; ++i) {
            const auto& item = Resources::pictures[i];
            const QImage img = Art::makePicture(static_cast<Resources::PictureId>(i), icons);
            writePicture(out + "/" + QString::fromUtf8(item.file.data(), static_cast<int>(item.file.size())), img);
        }
        for (std::size_t i = 0; i < Resources::soundCount; ++i) {
            const auto& item = Resources::sounds[i];
            const std::string wav = Art::makeSound(static_cast<Resources::SoundId>(i));
            writeAtomically(out + "/" + QString::fromUtf8(item.file.data(), static_cast<int>(item.file.size())),
                            QByteArray(wav.data(), static_cast<qsizetype>(wav.size())));
        }
        // For size 48 the icon goes to HICOLOR_DIR/48x48/apps/kavren.png, and the folder for each
        // size is created first.
        if (!appIcons.isEmpty()) {
            for (const int size : Art::applicationIconSizes) {
                const QString folder = QStringLiteral("%1/%2x%2/apps").arg(appIcons).arg(size);
                if (!QDir().mkpath(folder))
                    throw Art::Failure("cannot make the folder " + folder.toStdString());
                writePicture(folder + "/kavren.png", Art::applicationIcon(size));
            }
        }
    } catch (const std::exception& e) {
        // Any std::exception from making or writing stops the run with status 1. Files already
        // written stay in place.
        std::fprintf(stderr, "kavren-artwork: %s\n", e.what());
        return 1;
    }
    return 0;
}
