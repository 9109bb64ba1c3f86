/*
 * Builds the gait video window in three layers: MovieView paints whatever frames a QVideoSink
 * delivers, GaitPlayer pairs one QMediaPlayer with that view, a message label and a four-control
 * bar, and VidWin stacks two GaitPlayers under plain headings. A player shows either its movie or,
 * through say, a message naming the file, never both. showState derives the controls' enabled
 * state and the play icon from that choice and from the playback state, so it runs after every
 * change of source, message or state. setMovie checks the name, the file and the multimedia
 * backend before setting a source, and play refuses while a message stands, so a failed player
 * stays silent.
 */
#include "analysis/qt/VidWin.h"

#include <QAudioOutput>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QPainter>
#include <QScreen>
#include <QVideoFrame>
#include <QVideoSink>

#include "texts/LocalizationStrings.h"

namespace {

// The localized strings come as std::string, which fromStdString reads as UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }

// The player is 230 by 170; its bottom 22 pixels hold the controller, leaving 148 for the movie.
constexpr int kPlayerWidth = 230;
constexpr int kPlayerHeight = 170;
constexpr int kControllerHeight = 22;
// A frame when the movie does not say its rate.
constexpr double kFramesPerSecond = 25;

// Each button is a 22-pixel square on the controller row (y = 170 - 22 = 148); the callers place
// them at x 0, 22 and 44. The same text serves as accessible name and tool tip, so both stay in
// step.
QToolButton* controlButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& accessible,
                           int x)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, kPlayerHeight - kControllerHeight, kControllerHeight, kControllerHeight);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(true);
    b->setAccessibleName(accessible);
    b->setToolTip(accessible);
    return b;
}

} // namespace

// The sink is a child of the view, so it goes with it; each frame it receives is handed to
// showFrame.
MovieView::MovieView(QWidget* parent) : QWidget(parent), sink_(new QVideoSink(this))
{
    // paintEvent covers every pixel with black before any frame, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& f) { showFrame(f); });
}

MovieView::~MovieView()
{
    // No frame reaches a view that is going.
    disconnect(sink_, nullptr, this, nullptr);
}

void MovieView::showFrame(const QVideoFrame& frame)
{
    // An invalid frame gives a null image, which leaves the view plain black on the next paint.
    frame_ = frame.isValid() ? frame.toImage() : QImage();
    update();
}

void MovieView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (frame_.isNull())
        return;
    // Example: a 640 by 480 frame in the 230 by 148 view scales to 197 by 148 (148 * 640 / 480),
    // drawn from x = (230 - 197) / 2 = 16, y = 0.
    QSize fitted = frame_.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, frame_);
}

// Example: name "walk" in folder "/res" gives "/res/walk.mov"; an absolute name such as
// "/a/../walk" is cleaned to "/walk.mov". An empty result is what setMovie reports as no movie
// named.
QString movieFile(const QString& name, const QString& folder)
{
    if (name.isEmpty())
        return {};
    const QString file = name + QStringLiteral(".mov");
    return QDir::isAbsolutePath(name) ? QDir::cleanPath(file) : QDir(folder).filePath(file);
}

