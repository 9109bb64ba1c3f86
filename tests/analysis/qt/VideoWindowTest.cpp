// The gait video window offscreen: opened from the alignment window's Gait
// Video button, visible with its two headings over two silent, looping
// players; a movie file that is missing, or one that holds no movie, is said
// in its player's place, naming the file, as is a movie the models do not
// name, and nothing escapes the window; while no movie is named at all, the
// button is disabled and says why.
#include <QtTest>

#include <QAudioOutput>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMediaPlayer>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QVideoSink>

#include "analysis/qt/VidWin.h"
#include "analysis/qt/alignWin.h"

namespace {

void shot(QWidget* w, const QString& name)
{
    const QString folder = qEnvironmentVariable("KAVREN_SHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A player that holds no movie and plays nothing, silent.
void expectEmptyAndSilent(GaitPlayer* p)
{
    QVERIFY(p->player->source().isEmpty());
    QCOMPARE(p->player->playbackState(), QMediaPlayer::StoppedState);
    QCOMPARE(p->audio->volume(), 0.0f);
    QVERIFY(p->audio->isMuted());
    for (QWidget* c : std::initializer_list<QWidget*>{p->playbtn, p->backbtn, p->forwardbtn, p->position})
        QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
}

} // namespace

class VideoWindowTest : public QObject {
    Q_OBJECT
private slots:
    void windowShowsItsHeadingsOverTwoSilentLoopingPlayers();
    void missingMoviesAreSaidByNameAndTheWindowStaysOpen();
    void aFileThatHoldsNoMovieIsSaidAndNothingPlays();
    void aMovieMadeForTheTestPlaysSilentlyAndLoops();
    void movieNamesAreLookedUpInTheFolderUnlessAbsolute();
    void theAlignmentWindowsGaitVideoButtonOpensOneWindowThatGoesWithIt();
    void withoutANamedMovieTheGaitVideoButtonIsDisabledAndSaysWhy();
};

void VideoWindowTest::windowShowsItsHeadingsOverTwoSilentLoopingPlayers()
{
    VidWin w;
    QVERIFY(w.isVisible()); // on screen from its creation
    QCOMPARE(w.windowTitle(), QStringLiteral("Video"));
    QCOMPARE(w.size(), QSize(230, 409));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(w.windowFlags() & Qt::Tool);
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    const struct {
        QWidget* control;
        QRect bounds;
    } places[] = {{w.APgaitplayer, {0, 25, 230, 170}}, {w.MLgaitplayer, {0, 239, 230, 170}},
                  {w.StaticText1, {20, 0, 190, 20}}, {w.StaticText2, {20, 215, 190, 20}}};
    for (const auto& p : places)
        QCOMPARE(p.control->geometry(), p.bounds);
    QCOMPARE(w.StaticText1->text(), QStringLiteral("Anterior Posterior"));
    QCOMPARE(w.StaticText2->text(), QStringLiteral("Medial Lateral"));
    QVERIFY(w.APgaitplayer->autoPlay());
    QVERIFY(!w.MLgaitplayer->autoPlay());
    for (GaitPlayer* p : {w.APgaitplayer, w.MLgaitplayer}) {
        QCOMPARE(p->player->loops(), int(QMediaPlayer::Infinite));
        QCOMPARE(p->player->audioOutput(), p->audio);
        QCOMPARE(p->player->videoSink(), p->video->sink());
        expectEmptyAndSilent(p);
        QVERIFY(p->message().isEmpty());
    }
    // Every control of ours (the movie's own inner widgets aside) is named for a screen reader.
    for (QWidget* c : w.findChildren<QWidget*>())
        if (!c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_")))
            QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
}

// No model names its movies: each player says so, and looks for no file (not
// even one called ".mov" that happens to lie in the folder). A named movie
// that does not exist is said with its file's name. The window stays open.
void VideoWindowTest::missingMoviesAreSaidByNameAndTheWindowStaysOpen()
{
    QTemporaryDir movies;
    QFile stray(QDir(movies.path()).filePath(".mov"));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    const QString missing = QDir::toNativeSeparators(QDir(movies.path()).filePath("walk.mov"));
    const struct {
        const char *ap, *ml;
        QString apSays, mlSays;
    } cases[] = {
        {"", "", QStringLiteral("No gait movie is named for this view."),
         QStringLiteral("No gait movie is named for this view.")},
        {"walk", "", QStringLiteral("This movie file is missing:\n") + missing,
         QStringLiteral("No gait movie is named for this view.")},
    };
    for (const auto& c : cases) {
        alignWin a;
        a.setGaitMovies({c.ap, c.ml});
        QPointer<VidWin> w = a.LoadVideo(movies.path());
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        for (const auto& [p, says] : {std::pair{w->APgaitplayer, c.apSays}, std::pair{w->MLgaitplayer, c.mlSays}}) {
            expectEmptyAndSilent(p);
            QCOMPARE(p->message(), says);
            QVERIFY(p->note->isVisible());
            QVERIFY(!p->video->isVisible());
            p->play(); // nothing to play: nothing happens
            QCOMPARE(p->player->playbackState(), QMediaPlayer::StoppedState);
        }
        QCOMPARE(w->StaticText1->text(), QStringLiteral("Anterior Posterior"));
        shot(w, QStringLiteral("video-window-") + (*c.ap ? "missing" : "unnamed"));
        if (*c.ap)
            continue;
        // A long path breaks between its folders rather than running off the window.
        const QString deep = movies.filePath("a folder of gait movies for the clinic/another folder/and one more");
        QVERIFY(!w->APgaitplayer->setMovie(deep + "/walk.mov"));
        QVERIFY(w->APgaitplayer->note->heightForWidth(w->APgaitplayer->note->width()) <=
                w->APgaitplayer->note->height());
        shot(w, QStringLiteral("video-window-long-path"));
    }
}

void VideoWindowTest::aFileThatHoldsNoMovieIsSaidAndNothingPlays()
{
    QTemporaryDir movies;
    QFile junk(movies.filePath("walk.mov"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    alignWin a;
    a.setGaitMovies({"walk", ""});
    QPointer<VidWin> w = a.LoadVideo(movies.path());
    GaitPlayer* ap = w->APgaitplayer;
    if (!ap->player->isAvailable()) {
        QVERIFY(ap->message().startsWith(QStringLiteral("This movie cannot be played here:")));
        QSKIP("no media back end on this computer");
    }
    QCOMPARE(ap->player->source(), QUrl::fromLocalFile(junk.fileName()));
    QVERIFY(ap->message().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(ap->message(),
                              QStringLiteral("This movie cannot be played here:\n") +
                                  QDir::toNativeSeparators(junk.fileName()),
                              10000);
    QCOMPARE(ap->player->playbackState(), QMediaPlayer::StoppedState);
    QVERIFY(!ap->playbtn->isEnabled());
    QCOMPARE(ap->audio->volume(), 0.0f);
    QCOMPARE(w->MLgaitplayer->message(), QStringLiteral("No gait movie is named for this view."));
    QVERIFY(w->isVisible());
}

// A one-second movie made here with ffmpeg (when it is installed): both
// players start, show its frames, stay silent and go round again; play
// pauses and a frame step keeps it paused.
void VideoWindowTest::aMovieMadeForTheTestPlaysSilentlyAndLoops()
{
#if defined(__SANITIZE_ADDRESS__)
    // GStreamer keeps the threads a movie played on for the next movie, and
    // the leak checker, which cannot see what those threads hold, reports it
    // at exit. The release build runs this test.
    QSKIP("a movie plays in the release build's tests");
#endif
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        QSKIP("ffmpeg is not installed to make a movie");
    QTemporaryDir movies;
    const QString file = movies.filePath("walk.mov");
    QCOMPARE(QProcess::execute(ffmpeg, {"-loglevel", "error", "-f", "lavfi", "-i",
                                        "testsrc=size=64x48:rate=10:duration=1", "-f", "lavfi", "-i",
                                        "sine=frequency=440:duration=1", "-c:v", "mjpeg", "-c:a", "pcm_s16le",
                                        "-shortest", file}),
             0);
    alignWin a;
    a.setGaitMovies({"walk", file.chopped(4).toStdString()}); // the second an absolute name
    QPointer<VidWin> w = a.LoadVideo(movies.path());
    for (GaitPlayer* p : {w->APgaitplayer, w->MLgaitplayer}) {
        QCOMPARE(p->player->source(), QUrl::fromLocalFile(file));
        QVERIFY(p->message().isEmpty());
    }
    // A back end without the movie's codecs says so in the player's place.
    QTRY_VERIFY_WITH_TIMEOUT(!w->APgaitplayer->video->frame().isNull() || !w->APgaitplayer->message().isEmpty(),
                             10000);
    if (!w->APgaitplayer->message().isEmpty())
        QSKIP("the media back end here cannot play the movie");
    for (GaitPlayer* p : {w->APgaitplayer, w->MLgaitplayer}) {
        QTRY_COMPARE(p->player->playbackState(), QMediaPlayer::PlayingState);
        QTRY_VERIFY(!p->video->frame().isNull());
        QVERIFY(p->audio->isMuted());
        QCOMPARE(p->audio->volume(), 0.0f);
        QVERIFY(p->playbtn->isEnabled());
    }
    shot(w, QStringLiteral("video-window-playing"));
    // Past its one second, it is still playing: it loops.
    QTest::qWait(1500);
    QCOMPARE(w->APgaitplayer->player->playbackState(), QMediaPlayer::PlayingState);
    // Play pauses it; a frame step keeps it paused.
    QTest::mouseClick(w->APgaitplayer->playbtn, Qt::LeftButton);
    QCOMPARE(w->APgaitplayer->player->playbackState(), QMediaPlayer::PausedState);
    QTest::mouseClick(w->APgaitplayer->forwardbtn, Qt::LeftButton);
    QCOMPARE(w->APgaitplayer->player->playbackState(), QMediaPlayer::PausedState);
}

void VideoWindowTest::movieNamesAreLookedUpInTheFolderUnlessAbsolute()
{
    const struct {
        const char* name;
        const char* folder;
        const char* file;
    } cases[] = {
        {"", "/opt/kavren/share", ""}, // no movie named: no file
        {"walk", "/opt/kavren/share", "/opt/kavren/share/walk.mov"},
        {"movies/walk", "/opt/kavren/share", "/opt/kavren/share/movies/walk.mov"},
        {"/home/clinic/walk", "/opt/kavren/share", "/home/clinic/walk.mov"},
    };
    for (const auto& c : cases)
        QCOMPARE(movieFile(QString::fromUtf8(c.name), QString::fromUtf8(c.folder)), QString::fromUtf8(c.file));
}

// With a movie named, the button opens the video window over the modal
// alignment window (so it takes input), brings the same one forward when
// pressed again, and leaves Return to Done; the video window goes when the
// alignment window does.
void VideoWindowTest::theAlignmentWindowsGaitVideoButtonOpensOneWindowThatGoesWithIt()
{
    QPointer<alignWin> a = new alignWin();
    a->setGaitMovies({"walk", ""});
    a->show();
    QVERIFY(QTest::qWaitForWindowExposed(a.data()));
    QCOMPARE(a->videobtn->geometry(), QRect(282, 305, 120, 20));
    QCOMPARE(a->videobtn->text(), QStringLiteral("Gait Video..."));
    QCOMPARE(a->videobtn->accessibleName(), QStringLiteral("Gait Video..."));
    QVERIFY(!a->videobtn->autoDefault() && !a->videobtn->isDefault());
    QVERIFY(a->okbtn->isDefault());
    QVERIFY(a->videobtn->isEnabled());
    QTest::mouseClick(a->videobtn, Qt::LeftButton);
    const QList<VidWin*> opened = a->findChildren<VidWin*>();
    QCOMPARE(opened.size(), 1);
    QPointer<VidWin> w = opened.first();
    QVERIFY(w->isVisible());
    QVERIFY(w->isWindow());
    QCOMPARE(w->parentWidget(), a.data());
    shot(a, QStringLiteral("alignment-window-with-video-button"));
    QTest::mouseClick(a->videobtn, Qt::LeftButton);
    QCOMPARE(a->findChildren<VidWin*>().size(), 1);
    // Closed, it goes; the button then opens a new one.
    w->close();
    QTRY_VERIFY(w.isNull());
    QTest::mouseClick(a->videobtn, Qt::LeftButton);
    QCOMPARE(a->findChildren<VidWin*>().size(), 1);
    w = a->findChildren<VidWin*>().first();
    a->close();
    QTRY_VERIFY(a.isNull());
    QVERIFY(w.isNull());
}

// While the analysis names no gait movie the button can find none: it is
// disabled, its tool tip and accessible description say why, and neither a
// click nor a key opens a video window. Named, it is enabled again.
void VideoWindowTest::withoutANamedMovieTheGaitVideoButtonIsDisabledAndSaysWhy()
{
    const QString why = QStringLiteral("No gait movie is named for this view.");
    QPointer<alignWin> a = new alignWin();
    a->show();
    QVERIFY(QTest::qWaitForWindowExposed(a.data()));
    struct Case {
        Analysis::GaitMovies movies;
        bool enabled;
    };
    const Case cases[] = {
        {{}, false},
        {{"walk", ""}, true},
        {{"", "/home/clinic/walk"}, true},
        {{"", ""}, false},
    };
    for (const Case& c : cases) {
        a->setGaitMovies(c.movies);
        QCOMPARE(a->videobtn->isEnabled(), c.enabled);
        QCOMPARE(a->videobtn->toolTip(), c.enabled ? QString() : why);
        QCOMPARE(a->videobtn->accessibleDescription(), c.enabled ? QString() : why);
        QCOMPARE(a->videobtn->accessibleName(), QStringLiteral("Gait Video..."));
        if (!c.enabled) {
            QTest::mouseClick(a->videobtn, Qt::LeftButton);
            QTest::keyClick(a->videobtn, Qt::Key_Space);
            QVERIFY(a->findChildren<VidWin*>().isEmpty());
            // Pointed at, the disabled button shows its reason.
            const QPoint middle = a->videobtn->rect().center();
            QHelpEvent hover(QEvent::ToolTip, middle, a->videobtn->mapToGlobal(middle));
            QApplication::sendEvent(a->videobtn, &hover);
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), why);
            QToolTip::hideText();
            shot(a, QStringLiteral("alignment-window-without-a-movie"));
        }
    }
    delete a.data();
}

QTEST_MAIN(VideoWindowTest)
#include "VideoWindowTest.moc"
