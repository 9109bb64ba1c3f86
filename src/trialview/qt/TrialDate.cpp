#include "trialview/qt/TrialDate.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include "shell/MacDate.h"

namespace TrialDate {

QString label(double trialident)
{
    const std::optional<Globals::DateTime> t = Globals::fromMacSeconds(trialident);
    if (!t)
        return {};
    const QDate date(static_cast<int>(t->year), t->month, t->day);
    const QTime time(t->hour, t->minute, t->second);
    const QLocale locale;
    return locale.toString(date, QStringLiteral("MMM d, yyyy")) + QStringLiteral("   ") +
           locale.toString(time, QLocale::ShortFormat);
}

} // namespace TrialDate
