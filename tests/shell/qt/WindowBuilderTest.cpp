// The window builder: controls made from a small table stand at their window
// places inside their group boxes and pages, with their fonts, colours,
// names, accessible names, pictures and locks, and building runs no handler.
#include <QtTest>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <memory>
#include <type_traits>

#include "shell/ControlTable.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/WindowBuilder.h"

using namespace ControlTable;

namespace {

constexpr unsigned L = Lock::left, T = Lock::top, R = Lock::right, B = Lock::bottom;

constexpr Text kSides[] = {"Left", "Right"};
constexpr Text kLongRows[] = {"A row far too long for so narrow a pop-up menu", "Short"};

// A window of 400 x 300: a group box with a label and a field, a panel with
// one page (its top-left corner at 245, 35 of the window) holding a check
// box, and controls of the window locked to its edges.
constexpr Row kRows[] = {
    {"box", Kind::group, "", {20, 30, 200, 150}, L | T, {14, true}, "Details"},
    {"name", Kind::label, "box", {30, 60, 100, 20}, Lock::none,
     {12, false, 0x000080, Across::centre, Down::top, true}, "Name"},
    Row{"id", Kind::field, "box", {130, 60, 80, 22}, Lock::none, {0, false, std::nullopt, Across::centre}, "Client ID",
        "Identifier"}
        .withState(State::readOnly),
    Row{"side", Kind::popup, "box", {30, 100, 100, 22}, Lock::none, {}, {}, "Side"}.withItems(kSides),
    Row{"up", Kind::radio, "box", {30, 130, 80, 20}, Lock::none, {}, "Up"},
    Row{"down", Kind::radio, "box", {110, 130, 80, 20}, Lock::none, {}, "Down"}.withState(State::checked),
    {"panel", Kind::custom, "", {240, 20, 150, 100}, Lock::all, {}, {}, "Panel"},
    {"inner", Kind::page, "panel", {}, Lock::none, {}, "Inner"},
    Row{"tick", Kind::check, "inner", {250, 40, 100, 20}, R, {}, "Tick"}.withState(State::checked),
    Row{"ok", Kind::button, "", {290, 266, 100, 24}, R | B, {}, "OK"}.withState(State::defaultButton),
    {"wide", Kind::field, "", {10, 200, 380, 22}, L | R, {}, {}, "Wide"},
    Row{"record", Kind::bevel, "", {10, 240, 50, 50}}
        .withPicture("square48")
        .withHelp("Record a trial")
        .withState(State::checkable | State::checked),
    Row{"connect", Kind::bevel, "", {70, 240, 100, 50}, Lock::none, {12, true}, "Connect"}.withPicture("square48"),
    Row{"snap", Kind::bevel, "", {180, 220, 60, 80}, Lock::none, {}, "Snap"}
        .withPicture("square48")
        .withState(State::iconAbove),
    Row{"laser", Kind::bevel, "", {250, 230, 30, 20}, Lock::none, {}, "Laser"}.withState(State::disabled),
    Row{"logo", Kind::picture, "", {10, 4, 48, 48}, Lock::none, {}, {}, "Logo"}.withPicture("square48"),
    Row{"marker", Kind::label, "", {60, 4, 10, 10}, Lock::none, {}, ".", "Marker"}.withState(State::hidden),
    Row{"narrow", Kind::popup, "", {80, 4, 60, 22}, Lock::none, {}, {}, "Narrow"}
        .withItems(kLongRows)
        .withState(State::fitText),
    Row{"plainNarrow", Kind::popup, "", {150, 4, 60, 22}, Lock::none, {}, {}, "Plain narrow"}.withItems(kLongRows),
    {"graph", Kind::custom, "box", {30, 150, 40, 25}, Lock::none, {}, {}, "Graph"},
    Row{"print", Kind::button, "", {300, 150, 90, 30}, Lock::none, {0, false, 0x004080}, "Print"}.withPicture("square48"),
};

// A window made from the table, as a window makes itself.
struct Window {
    Window()
    {
        square.fill(Qt::red);
        content = std::make_unique<QWidget>();
        content->resize(400, 300);
        WindowBuilder b(content.get(), anchors, [this](std::string_view name) -> const QPixmap* {
            return name == "square48" ? &square : nullptr;
        });
        b.make("panel", [this](const Row&, QWidget* parent) {
            auto* panel = new QWidget(parent);
            page = new QWidget(panel);
            page->setGeometry(5, 15, 140, 80);
            return panel;
        });
        // The page's corner in the window: the panel's (240, 20) and the page's (5, 15).
        b.pages("panel", [this](QWidget*, int tab) {
            ++pagesAsked;
            lastTab = tab;
            return WindowBuilder::Page{page, QPoint(245, 35), &pageAnchors};
        });
        b.make("graph", WindowBuilder::plain<BackdropCanvas>());
        b.build(kRows);
        for (const Row& r : kRows)
            made[QString::fromUtf8(r.name.data(), int(r.name.size()))] = b.widget(r.name);
        typedTick = b.get<QCheckBox>("tick");
        wrongType = b.get<QLabel>("tick");
        missing = b.widget("nothing");
    }

