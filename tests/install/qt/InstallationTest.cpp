// The installation as `cmake --install` makes it. The test installs the build
// into a temporary prefix, moves the prefix elsewhere (nothing in it may name
// the folder it was installed to) and runs the installed programs from there:
// no KAVREN_RESOURCES, no library path, configuration and working folders of
// their own, so nothing leads them back to the build tree.
//
// Whether the installed program finds every resource is shown in two halves,
// with nothing added to the program for the test: every picture and sound of
// the resource table lies in <prefix>/share/kavren and reads through the
// application's own loaders; and the installed program, started offscreen,
// opens its pictures from that folder (the kernel's inotify reports each file
// it opens there) while loading none of its libraries from the build tree.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "shell/ResourceTable.h"
#include "shell/qt/PictureStore.h"
#include "shell/qt/Sounds.h"

namespace {

// Passes the view's data with its size, so the view need not end in a null byte and nothing past
// its end is read.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Picture files first, then sound files, as the resource table names them; duplicates are kept.
// The list is sorted before it is compared with the installed folder, and it is also used to judge
// the names of files the running program opens.
QStringList tableFiles()
{
    QStringList files;
    for (const auto& p : Resources::pictures)
        files << qs(p.file);
    for (const auto& s : Resources::sounds)
        files << qs(s.file);
    return files;
}

// The directory's events, read without blocking.
class OpenWatch {
public:
    // A non-blocking descriptor lets opened() return once the queue is empty. Close-on-exec keeps
    // the descriptor out of the program QProcess starts. IN_OPEN on the folder reports opens of
    // its files by any process, the started program among them. If init fails, fd_ stays negative,
    // no watch is added, and watching() reports false.
    explicit OpenWatch(const QString& folder)
    {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0)
            watch_ = inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN);
    }
    // Closing the inotify descriptor also drops its watch.
    ~OpenWatch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // Both must hold: a descriptor can exist while the watch failed, for example when the folder
    // is missing.
    bool watching() const { return fd_ >= 0 && watch_ >= 0; }

    // The names of the files opened since the last call.
    QStringList opened()
    {
        QStringList names;
        // The buffer is aligned for inotify_event so the cast below reads aligned fields. Reads
        // repeat until the queue is drained, however many events it holds.
        alignas(inotify_event) char buf[8192];
        for (;;) {
            // On an empty queue the non-blocking read fails with EAGAIN, returning -1, which ends
            // the loop, as 0 would.
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0)
                break;
            // Each record is a header followed by len bytes of null-padded name. For example,
            // "a.png" with len 16 advances by sizeof(inotify_event) + 16.
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                // Events about the watched folder itself carry no name (len 0), and opened
                // subfolders are skipped, so only file names are returned.
                if (e->len > 0 && !(e->mask & IN_ISDIR))
                    names << QFile::decodeName(e->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return names;
    }

private:
    int fd_ = -1;
    int watch_ = -1;
};

} // namespace

// Every test uses the one installation that initTestCase makes and moves into dir_, so
// initTestCase must run first. Each program started gets the environment from environment().
class InstallationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void installsTheProgramsAndTheyRunFromThePrefix_data();
    void installsTheProgramsAndTheyRunFromThePrefix();
    void installsEveryPictureAndSoundAndNothingElse();
    void installsAValidDesktopEntryWithItsIcon();
    void installedProgramOpensItsPicturesFromThePrefix();

private:
    // Maps a path into the moved installation. With the default empty path, it gives the prefix
    // folder itself.
    QString prefix(const QString& path = {}) const { return dir_.filePath("moved/" + path); }
    QProcessEnvironment environment() const;
    // The libraries the dynamic loader started for a program, from the
    // loader's own account of its work (LD_DEBUG) in `loaderLog`.
    static QStringList loadedLibraries(const QString& loaderLog);
    void checkLibraries(const QString& loaderLog);

    // Holds home, config, runtime, work and the moved prefix. QTemporaryDir removes it with its
    // contents when the test object is destroyed.
    QTemporaryDir dir_;
};

// Removes every variable that could lead a program back to the build tree or inject libraries. The
// offscreen platform lets the window start without a display. LD_DEBUG=libs makes the glibc loader
// report its work on standard error, which loadedLibraries parses.
QProcessEnvironment InstallationTest::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"KAVREN_RESOURCES", "KAVREN_PORTS", "LD_LIBRARY_PATH", "LD_PRELOAD"})
        env.remove(name);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", dir_.filePath("home"));
    env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
    // initTestCase limits this folder to its owner, as Qt expects of a runtime folder.
    env.insert("XDG_RUNTIME_DIR", dir_.filePath("runtime"));
    env.insert("LD_DEBUG", "libs");
    return env;
}

