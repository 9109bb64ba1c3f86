// The records export of a trial window's trial, end to end into a database
// folder of the test's own: the client's folder, the record written under
// the export's name and read back, the six pictures in their order, names
// and sizes, the title over the moment pictures, and what a cancelled
// dialog, a missing database folder and a name already taken do.
// Every picture is the trial window's own graph drawn off screen.
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/qt/QuilPictures.h"
#include "export/qt/TrialExport.h"
#include "files/RecordFiles.h"
#include "graphs/qt/cAPGraphCanvas.h"
#include "support/RecordBuilder.h"
#include "support/RecordFixture.h"
#include "support/TempDir.h"
#include "trialview/FakeFileChooser.h"
#include "trialview/qt/QtFileChooser.h"
#include "trialview/qt/cWin.h"

namespace fs = std::filesystem;
using QUIL::PictureShape;

namespace {

// Each test builds one fresh fixture: a trial window holding the six-step record under
// prescription 1234 and id AB12, presented as "Walk", whose export command runs QUIL::exportTrial
// into a temporary database folder through fakes that record every question asked. Members are
// built in declaration order, so each one a later initializer reads (db for settings, trialID and
// lastDir for shared, f, chooser and shared for parts) is declared above it.
struct Export {
    Export()
    {
        f.prefs.pUnits = Globals::myunits::metric;
        // Held by a QPointer, so the destructor's delete meets a null pointer, which is harmless,
        // if the window was already destroyed.
        window = new cWin(f.context());
        RecordBuilder::fillSixSteps(window->trialData);
        window->trialData.prescriptionID = 1234;
        window->trialData.id = "AB12";
        // The read-back check later compares this value for exact equality after the record's
        // round trip.
        window->trialData.trialident = 3'600'000'000.0;
        window->present(TrialOpening::Opener::openBinary, "Walk");
        // The export callback ignores its cData argument. It reads settings and parts through this
        // when called, so a test that changes e.settings after construction changes what the next
        // export sees.
        window->setServices(TrialServices{&chooser, &trialID, &lastDir, {}, {}, [this](cData&) {
                                              return QUIL::exportTrial(*window, settings, parts);
                                          }});
    }
    ~Export() { delete window.data(); }

    RecordFixture f;
    FakeFileChooser chooser;
    TempDir db;
    // Enabled and pointing at the test's own folder. The export creates the client's folder, named
    // by the prescription, beneath it.
    QUIL::Settings settings{true, db.path()};
    int64_t trialID = 0;
    fs::path lastDir;
    // Refers to trialID and lastDir, which is why those two are declared just above.
    FileShared shared{trialID, lastDir};
    std::vector<std::string> asked; // the pictures, in the order they were drawn
    std::vector<fs::path> replaceQuestions;
    bool replace = false;
    // The fifth part answers the replace question. It records the path and returns replace. The
    // sixth draws each picture, logging the suffix first so that asked keeps the request order
    // even if drawing fails.
    QUIL::TrialExportParts parts{chooser,
                                 f.host,
                                 shared,
                                 f.prefs,
                                 [this](const fs::path& p) {
                                     replaceQuestions.push_back(p);
                                     return replace;
                                 },
                                 [this](const PictureShape& shape) -> std::optional<std::string> {
                                     asked.push_back(shape.suffix);
                                     return QUIL::pictureRenderer(*window)(shape);
                                 }};
    // Declared last but assigned in the constructor body. Both lambdas above dereference it only
    // when called, after that assignment.
    QPointer<cWin> window;
};

// Lists only the direct entries of a folder, not recursing. Sorting makes comparisons independent
// of directory iteration order, so "Walk1_DATA.KVB" lands between the APSW and MLST pictures.
std::vector<std::string> names(const fs::path& folder)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Pixels darker than mid-grey within a rectangle of a picture.
int darkPixels(const QImage& image, QRect r)
{
    // The bounds are inclusive, because QRect's right() and bottom() are the last pixel. QRect(75,
    // 18, 120, 12) covers x 75 to 194 and y 18 to 29, 1440 pixels.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++n;
    return n;
}

} // namespace

