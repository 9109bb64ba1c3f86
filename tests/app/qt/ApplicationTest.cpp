// The application object: an exception that escapes an event handler is
// reported and the application goes on.
#include <QtTest>

#include <QTimer>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/qt/KavrenApplication.h"

// Collects, in order, each text handed to the application's failure reporter.
class ApplicationTest : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> reports;

private slots:
    void anEscapedExceptionIsReportedAndTheLoopGoesOn()
    {
        // qApp is the KavrenApplication built in main, which is what makes this cast hold.
        auto* app = static_cast<KavrenApplication*>(qApp);
        reports.clear();
        app->setFailureReporter([this](const std::string& text) { reports.push_back(text); });
        QTimer::singleShot(0, [] { throw std::out_of_range("step 9"); });
        QTimer::singleShot(0, [] { throw std::runtime_error("gone"); });
        bool after = false;
        // Fires after both throwing timers; reaching it shows that the event loop survived them.
        QTimer::singleShot(10, [&] { after = true; });
        QTRY_VERIFY(after);
        // Each exception type gets its own report text: out_of_range gives one, runtime_error
        // another.
        QCOMPARE(reports, (std::vector<std::string>{"Object out of bounds.", "Error: Object not defined."}));
    }

    void aReportThatFailsItselfDoesNotRepeat()
    {
        auto* app = static_cast<KavrenApplication*>(qApp);
        int calls = 0;
        app->setFailureReporter([&](const std::string&) {
            ++calls;
            throw std::runtime_error("the report failed too");
        });
        QTimer::singleShot(0, [] { throw std::bad_cast(); });
        bool after = false;
        QTimer::singleShot(10, [&] { after = true; });
        QTRY_VERIFY(after);
        // A single call: the reporter's own exception is not reported again.
        QCOMPARE(calls, 1);
        // Clears the reporter so the throwing one stays installed no longer.
        app->setFailureReporter({});
    }
};

// A custom main, because QTEST_MAIN would build a plain application object while the tests cast
// qApp to KavrenApplication.
int main(int argc, char** argv)
{
    KavrenApplication app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
