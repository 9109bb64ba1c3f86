// Pictures and sounds: loaded at first use, one shared object, a missing
// picture tried again, a sound tried once, white made transparent, masks;
// and every file of the tables made by the build.
#include <QtTest>

#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include "shell/qt/PictureStore.h"
#include "shell/qt/Pictures.h"
#include "shell/qt/ResourceFolder.h"
#include "shell/qt/Sounds.h"
#include "support/qt/FakeSoundPlayer.h"

using Resources::PictureId;
using Resources::SoundId;

namespace {

// Builds a one-pixel-high ARGB32 image from the colours given left to right, so a test can state
// each column exactly; row({a, b}) is 2 x 1 with a at x 0 and b at x 1.
QImage row(std::initializer_list<QRgb> pixels)
{
    QImage img(static_cast<int>(pixels.size()), 1, QImage::Format_ARGB32);
    int x = 0;
    for (QRgb p : pixels)
        img.setPixel(x++, 0, p);
    return img;
}

// Gives the file name the resource table holds for a picture id, as a QString so it can be joined
// to a temporary folder's path and match the file the store will look for.
QString fileOf(PictureId id)
{
    const auto f = Resources::picture(id).file;
    return QString::fromUtf8(f.data(), static_cast<qsizetype>(f.size()));
}

// Gives the same for a sound id, so a test can create the exact file the sound store opens.
QString fileOf(SoundId id)
{
    const auto f = Resources::sound(id).file;
    return QString::fromUtf8(f.data(), static_cast<qsizetype>(f.size()));
}

// Saves an image as PNG under the id's file name in the test folder. The test fails if the save
// does not succeed; QVERIFY then returns from this helper, not from the calling test.
void put(const QTemporaryDir& dir, PictureId id, const QImage& img)
{
    QVERIFY(img.save(dir.filePath(fileOf(id)), "PNG"));
}

// Reads the alpha of each top-row pixel, left to right. Converting to ARGB32 first gives an alpha
// for every pixel, even for a pixmap without an alpha channel, where every column reads 255.
QList<int> alphas(const QPixmap* pic)
{
    QList<int> out;
    const QImage img = pic->toImage().convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < img.width(); ++x)
        out << qAlpha(img.pixel(x, 0));
    return out;
}

} // namespace

// Most cases write their own files into a temporary folder, so the store reads known pixels and
// fileReads can be counted exactly. The later cases check the folder the build makes and the
// shared accessors over it.
class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void aPictureIsReadOnceAndShared();
    void aMissingPictureIsTriedAgainUntilItArrives();
    void pureWhiteIsTransparentOnlyWhereTheTableSaysSo();
    void aMaskHidesWhereItIsWhite_data();
    void aMaskHidesWhereItIsWhite();
    void aMaskedPictureWaitsForItsMaskWithoutRereading();
    void theMaskItemIsTheMaskTheMaskedPictureUsed();
    void aSoundIsTriedOnceAndShared();
    void aMissingSoundStaysMissingForTheRun();
    void onlyRiffWaveFilesAreSounds_data();
    void onlyRiffWaveFilesAreSounds();
    void theAccessorsReadTheResourcesFolder();
    void theQtPlayerPlaysAMadeSoundQuietlyWithoutASoundCard();
    void everyFileOfTheTablesIsMadeByTheBuild();
    void picturesHaveTheSizesTheirUsersDrawThemAt_data();
    void picturesHaveTheSizesTheirUsersDrawThemAt();
    void theFolderHelperMakesAWritableFolder();
    void theApplicationIconComesFromTheIconsMadeBesideThePictures();
};

