#pragma once
// The gait video window: two gait movies one above the other, the
// anterior-posterior one on top and the medial-lateral one below, each under
// its heading, both silent and looping. The alignment window opens it
// (alignWin::LoadVideo, from its Gait Video button).
//
// A movie file that is missing, or that cannot be played, is said in its
// player's place, naming the file, as is a movie that is not named at all;
// the window stays open with its headings and nothing escapes it.

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QSlider;
class QToolButton;
class QVideoFrame;
class QVideoSink;

// Where a movie's frames show: each frame as it comes, scaled to fit and
// centred on black. It draws the frames itself, on the window it sits in.
class MovieView : public QWidget {
    Q_OBJECT
public:
    explicit MovieView(QWidget* parent = nullptr);
    ~MovieView() override;
    // What the player gives its frames to.
    QVideoSink* sink() const { return sink_; }
    // The frame shown last; null before any.
    const QImage& frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void showFrame(const QVideoFrame& frame);
    QVideoSink* sink_ = nullptr;
    QImage frame_;
};

// One movie with its controller (play or pause, a frame back, a frame on, and
// where in the movie it stands), or a plain message where no movie plays.
class GaitPlayer : public QWidget {
    Q_OBJECT
public:
    // `autoPlay`: starts by itself once it is given a movie.
    GaitPlayer(bool autoPlay, QWidget* parent = nullptr);
    // The movie lets go of its view before either goes.
    ~GaitPlayer() override;

    // Gives it the movie of `file`. An empty name (no movie named) or a file
    // that does not exist is not opened: the player says that no movie is
    // named, or which file is missing, and stays empty. Answers whether the
    // movie was given.
    bool setMovie(const QString& file);
    // Starts the movie, when it has one.
    void play();

    bool autoPlay() const { return autoPlay_; }
    // What the player says in place of its movie; empty while none is said.
    QString message() const;

    QMediaPlayer* player = nullptr;
    QAudioOutput* audio = nullptr;
    MovieView* video = nullptr;
    QLabel* note = nullptr; // the message, over the movie's place
    QToolButton* playbtn = nullptr;
    QToolButton* backbtn = nullptr;
    QToolButton* forwardbtn = nullptr;
    QSlider* position = nullptr;

private:
    void say(const QString& text, const QString& file);
    void step(int direction);
    void showState();

    bool autoPlay_ = false;
    QString file_;
};

class VidWin : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 230;
    static constexpr int kHeight = 409;

    // Visible from its creation, with two empty players under their headings.
    explicit VidWin(QWidget* parent = nullptr);

    // Controls, in the order they are made.
    GaitPlayer* APgaitplayer = nullptr;
    GaitPlayer* MLgaitplayer = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
};

// The file a movie name stands for: the name with ".mov" after it, in
// `folder` unless the name is an absolute path. No file (empty) for an empty
// name: no movie is named.
QString movieFile(const QString& name, const QString& folder);
