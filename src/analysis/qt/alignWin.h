#pragma once
// The alignment window: the result of one alignment analysis of a trial. A
// heading, three advice rows (a picture beside a text: medial-lateral on top,
// anterior-posterior in the middle, the foot or the knee at the bottom) and
// Done. The trial window makes a new one for every analysis, fills it and
// shows it; it has no owner, so it stays open when that trial window closes,
// and it deletes itself when closed.
//
// Its Gait Video... button opens the gait video window (LoadVideo) over it;
// the video window goes with it. The button is there only while the analysis
// names a gait movie.

#include <QDialog>
#include <QPointer>
#include <QString>

#include <array>

#include "analysis/AdviceString.h"
#include "analysis/AlignmentAnalysis.h"

class BackdropCanvas;
class QLabel;
class QPushButton;
class VidWin;

class alignWin : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 550;
    static constexpr int kHeight = 345;

    // Hidden, with its controls made; the advice labels are empty until the
    // trial window fills them.
    explicit alignWin(QWidget* parent = nullptr);

    // Controls, in the order they are made.
    QLabel* resultfld1 = nullptr;        // middle row: anterior-posterior
    QLabel* statusfld = nullptr;         // heading
    QLabel* resultfld2 = nullptr;        // top row: medial-lateral
    BackdropCanvas* result1icon = nullptr;
    BackdropCanvas* result2icon = nullptr;
    QLabel* debug = nullptr;             // diagnostic value, never shown
    QLabel* resultfld3 = nullptr;        // bottom row: foot or knee
    BackdropCanvas* result3icon = nullptr;
    QPushButton* okbtn = nullptr;
    QPushButton* videobtn = nullptr;     // opens the gait video window

    // The gait movies the analysis names (the models' names: the
    // anterior-posterior one on top, the medial-lateral one below). While
    // neither is named the Gait Video... button is disabled, its tool tip and
    // accessible description saying why; a new window names none.
    void setGaitMovies(const Analysis::GaitMovies& movies);
    const Analysis::GaitMovies& gaitMovies() const { return movies_; }

    // An advice label's text (n = 1 to 3: resultfld1 to resultfld3).
    void setResultText(int n, const QString& text);
    // An icon's picture for a flag's symbol (n = 1 to 3: result1icon to
    // result3icon): "adequate", "adjust", or none.
    void setResultIcon(int n, Analysis::AdviceSymbol symbol);
    Analysis::AdviceSymbol resultIcon(int n) const;

    // Opens a gait video window over this one, silent, with the
    // anterior-posterior movie on top and the medial-lateral one below, looked up in `folder`
    // (the application's resources unless given), and starts both. A movie
    // file that is missing or cannot be played is said in its player's place.
    VidWin* LoadVideo(const QString& folder = {});

public slots:
    void okbtn_Action();
    // The video window: the one open over this window comes forward, else a new one.
    void videobtn_Action();

private:
    QLabel* resultLabel(int n) const;
    BackdropCanvas* icon(int n) const;
    std::array<Analysis::AdviceSymbol, 3> symbols_{};
    Analysis::GaitMovies movies_;
    QPointer<VidWin> video_;
};
