/*
 * Formats a trial's seconds through the desktop locale. Each function converts on its own and
 * gives an empty string when the seconds name no date.
 */
#include "trialview/qt/TrialDate.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include "shell/MacDate.h"

namespace TrialDate {

QString date(double trialident)
{
    const std::optional<Globals::DateTime> t = Globals::fromMacSeconds(trialident);
    if (!t)
        return {};
    // A fixed pattern, with the month abbreviation taken from the current locale.
    return QLocale().toString(QDate(static_cast<int>(t->year), t->month, t->day), QStringLiteral("MMM d, yyyy"));
}

QString time(double trialident)
{
    const std::optional<Globals::DateTime> t = Globals::fromMacSeconds(trialident);
    if (!t)
        return {};
    return QLocale().toString(QTime(t->hour, t->minute, t->second), QLocale::ShortFormat);
}

QString label(double trialident)
{
    const QString d = date(trialident);
    if (d.isEmpty())
        return {};
    return d + QStringLiteral("   ") + time(trialident);
}

} // namespace TrialDate
