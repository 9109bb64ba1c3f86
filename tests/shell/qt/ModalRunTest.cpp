// The run of a modal dialog: answered, it tells the answer and the dialog can
// be read; when the window it belongs to is closed or deleted while it runs
// (its parent, a window its parent lies in, the owner it was given, the
// window whose command opened it), its loop ends, the dialog is rejected and
// the caller is told, and nothing is deleted twice. Meant for the sanitizer
// build, where a dialog deleted twice or a window used after it went fails.
#include <QtTest>

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "shell/qt/ModalRun.h"
#include "shell/qt/alertWin.h"
#include "support/qt/WindowGoes.h"

Q_DECLARE_METATYPE(WindowGoes::Way)

namespace {

using Way = WindowGoes::Way;

// Each kind of dialog the application runs.
enum class Kind { dialog, messageBox, fileDialog, message };
// How the dialog belongs to the window that goes.
enum class Tie { parent, owner, parentsWindow, command };

QDialog* make(Kind kind, QWidget* parent)
{
    switch (kind) {
    case Kind::dialog: return new QDialog(parent);
    case Kind::messageBox:
        return new QMessageBox(QMessageBox::Warning, "Kavren", "Replace it?", QMessageBox::Yes | QMessageBox::No,
                               parent);
    case Kind::fileDialog: {
        auto* d = new QFileDialog(parent);
        d->setOption(QFileDialog::DontUseNativeDialog, true);
        return d;
    }
    case Kind::message: return new alertWin(parent);
    }
    return nullptr;
}

const char* name(Kind k)
{
    switch (k) {
    case Kind::dialog: return "dialog";
    case Kind::messageBox: return "message box";
    case Kind::fileDialog: return "file dialog";
    case Kind::message: return "message window";
    }
    return "";
}

const char* name(Tie t)
{
    switch (t) {
    case Tie::parent: return "its parent";
    case Tie::owner: return "its owner";
    case Tie::parentsWindow: return "the window its parent lies in";
    case Tie::command: return "the window whose command opened it";
    }
    return "";
}

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Tie)