// The first request decodes the file. Later requests return the same pixmap pointer without
// reading again, so fileReads stays at 1.
void PicturesTest::aPictureIsReadOnceAndShared()
{
    QTemporaryDir dir;
    put(dir, PictureId::Stop, row({qRgb(10, 20, 30), qRgb(40, 50, 60)}));
    PictureStore store(dir.path());
    const QPixmap* first = store.picture(PictureId::Stop);
    QVERIFY(first);
    QCOMPARE(first->size(), QSize(2, 1));
    QCOMPARE(store.fileReads(), 1);
    QCOMPARE(store.picture(PictureId::Stop), first);
    QCOMPARE(store.fileReads(), 1);
    // Taking the file away changes nothing: the picture is kept.
    QVERIFY(QFile::remove(dir.filePath(fileOf(PictureId::Stop))));
    QCOMPARE(store.picture(PictureId::Stop), first);
}

// A missing file is not remembered as missing: each request reads again and returns null, so two
// requests make two reads.
void PicturesTest::aMissingPictureIsTriedAgainUntilItArrives()
{
    QTemporaryDir dir;
    PictureStore store(dir.path());
    QVERIFY(!store.picture(PictureId::cone));
    QVERIFY(!store.picture(PictureId::cone));
    QCOMPARE(store.fileReads(), 2);

    // A file that is not a picture is as good as none.
    QFile junk(dir.filePath(fileOf(PictureId::cone)));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    // Content that does not decode is treated like no file. It is not kept as a failure, which is
    // why the JPEG written next is still found.
    QVERIFY(!store.picture(PictureId::cone));

    // A 5 x 4 red image is written under cone's file name and is found on the next request at its
    // own size. From then on it is kept, and asking again adds no read.
    QImage img(5, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(dir.filePath(fileOf(PictureId::cone)), "JPEG"));
    const QPixmap* pic = store.picture(PictureId::cone);
    QVERIFY(pic);
    QCOMPARE(pic->size(), QSize(5, 4));
    // The count is taken here rather than written as a fixed number, so only "a found picture is
    // not read again" is checked, whatever the failed tries cost.
    const int reads = store.fileReads();
    QCOMPARE(store.picture(PictureId::cone), pic);
    QCOMPARE(store.fileReads(), reads);
}

// Only exact white (255, 255, 255) gets alpha 0, so 254, 255, 255 stays opaque. Stop, which the
// table does not mark, keeps all four columns opaque.
void PicturesTest::pureWhiteIsTransparentOnlyWhereTheTableSaysSo()
{
    QTemporaryDir dir;
    const QImage img = row({qRgb(255, 255, 255), qRgb(254, 255, 255), qRgb(0, 0, 0), qRgb(255, 255, 255)});
    put(dir, PictureId::AIM, img);  // white-transparent
    put(dir, PictureId::Stop, img); // plain
    PictureStore store(dir.path());
    QCOMPARE(alphas(store.picture(PictureId::AIM)), (QList<int>{0, 255, 255, 0}));
    QCOMPARE(alphas(store.picture(PictureId::Stop)), (QList<int>{255, 255, 255, 255}));

    // Drawn over a coloured background, the background shows through the white.
    QImage canvas(4, 1, QImage::Format_RGB32);
    // Painting AIM over blue 0, 0, 200 shows the blue through columns 0 and 3, the pure white
    // ones. Column 1 keeps its near-white colour.
    canvas.fill(qRgb(0, 0, 200));
    QPainter(&canvas).drawPixmap(0, 0, *store.picture(PictureId::AIM));
    QCOMPARE(canvas.pixel(0, 0), qRgb(0, 0, 200));
    QCOMPARE(canvas.pixel(1, 0), qRgb(254, 255, 255));
    QCOMPARE(canvas.pixel(3, 0), qRgb(0, 0, 200));
}

// Each row gives a picture, its mask and the alpha expected per column, which is 255 minus the
// mask's brightness: black 0 gives 255, grey 128 gives 127, white gives 0. A narrower mask leaves
// the columns past it at 255. A wider mask is cut to the picture's width, giving 2 values for a
// 2-pixel picture.
void PicturesTest::aMaskHidesWhereItIsWhite_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QImage>("mask");
    QTest::addColumn<QList<int>>("expected");
    const QRgb red = qRgb(220, 0, 0);
    QTest::newRow("black shows, grey partly, white hides")
        << row({red, red, red}) << row({qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(255, 255, 255)})
        << QList<int>{255, 127, 0};
    QTest::newRow("past a smaller mask the picture stays")
        << row({red, red, red, red}) << row({qRgb(255, 255, 255), qRgb(255, 255, 255)})
        << QList<int>{0, 0, 255, 255};
    QTest::newRow("a mask larger than the picture is cut")
        << row({red, red}) << row({qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0)}) << QList<int>{255, 0};
}

