#pragma once

#include "prayer-core/PrayerRecords.h"

#include <QString>

#include <optional>

// The widget's texts: the keys it shows (the English text is the key) are looked up in the application's
// own language catalogues, which the widget carries compiled from the same sources (it does not link the
// application's interface kit), so that it speaks each language the application speaks. Also the waqt
// titles and symbols, and the countdown's relative time.
namespace prayerwidget {

// Where the widget's catalogues ("<name>.qm", keyed by id) are built in.
QString builtInCatalogueFolder();

// The text of `key` in `language` (a language code or locale identifier such as "ar", "zh-Hans" or
// "en_GB"): the catalogue of the language ("zh-Hans", else "zh"), else the English one, else the key
// itself. `folder` holds the catalogues.
QString localized(const QString& key, const QString& language, const QString& folder = builtInCatalogueFolder());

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
