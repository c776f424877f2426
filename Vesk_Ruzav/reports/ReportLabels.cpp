#include "reports/ReportRecords.h"

#include <cmath>

QString CombinedReportConfiguration::dateRangeText(const QLocale& locale, const QTimeZone& zone) const
{
    if (period == ReportPeriod::daily)
        return locale.toString(referenceDate.toTimeZone(zone), QStringLiteral("dddd, MMMM d"));
    // The end is the next span's first midnight: the last day shown is the one before it.
    return locale.toString(rangeStart.toTimeZone(zone), QStringLiteral("MMM d")) + QStringLiteral(" - ")
        + locale.toString(rangeEnd.addSecs(-1).toTimeZone(zone), QStringLiteral("MMM d, yyyy"));
}

QString shortDurationLabel(double seconds)
{
    const double hours = seconds / 3600.0;
    if (hours >= 1)
        return QString::asprintf("%.1fh", hours);
    return QStringLiteral("%1m").arg(static_cast<qint64>(std::trunc(seconds / 60.0)));
}