// The picture and its mask are saved as separate files, and the store puts the mask into the
// picture's alpha. The comparison allows a difference of 1, so rounding on the grey column passes.
void PicturesTest::aMaskHidesWhereItIsWhite()
{
    QFETCH(QImage, picture);
    QFETCH(QImage, mask);
    QFETCH(QList<int>, expected);
    QTemporaryDir dir;
    put(dir, PictureId::DATAICON60, picture);
    put(dir, PictureId::DATAICON60Mask, mask);
    PictureStore store(dir.path());
    const QPixmap* pic = store.picture(PictureId::DATAICON60);
    QVERIFY(pic);
    const QList<int> got = alphas(pic);
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i)
        QVERIFY2(std::abs(got[i] - expected[i]) <= 1, qPrintable(QStringLiteral("pixel %1: alpha %2, expected %3")
                                                                     .arg(i)
                                                                     .arg(got[i])
                                                                     .arg(expected[i])));
    // The colour itself is kept where it shows.
    const int shown = static_cast<int>(std::max_element(got.begin(), got.end()) - got.begin());
    // max_element takes the first column with the highest alpha: column 0 in the first and third
    // rows, column 2 in the second. Its red must still be 220, so the mask changes only alpha, not
    // colour.
    QCOMPARE(qRed(pic->toImage().convertToFormat(QImage::Format_ARGB32).pixel(shown, 0)), 220);
}

