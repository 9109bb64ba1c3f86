#pragma once
// The artwork tool's shared pieces: the colours of our flat style, the
// pictures it makes by item, and the sounds it synthesises.

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include <stdexcept>
#include <string>

#include "shell/ResourceTable.h"

class QPainter;

namespace Art {

// One palette for every drawing, close to the desktop's Breeze colours.
namespace Colour {
inline const QColor ink{0x31, 0x36, 0x3B};        // outlines and text
inline const QColor inkSoft{0x6B, 0x75, 0x80};    // secondary lines
inline const QColor brand{0x1B, 0x6F, 0x8A};      // Kavren teal
inline const QColor brandDark{0x12, 0x4E, 0x62};
inline const QColor brandLight{0xD4, 0xEA, 0xF2};
inline const QColor sensor{0x2E, 0x86, 0xA8};     // the Dorvan sensor unit
inline const QColor sensorBottom{0x4F, 0x5F, 0x8F};
inline const QColor amber{0xF3, 0x9C, 0x12};      // Check light, laser
inline const QColor metal{0xC3, 0xCB, 0xD3};      // pylon, pyramid
inline const QColor metalDark{0x8A, 0x96, 0xA3};
inline const QColor socket{0x7C, 0x8F, 0xA6};     // prosthetic socket
inline const QColor socketDark{0x55, 0x66, 0x7C};
inline const QColor skin{0xF2, 0xDC, 0xC2};       // foot shell
inline const QColor skinEdge{0x9A, 0x7B, 0x5A};
inline const QColor green{0x27, 0xAE, 0x60};
inline const QColor red{0xDA, 0x44, 0x53};
inline const QColor blue{0x1D, 0x99, 0xF3};
inline const QColor floor{0x9A, 0xA3, 0xAD};
} // namespace Colour

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Renders the Breeze icon `relativePath` (e.g. "status/64/dialog-warning.svg")
// into a transparent picture of `size`, centred in `canvas` (default: size).
// `recolour` replaces the theme's text colour of monochrome icons.
QImage breezeIcon(const QString& themeDir, const QString& relativePath, QSize size, QSize canvas = {},
                  QColor recolour = {});

// Every picture of the table, made at its real size.
QImage makePicture(Resources::PictureId id, const QString& themeDir);

// The application's icon for the desktop's icon theme, `size` pixels square:
// the Kavren mark of the logos alone.
QImage applicationIcon(int size);

// The sizes at which the icon theme gets the application's icon.
inline constexpr int applicationIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The WAV file of a sound, as bytes.
std::string makeSound(Resources::SoundId id);

// Drawing helpers shared by the domain pictures.
QImage canvas(int w, int h, QColor fill = Qt::transparent);
// Turns every opaque pure white pixel into near white, so that a picture
// whose white is made transparent when loaded keeps its white details.
void keepWhiteDetails(QImage& img);
// A grey-level mask from a picture's alpha: black where it shows, white where not.
QImage maskFromAlpha(const QImage& img);
// The picture flattened onto a background colour.
QImage flatten(const QImage& img, QColor background);

} // namespace Art