    template <typename W>
    W* find(const char* name) const
    {
        return qobject_cast<W*>(made.value(name));
    }

    QPixmap square{48, 48};
    Anchors anchors;
    Anchors pageAnchors;
    std::unique_ptr<QWidget> content;
    QWidget* page = nullptr;
    int pagesAsked = 0;
    int lastTab = -1;
    QMap<QString, QWidget*> made;
    QCheckBox* typedTick = nullptr;
    QLabel* wrongType = nullptr;
    QWidget* missing = nullptr;
};

QRect inContent(const Window& w, QWidget* c) { return QRect(c->mapTo(w.content.get(), QPoint(0, 0)), c->size()); }

QString accessibleName(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

QString accessibleDescription(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Description) : QString();
}

// A form with a default button: a field, a check box, notes that take Return
// themselves, Cancel and the default Save.
constexpr Row kForm[] = {
    {"field", Kind::field, "", {10, 10, 120, 22}, Lock::none, {}, {}, "Field"},
    {"check", Kind::check, "", {10, 40, 120, 20}, Lock::none, {}, "Check"},
    {"notes", Kind::notes, "", {10, 70, 120, 60}, Lock::none, {}, {}, "Notes"},
    {"cancel", Kind::button, "", {10, 150, 80, 20}, Lock::none, {}, "Cancel"},
    Row{"save", Kind::button, "", {100, 150, 80, 20}, Lock::none, {}, "Save"}.withState(State::defaultButton),
};
// A page not shown (another tab) with a default button of its own.
constexpr Row kHiddenPage[] = {
    {"other", Kind::custom, "", {200, 10, 100, 100}, Lock::none, {}, {}, "Other"},
    Row{"otherSave", Kind::button, "other", {210, 20, 80, 20}, Lock::none, {}, "Save Other"}
        .withState(State::defaultButton),
};

// The form in a window of its own kind, as a window makes itself.
template <typename Window>
struct Form {
    explicit Form(bool withHiddenPage = false)
    {
        auto* content = new QWidget;
        content->resize(320, 200);
        if constexpr (std::is_base_of_v<QMainWindow, Window>)
            window.setCentralWidget(content);
        else
            content->setParent(&window);
        WindowBuilder b(content, anchors);
        b.make("other", [](const Row&, QWidget* parent) {
            auto* other = new QWidget(parent);
            other->setVisible(false);
            return other;
        });
        b.build(kForm);
        if (withHiddenPage)
            b.build(kHiddenPage);
        field = b.get<QLineEdit>("field");
        check = b.get<QCheckBox>("check");
        notes = b.get<QPlainTextEdit>("notes");
        cancel = b.get<QPushButton>("cancel");
        save = b.get<QPushButton>("save");
        QObject::connect(cancel, &QPushButton::clicked, [this] { pressed << "cancel"; });
        QObject::connect(save, &QPushButton::clicked, [this] { pressed << "save"; });
        if (auto* otherSave = b.get<QPushButton>("otherSave"))
            QObject::connect(otherSave, &QPushButton::clicked, [this] { pressed << "otherSave"; });
        window.show();
        window.activateWindow();
    }

    // Return pressed where the keyboard focus is, as a person presses it.
    QStringList returnAt(QWidget* focus, Qt::Key key = Qt::Key_Return)
    {
        pressed.clear();
        focus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window.focusWidget(), key);
        return pressed;
    }