class ModalRunTest : public QObject {
    Q_OBJECT

private slots:
    void theDialogEndsWhenItsWindowGoes_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Tie>("tie");
        QTest::addColumn<Way>("way");
        for (Kind k : {Kind::dialog, Kind::messageBox, Kind::fileDialog, Kind::message})
            for (Tie t : {Tie::parent, Tie::owner, Tie::parentsWindow, Tie::command})
                for (Way w : {Way::closed, Way::deleted})
                    QTest::addRow("%s, %s %s", name(k), name(t), wayName(w)) << k << t << w;
    }

    void theDialogEndsWhenItsWindowGoes()
    {
        QFETCH(Kind, kind);
        QFETCH(Tie, tie);
        QFETCH(Way, way);
        // The window that goes (closed, it stays to be shown again); for a
        // parent's window, a window that lies in it holds the dialog's parent.
        QPointer<QWidget> window = new QWidget;
        window->show();
        QPointer<QWidget> inner;
        QWidget* parent = nullptr;
        QWidget* owner = nullptr;
        // A command of another window runs around this window's.
        QWidget other;
        std::unique_ptr<ModalRun::Command> outerCommand, command;
        switch (tie) {
        case Tie::parent: parent = window; break;
        case Tie::owner: owner = window; break;
        case Tie::parentsWindow: {
            inner = new QWidget(window, Qt::Dialog);
            auto* box = new QWidget(inner);
            new QVBoxLayout(box);
            inner->show();
            parent = box;
            break;
        }
        case Tie::command:
            outerCommand = std::make_unique<ModalRun::Command>(&other);
            command = std::make_unique<ModalRun::Command>(window);
            break;
        }
        QPointer<QDialog> dialog = make(kind, parent);
        bool answered = true;
        int result = -1;
        {
            std::unique_ptr<ModalRun> made =
                tie == Tie::command ? std::make_unique<ModalRun>(dialog, ModalRun::ofCommand)
                                    : std::make_unique<ModalRun>(dialog, owner);
            ModalRun& run = *made;
            WindowGoes goes([&](QWidget* m) { return m == dialog; }, [&] { goAway(window, way); });
            answered = run.exec();
            result = run.result();
            QVERIFY(goes.acted());
            QVERIFY(!goes.lingered());
            // Ended, not only hidden: the loop has returned here.
            QVERIFY(!dialog || !dialog->isVisible());
        }
        QVERIFY(!answered);
        QCOMPARE(result, int(QDialog::Rejected));
        // Gone with the run, if not with its parent before it.
        QVERIFY(!dialog);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(window.isNull(), way == Way::deleted);
        command.reset();
        outerCommand.reset();
        delete window.data();
        QVERIFY(!inner);
    }

    // Answered, the dialog can be read (a message that deletes itself on
    // closing too), and goes with the run.
    void anAnsweredDialogTellsItsAnswer_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("withOwner");
        for (Kind k : {Kind::dialog, Kind::messageBox, Kind::message})
            for (bool o : {false, true})
                QTest::addRow("%s, %s", name(k), o ? "owned" : "on its own") << k << o;
    }

    void anAnsweredDialogTellsItsAnswer()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, withOwner);
        QWidget window;
        window.show();
        QPointer<QDialog> dialog = make(kind, withOwner ? &window : nullptr);
        auto* box = qobject_cast<QMessageBox*>(dialog.data());
        {
            ModalRun run(dialog, withOwner ? &window : nullptr);
            WindowGoes answers([&](QWidget* m) { return m == dialog; },
                               [&] {
                                   if (box)
                                       box->button(QMessageBox::Yes)->click();
                                   else if (auto* alert = qobject_cast<alertWin*>(dialog.data()))
                                       alert->PushButton1->click();
                                   else
                                       dialog->accept();
                               });
            QVERIFY(run.exec());
            QVERIFY(answers.acted());
            QVERIFY(dialog);
            QCOMPARE(run.result(), box ? int(QMessageBox::Yes) : kind == Kind::message ? int(QDialog::Rejected)
                                                                                        : int(QDialog::Accepted));
            if (box)
                QCOMPARE(box->clickedButton(), box->button(QMessageBox::Yes));
        }
        QVERIFY(!dialog);
        QVERIFY(window.isVisible());
    }

    // A dialog opened from within another one's loop, for the window the
    // outer one belongs to (a folder chosen from a setup window within
    // Preferences): both end when that window is deleted.
    void nestedDialogsEndTogether_data()
    {
        QTest::addColumn<Way>("way");
        for (Way w : {Way::closed, Way::deleted})
            QTest::addRow("%s", wayName(w)) << w;
    }

    void nestedDialogsEndTogether()
    {
        QFETCH(Way, way);
        QPointer<QWidget> window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QPointer<QDialog> outer = new QDialog(window);
        outer->setWindowModality(Qt::WindowModal);
        QPointer<QDialog> inner;
        bool innerAnswered = true;
        bool outerAnswered = true;
        WindowGoes goes([&](QWidget* m) { return inner && m == inner; }, [&] { goAway(window, way); });
        QTimer::singleShot(0, outer, [&] {
            const ModalRun::Command command(outer);
            inner = make(Kind::fileDialog, nullptr);
            ModalRun run(inner, ModalRun::ofCommand);
            innerAnswered = run.exec();
        });
        {
            ModalRun run(outer, window);
            outerAnswered = run.exec();
        }
        QVERIFY(goes.acted());
        QVERIFY(!innerAnswered);
        QVERIFY(!outerAnswered);
        QVERIFY(!inner);
        QVERIFY(!outer);
        QTRY_VERIFY(!window);
    }

    // An owner already gone: nothing is shown.
    void aDialogForAWindowAlreadyGoneIsNotShown()
    {
        auto* window = new QWidget;
        QPointer<QDialog> dialog = new QDialog;
        ModalRun run(dialog, window);
        delete window;
        QVERIFY(!run.exec());
        QVERIFY(!dialog->isVisible());
    }

    // Once a dialog of a command has ended because the command's window
    // went (closed, not deleted), the command's later dialogs are not shown:
    // a save dialog asked again for a window no longer there.
    void aCommandsLaterDialogsAreNotShownOnceItsWindowWent()
    {
        QWidget window;
        window.show();
        const ModalRun::Command command(&window);
        QPointer<QDialog> first = make(Kind::fileDialog, nullptr);
        {
            ModalRun run(first, ModalRun::ofCommand);
            WindowGoes goes([&](QWidget* m) { return m == first; }, [&] { window.close(); });
            QVERIFY(!run.exec());
            QVERIFY(goes.acted());
        }
        window.show();
        QPointer<QDialog> again = make(Kind::messageBox, nullptr);
        ModalRun run(again, ModalRun::ofCommand);
        QVERIFY(!run.exec());
        QVERIFY(!again->isVisible());
    }

    // Without a command running, a dialog for the command's window belongs
    // to no window, and is answered as any other.
    void withoutACommandADialogBelongsToNoWindow()
    {
        QPointer<QDialog> dialog = make(Kind::dialog, nullptr);
        ModalRun run(dialog, ModalRun::ofCommand);
        WindowGoes answers([&](QWidget* m) { return m == dialog; }, [&] { dialog->accept(); });
        QVERIFY(run.exec());
        QCOMPARE(run.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(ModalRunTest)
#include "ModalRunTest.moc"