class TrialExportTest : public QObject {
    Q_OBJECT

private slots:
    void theTrialAndItsSixPicturesGoIntoTheClientsFolder()
    {
        Export e;
        // Size and displayed phase are taken before the export, so the last checks can show the
        // off-screen drawing left the on-screen graph alone.
        const QSize graphSize = e.window->apgraph->size();
        const int phaseShown = e.window->apgraph->displayphase();
        // Only the stem of the chosen name matters. "Walk1.KVB" yields "Walk1_DATA.KVB" for the
        // record and "Walk1_" before each picture suffix.
        e.chooser.answers.push_back(e.db / "1234" / "Walk1.KVB");
        // The action returns true here and also in the cancelled and missing-folder tests, so
        // success is judged by the files and messages, not by this value.
        QVERIFY(e.window->_FileSavetoQUIL_Action());

        const fs::path client = e.db / "1234";
        QCOMPARE(e.chooser.saveRequests.size(), size_t(1));
        QCOMPARE(e.chooser.saveRequests[0].folder, client);
        QCOMPARE(e.chooser.saveRequests[0].title, std::string("Saving to QUIL Database..."));
        QCOMPARE(e.chooser.saveRequests[0].suggestedName, std::string("Trial Name"));
        QCOMPARE(e.chooser.saveRequests[0].prompt, std::string("Name The Kavren Trial"));
        // Pictures are requested in this fixed order: four moment pictures, then balance, then
        // weight.
        QCOMPARE(e.asked, (std::vector<std::string>{"APST.JPG", "APSW.JPG", "MLST.JPG", "MLSW.JPG", "WBAL.JPG",
                                                    "WTDB.JPG"}));
        QCOMPARE(names(client), (std::vector<std::string>{"Walk1_APST.JPG", "Walk1_APSW.JPG", "Walk1_DATA.KVB",
                                                          "Walk1_MLST.JPG", "Walk1_MLSW.JPG", "Walk1_WBAL.JPG",
                                                          "Walk1_WTDB.JPG"}));
        QVERIFY(e.f.host.messages.empty());
        // One beep and no message on success. The cancelled export also beeps once.
        QCOMPARE(e.f.host.beeps, 1);

        // The record, as version 5, reads back as the trial it was.
        std::ifstream in(client / "Walk1_DATA.KVB", std::ios::binary);
        QCOMPARE(in.get(), 5);
        RecordFixture again;
        cData& back = again.record();
        // Read into a separate fixture, so the comparisons below cannot be satisfied by state
        // shared with the window.
        QVERIFY(readBinary(back, client / "Walk1_DATA.KVB"));
        QCOMPARE(back.trialident, 3'600'000'000.0);
        QCOMPARE(back.prescriptionID, int64_t(1234));
        QCOMPARE(back.id, std::string("AB12"));
        QCOMPARE(back.StanceComplete, e.window->trialData.StanceComplete);
        // After filing, the window points at the exported record and is titled by its file name
        // instead of "Walk".
        QCOMPARE(e.window->trialData.myFile, client / "Walk1_DATA.KVB");
        QCOMPARE(e.window->windowTitle(), QString("Walk1_DATA.KVB"));

        // Each picture at its size, in JPEG.
        const std::vector<std::pair<const char*, QSize>> sizes{
            {"Walk1_APST.JPG", {1000, 400}}, {"Walk1_APSW.JPG", {1000, 400}}, {"Walk1_MLST.JPG", {1000, 400}},
            {"Walk1_MLSW.JPG", {1000, 400}}, {"Walk1_WBAL.JPG", {1000, 1000}}, {"Walk1_WTDB.JPG", {400, 1000}}};
        // The four moment pictures are 1000 by 400, balance is square and weight is upright.
        for (const auto& [name, size] : sizes) {
            QImage image;
            QVERIFY2(image.load(QString::fromStdString((client / name).string()), "JPG"), name);
            QCOMPARE(image.size(), size);
        }

        // The moment pictures carry their title over the graph, in the units
        // of the preferences; the graph on screen is as it was.
        const QImage stance(QString::fromStdString((client / "Walk1_APST.JPG").string()));
        // The first shape is the sagittal stance picture. In metric its title carries Nm.
        const PictureShape shape = QUIL::pictureShapes(Globals::myunits::metric)[0];
        QCOMPARE(shape.title, std::string("Sagittal Moment (Nm)"));
        // A copy differing only in its empty title. Drawn the same way, any extra dark pixels in
        // the title box of the filed picture come from the title text.
        PictureShape untitled = shape;
        untitled.title.clear();
        const QImage bare = *QUIL::exportPicture(untitled, *e.window);
        const QRect titleBox(75, 18, 120, 12);
        // Requiring more than 20 extra dark pixels keeps JPEG noise in the box from passing for a
        // title.
        QVERIFY(darkPixels(stance, titleBox) > darkPixels(bare, titleBox) + 20);
        QCOMPARE(e.window->apgraph->size(), graphSize);
        QCOMPARE(e.window->apgraph->displayphase(), phaseShown);
    }

    void theDrawnPicturesAreTheGraphsOwnAtTheirSize()
    {
        Export e;
        // US units, where the first test used metric, so both unit sets must draw every shape.
        for (const PictureShape& shape : QUIL::pictureShapes(Globals::myunits::us)) {
            const auto image = QUIL::exportPicture(shape, *e.window);
            QVERIFY2(image, shape.suffix.c_str());
            QCOMPARE(image->size(), QSize(shape.width, shape.height));
            // Not a blank picture: the graph drew on it.
            int drawn = 0;
            // Samples every fourth pixel each way: a 1000 by 400 picture gives 250 by 100, 25000
            // samples, of which more than 500 must be non-white.
            for (int y = 0; y < image->height(); y += 4)
                for (int x = 0; x < image->width(); x += 4)
                    if (image->pixel(x, y) != qRgb(255, 255, 255))
                        ++drawn;
            QVERIFY2(drawn > 500, shape.suffix.c_str());
            QVERIFY(QUIL::jpegBytes(*image).has_value());
        }
        // This is the same condition the command test requires before File > Save to QUIL is
        // enabled.
        QVERIFY(QUIL::allPicturesDrawable(*e.window));
    }

    // A trial without a standing snapshot (its standing axial force 0, as in
    // a new record) exports no standing point on the balance picture, while
    // the weight picture keeps the peaks of its steps.
    void withoutAStandingSnapshotTheBalancePictureHasNoPoint()
    {
        Export e;
        // Returns the first shape drawing the given graph, or a default shape if none does.
        const auto shape = [](QUIL::Graph graph) {
            for (const PictureShape& s : QUIL::pictureShapes(Globals::myunits::metric))
                if (s.graph == graph)
                    return s;
            return PictureShape{};
        };
        const PictureShape balance = shape(QUIL::Graph::centreOfPressure);
        const PictureShape weight = shape(QUIL::Graph::axialForce);
        // Counts strongly red pixels: red above 200, green and blue below 80.
        const auto red = [](const QImage& image) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb c = image.pixel(x, y);
                    if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80)
                        ++n;
                }
            return n;
        };
        cData& rec = e.window->trialData;
        // Precondition: the built record has a standing snapshot, so the first balance picture
        // must show its point.
        QVERIFY(rec.AXstanding != 0);
        QVERIFY(red(*QUIL::exportPicture(balance, *e.window)) > 100); // the point, 8 units across
        const QImage weightWithSnapshot = *QUIL::exportPicture(weight, *e.window);
        struct Case {
            double ax, lr, ap;
        };
        // The second case keeps side and front offsets but zeroes the axial force. Both must draw
        // no point, so the axial force alone decides.
        for (const Case& c : {Case{0, 0, 0}, Case{0, 1.5, -2.5}}) {
            rec.AXstanding = c.ax;
            rec.LRstanding = c.lr;
            rec.APstanding = c.ap;
            QCOMPARE(red(*QUIL::exportPicture(balance, *e.window)), 0);
            // QImage equality compares pixels, so the weight picture must not depend on the
            // snapshot at all.
            QCOMPARE(*QUIL::exportPicture(weight, *e.window), weightWithSnapshot);
        }
    }

    void aCancelledDialogLeavesOnlyTheClientsFolder()
    {
        Export e;
        // No answer is queued in the fake chooser, and the checks below show the request ends
        // without a file.
        QVERIFY(e.window->_FileSavetoQUIL_Action());
        // The client's folder exists even after a cancel, so it is made before the dialog is
        // shown.
        QVERIFY(fs::is_directory(e.db / "1234"));
        QVERIFY(names(e.db / "1234").empty());
        QCOMPARE(e.f.host.beeps, 1);
        QVERIFY(e.f.host.messages.empty());
        QVERIFY(e.window->trialData.myFile.empty());
        QCOMPARE(e.window->windowTitle(), QString("Walk"));
    }

    void withoutADatabaseFolderNothingIsMade()
    {
        Export e;
        // Takes effect because the export callback reads e.settings only when the command runs.
        e.settings = QUIL::Settings{true, {}};
        QVERIFY(e.window->_FileSavetoQUIL_Action());
        // With no database folder the dialog never opens: one alert and an untouched folder.
        QVERIFY(e.chooser.saveRequests.empty());
        QCOMPARE(e.f.host.messages.size(), size_t(1));
        QCOMPARE(e.f.host.messages[0].kind, std::string("alert"));
        QVERIFY(names(e.db.path()).empty());
        QCOMPARE(e.window->windowTitle(), QString("Walk"));
    }

    void aRecordOfTheExportsNameIsReplacedOnlyWhenTheUserSaysSo()
    {
        Export e;
        const fs::path client = e.db / "1234";
        fs::create_directory(client);
        std::ofstream(client / "Walk1_DATA.KVB") << "an earlier export";
        e.chooser.answers.push_back(client / "Walk1.KVB");
        e.chooser.answers.push_back(client / "Walk2.KVB");
        // The first answer collides with the earlier file. Declining the replacement reopens the
        // dialog suggesting the taken name, and the second answer "Walk2" is filed instead.
        QVERIFY(e.window->_FileSavetoQUIL_Action());
        QCOMPARE(e.replaceQuestions, (std::vector<fs::path>{client / "Walk1_DATA.KVB"}));
        QCOMPARE(e.chooser.saveRequests.size(), size_t(2));
        QCOMPARE(e.chooser.saveRequests[1].suggestedName, std::string("Walk1_DATA.KVB"));
        std::ifstream earlier(client / "Walk1_DATA.KVB");
        QCOMPARE(std::string(std::istreambuf_iterator<char>(earlier), {}), std::string("an earlier export"));
        QVERIFY(fs::exists(client / "Walk2_DATA.KVB"));
        QVERIFY(fs::exists(client / "Walk2_WTDB.JPG"));

        // Now the same name is accepted. A first byte of 5 shows the record replaced the earlier
        // text.
        e.replace = true;
        e.chooser.answers.push_back(client / "Walk1.KVB");
        QVERIFY(e.window->_FileSavetoQUIL_Action());
        std::ifstream replaced(client / "Walk1_DATA.KVB", std::ios::binary);
        QCOMPARE(replaced.get(), 5);
    }

    // The desktop's own save dialog, a name typed into it as a person would:
    // a path into another client's folder, the database's top, a full path
    // elsewhere, a folder inside the client's, "..": the record never lands
    // outside the client's folder, its pictures never apart from it, and
    // what was refused is said, naming the client's folder. A plain name
    // files the record and its six pictures together.
    void aNameTypedIntoTheDesktopsDialogFilesOnlyIntoTheClientsFolder()
    {
        // Target of the row whose typed name is empty: that row types a full path into this folder
        // instead.
        TempDir outside;
        const struct {
            const char* typed;
            bool saved;
        } rows[] = {
            {"../5555/elsewhere", false}, {"../Walk", false}, {"sub/Walk", false},
            {"", false},                  {"..", false},      {"Walk", true},
        };
        // A new fixture per row, so files and messages of one row never reach the next.
        for (const auto& r : rows) {
            const std::string typed = *r.typed ? std::string(r.typed) : (outside.path() / "Walk").string();
            Export e;
            const fs::path client = e.db / "1234";
            // "sub" and "5555" exist, so those typed names lead into real folders rather than
            // failing for a missing one.
            fs::create_directories(client / "sub");
            fs::create_directories(e.db / "5555");
            QtFileChooser desktop(e.window);
            QUIL::TrialExportParts parts{desktop, e.f.host, e.shared, e.f.prefs, QUIL::askToReplace, {}};
            // Rebinds the export to the real dialog, the standard replace question and the parts
            // built here.
            e.window->setServices(TrialServices{&desktop, &e.trialID, &e.lastDir, {}, {}, [&](cData&) {
                                                    return QUIL::exportTrial(*e.window, e.settings, parts);
                                                }});
            int seen = 0;
            QTimer typing;
            // Polls every 20 ms for the modal file dialog. The first sighting types the name. Any
            // later one means the dialog stayed up, so it is rejected and the action can return.
            QObject::connect(&typing, &QTimer::timeout, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog || !dialog->isVisible())
                    return;
                if (seen++ > 0) { // still up ("..": it went up a folder): the user cancels
                    dialog->reject();
                    return;
                }
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                QVERIFY(name);
                name->setText(QString::fromStdString(typed));
                // Queued, so accept runs from the dialog's own event loop after this slot returns.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            });
            typing.start(20);
            QVERIFY(e.window->_FileSavetoQUIL_Action());
            typing.stop();

            std::vector<std::string> everywhere;
            // Paths under the outside folder are made relative to its parent, so they start with
            // that folder's name and cannot be mistaken for database entries.
            for (const fs::path& root : {e.db.path(), outside.path()})
                for (const auto& entry : fs::recursive_directory_iterator(root))
                    if (entry.is_regular_file())
                        everywhere.push_back(fs::relative(entry.path(), root == e.db.path() ? e.db.path()
                                                                                                : outside.path().parent_path())
                                                 .string());
            std::sort(everywhere.begin(), everywhere.end());
            qInfo("typed \"%s\": %s", typed.c_str(),
                  e.f.host.messages.empty() ? "nothing said" : e.f.host.messages[0].text.c_str());
            // A plain name must file exactly the record and its six pictures, all in the client's
            // folder.
            if (r.saved) {
                QCOMPARE(everywhere, (std::vector<std::string>{"1234/Walk_APST.JPG", "1234/Walk_APSW.JPG",
                                                               "1234/Walk_DATA.KVB", "1234/Walk_MLST.JPG",
                                                               "1234/Walk_MLSW.JPG", "1234/Walk_WBAL.JPG",
                                                               "1234/Walk_WTDB.JPG"}));
                QVERIFY(e.f.host.messages.empty());
                continue;
            }
            QVERIFY2(everywhere.empty(), r.typed);
            QVERIFY(e.window->trialData.myFile.empty());
            if (seen > 1) // the dialog never answered a file: nothing to say
                continue;
            // A refused name is reported once, in a message that names the client's folder.
            QCOMPARE(e.f.host.messages.size(), size_t(1));
            const QString said = QString::fromStdString(e.f.host.messages[0].text);
            QVERIFY2(said.contains("not saved to QUIL") && said.contains(QString::fromStdString(client.string())),
                     qPrintable(said));
        }
    }
};

// Creates the application and runs every private slot above as a test.
QTEST_MAIN(TrialExportTest)
#include "TrialExportTest.moc"