// Prosthesis40 needs its mask item. With only the picture on disk, the first request reads the
// picture and fails on the mask. The second request reads only the mask again, so the decoded
// picture is held while the mask is missing.
void PicturesTest::aMaskedPictureWaitsForItsMaskWithoutRereading()
{
    QTemporaryDir dir;
    put(dir, PictureId::Prosthesis40, row({qRgb(1, 2, 3), qRgb(4, 5, 6)}));
    PictureStore store(dir.path());
    QVERIFY(!store.picture(PictureId::Prosthesis40)); // no mask yet
    QVERIFY(!store.picture(PictureId::Prosthesis40));
    QCOMPARE(store.fileReads(), 3); // the picture once, the mask twice

    // Once the mask file exists, a single further read (the fourth) completes the picture. The
    // black mask column is shown and the white one hidden. The finished pixmap is then shared with
    // no more reads.
    put(dir, PictureId::Prosthesis40Mask, row({qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    const QPixmap* pic = store.picture(PictureId::Prosthesis40);
    QVERIFY(pic);
    QCOMPARE(store.fileReads(), 4);
    QCOMPARE(alphas(pic), (QList<int>{255, 0}));
    QCOMPARE(store.picture(PictureId::Prosthesis40), pic);
    QCOMPARE(store.fileReads(), 4);

    // Without its own file the masked picture is none, however often asked.
    QVERIFY(!store.picture(PictureId::quorvel601));
    QVERIFY(!store.picture(PictureId::quorvel601));
}

// Reading kavrenquarter60 already decoded its mask file. Asking for the mask item itself therefore
// costs no read, and it comes back as an ordinary opaque picture rather than as alpha.
void PicturesTest::theMaskItemIsTheMaskTheMaskedPictureUsed()
{
    QTemporaryDir dir;
    put(dir, PictureId::kavrenquarter60, row({qRgb(9, 9, 9)}));
    put(dir, PictureId::kavrenquarter60mask, row({qRgb(0, 0, 0)}));
    PictureStore store(dir.path());
    QVERIFY(store.picture(PictureId::kavrenquarter60));
    const int reads = store.fileReads();
    const QPixmap* mask = store.picture(PictureId::kavrenquarter60mask);
    QVERIFY(mask);
    QCOMPARE(store.fileReads(), reads); // already read for the masked picture
    QCOMPARE(alphas(mask), (QList<int>{255})); // a mask item is a plain picture
}

// The chimes file is created empty. The log shows the player was asked to open it once, at the
// folder path joined with chimes.wav, although sound() was called twice. Each play() on the shared
// Sound is logged by file name.
void PicturesTest::aSoundIsTriedOnceAndShared()
{
    QTemporaryDir dir;
    QFile f(dir.filePath(fileOf(SoundId::chimes)));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    auto log = std::make_shared<FakeSoundPlayer::Log>();
    SoundStore store(dir.path(), std::make_unique<FakeSoundPlayer>(log));
    Sound* chimes = store.sound(SoundId::chimes);
    QVERIFY(chimes);
    QCOMPARE(store.sound(SoundId::chimes), chimes);
    QCOMPARE(log->opened, QStringList{dir.filePath("chimes.wav")});
    chimes->play();
    chimes->play();
    QCOMPARE(log->played, (QStringList{"chimes.wav", "chimes.wav"}));
}

// The first request for Arrow finds no file, and that result is kept for the store's lifetime. The
// file created afterwards is ignored, and the player was asked to open only once.
void PicturesTest::aMissingSoundStaysMissingForTheRun()
{
    QTemporaryDir dir;
    auto log = std::make_shared<FakeSoundPlayer::Log>();
    SoundStore store(dir.path(), std::make_unique<FakeSoundPlayer>(log));
    QVERIFY(!store.sound(SoundId::Arrow));
    QFile f(dir.filePath(fileOf(SoundId::Arrow)));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(!store.sound(SoundId::Arrow));
    QCOMPARE(log->opened.size(), 1);

    // Without a resources folder nothing is even tried.
    auto log2 = std::make_shared<FakeSoundPlayer::Log>();
    SoundStore nowhere(dir.filePath("no such folder"), std::make_unique<FakeSoundPlayer>(log2));
    QVERIFY(!nowhere.sound(SoundId::button16));
    QVERIFY(!nowhere.sound(SoundId::button16));
    QVERIFY(log2->opened.isEmpty());
}

// Only the row named wave counts as a sound. Another RIFF type, a four-byte start, an empty file
// and plain text are all rejected. The first two literals give their length, 16, because they
// contain zero bytes, which would otherwise end the QByteArray early.
void PicturesTest::onlyRiffWaveFilesAreSounds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("sound");
    QTest::newRow("wave") << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) << true;
    QTest::newRow("other riff") << QByteArray("RIFF\x24\0\0\0AVI LIST", 16) << false;
    QTest::newRow("short") << QByteArray("RIFF") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("text") << QByteArray("This is not a sound at all.") << false;
}

// Writes the row's bytes to x.wav and checks looksLikeWav. For every rejected row, the real
// QtSoundPlayer must also refuse to open the file. A path with no file behind it is never a sound.
void PicturesTest::onlyRiffWaveFilesAreSounds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, sound);
    QTemporaryDir dir;
    const QString path = dir.filePath("x.wav");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QCOMPARE(looksLikeWav(path), sound);
    if (!sound)
        QVERIFY(!QtSoundPlayer().open(path));
    QVERIFY(!looksLikeWav(dir.filePath("missing.wav")));
}

