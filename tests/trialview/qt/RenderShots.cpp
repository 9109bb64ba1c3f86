// Renders trial windows and the two moment graphs to PNG files, for a person
// to look at: trialview_render_shots <folder>. Run offscreen.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTableWidget>

#include <memory>
#include <string>

#include "analysis/qt/alignWin.h"
#include "files/RecordFiles.h"
#include "graphs/qt/TrialGraphPictures.h"
#include "graphs/qt/TrialGraphs.h"
#include "graphs/qt/cAPGraphCanvas.h"
#include "graphs/qt/cLRGraphCanvas.h"
#include "shell/qt/TabPanel.h"
#include "support/RecordFixture.h"
#include "support/qt/ShotFolder.h"
#include "trialview/FakeTrialPanel.h"
#include "trialview/SyntheticTrial.h"
#include "trialview/qt/cWin.h"

namespace {

// Set once in main to a folder that lives until main returns; every helper below dereferences it,
// so none of them may run before main assigns it.
const ShotFolder* shots = nullptr;

// Builds a trial window on the shared fixture context and panel, reads a fixture record from the
// records folder under KAVREN_FIXTURES into its trialData (binary or text, chosen by the flag),
// and presents it with the opener of the same kind. The window is allocated here and handed to the
// caller.
cWin* openFile(RecordFixture& f, FakeTrialPanel& panel, const char* file, bool binary)
{
    auto* win = new cWin(f.context(), &panel);
    const std::string path = std::string(KAVREN_FIXTURES) + "/records/" + file;
    const bool ok = binary ? readBinary(win->trialData, path) : readtext(win->trialData, path);
    // A failed read only warns, so the window is still presented and its shots still saved,
    // showing whatever the reader left in trialData.
    if (!ok)
        qWarning("could not read %s", file);
    win->present(binary ? TrialOpening::Opener::openBinary : TrialOpening::Opener::openText, QString::fromLatin1(file));
    return win;
}

// Saves one shot per mode tab, in the order 2, 1, 0, named stem-tab2, stem-tab1, stem-tab0, then
// one more of tab 2 with the second phase entry, named stem-swing.
void tabs(cWin* win, const QString& stem)
{
    win->resize(cWin::kContentWidth, cWin::kContentHeight);
    // Lets the resize be handled before the first grab, so the first tab's shot is laid out at the
    // content size like the others.
    QApplication::processEvents();
    for (int tab : {2, 1, 0}) {
        win->modePanel->setValue(tab);
        QApplication::processEvents();
        shots->save(win->content(), stem + QStringLiteral("-tab%1").arg(tab));
    }
    // The swing shot is of tab 2, so the window goes back there first; resetting the phase to
    // entry 0 afterwards leaves later shots of the same window (main resizes walk after this) on
    // the first phase.
    win->modePanel->setValue(2);
    win->displayphasePop->setCurrentIndex(1);
    QApplication::processEvents();
    shots->save(win->content(), stem + "-swing");
    win->displayphasePop->setCurrentIndex(0);
}

// A standing snapshot, stance shares, step peaks and a turned pyramid for a
// synthetic walk, which has none of its own.
void standingSnapshot(cData& r, Globals::amputationside side, double angle)
{
    r.ampside = side;
    // Standing axial load is 46% of body weight; the two symmetry shares, 0.61 and 0.39, add up to
    // 1.
    r.AXstanding = 0.46 * r.bodywt;
    r.LRstanding = 1.2;
    r.APstanding = 3.5;
    r.IPSILATERALsymmetry[0] = 0.61;
    r.CONTRALATERALsymmetry[0] = 0.39;
    // Steps 1 to 6 get peaks rising by 3% of body weight per step: step 1 is 1.05 times body
    // weight and step 6 is 1.20 times; entry 0 is left as it was.
    for (std::size_t s = 1; s <= 6; ++s)
        r.AXmax[s] = r.bodywt * (1.02 + 0.03 * static_cast<double>(s));
    r.gAngleCorrection = angle;
    // The pyramid turns down only for a negative angle, so main's 2.5 gives up and -4 gives down.
    r.Porientation = angle < 0 ? Globals::pyramidorientation::down : Globals::pyramidorientation::up;
}

// The Standing page by weight and by percent, and the Walking page.
void pages(cWin* win, const QString& stem)
{
    win->resize(cWin::kContentWidth, cWin::kContentHeight);
    win->modePanel->setValue(1);
    // Row 0 of the weight popup saves the by-weight Standing page, row 1 the by-percent one.
    for (int row : {0, 1}) {
        win->wtpop->setCurrentIndex(row);
        QApplication::processEvents();
        shots->save(win->content(), stem + (row == 0 ? "-standing" : "-standing-percent"));
    }
    // Back to by-weight before the Walking shot, so the pop's choice does not carry over to later
    // shots of this window.
    win->wtpop->setCurrentIndex(0);
    win->modePanel->setValue(2);
    QApplication::processEvents();
    shots->save(win->content(), stem + "-walking");
    win->modePanel->setValue(0);
    QApplication::processEvents();
    shots->save(win->content(), stem + "-setup");
    // Leaves the window on tab 2, the tab tabs() also ends on.
    win->modePanel->setValue(2);
}

// Writes an image drawn apart from any window into the shot folder and prints its path so the
// person running the tool can find it.
void savePicture(const QImage& image, const QString& name)
{
    const QString path = shots->path(name);
    image.save(path);
    qInfo("%s", qPrintable(path));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // A fixed English (US) locale keeps the numbers in every shot formatted the same on any
    // machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const ShotFolder folder(argc, argv);
    shots = &folder;

    RecordFixture f;
    // Metric for the two fixture files; the first synthetic walk below is also shown in metric.
    f.prefs.pUnits = Globals::myunits::metric;
    FakeTrialPanel panel;

    tabs(openFile(f, panel, "binary_v5_six_steps.KVB", true), "six-step-fixture");
    tabs(openFile(f, panel, "text_v3_device.XLS", false), "three-step-fixture");

    // A plausible walk, transtibial with the average, and transfemoral.
    auto* walk = new cWin(f.context(), &panel);
    fillSyntheticWalk(walk->trialData);
    // Turns on entry 0 of includestep, the entry the comment above ties to the average.
    walk->trialData.includestep[0] = true;
    walk->present(TrialOpening::Opener::processed, "Unsaved 1234-7");
    tabs(walk, "synthetic-tt");
    // The same window larger and smaller than the content size, to show how the layout follows the
    // window.
    walk->resize(1200, 800);
    QApplication::processEvents();
    shots->save(walk->content(), "synthetic-tt-1200x800");
    walk->resize(500, 300);
    QApplication::processEvents();
    shots->save(walk->content(), "synthetic-tt-500x300");

    // Set before the transfemoral window is built and presented, and left on for the right-side
    // window after it.
    f.prefs.pUnits = Globals::myunits::us;
    auto* tf = new cWin(f.context(), &panel);
    fillSyntheticWalk(tf->trialData, 3, Globals::amputationlevel::transfemoral);
    tf->present(TrialOpening::Opener::processed, "Unsaved TF-3");
    tabs(tf, "synthetic-tf-imperial");

    // A right-side transtibial trial in imperial units, and a transfemoral one in metric.
    auto* right = new cWin(f.context(), &panel);
    fillSyntheticWalk(right->trialData, 6);
    right->trialData.ampside = Globals::amputationside::right;
    // Every medial-lateral value of every step changes sign, turning the synthetic walk's curves
    // to the other side to match ampside right.
    for (auto& step : right->trialData.LRstepdata)
        for (double& v : step)
            v = -v;
    right->present(TrialOpening::Opener::processed, "Unsaved Right 5");
    tabs(right, "synthetic-tt-right-imperial");
    // Back to metric for the transfemoral window that follows.
    f.prefs.pUnits = Globals::myunits::metric;
    auto* tfMetric = new cWin(f.context(), &panel);
    fillSyntheticWalk(tfMetric->trialData, 6, Globals::amputationlevel::transfemoral);
    tfMetric->trialData.includestep[0] = true;
    tfMetric->present(TrialOpening::Opener::processed, "Unsaved TF-6");
    tabs(tfMetric, "synthetic-tf-metric");
    tabs(openFile(f, panel, "binary_v5_earlier_swing.KVB", true), "right-tt-fixture");
    // Every step and the average included: the whole legend beside the phase names.
    auto* all = new cWin(f.context(), &panel);
    fillSyntheticWalk(all->trialData, 6);
    // Marks every entry, the average included, so the legend holds all of them.
    all->trialData.includestep.fill(true);
    all->present(TrialOpening::Opener::processed, "Unsaved All 6");
    tabs(all, "synthetic-tt-all-steps");
    f.prefs.pUnits = Globals::myunits::us;

    // The medial-lateral graph's pictures of the records export, 1000 x 400.
    for (auto [win, stem] : {std::pair{walk, QStringLiteral("mlgraph-tt")}, std::pair{tf, QStringLiteral("mlgraph-tf")},
                             std::pair{right, QStringLiteral("mlgraph-tt-right")}}) {
        for (bool swing : {false, true}) {
            const QString path = shots->path(stem + (swing ? "-swing" : "-stance"));
            // The bool in the view picks swing (true) or stance (false), and also picks the -swing
            // or -stance name.
            Graphs::graphPicture(win->trialData, {Graphs::TrialGraph::medialLateral, swing}, win->graphSettings(),
                                 QSize(1000, 400))
                .save(path);
            qInfo("%s", qPrintable(path));
        }
    }

    // The graph alone, as the records export draws it.
    for (auto [win, stem] : {std::pair{walk, QStringLiteral("graph-tt")}, std::pair{tf, QStringLiteral("graph-tf")}}) {
        for (bool swing : {false, true}) {
            const QImage image = Graphs::graphPicture(win->trialData, {Graphs::TrialGraph::anteriorPosterior, swing},
                                                      win->graphSettings(), QSize(1000, 400));
            const QString path = shots->path(stem + (swing ? "-swing" : "-stance"));
            image.save(path);
            qInfo("%s", qPrintable(path));
        }
    }
    // The Standing and Walking pages with every graph: transtibial (left side,
    // pyramid up) and transfemoral (right side, pyramid down), in both units.
    for (const auto level : {Globals::amputationlevel::transtibial, Globals::amputationlevel::transfemoral}) {
        const bool tt = level == Globals::amputationlevel::transtibial;
        for (const auto units : {Globals::myunits::metric, Globals::myunits::us}) {
            f.prefs.pUnits = units;
            // Imperial runs also carry nonzero anterior and lateral biases (1.5 and -0.5), so
            // those pictures show them applied; metric runs have none.
            f.prefs.pAntBias = units == Globals::myunits::metric ? 0 : 1.5;
            f.prefs.pLatBias = units == Globals::myunits::metric ? 0 : -0.5;
            auto* w = new cWin(f.context(), &panel);
            fillSyntheticWalk(w->trialData, 6, level);
            standingSnapshot(w->trialData, tt ? Globals::amputationside::left : Globals::amputationside::right,
                             tt ? 2.5 : -4);
            w->present(TrialOpening::Opener::processed, tt ? "Unsaved TT" : "Unsaved TF");
            // For example, transtibial in metric gives graphs-tt-metric, and its shots are named
            // graphs-tt-metric-standing and so on.
            const QString stem = QStringLiteral("graphs-%1-%2").arg(tt ? "tt" : "tf", units == Globals::myunits::metric ? "metric" : "imperial");
            pages(w, stem);
            // Only the first of the four windows is also shot at other sizes.
            if (tt && units == Globals::myunits::metric) {
                // The graphs follow the window's size.
                w->modePanel->setValue(1);
                // Gives names such as graphs-tt-metric-standing-1200x800.
                for (const QSize size : {QSize(1200, 800), QSize(500, 300)}) {
                    w->resize(size);
                    QApplication::processEvents();
                    shots->save(w->content(), stem + QStringLiteral("-standing-%1x%2").arg(size.width()).arg(size.height()));
                }
                // Back to tab 2 and the content size, the state pages() and tabs() leave windows
                // in.
                w->modePanel->setValue(2);
                w->resize(cWin::kContentWidth, cWin::kContentHeight);
            }
            // The pictures the records export files and the printed report places.
            const Graphs::GraphSettings settings = w->graphSettings();
            const auto picture = [&](Graphs::GraphView view, QSize size) {
                return Graphs::graphPicture(w->trialData, view, settings, size);
            };
            const QSize weight(Graphs::kAxialExportWidth, Graphs::kAxialExportHeight);
            // The third view member is 0 for the by-weight export and 1 for the by-percent one.
            for (int mode : {0, 1})
                savePicture(picture({Graphs::TrialGraph::axialForce, false, mode}, weight),
                            stem + (mode == 0 ? "-export-weight" : "-export-weight-percent"));
            savePicture(picture({Graphs::TrialGraph::balance}, QSize(Graphs::kBalanceExportSize, Graphs::kBalanceExportSize)),
                        stem + "-export-balance");
            savePicture(picture({Graphs::TrialGraph::symmetry}, QSize(262, 336)), stem + "-symmetry-picture");
        }
    }
    // Record files: transfemoral left with steps excluded, transtibial right.
    for (const auto units : {Globals::myunits::metric, Globals::myunits::us}) {
        f.prefs.pUnits = units;
        // Biases are reset because the last run of the loop above left the imperial values set.
        f.prefs.pAntBias = 0;
        f.prefs.pLatBias = 0;
        const QString suffix = units == Globals::myunits::metric ? "-metric" : "-imperial";
        pages(openFile(f, panel, "binary_v5_six_steps.KVB", true), "graphs-six-step-fixture" + suffix);
        pages(openFile(f, panel, "text_v4.XLS", false), "graphs-text-v4-fixture" + suffix);
    }
    // The Setup tab refreshed in other units while the user's height and
    // identifier are typed and not saved: those stay as typed, the height
    // with its units; the rest follows the units.
    f.prefs.pUnits = Globals::myunits::metric;
    auto* typing = new cWin(f.context(), &panel);
    fillSyntheticWalk(typing->trialData, 6);
    typing->present(TrialOpening::Opener::processed, "Unsaved Typing");
    typing->resize(cWin::kContentWidth, cWin::kContentHeight);
    typing->modePanel->setValue(0);
    // Typed but not saved; the units change and Update() then show whether these two fields keep
    // what was typed.
    typing->cHtFld->setText("41");
    typing->idfld->setText("BB-7");
    f.prefs.pUnits = Globals::myunits::us;
    typing->Update();
    QApplication::processEvents();
    shots->save(typing->content(), "setup-typed-kept-after-units");

    // The alignment window of each model, and of a level neither model knows.
    auto* tt6 = new cWin(f.context(), &panel);
    fillSyntheticWalk(tt6->trialData, 6);
    tt6->present(TrialOpening::Opener::processed, "Unsaved TT-6");
    // Each call of analyzedata() opens an alignment window for the record, and that window is what
    // is saved.
    shots->save(tt6->analyzedata(), "align-transtibial");
    auto* tf6 = new cWin(f.context(), &panel);
    fillSyntheticWalk(tf6->trialData, 6, Globals::amputationlevel::transfemoral);
    tf6->present(TrialOpening::Opener::processed, "Unsaved TF-6");
    shots->save(tf6->analyzedata(), "align-transfemoral");
    // Level 2 is neither of the two levels the models cover (transtibial and transfemoral).
    tf6->trialData.amplevel = static_cast<Globals::amputationlevel>(2);
    shots->save(tf6->analyzedata(), "align-unknown-level");
    tf6->trialData.amplevel = Globals::amputationlevel::transtibial;
    // Back on a known level, but with more stance in step 3 than a step can hold, so the model
    // fails and the window shows why.
    tf6->trialData.STANCEindex[3] = 301;
    shots->save(tf6->analyzedata(), "align-failed-model");
    return 0;
}