QStringList InstallationTest::loadedLibraries(const QString& loaderLog)
{
    QStringList libraries;
    // The loader writes one "calling init: <path>" line per library it initialises.
    // canonicalFilePath resolves symbolic links so the prefix comparisons in checkLibraries match
    // real locations.
    static const QRegularExpression init(QStringLiteral("calling init: (\\S+)"));
    for (auto m = init.globalMatch(loaderLog); m.hasNext();)
        libraries << QFileInfo(m.next().captured(1)).canonicalFilePath();
    return libraries;
}

void InstallationTest::checkLibraries(const QString& loaderLog)
{
    // The trailing slash keeps a sibling folder from matching. For example, build "/tmp/b" must
    // not match "/tmp/b2/lib.so".
    const QString build = QFileInfo(QStringLiteral(KAVREN_BUILD_DIR)).canonicalFilePath() + '/';
    const QString ours = QFileInfo(prefix("lib/kavren")).canonicalFilePath() + '/';
    const QStringList libraries = loadedLibraries(loaderLog);
    // An empty list would let the loop below pass without checking anything.
    QVERIFY2(!libraries.isEmpty(), qPrintable("the loader said nothing:\n" + loaderLog.left(2000)));
    for (const QString& lib : libraries) {
        QVERIFY2(!lib.startsWith(build), qPrintable(lib + " comes from the build tree"));
        // Our own libraries must come from <prefix>/lib/kavren. System and Qt libraries only need
        // to come from outside the build tree.
        if (QFileInfo(lib).fileName().startsWith("libkavren"))
            QVERIFY2(lib.startsWith(ours), qPrintable(lib + " is not the installed one"));
    }
}

void InstallationTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    for (const char* folder : {"home", "config", "runtime", "work"})
        QVERIFY(QDir(dir_.path()).mkpath(folder));
    // Owner-only access (0700) for the runtime folder.
    QFile::setPermissions(dir_.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);

    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    // The build is installed to "installed". Renaming it to "moved" afterwards makes any absolute
    // path recorded during installation point nowhere. The install may take up to two minutes.
    install.start(QStringLiteral(KAVREN_CMAKE),
                  {"--install", QStringLiteral(KAVREN_BUILD_DIR), "--prefix", dir_.filePath("installed")});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
    QVERIFY(QDir(dir_.path()).rename("installed", "moved"));
}

void InstallationTest::installsTheProgramsAndTheyRunFromThePrefix_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");
    // The inspector reads a record; the emulator, its port open, waits for
    // the application until it is told to quit.
    QTest::newRow("inspector") << "kavren-inspect" << QStringList{"record.XLS"} << "version";
    // Each row names a program, its arguments, and a piece of standard output that shows it is
    // running. The emulator prints its port's /dev/ path.
    QTest::newRow("emulator") << "kavren-emulator" << QStringList{} << "/dev/";
}

void InstallationTest::installsTheProgramsAndTheyRunFromThePrefix()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    const QString path = prefix("bin/" + program);
    QVERIFY2(QFileInfo(path).isExecutable(), qPrintable(path));
    QVERIFY(QFileInfo(prefix("bin/kavren")).isExecutable());

    const QString work = dir_.filePath("work");
    // QFile::copy does not overwrite, so the copy left by the previous row is removed first.
    QFile::remove(work + "/record.XLS");
    QVERIFY(QFile::copy(QStringLiteral(KAVREN_FIXTURES "/records/text_v4.XLS"), work + "/record.XLS"));
    QProcess run;
    run.setProcessEnvironment(environment());
    run.setWorkingDirectory(work);
    run.start(path, arguments);
    QVERIFY2(run.waitForStarted(10000), qPrintable(run.errorString()));
    QByteArray out;
    // Polls in 100 ms steps, at most 300 times, until the expected text appears or the program
    // ends.
    for (int waited = 0; !out.contains(says.toUtf8()) && waited < 30000; waited += 100) {
        run.waitForReadyRead(100);
        out += run.readAllStandardOutput();
        if (run.state() == QProcess::NotRunning)
            break;
    }
    out += run.readAllStandardOutput();
    // A program still running, such as the emulator, is told to quit on standard input. If it has
    // to be killed, its exit status is not NormalExit and the comparison below fails.
    if (run.state() != QProcess::NotRunning) {
        run.write("quit\n");
        if (!run.waitForFinished(10000))
            run.kill();
    }
    run.waitForFinished(10000);
    // Standard error holds only the loader's log, because the channels are not merged here.
    const QString loaderLog = QString::fromLocal8Bit(run.readAllStandardError());
    QVERIFY2(out.contains(says.toUtf8()), qPrintable(out + "\n" + loaderLog.right(2000)));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    checkLibraries(loaderLog);
}

