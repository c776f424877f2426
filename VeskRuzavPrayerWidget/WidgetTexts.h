#pragma once

#include "prayer-core/PrayerRecords.h"

#include <QString>

#include <optional>

// The widget's own texts: it does not link the application's interface kit, so it carries the few keys
// it shows (the English text is the key) with their Arabic, the waqt titles and symbols, and the
// countdown's relative time.
namespace prayerwidget {

// The text of `key` in `language` (a locale identifier such as "ar" or "en_GB"); the key itself in a
// language the widget has no text for.
QString localized(const QString& key, const QString& language);

// The title key of a waqt: "Fajr", "Duha", "Dhuhr", "Jumu'ah", "Asr", "Maghrib", "Isha", and
// "Prohibited Time" for sunrise and zawal.
QString waqtTitleKey(Waqt waqt);

// The symbol drawn for a waqt ("clock.fill" when there is none).
QString waqtSymbol(std::optional<Waqt> waqt);

// The time left until an instant, as the relative style writes it for a countdown: whole hours and
// minutes ("1 hr, 5 min", "2 hr", "45 min"), the minutes rounded up, in the language's digits.
QString relativeCountdown(qint64 secondsLeft, const QString& language);

// True for a right-to-left language.
bool isRightToLeft(const QString& language);

} // namespace prayerwidget
