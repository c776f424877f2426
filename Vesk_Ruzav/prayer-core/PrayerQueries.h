#pragma once

#include "prayer-core/PrayerRecords.h"

#include <QString>

#include <optional>

// How the screens and the widget name and picture a waqt. The schedule's own queries (current and next
// window, the day's windows, the Hijri date shown) are members of PrayerSchedule (PrayerRecords.h).
namespace prayer {

// The waqt's label, localised; its key is the English text ("Fajr", "Prohibited Time" for sunrise and
// zawal, "Duha", "Dhuhr", "Jumu'ah", "Asr", "Maghrib", "Isha").
QString waqtTitle(Waqt waqt);

// The kit's symbol name for the waqt ("sun.haze.fill", "sunrise.fill", "sun.max.fill", "cloud.sun.fill",
// "sunset.fill", "moon.stars.fill").
QString waqtSymbol(Waqt waqt);

} // namespace prayer