    Window window;
    Anchors anchors;
    QLineEdit* field = nullptr;
    QCheckBox* check = nullptr;
    QPlainTextEdit* notes = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* save = nullptr;
    QStringList pressed;
};

} // namespace

class WindowBuilderTest : public QObject {
    Q_OBJECT
private slots:
    void controlsStandAtTheirWindowPlacesInsideTheirParents()
    {
        Window w;
        QWidget* box = w.made["box"];
        QVERIFY(qobject_cast<QGroupBox*>(box));
        struct Case {
            const char* name;
            QWidget* parent;
            QRect inParent;
        };
        const Case cases[] = {
            {"box", w.content.get(), {20, 30, 200, 150}},
            {"name", box, {10, 30, 100, 20}},
            {"id", box, {110, 30, 80, 22}},
            {"graph", box, {10, 120, 40, 25}},
            {"tick", w.page, {5, 5, 100, 20}},
            {"ok", w.content.get(), {290, 266, 100, 24}},
        };
        for (const Case& c : cases) {
            QWidget* control = w.made[c.name];
            QVERIFY2(control, c.name);
            QCOMPARE(control->parentWidget(), c.parent);
            QCOMPARE(control->geometry(), c.inParent);
            QCOMPARE(control->objectName(), QString(c.name));
        }
        // In window coordinates, every control is where its row puts it.
        for (const Row& r : kRows) {
            if (r.kind == Kind::page)
                continue;
            QWidget* control = w.made[QString::fromUtf8(r.name.data(), int(r.name.size()))];
            QVERIFY(control);
            QCOMPARE(inContent(w, control), QRect(r.bounds.left, r.bounds.top, r.bounds.width, r.bounds.height));
        }
        // The page is the panel's, asked for once as its first page, and named by its row.
        QCOMPARE(w.pagesAsked, 1);
        QCOMPARE(w.lastTab, 0);
        QCOMPARE(w.made["inner"], w.page);
        QCOMPARE(w.page->objectName(), QString("inner"));
        QCOMPARE(w.typedTick, w.made["tick"]);
        QCOMPARE(w.wrongType, nullptr);
        QCOMPARE(w.missing, nullptr);
    }

