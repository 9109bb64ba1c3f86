/*
 * Builds the fixed 550 by 345 result dialog: a heading, three rows each pairing a wrapped label
 * with a BackdropCanvas picture, a hidden diagnostic label, and Done and Gait Video buttons.
 * setResultText and setResultIcon reach a row's controls by number through resultLabel and icon
 * and ignore any other number; setResultIcon also records the symbol in symbols_, which resultIcon
 * reads back. setGaitMovies keeps the movie names and enables the video button only when
 * Analysis::gaitVideoUnavailable gives no reason. videobtn_Action reuses the open VidWin held in a
 * QPointer, which clears when that window deletes itself on close, and otherwise calls LoadVideo.
 */
#include "analysis/qt/alignWin.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "analysis/qt/VidWin.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/Pictures.h"
#include "shell/qt/ResourceFolder.h"
#include "shell/qt/WindowTracker.h"
#include "texts/LocalizationStrings.h"

namespace {

// The desktop's text size where the layout gives none, in pixels.
constexpr int kSystemTextSize = 13;
constexpr int kHeadingTextSize = 20;

QString q(const std::string& s) { return QString::fromStdString(s); }

// Starts from the application font so the family follows the desktop; only the pixel size and
// weight are fixed.
QFont textFont(int pixels, bool bold)
{
    QFont f = QApplication::font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QLabel* makeLabel(QWidget* parent, const char* name, QRect bounds, int pixels, bool bold, bool wrap)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(bounds);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setFont(textFont(pixels, bold));
    l->setWordWrap(wrap);
    // Plain text keeps advice containing '<' from being read as markup; wrapped labels start at
    // the row's top, single-line ones are centred vertically.
    l->setAlignment(Qt::AlignLeft | (wrap ? Qt::AlignTop : Qt::AlignVCenter));
    return l;
}

BackdropCanvas* makeIcon(QWidget* parent, const char* name, QRect bounds)
{
    auto* c = new BackdropCanvas(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(bounds);
    return c;
}

// What a screen reader says for a row's picture.
QString symbolName(Analysis::AdviceSymbol symbol)
{
    // none, and any value outside the enum, falls through to "No result".
    switch (symbol) {
    case Analysis::AdviceSymbol::ok:
        return QStringLiteral("Adequate");
    case Analysis::AdviceSymbol::tools:
        return QStringLiteral("Adjustment advised");
    case Analysis::AdviceSymbol::none:
        break;
    }
    return QStringLiteral("No result");
}

} // namespace

alignWin::alignWin(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A movable modal window: a title bar with close and minimise boxes, not resizable.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    // Application-modal, so other windows take no input; LoadVideo makes the video window this
    // one's child so it still does.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(q(LocalizationStrings::Alignanalysisstr()));
    setAccessibleName(windowTitle());
    setFixedSize(kWidth, kHeight);
    // White, with black text whatever the desktop's colours.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    // Row numbers follow creation, not the screen: resultfld2 is the top row at y 37, resultfld1
    // the middle at 125, resultfld3 the bottom at 212; pictures sit at x 9, texts from x 68.
    resultfld1 = makeLabel(this, "resultfld1", {68, 125, 474, 81}, kSystemTextSize, false, true);
    statusfld = makeLabel(this, "statusfld", {20, 0, 478, 35}, kHeadingTextSize, true, false);
    resultfld2 = makeLabel(this, "resultfld2", {68, 37, 474, 82}, kSystemTextSize, false, true);
    result1icon = makeIcon(this, "result1icon", {9, 131, 50, 49});
    result2icon = makeIcon(this, "result2icon", {9, 47, 50, 52});
    debug = makeLabel(this, "debug", {6, 318, 100, 20}, kSystemTextSize, false, false);
    resultfld3 = makeLabel(this, "resultfld3", {68, 212, 474, 87}, kSystemTextSize, false, true);
    result3icon = makeIcon(this, "result3icon", {9, 218, 50, 49});
    okbtn = new QPushButton(this);
    okbtn->setObjectName(QStringLiteral("okbtn"));
    okbtn->setGeometry(410, 305, 120, 20);
    videobtn = new QPushButton(this);
    videobtn->setObjectName(QStringLiteral("videobtn"));
    // Both buttons are on the row at y 305, 120 wide: the video button ends at 402, 8 pixels
    // before Done at 410.
    videobtn->setGeometry(282, 305, 120, 20);

    // The advice labels start empty: only an analysis fills them.
    statusfld->setText(q(LocalizationStrings::GaitAnalysisStr()));
    statusfld->setAccessibleName(statusfld->text());
    statusfld->setAutoFillBackground(true);
    // An empty text leaves each label with the accessible name "Advice".
    for (int n = 1; n <= 3; ++n)
        setResultText(n, {});
    // The pictures start as ok, tools, ok and are recorded in symbols_ like any later choice.
    setResultIcon(1, Analysis::AdviceSymbol::ok);
    setResultIcon(2, Analysis::AdviceSymbol::tools);
    setResultIcon(3, Analysis::AdviceSymbol::ok);
    debug->setText(QStringLiteral("*"));
    debug->setAccessibleName(QStringLiteral("Diagnostic value"));
    debug->setAutoFillBackground(true);
    QPalette debugPal = debug->palette();
    debugPal.setColor(QPalette::WindowText, QColor(85, 105, 152));
    debug->setPalette(debugPal);
    debug->setVisible(false);
    okbtn->setText(q(LocalizationStrings::DoneStr()));
    okbtn->setAccessibleName(okbtn->text());
    okbtn->setFont(textFont(kSystemTextSize, false));
    okbtn->setDefault(true);
    okbtn->setAutoDefault(true);
    okbtn->setFocus();
    videobtn->setText(q(LocalizationStrings::GaitVideoStr()));
    videobtn->setAccessibleName(videobtn->text());
    videobtn->setFont(textFont(kSystemTextSize, false));
    // Return stays Done's.
    videobtn->setAutoDefault(false);
    videobtn->setDefault(false);

    // Names no movie, so the video button starts disabled with its reason as tool tip.
    setGaitMovies({});

    connect(okbtn, &QPushButton::clicked, this, &alignWin::okbtn_Action);
    connect(videobtn, &QPushButton::clicked, this, &alignWin::videobtn_Action);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Any number outside 1 to 3 gives null, which the setters check before use.
QLabel* alignWin::resultLabel(int n) const
{
    switch (n) {
    case 1: return resultfld1;
    case 2: return resultfld2;
    case 3: return resultfld3;
    default: return nullptr;
    }
}

BackdropCanvas* alignWin::icon(int n) const
{
    switch (n) {
    case 1: return result1icon;
    case 2: return result2icon;
    case 3: return result3icon;
    default: return nullptr;
    }
}

void alignWin::setResultText(int n, const QString& text)
{
    QLabel* l = resultLabel(n);
    if (!l)
        return;
    l->setText(text);
    l->setAccessibleName(text.isEmpty() ? QStringLiteral("Advice") : text);
    // repaint paints at once, rather than queuing an update for the event loop.
    l->repaint();
}

void alignWin::setResultIcon(int n, Analysis::AdviceSymbol symbol)
{
    BackdropCanvas* c = icon(n);
    if (!c)
        return;
    // icon(n) was non-null, so n - 1 is 0 to 2 here.
    symbols_[static_cast<std::size_t>(n - 1)] = symbol;
    const QPixmap* picture = nullptr;
    if (symbol == Analysis::AdviceSymbol::ok)
        picture = Pictures::ok48();
    else if (symbol == Analysis::AdviceSymbol::tools)
        picture = Pictures::tools48();
    c->setBackdrop(picture);
    c->setAccessibleName(symbolName(symbol));
}

Analysis::AdviceSymbol alignWin::resultIcon(int n) const
{
    // Out-of-range rows report none rather than indexing the array.
    if (n < 1 || n > 3)
        return Analysis::AdviceSymbol::none;
    return symbols_[static_cast<std::size_t>(n - 1)];
}

// WA_DeleteOnClose makes this close delete the window too.
void alignWin::okbtn_Action() { close(); }

void alignWin::setGaitMovies(const Analysis::GaitMovies& movies)
{
    movies_ = movies;
    const QString unavailable = q(Analysis::gaitVideoUnavailable(movies_));
    // An empty reason means a movie is named; the same string clears or sets the tool tip and the
    // accessible description together.
    videobtn->setEnabled(unavailable.isEmpty());
    videobtn->setToolTip(unavailable);
    videobtn->setAccessibleDescription(unavailable);
}

VidWin* alignWin::LoadVideo(const QString& folder)
{
    // A window of this one's, so that it takes input while this modal window
    // is open; it is on screen from its creation, its players silent.
    auto* w = new VidWin(this);
    const QString movies = folder.isEmpty() ? resourcesFolder() : folder;
    // An unnamed movie gives an empty file, which the player shows as not named.
    w->APgaitplayer->setMovie(movieFile(q(movies_.anteriorPosterior), movies));
    w->MLgaitplayer->setMovie(movieFile(q(movies_.medialLateral), movies));
    w->show();
    // Both players are started here, including the lower one made without autoPlay; play does
    // nothing for a player showing a message.
    w->APgaitplayer->play();
    w->MLgaitplayer->play();
    return w;
}

void alignWin::videobtn_Action()
{
    if (!movies_.any())
        return; // (the button is disabled meanwhile)
    // The QPointer is null once the previous video window closed and deleted itself, so a new one
    // is made.
    if (!video_)
        video_ = LoadVideo();
    WindowTracker::bringForward(video_);
}