void InstallationTest::installsEveryPictureAndSoundAndNothingElse()
{
    const QString folder = prefix("share/kavren");
    QStringList expected = tableFiles();
    // Hidden and system entries are included so that any stray file fails the comparison. Both
    // lists are sorted because the directory order and the table order differ.
    QStringList installed = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    expected.sort();
    installed.sort();
    QCOMPARE(installed, expected);

    // Read as the application reads them: masks applied, white made clear.
    PictureStore pictures(folder);
    // Picture ids are taken as 0 to pictureCount - 1, each read through the application's own
    // store.
    for (std::size_t i = 0; i < Resources::pictureCount; ++i) {
        const QPixmap* pic = pictures.picture(static_cast<Resources::PictureId>(i));
        QVERIFY2(pic && !pic->isNull(), qPrintable(qs(Resources::pictures[i].file)));
    }
    for (const auto& s : Resources::sounds)
        QVERIFY2(looksLikeWav(folder + "/" + qs(s.file)), qPrintable(qs(s.file)));
}

void InstallationTest::installsAValidDesktopEntryWithItsIcon()
{
    const QString entry = prefix("share/applications/kavren.desktop");
    QVERIFY2(QFileInfo(entry).isFile(), qPrintable(entry));

    const QString validator = QStringLiteral(KAVREN_DESKTOP_FILE_VALIDATE);
    QVERIFY2(QFileInfo(validator).isExecutable(),
             "desktop-file-validate is missing: install desktop-file-utils (scripts/ensure-deps.sh does)");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {entry});
    QVERIFY(validate.waitForFinished(30000));
    const QByteArray said = validate.readAll();
    // The validator must both succeed and print nothing, so warnings and hints fail the test too.
    QVERIFY2(validate.exitCode() == 0 && said.trimmed().isEmpty(), said.constData());

    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QString exec, icon;
    // Only Exec's first word is kept: "Exec=kavren %F" gives "kavren".
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.startsWith("Exec="))
            exec = line.mid(5).section(' ', 0, 0);
        else if (line.startsWith("Icon="))
            icon = line.mid(5);
    }
    QCOMPARE(exec, QStringLiteral("kavren"));
    QVERIFY(QFileInfo(prefix("bin/" + exec)).isExecutable());

    // The theme's sizes, each picture as large as its folder says and not blank.
    QSet<int> sizes;
    // Matches paths such as ".../48x48/apps/<icon>.png", with the icon name escaped. Any other
    // file under the hicolor tree fails the match below.
    static const QRegularExpression sized(QStringLiteral("/(\\d+)x(\\d+)/apps/") + QRegularExpression::escape(icon) +
                                          "\\.png$");
    for (QDirIterator it(prefix("share/icons/hicolor"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const auto m = sized.match(path);
        QVERIFY2(m.hasMatch(), qPrintable(path + " is no icon of " + icon));
        const int size = m.captured(1).toInt();
        QCOMPARE(m.captured(2).toInt(), size);
        const QImage img(path);
        QCOMPARE(img.size(), QSize(size, size));
        // An opaque centre and a transparent corner show the icon has an alpha channel and is not
        // blank.
        QVERIFY2(img.hasAlphaChannel() && img.pixelColor(size / 2, size / 2).alpha() == 255, qPrintable(path));
        QCOMPARE(img.pixelColor(0, 0).alpha(), 0);
        sizes << size;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        QVERIFY2(sizes.contains(size), qPrintable(QString("no %1x%1 icon").arg(size)));
}

void InstallationTest::installedProgramOpensItsPicturesFromThePrefix()
{
    // The watch is set before the program starts, so no open is missed.
    OpenWatch watch(prefix("share/kavren"));
    QVERIFY2(watch.watching(), qPrintable(QString("inotify: ") + qt_error_string(errno)));

    QProcess kavren;
    kavren.setProcessEnvironment(environment());
    kavren.setWorkingDirectory(dir_.filePath("work"));
    kavren.start(prefix("bin/kavren"), {});
    QVERIFY2(kavren.waitForStarted(10000), qPrintable(kavren.errorString()));

    // Its first window shows pictures of the table: wait for them.
    const QStringList table = tableFiles();
    QStringList opened;
    // Waits up to 60 s. waitForFinished serves as a 100 ms pause that also ends early if the
    // program exits. The wait stops at the first opened name that is in the table.
    for (int waited = 0; waited < 60000 && kavren.state() == QProcess::Running; waited += 100) {
        kavren.waitForFinished(100);
        opened << watch.opened();
        if (std::any_of(opened.begin(), opened.end(), [&](const QString& f) { return table.contains(f); }))
            break;
    }
    // Recorded before kill, after which the state is no longer Running.
    const bool running = kavren.state() == QProcess::Running;
    kavren.kill();
    kavren.waitForFinished(10000);
    const QString log = QString::fromLocal8Bit(kavren.readAllStandardError());
    QVERIFY2(running, qPrintable("the installed program ended at once:\n" + log.right(3000)));
    QVERIFY2(!opened.isEmpty(), "the installed program opened nothing in <prefix>/share/kavren");
    // Every file opened in the folder, not only the first, must belong to the resource table.
    for (const QString& f : opened)
        QVERIFY2(table.contains(f), qPrintable(f + " is not in the resource table"));
    checkLibraries(log);
}

QTEST_MAIN(InstallationTest)
#include "InstallationTest.moc"