    void textsHaveTheirLookAndEveryControlItsName()
    {
        Window w;
        auto* box = w.find<QGroupBox>("box");
        QCOMPARE(box->title(), QString("Details"));
        QCOMPARE(box->font().pixelSize(), 14);
        QVERIFY(box->font().bold());

        auto* name = w.find<QLabel>("name");
        QCOMPARE(name->text(), QString("Name"));
        QCOMPARE(name->font().pixelSize(), 12);
        QVERIFY2(!name->font().bold(), "a control in a bold box has its own weight");
        QCOMPARE(name->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QCOMPARE(name->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        QVERIFY(name->wordWrap());
        QCOMPARE(name->textFormat(), Qt::PlainText);

        // Without a size of its own, a control keeps the font it would have had.
        auto* id = w.find<QLineEdit>("id");
        QCOMPARE(id->font(), box->font());
        QCOMPARE(id->alignment(), Qt::AlignCenter);
        QCOMPARE(id->text(), QString("Client ID"));
        QVERIFY(id->isReadOnly());
        QCOMPARE(w.find<QPushButton>("ok")->font(), w.content->font());

        const struct {
            const char* name;
            const char* accessible;
        } names[] = {
            {"box", "Details"},   {"id", "Identifier"}, {"side", "Side"},  {"tick", "Tick"},
            {"ok", "OK"},         {"record", "Record a trial"}, {"logo", "Logo"},
            {"graph", "Graph"},   {"inner", "Inner"},   {"panel", "Panel"},
        };
        for (const auto& n : names) {
            QWidget* control = w.made[n.name];
            QCOMPARE(control->accessibleName(), QString(n.accessible));
            // A pop-up menu reads as its chosen row on this desktop, its name as a relation.
            if (!qobject_cast<QComboBox*>(control))
                QCOMPARE(accessibleName(control), QString(n.accessible));
        }
        // A label reads as the text it shows; what its row calls it is its description.
        QCOMPARE(accessibleName(w.made["name"]), QString("Name"));
        QCOMPARE(accessibleDescription(w.made["marker"]), QString("Marker"));
        QCOMPARE(w.find<QToolButton>("record")->toolTip(), QString("Record a trial"));
        QVERIFY(w.find<QPushButton>("ok")->isDefault());
        QCOMPARE(w.find<QComboBox>("side")->count(), 2);
        QCOMPARE(w.find<QComboBox>("side")->itemText(1), QString("Right"));
    }

    void bevelButtonsShowTheirPictureAsHighAsItFits()
    {
        Window w;
        auto* record = w.find<QToolButton>("record");
        QCOMPARE(record->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(record->iconSize(), QSize(42, 42)); // the button's height less 8
        QCOMPARE(record->focusPolicy(), Qt::NoFocus);
        QVERIFY(!record->autoRaise());
        auto* connect = w.find<QToolButton>("connect");
        QCOMPARE(connect->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(connect->iconSize(), QSize(42, 42));
        QCOMPARE(connect->font().pixelSize(), 12);
        QVERIFY(connect->font().bold());
        auto* snap = w.find<QToolButton>("snap");
        QCOMPARE(snap->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(snap->iconSize(), QSize(48, 48)); // never larger than the picture
        auto* laser = w.find<QToolButton>("laser");
        QCOMPARE(laser->toolButtonStyle(), Qt::ToolButtonTextOnly);
        QVERIFY(laser->icon().isNull());
        auto* print = w.find<QPushButton>("print");
        QCOMPARE(print->text(), QString("Print"));
        QCOMPARE(print->iconSize(), QSize(22, 22));
        QCOMPARE(print->palette().color(QPalette::ButtonText), QColor(0x00, 0x40, 0x80));
        QCOMPARE(w.find<BackdropCanvas>("logo")->backdrop().size(), QSize(48, 48));
    }

    void aLabelsAccessibleNameFollowsTheTextItShows()
    {
        // A status line shows its design caption until the window writes its
        // state into it: a screen reader then reads the state, and what the
        // line is about stays its description.
        static constexpr Row rows[] = {
            {"status", Kind::label, "", {5, 5, 150, 20}, Lock::none, {}, "Bluetooth Status"},
            {"value", Kind::label, "", {5, 30, 60, 20}, Lock::none, {}, "APMax", "Largest Moment"},
            {"blank", Kind::label, "", {5, 55, 60, 20}, Lock::none, {}, {}, "Lateral Bias"},
        };
        QWidget content;
        Anchors anchors;
        WindowBuilder b(&content, anchors);
        b.build(rows);
        struct Case {
            const char* name;
            const char* shown;
            const char* description;
        };
        const Case cases[] = {
            {"status", "Kavren Connected", "Bluetooth Status"},
            {"value", "+12.3 Nm", "Largest Moment"},
            {"blank", "+1.5", "Lateral Bias"},
        };
        for (const Case& c : cases) {
            auto* label = b.get<QLabel>(c.name);
            QVERIFY2(label, c.name);
            QCOMPARE(accessibleDescription(label), QString(c.description));
            QCOMPARE(accessibleName(label), label->text());
            label->setText(c.shown);
            QCOMPARE(accessibleName(label), QString(c.shown));
            QCOMPARE(accessibleDescription(label), QString(c.description));
        }
    }

    void aPopupMenuThatDoesNotFitGetsSmallerTextDownToNinePixels()
    {
        Window w;
        auto* narrow = w.find<QComboBox>("narrow");
        auto* plain = w.find<QComboBox>("plainNarrow");
        QCOMPARE(narrow->font().pixelSize(), 9);
        QCOMPARE(plain->font(), w.content->font());
        QCOMPARE(narrow->size(), QSize(60, 22));
    }

    void stateIsInPlaceWhenBuildingEndsAndNoHandlerRuns()
    {
        Window w;
        auto* tick = w.find<QCheckBox>("tick");
        auto* up = w.find<QRadioButton>("up");
        auto* down = w.find<QRadioButton>("down");
        auto* side = w.find<QComboBox>("side");
        auto* id = w.find<QLineEdit>("id");
        auto* record = w.find<QToolButton>("record");
        QVERIFY(tick->isChecked());
        QVERIFY(down->isChecked() && !up->isChecked());
        QCOMPARE(side->currentIndex(), 0);
        QVERIFY(record->isCheckable() && record->isChecked());
        QVERIFY(!w.find<QToolButton>("laser")->isEnabled());

        // The window connects its handlers now; nothing changes once it runs,
        // so none of them is called.
        QSignalSpy ticked(tick, &QCheckBox::toggled);
        QSignalSpy chosen(side, &QComboBox::currentIndexChanged);
        QSignalSpy typed(id, &QLineEdit::textChanged);
        QSignalSpy pressed(record, &QToolButton::toggled);
        w.content->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.content.get()));
        QCoreApplication::processEvents();
        QCOMPARE(ticked.count() + chosen.count() + typed.count() + pressed.count(), 0);

        QVERIFY(!w.made["marker"]->isVisible());
        QVERIFY(w.made["tick"]->isVisible());
    }

    void lockedControlsFollowTheirParentsEdges()
    {
        Window w;
        w.content->resize(500, 360); // 100 wider, 60 higher
        w.anchors.apply();
        QCOMPARE(w.made["ok"]->geometry(), QRect(390, 326, 100, 24));
        QCOMPARE(w.made["wide"]->geometry(), QRect(10, 200, 480, 22));
        QCOMPARE(w.made["box"]->geometry(), QRect(20, 30, 200, 150));
        QCOMPARE(w.made["panel"]->geometry(), QRect(240, 20, 250, 160));
        // A page's controls lock into the page's anchors, against the page.
        QCOMPARE(w.made["tick"]->geometry(), QRect(5, 5, 100, 20));
        w.page->resize(170, 80);
        w.pageAnchors.apply();
        QCOMPARE(w.made["tick"]->geometry(), QRect(35, 5, 100, 20));
    }

    // In a document window as in a dialog, a focused button takes Return and
    // Return elsewhere presses the default button that is shown and enabled.
    void returnPressesTheFocusedButtonElseTheDefault()
    {
        const auto check = [](auto& form) {
            QVERIFY(QTest::qWaitForWindowActive(&form.window));
            QVERIFY(form.save->isDefault());
            QCOMPARE(form.returnAt(form.cancel), QStringList{"cancel"});
            // The focused button is drawn as the one Return presses.
            QVERIFY(form.cancel->isDefault() && !form.save->isDefault());
            QCOMPARE(form.returnAt(form.cancel, Qt::Key_Enter), QStringList{"cancel"});
            QCOMPARE(form.returnAt(form.save), QStringList{"save"});
            QCOMPARE(form.returnAt(form.field), QStringList{"save"});
            QVERIFY(form.save->isDefault() && !form.cancel->isDefault());
            QCOMPARE(form.returnAt(form.field, Qt::Key_Enter), QStringList{"save"});
            QCOMPARE(form.returnAt(form.check), QStringList{"save"});
            // A text area takes Return for a new line.
            QCOMPARE(form.returnAt(form.notes), QStringList{});
            QCOMPARE(form.notes->toPlainText(), QString("\n"));
            // A default button that is not enabled is not pressed.
            form.save->setEnabled(false);
            QCOMPARE(form.returnAt(form.field), QStringList{});
            form.save->setEnabled(true);
            QCOMPARE(form.returnAt(form.field), QStringList{"save"});
        };
        {
            // The default of a page not shown is not the one Return presses.
            Form<QMainWindow> document(true);
            check(document);
        }
        {
            Form<QDialog> dialog;
            check(dialog);
        }
    }

    void aRowWithoutItsFactoryOrParentIsLeftOut()
    {
        static constexpr Row rows[] = {
            {"canvas", Kind::custom, "", {0, 0, 10, 10}, Lock::none, {}, {}, "Canvas"},
            {"orphan", Kind::label, "nowhere", {0, 0, 10, 10}, Lock::none, {}, "Orphan"},
            {"label", Kind::label, "", {5, 5, 30, 10}, Lock::none, {}, "Label"},
        };
        QWidget content;
        Anchors anchors;
        WindowBuilder b(&content, anchors);
        QTest::ignoreMessage(QtWarningMsg, "orphan: no parent nowhere");
        b.build(rows);
        QCOMPARE(b.widget("canvas"), nullptr);
        QCOMPARE(b.widget("orphan"), nullptr);
        QVERIFY(b.get<QLabel>("label"));
        QCOMPARE(content.findChildren<QWidget*>().size(), 1);
    }
};

QTEST_MAIN(WindowBuilderTest)
#include "WindowBuilderTest.moc"
