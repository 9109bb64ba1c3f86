#include "app/qt/KavrenApplication.h"

#include <cstdio>
#include <exception>

#include "shell/ExceptionReport.h"

KavrenApplication::KavrenApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void KavrenApplication::setFailureReporter(FailureReporter reporter)
{
    reporter_ = std::move(reporter);
}

bool KavrenApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        report(Globals::exceptionReport(std::current_exception()));
    }
    return false;
}

void KavrenApplication::report(const std::string& text)
{
    // A failure while a failure is being reported is only written down, so
    // a broken report can never repeat without end.
    if (reporting_ || !reporter_) {
        std::fprintf(stderr, "Kavren: %s\n", text.c_str());
        return;
    }
    reporting_ = true;
    try {
        reporter_(text);
    } catch (...) {
        std::fprintf(stderr, "Kavren: %s\n", text.c_str());
    }
    reporting_ = false;
}