GaitPlayer::GaitPlayer(bool autoPlay, QWidget* parent) : QWidget(parent), autoPlay_(autoPlay)
{
    resize(kPlayerWidth, kPlayerHeight);
    const int movieHeight = kPlayerHeight - kControllerHeight;

    video = new MovieView(this);
    video->setObjectName(QStringLiteral("video"));
    video->setGeometry(0, 0, kPlayerWidth, movieHeight);
    video->setAccessibleName(QStringLiteral("Movie"));

    // The label shares the movie's area, inset 6 pixels each side so wrapped text clears the
    // edges; say shows it in the view's place.
    note = new QLabel(this);
    note->setObjectName(QStringLiteral("note"));
    note->setGeometry(6, 0, kPlayerWidth - 12, movieHeight);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    note->setAccessibleName(QStringLiteral("Movie"));
    note->hide();

    playbtn = controlButton(this, "playbtn", QStyle::SP_MediaPlay, QStringLiteral("Play"), 0);
    backbtn = controlButton(this, "backbtn", QStyle::SP_MediaSkipBackward, QStringLiteral("One frame back"),
                            kControllerHeight);
    forwardbtn = controlButton(this, "forwardbtn", QStyle::SP_MediaSkipForward, QStringLiteral("One frame on"),
                               2 * kControllerHeight);
    position = new QSlider(Qt::Horizontal, this);
    position->setObjectName(QStringLiteral("position"));
    // The slider fills the rest of the row: from 3 * 22 + 4 = 70, 230 - 66 - 8 = 156 wide, with a
    // 4-pixel gap at each end.
    position->setGeometry(3 * kControllerHeight + 4, movieHeight, kPlayerWidth - 3 * kControllerHeight - 8,
                          kControllerHeight);
    position->setAccessibleName(QStringLiteral("Position in the movie"));

    // Silent whatever the movie holds, and looping.
    player = new QMediaPlayer(this);
    audio = new QAudioOutput(this);
    audio->setVolume(0);
    audio->setMuted(true);
    player->setAudioOutput(audio);
    // Frames go to the view's sink, not to a video widget of the player's own.
    player->setVideoSink(video->sink());
    player->setLoops(QMediaPlayer::Infinite);
    // With no source yet, all four controls start disabled.
    showState();

    // Goes through play rather than the player directly, so a player showing a message stays
    // silent.
    connect(playbtn, &QToolButton::clicked, this, [this] {
        if (player->playbackState() == QMediaPlayer::PlayingState)
            player->pause();
        else
            play();
    });
    connect(backbtn, &QToolButton::clicked, this, [this] { step(-1); });
    connect(forwardbtn, &QToolButton::clicked, this, [this] { step(1); });
    // sliderMoved fires only on a drag by the user, so the setValue calls below never seek.
    connect(position, &QSlider::sliderMoved, player, [this](int ms) { player->setPosition(ms); });
    connect(player, &QMediaPlayer::durationChanged, position, [this](qint64 ms) {
        // QSlider ranges are int, so durations in ms are capped at the int maximum; a 3-second
        // movie gives 0 to 3000.
        position->setRange(0, static_cast<int>(std::min<qint64>(ms, std::numeric_limits<int>::max())));
    });
    connect(player, &QMediaPlayer::positionChanged, position, [this](qint64 ms) {
        // While the handle is held, playback does not move it from under the pointer.
        if (!position->isSliderDown())
            position->setValue(static_cast<int>(std::min<qint64>(ms, std::numeric_limits<int>::max())));
    });
    connect(player, &QMediaPlayer::playbackStateChanged, this, [this] { showState(); });
    // A file that holds no movie this computer can play is said, not raised.
    connect(player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString&) {
        if (error != QMediaPlayer::NoError)
            say(q(LocalizationStrings::MovieUnplayableStr()), file_);
    });
}

GaitPlayer::~GaitPlayer()
{
    player->stop();
    // The sink belongs to the view; detaching it first leaves the player holding nothing of the
    // view when the children are deleted.
    player->setVideoSink(nullptr);
    player->setSource(QUrl());
}

bool GaitPlayer::setMovie(const QString& file)
{
    // Stored before any check, so every message and a later playback error name the file asked
    // for, even a refused one.
    file_ = file;
    if (file.isEmpty()) {
        say(q(LocalizationStrings::MovieNotNamedStr()), file);
        return false;
    }
    if (!QFileInfo(file).isFile()) {
        say(q(LocalizationStrings::MovieMissingStr()), file);
        return false;
    }
    // isAvailable is false when no multimedia backend can serve the player; that is reported as
    // unplayable.
    if (!player->isAvailable()) {
        say(q(LocalizationStrings::MovieUnplayableStr()), file);
        return false;
    }
    note->hide();
    video->show();
    // An absolute path keeps the URL independent of the working directory.
    player->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    showState();
    if (autoPlay_)
        play();
    return true;
}