// Depends on the environment: resourcesFolder() must equal KAVREN_RESOURCES, and that folder must
// hold TopLtFoot and DATAICON60. The named accessor and picture(id) return one pointer. DATAICON60
// gets an alpha channel from its mask.
void PicturesTest::theAccessorsReadTheResourcesFolder()
{
    // CTest points KAVREN_RESOURCES at the build's share/kavren.
    QCOMPARE(resourcesFolder(), qEnvironmentVariable("KAVREN_RESOURCES"));
    QCOMPARE(Pictures::store().folder(), resourcesFolder());
    const QPixmap* foot = Pictures::TopLtFoot();
    QVERIFY(foot);
    QCOMPARE(Pictures::TopLtFoot(), foot);
    QCOMPARE(Pictures::picture(PictureId::TopLtFoot), foot);
    QVERIFY(Pictures::DATAICON60());
    QVERIFY(Pictures::DATAICON60()->hasAlphaChannel());

    // Tests may put a store of their own behind the accessors.
    QTemporaryDir dir;
    // replaceStore hands back the store it replaces. An empty-folder store can therefore stand in
    // (TopLtFoot is null there) and the old store be put back, still holding the same pixmap.
    auto previous = Pictures::replaceStore(std::make_unique<PictureStore>(dir.path()));
    QVERIFY(!Pictures::TopLtFoot());
    Pictures::replaceStore(std::move(previous));
    QCOMPARE(Pictures::TopLtFoot(), foot);

    // Sounds are swapped the same way: the real folder is used with a fake player, so playing the
    // camera shutter is logged by file name instead of heard. The previous store is restored at
    // the end.
    auto log = std::make_shared<FakeSoundPlayer::Log>();
    auto oldSounds = Sounds::replaceStore(
        std::make_unique<SoundStore>(resourcesFolder(), std::make_unique<FakeSoundPlayer>(log)));
    QVERIFY(Sounds::CameraShutter());
    Sounds::CameraShutter()->play();
    QCOMPARE(log->played, QStringList{"Camera Shutter.wav"});
    Sounds::replaceStore(std::move(oldSounds));
}

// Opens a sound the build made with the real player and plays it. Only a failure to open fails the
// test. The 50 ms wait keeps the event loop running while playback starts, and no result of
// playing is checked.
void PicturesTest::theQtPlayerPlaysAMadeSoundQuietlyWithoutASoundCard()
{
    auto sound = QtSoundPlayer().open(QDir(resourcesFolder()).filePath("button-16.wav"));
    QVERIFY(sound);
    sound->play();
    QTest::qWait(50);
}

// Every picture in the table must decode, with its format judged from content rather than name,
// and must not be empty. The detected format must match the extension, with jpg counted as jpeg
// because Qt names the format that way. Every sound must pass looksLikeWav and be over 1000 bytes.
void PicturesTest::everyFileOfTheTablesIsMadeByTheBuild()
{
    const QDir folder(resourcesFolder());
    for (const auto& item : Resources::pictures) {
        const QString name = QString::fromUtf8(item.file.data(), static_cast<qsizetype>(item.file.size()));
        QImageReader reader(folder.filePath(name));
        reader.setDecideFormatFromContent(true);
        QImage img;
        QVERIFY2(reader.read(&img), qPrintable(name + ": " + reader.errorString()));
        QVERIFY2(!img.isNull() && img.width() > 0, qPrintable(name));
        // Written in the format its extension names.
        const QString suffix = QFileInfo(name).suffix().toLower();
        const QByteArray expected = suffix == "jpg" ? "jpeg" : suffix.toLatin1();
        const QByteArray format = QImageReader::imageFormat(folder.filePath(name));
        QVERIFY2(format == expected, qPrintable(name + " is " + format));
    }
    for (const auto& item : Resources::sounds) {
        const QString name = QString::fromUtf8(item.file.data(), static_cast<qsizetype>(item.file.size()));
        QVERIFY2(looksLikeWav(folder.filePath(name)), qPrintable(name));
        QVERIFY2(QFileInfo(folder.filePath(name)).size() > 1000, qPrintable(name));
    }
    // Nothing more than the tables name.
    const auto count = static_cast<qsizetype>(Resources::pictureCount + Resources::soundCount);
    // entryList with QDir::Files counts files only, so subfolders never affect the total.
    QCOMPARE(folder.entryList(QDir::Files).size(), count);
}

