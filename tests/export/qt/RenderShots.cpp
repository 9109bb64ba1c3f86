// Renders the records-export setup window, the questions before another
// client's trial (or one of a client Kavren does not know) is filed, and the
// export's pictures that the trial window's graphs draw, to PNG files for a
// person to look at: export_render_shots <folder>. Run offscreen.
#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include "drawing/qt/Painter.h"
#include "export/qt/QUILSetup.h"
#include "export/qt/QuilPictures.h"
#include "export/qt/TrialExport.h"
#include "graphs/cAPGraph.h"
#include "shell/qt/Pictures.h"
#include "shell/cPrefs.h"
#include "support/RecordBuilder.h"
#include "support/RecordFixture.h"
#include "support/TempDir.h"
#include "support/qt/ShotFolder.h"
#include "trialview/FakeFileChooser.h"
#include "trialview/qt/cWin.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("KAVREN_RESOURCES"))
        qputenv("KAVREN_RESOURCES", KAVREN_RESOURCES_DIR);
    QApplication qtApp(argc, argv);
    const ShotFolder shots(argc, argv);
    TempDir dir;
    FakeHost host;

    FakeFileChooser chooser;
    QUIL::Settings settings{true, "/srv/quil/database"};
    QUILSetup setup(QUILSetup::Parts{settings, dir.path(), host, chooser, "/home/clinic"});
    setup.show();
    QApplication::processEvents();
    shots.save(&setup, "quil-setup");

    // The questions before a trial is filed under a prescription handed over
    // for another client, or under one whose client Kavren does not know,
    // each saved as it shows and cancelled.
    QTimer modalWatch;
    QString shotName;
    QObject::connect(&modalWatch, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible() || shotName.isEmpty())
            return;
        shots.save(m, shotName);
        shotName.clear();
        m->close();
    });
    modalWatch.start(50);
    QUIL::ClientHandovers handovers(dir.path());
    handovers.handedOver(1234, "AAA-1", 1000);
    shotName = "quil-another-client";
    if (const auto question = QUIL::otherClientQuestion(1234, "BBB-2", handovers.clientOf(1234)))
        QUIL::askToFileForAnotherClient(*question);
    shotName = "quil-client-unknown";
    if (const auto question = QUIL::otherClientQuestion(4321, "CLY-2", handovers.clientOf(4321)))
        QUIL::askToFileForAnotherClient(*question);
    modalWatch.stop();

    // The pictures the export files, as far as the graphs draw them.
    RecordFixture f;
    f.prefs.pUnits = Globals::myunits::metric;
    cWin trial(f.context());
    RecordBuilder::fillSixSteps(trial.trialData);
    trial.present(TrialOpening::Opener::openBinary, "Walk");
    for (const QUIL::PictureShape& shape : QUIL::pictureShapes(f.prefs.pUnits)) {
        const auto image = QUIL::exportPicture(shape, trial);
        if (!image)
            continue;
        const QString name = shots.path("export-" + QString::fromStdString(shape.suffix).section('.', 0, 0));
        image->save(name);
        qInfo("%s", qPrintable(name));
    }

    // The sagittal stance picture of a heavy client's trial magnified, its
    // scale in three figures, every step and the average listed.
    cData& heavy = trial.trialData;
    heavy.amplevel = Globals::amputationlevel::transtibial;
    heavy.MAXAPmax = 150;
    heavy.includestep.fill(true);
    Graphs::GraphSettings magnified;
    magnified.magnify = true;
    magnified.units = f.prefs.pUnits;
    const QUIL::PictureShape sagittal = QUIL::pictureShapes(f.prefs.pUnits)[0];
    const QImage image = QUIL::composePicture(
        sagittal, Graphs::offScreenDrawing(heavy, {Graphs::TrialGraph::anteriorPosterior}, magnified,
                                           QSize(sagittal.width, sagittal.height)));
    const QString name = shots.path("export-APST-heavy-magnified");
    image.save(name);
    qInfo("%s", qPrintable(name));
    return 0;
}