void GaitPlayer::play()
{
    if (!player->source().isEmpty() && note->isHidden())
        player->play();
}

// The accessible description holds the plain text, without the zero-width spaces the visible text
// carries, e.g. "text\n/res/walk.mov".
QString GaitPlayer::message() const { return note->isHidden() ? QString() : note->accessibleDescription(); }

void GaitPlayer::say(const QString& text, const QString& file)
{
    if (player->playbackState() != QMediaPlayer::StoppedState)
        player->stop();
    // Nothing of a movie that cannot be played is kept open.
    if (!player->source().isEmpty())
        player->setSource(QUrl());
    // The file's name on a line of its own, when there is one; a long path
    // breaks after any of its folders.
    const QString path = QDir::toNativeSeparators(file);
    const QString plain = path.isEmpty() ? text : text + QLatin1Char('\n') + path;
    note->setText(path.isEmpty() ? text
                                 : text + QLatin1Char('\n') +
                                       QString(path).replace(QLatin1Char('/'), QStringLiteral("/\u200B")));
    note->setAccessibleDescription(plain);
    video->hide();
    note->show();
    // The note is now visible, so showState disables every control and shows Play.
    showState();
}

void GaitPlayer::step(int direction)
{
    if (player->source().isEmpty())
        return;
    player->pause();
    const double rate = player->metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
    // One frame in whole ms: 25 fps (the fallback) gives 40, 30 fps gives 33 after truncation.
    const qint64 frame = static_cast<qint64>(1000.0 / (rate > 0 ? rate : kFramesPerSecond));
    // Clamped to the movie, so a frame back at 0 stays at 0 and a frame on at the end stays at the
    // duration.
    player->setPosition(std::clamp<qint64>(player->position() + direction * frame, 0, player->duration()));
}

void GaitPlayer::showState()
{
    const bool movie = !player->source().isEmpty() && note->isHidden();
    for (QWidget* w : std::initializer_list<QWidget*>{playbtn, backbtn, forwardbtn, position})
        w->setEnabled(movie);
    const bool playing = player->playbackState() == QMediaPlayer::PlayingState;
    playbtn->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    playbtn->setAccessibleName(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    // The tool tip follows the accessible name: Pause while playing, Play otherwise.
    playbtn->setToolTip(playbtn->accessibleName());
}

VidWin::VidWin(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Video"));
    setAccessibleName(windowTitle());
    setFixedSize(kWidth, kHeight);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);

    // The top player sits below its 20-pixel heading at y 25; the lower one at 239 ends at 239 +
    // 170 = 409, the window's height.
    APgaitplayer = new GaitPlayer(true, this);
    APgaitplayer->setObjectName(QStringLiteral("APgaitplayer"));
    APgaitplayer->move(0, 25);
    APgaitplayer->setAccessibleName(q(LocalizationStrings::apstr()));
    MLgaitplayer = new GaitPlayer(false, this);
    MLgaitplayer->setObjectName(QStringLiteral("MLgaitplayer"));
    MLgaitplayer->move(0, 239);
    MLgaitplayer->setAccessibleName(q(LocalizationStrings::MLStr()));

    const auto heading = [this](const char* name, QRect bounds, const std::string& text) {
        auto* l = new QLabel(q(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(bounds);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setAutoFillBackground(true);
        l->setAccessibleName(l->text());
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(pal);
        return l;
    };
    StaticText1 = heading("StaticText1", {20, 0, 190, 20}, LocalizationStrings::apstr());
    // The headings sit at y 0 and 215, above the two players.
    StaticText2 = heading("StaticText2", {20, 215, 190, 20}, LocalizationStrings::MLStr());

    // In the middle of the screen its parent window is on.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Centred on the available area; with no screen at all the window keeps the position Qt gives
    // it.
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    show();
}