// Each row is named by the picture's item name from the table. The id is stored as an int so the
// data column needs no registered type. The sizes are checked against the real built files through
// the shared accessors.
void PicturesTest::picturesHaveTheSizesTheirUsersDrawThemAt_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QSize>("size");
    auto row = [](PictureId id, QSize size) {
        const auto name = Resources::picture(id).item;
        QTest::newRow(std::string(name).c_str()) << static_cast<int>(id) << size;
    };
    row(PictureId::TopLtFoot, {400, 576});
    row(PictureId::TopRtFoot, {400, 576});
    row(PictureId::RightLateralheelstrike, {367, 253});
    row(PictureId::RightfootLateralandflat, {367, 253});
    row(PictureId::RightfootLateralandtoeoff, {367, 253});
    row(PictureId::cone, {100, 150});
    row(PictureId::baby, {100, 150});
    row(PictureId::smallclock1, {100, 150});
    row(PictureId::waytogo, {100, 150});
    row(PictureId::dorvanlogo, {556, 153});
    row(PictureId::KavrenAKSplash, {176, 308});
    row(PictureId::KavrenLogoTiny, {142, 40});
    row(PictureId::batterygreen, {42, 19});
    row(PictureId::batteryamber, {42, 19});
    row(PictureId::batteryred, {42, 19});
    row(PictureId::batterydisabled, {42, 19});
    row(PictureId::BLUETOOTH20, {15, 21});
    row(PictureId::BLUETOOTH20disabled, {15, 21});
    row(PictureId::pushthebtn, {216, 300});
    row(PictureId::frontUpsmall2, {79, 44});
    row(PictureId::frontDnsmall2, {79, 44});
    row(PictureId::topsmall, {80, 80});
    row(PictureId::ttlimbhtsmall, {80, 174});
    row(PictureId::tflimbhtsmall, {80, 174});
    row(PictureId::TTMoment, {124, 212});
    row(PictureId::TFMoment, {124, 212});
    row(PictureId::QUILSoftwareLogoHorizontalSmall, {452, 193});
    row(PictureId::quorvel601, {60, 60}); // fits the progress window's 66 x 60 canvas
}

// Casts the id back and looks it up in the real resources folder. A missing or undecodable file
// fails before the size is compared.
void PicturesTest::picturesHaveTheSizesTheirUsersDrawThemAt()
{
    QFETCH(int, id);
    QFETCH(QSize, size);
    const QPixmap* pic = Pictures::picture(static_cast<PictureId>(id));
    QVERIFY(pic);
    QCOMPARE(pic->size(), size);
}

// SetFolderPermissionScript must create the nested shared/Velmora folders and return true, and the
// probe file proves the folder can be written. Calling it again on the existing folder also
// succeeds. It returns false when a plain file stands in the path, and for an empty path.
void PicturesTest::theFolderHelperMakesAWritableFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("shared/Velmora");
    QVERIFY(SetFolderPermissionScript(folder));
    QVERIFY(QFileInfo(folder).isDir());
    QFile probe(folder + "/probe");
    QVERIFY(probe.open(QIODevice::WriteOnly));
    probe.close();
    QVERIFY(SetFolderPermissionScript(folder)); // already there
    // A folder that cannot be made: its parent is a file.
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(!SetFolderPermissionScript(dir.filePath("plain/Velmora")));
    QVERIFY(!SetFolderPermissionScript(QString()));
}

// The icon must load and offer at least the 16 and 256 sizes. A 32 x 32 pixmap drawn from it must
// have a centre pixel that is not fully transparent, so an icon that loads but is blank fails.
void PicturesTest::theApplicationIconComesFromTheIconsMadeBesideThePictures()
{
    // The build makes the icon in share/icons/hicolor beside share/kavren,
    // as an installation does; every size it made is offered.
    const QIcon icon = applicationIcon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(256, 256)));
    const QImage small = icon.pixmap(QSize(32, 32)).toImage();
    QCOMPARE(small.size(), QSize(32, 32));
    QVERIFY(small.pixelColor(16, 16).alpha() > 0);
}

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
