// The technical support information window: one snapshot of the shared
// objects, one window at a time, nothing that takes typing.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>

#include "ServiceWindowFixture.h"
#include "service/ServiceLayout.h"

namespace {

QString textOf(QWidget* w)
{
    if (auto* f = qobject_cast<QLineEdit*>(w))
        return f->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return "<none>";
}

} // namespace

class SupportWinTest : public QObject {
    Q_OBJECT
private slots:
    // The window is built directly from the fixture's objects, without being opened through the
    // fixture, so no connected unit has filled it yet.
    void aNewWindowShowsUnknownsAndStarsUntilItIsFilled()
    {
        ServiceWindowFixture s;
        SupportWin w(SupportWin::Parts{s.f.master, s.f.sensor, s.f.live, s.f.prefs, s.f.link.Bluetooth.connection()});
        QCOMPARE(w.windowTitle(), QString("Technical Support Information..."));
        int fields = 0;
        for (const ControlTable::Row& row : SupportLayout::controls()) {
            QWidget* c = w.control(row.name);
            // The failure message is the row's name, so a control in the layout table that the
            // window never created is reported by name.
            QVERIFY2(c, row.name.data());
            if (auto* f = qobject_cast<QLineEdit*>(c)) {
                ++fields;
                QVERIFY(f->isReadOnly());
                QCOMPARE(f->text(), QString());
            }
        }
        // Only line edits are counted; labels and other controls in the table are not.
        QCOMPARE(fields, 24);
        // These controls read "Unknown" although every line edit was just shown to be empty, so
        // each of them is a label, not a line edit.
        for (const char* name : {"MasterIDFld", "mstrVersionFld", "Firmwarefld", "masterbattfld", "versionfld",
                                 "creationfld", "locationfld", "serialportfld", "portnamefld"})
            QCOMPARE(textOf(w.control(name)), QString("Unknown"));
        for (const char* name : {"lrunits", "apunits", "axunits", "tempunits"})
            QCOMPARE(textOf(w.control(name)), QString("*"));
        QVERIFY(w.control("StaticText1")->font().underline());
        QVERIFY(w.control("StaticText1")->font().bold());
    }

    void itFillsOnceFromTheConnectedUnits()
    {
        ServiceWindowFixture s;
        s.units(Globals::myunits::metric);
        QVERIFY(s.connected());
        // Only sample 0 is meant to appear: index 1 of the raw samples and index 5 of the real
        // values hold values that would show up if another index were read.
        s.f.live.LRraw[0] = 2060;
        s.f.live.LRval[0] = 10;
        s.f.live.LRraw[1] = 9999;
        s.f.live.LRval[5] = 77;
        SupportWin* w = s.openSupport();
        QVERIFY(w->isVisible());
        QCOMPARE(textOf(w->control("MasterIDFld")), QString("KM2-00417"));
        QCOMPARE(textOf(w->control("mstrVersionFld")), QString("2"));
        QVERIFY(!textOf(w->control("Firmwarefld")).isEmpty());
        QCOMPARE(textOf(w->control("serialnum")), QString("01234"));
        QCOMPARE(textOf(w->control("modelnum")), QString("2"));
        QCOMPARE(textOf(w->control("lrfldA")), QString("+.0500"));
        QCOMPARE(textOf(w->control("tcfield")), QString("36"));
        QCOMPARE(textOf(w->control("tempfld")), QString("+25.500"));
        // Raw and real of one sample.
        QCOMPARE(textOf(w->control("LRRaw")), QString("2060"));
        QCOMPARE(textOf(w->control("lrVal")), QString("+10.0"));
        QCOMPARE(textOf(w->control("lrunits")), QString("Nm"));
        QCOMPARE(textOf(w->control("versionfld")), QString("Unknown"));

        // A second request answers the same window, unchanged; after closing, a new one.
        s.f.live.LRraw[0] = 1111;
        QCOMPARE(s.openSupport(), w);
        QCOMPARE(textOf(w->control("LRRaw")), QString("2060"));
        w->close();
        // Deferred deletions are flushed before openWindow is checked; the window is expected to
        // be gone only after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!SupportWin::openWindow());
        SupportWin* again = s.openSupport();
        QCOMPARE(textOf(again->control("LRRaw")), QString("1111"));
    }

    // One shrink and one enlargement, so the heading must come back unmoved whichever way the
    // window is sized.
    void itResizesKeepingTheLeftColumnsInPlace()
    {
        ServiceWindowFixture s;
        SupportWin* w = s.openSupport();
        const QRect heading = w->control("StaticText2")->geometry();
        w->resize(64, 64);
        w->resize(900, 700);
        QCOMPARE(w->control("StaticText2")->geometry(), heading);
        QCOMPARE(w->content()->minimumSize(), QSize(64, 64));
    }
};

QTEST_MAIN(SupportWinTest)
#include "SupportWinTest.moc"
