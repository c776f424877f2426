#pragma once

#include "prayer-core/PrayerRecords.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

// The Hijri date of an instant (from the managed month table where it covers the day, else from the
// Umm al-Qura calendar), and the texts in which prayer dates and times are shown.
namespace prayer {

// The Hijri date of the instant `t` (seconds since 1970) in `zone` (the settings' zone, resolved by the
// caller); `afterSunset` asks for the date in force after that day's Maghrib (the next day's).
HijriDate hijriDayFor(qint64 t, const PrayerSettings& settings, const QList<HijriMonth>& months, bool afterSunset,
                      const QTimeZone& zone);

// The midnight that starts the day text's date ("yyyy-MM-dd" read leniently) in `zone`, or nothing.
std::optional<QDateTime> hijriDateFromDayKey(const QString& text, const QTimeZone& zone);

// "<day> <month name> <year>" in the locale's digits without grouping, the month's name from the
// locale's Umm al-Qura month names.
QString hijriDateText(const QLocale& locale, const HijriDate& date);

// The instant's time of day in the short time style of the settings' language, in `zone`.
QString prayerTimeText(qint64 t, const PrayerSettings& settings, const QTimeZone& zone);

} // namespace prayer
