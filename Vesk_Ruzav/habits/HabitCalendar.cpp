#include "habits/HabitCalendar.h"

#include "ui-kit/LanguageEnum.h"
#include "ui-kit/LanguageManager.h"
#include "ui-kit/Localization.h"

#include <algorithm>

namespace HabitCalendar {

QLocale appLanguageLocale()
{
    // The manager reads the stored "language" afresh (the desktop's language when none is stored) and
    // maps it to one of the application's languages; without one, the desktop's language stands in.
    if (LanguageManager* manager = LanguageManager::shared())
        return QLocale(manager->languageCode());
    return QLocale(LanguageEnum::fromIdentifier(LanguageEnum::systemDefaultCode()).code());
}

QList<std::optional<QDate>> monthCalendarDays(QDate day)
{
    if (!day.isValid())
        return {};
    const QDate first(day.year(), day.month(), 1);
    if (!first.isValid())
        return {};
    // Monday first: 0 empty cells before a Monday, 6 before a Sunday.
    const int leading = first.dayOfWeek() - 1;
    const int days = first.daysInMonth();

    QList<std::optional<QDate>> cells;
    cells.reserve(leading + days);
    for (int i = 0; i < leading; ++i)
        cells.append(std::nullopt);
    for (int number = 1; number <= days; ++number) {
        const QDate date(first.year(), first.month(), number);
        cells.append(date.isValid() ? std::optional<QDate>(date) : std::nullopt);
    }
    return cells;
}

QString monthYearTitle(QDate day, const QLocale& locale)
{
    return locale.toString(day, QStringLiteral("MMMM yyyy"));
}

QString progressTitle(QDate day, QDate today, const QLocale& locale)
{
    if (day == today)
        return appLocalized(QStringLiteral("progress.today"), QStringLiteral("Today's Progress"));
    if (day == today.addDays(-1))
        return appLocalized(QStringLiteral("progress.yesterday"), QStringLiteral("Yesterday's Progress"));

    const QString dateText = locale.toString(day, QStringLiteral("d MMM"));
    const QString format = appLocalized(QStringLiteral("progress.date"), dateText + QStringLiteral(" Progress"));
    // A translation holds one placeholder for the date text; the fallback holds none and is shown as
    // built. The date text is inserted as it is, so nothing in it is read as a placeholder.
    if (!format.contains(QStringLiteral("%1")))
        return format;
    QString title = format;
    title.replace(QStringLiteral("%1"), dateText);
    return title;
}

qint64 elapsedDayCount(QDate today, QDate first, QDate last)
{
    if (today >= last)
        return std::max<qint64>(0, first.daysTo(last) + 1);
    if (today < first)
        return 0;
    return first.daysTo(today) + 1;
}

QString reportDayKey(QDate day)
{
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

} // namespace HabitCalendar
