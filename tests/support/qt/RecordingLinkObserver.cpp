/*
 * Writes each observer call down as one line of text in calls, so that tests can compare the order
 * and the contents of the calls as strings.
 */
#include "support/qt/RecordingLinkObserver.h"

namespace {
QString line(const char* link, Globals::linkstatus state, const std::string& text)
{
    // The state is written as its number, so state 1 with "Connecting..." on the master link reads
    // "master 1 Connecting...".
    return QString("%1 %2 %3").arg(link).arg(static_cast<qint64>(state)).arg(QString::fromStdString(text));
}
} // namespace

void RecordingLinkObserver::setMasterLink(Globals::linkstatus state, const std::string& text)
{
    calls << line("master", state, text);
}

void RecordingLinkObserver::setSensorLink(Globals::linkstatus state, const std::string& text)
{
    calls << line("sensor", state, text);
}

void RecordingLinkObserver::setDataLink(Globals::linkstatus state, const std::string& text)
{
    calls << line("data", state, text);
}

void RecordingLinkObserver::dataModeChanged(Globals::DAQmode mode)
{
    calls << QString("mode %1").arg(static_cast<qint64>(mode));
}

QStringList RecordingLinkObserver::starting(const QString& prefix) const
{
    QStringList out;
    // This is a plain prefix test, so "data" also picks up "data lamp yellow".
    for (const QString& c : calls)
        if (c.startsWith(prefix))
            out << c;
    return out;
}
