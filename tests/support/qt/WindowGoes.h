#pragma once
// Takes a window away while a dialog's own event loop runs, as a screen
// reader's press, Quit or the link going would: once a modal dialog that the
// test waits for is up, the window is closed (as its close box or its Cancel
// would) or deleted outright.
//
//   WindowGoes goes([](QWidget* m) { return qobject_cast<QUILSetup*>(m); },
//                   [&] { goAway(prefs, WindowGoes::Way::deleted); });
//   prefs->PushButton1->click();     // runs the dialog's loop
//   QVERIFY(goes.acted());
//
// So that a test fails rather than hangs, a modal widget up while the dialog
// it waits for never comes is rejected after ten seconds (acted() stays
// false), and once the window went, a modal widget still up five seconds
// later (the dialog, or one that came after it) is rejected too (lingered()
// then says so).

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

class WindowGoes {
public:
    enum class Way { closed, deleted };

    // The rows of a test run once with its window closed and once deleted:
    // a bool column "deleted".
    static void closedAndDeletedRows()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("closed") << false;
        QTest::newRow("deleted") << true;
    }

    WindowGoes(std::function<bool(QWidget* modal)> isTheDialog, std::function<void()> act)
        : isTheDialog_(std::move(isTheDialog)), act_(std::move(act))
    {
        waited_.start();
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }

    bool acted() const { return acted_; }
    bool lingered() const { return lingered_; }

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!acted_ && modal && modal->isVisible() && isTheDialog_(modal)) {
            acted_ = true;
            dialog_ = modal;
            waited_.restart();
            act_();
            return;
        }
        if (acted_) {
            if (!modal || !modal->isVisible()) {
                dialog_ = nullptr;
                return;
            }
            if (modal != dialog_) {
                dialog_ = modal;
                waited_.restart();
            }
            if (waited_.elapsed() < 5000)
                return;
            lingered_ = true;
        } else if (waited_.elapsed() < 10000 || !modal) {
            return;
        } else {
            timer_.stop();
        }
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    }

    std::function<bool(QWidget*)> isTheDialog_;
    std::function<void()> act_;
    QElapsedTimer waited_;
    QTimer timer_;
    QPointer<QWidget> dialog_;
    bool acted_ = false;
    bool lingered_ = false;
};

// Closes `window` (as its close box would) or deletes it.
inline void goAway(QWidget* window, WindowGoes::Way way)
{
    if (!window)
        return;
    if (way == WindowGoes::Way::closed)
        window->close();
    else
        delete window;
}

inline const char* wayName(WindowGoes::Way way) { return way == WindowGoes::Way::closed ? "closed" : "deleted"; }

// A screen reader's press on a button: the accessibility interface's press
// action, which a modal dialog in front does not block.
inline void pressAccessibly(QAbstractButton* button)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
    if (a && a->actionInterface())
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}
