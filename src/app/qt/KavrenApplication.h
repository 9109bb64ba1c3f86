#pragma once
// The application object of the platform. No exception crosses the event
// loop: one that escapes an event handler is reported at level 2 in the
// system's words and the application goes on running, so open trials are
// never lost to it.

#include <QApplication>

#include <functional>
#include <string>

class KavrenApplication : public QApplication {
    Q_OBJECT
public:
    // Receives the report of an escaped exception ("Object out of bounds.", ...).
    using FailureReporter = std::function<void(const std::string& text)>;

    KavrenApplication(int& argc, char** argv);

    // Until a reporter is set, reports go to standard error.
    void setFailureReporter(FailureReporter reporter);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const std::string& text);

    FailureReporter reporter_;
    bool reporting_ = false;
};
