// Weak stand-ins for the members of the area's contracts (reminder settings, service and planner)
// that the sheets' tests link against. Each real definition, once linked into the program, takes the
// place of its stand-in; the file can go when all of them are there.

#include "prayer/PrayerNotificationSettings.h"
#include "prayer/PrayerNotifier.h"
#include "prayer/PrayerTimeService.h"

#include <QHash>

#define STAND_IN __attribute__((weak))

STAND_IN QString prayer::name(PrayerReminderWaqt waqt)
{
    static const char* const names[] = {"fajr", "duha", "dhuhr", "asr", "maghrib", "isha", "tahajjut"};
    return QString::fromLatin1(names[int(waqt)]);
}

STAND_IN QString prayer::name(PrayerReminderSound sound)
{
    static const char* const names[] = {"adhanMakkah", "adhanMadinah", "beep", "system", "silent"};
    return QString::fromLatin1(names[int(sound)]);
}

STAND_IN std::optional<PrayerReminderSound> prayer::reminderSoundFromName(const QString& text)
{
    for (const PrayerReminderSound sound : prayer::allReminderSounds) {
        if (prayer::name(sound) == text)
            return sound;
    }
    return std::nullopt;
}

STAND_IN QString prayer::title(PrayerReminderWaqt waqt)
{
    static const char* const titles[] = {"Fajr", "Duha", "Dhuhr", "Asr", "Maghrib", "Isha", "Tahajjut"};
    return QString::fromLatin1(titles[int(waqt)]);
}

STAND_IN QString prayer::symbolName(PrayerReminderWaqt waqt)
{
    static const char* const symbols[] = {"sun.haze.fill", "sunrise.fill",    "sun.max.fill", "cloud.sun.fill",
                                          "sunset.fill",   "moon.stars.fill", "moon.fill"};
    return QString::fromLatin1(symbols[int(waqt)]);
}

STAND_IN QString prayer::label(PrayerReminderSound sound)
{
    static const char* const labels[] = {"Adhan — Makkah", "Adhan — Madinah", "Beep", "System sound", "Silent"};
    return QString::fromUtf8(labels[int(sound)]);
}

STAND_IN PrayerReminderConfig PrayerNotificationSettings::defaultEntry(PrayerReminderWaqt waqt)
{
    PrayerReminderConfig entry;
    if (waqt == PrayerReminderWaqt::tahajjut)
        entry.offsetMinutes = -30;
    return entry;
}

STAND_IN PrayerNotificationSettings PrayerNotificationSettings::defaults()
{
    PrayerNotificationSettings settings;
    for (const PrayerReminderWaqt waqt : prayer::allReminderWaqts)
        settings.waqts.insert(waqt, defaultEntry(waqt));
    return settings;
}

STAND_IN std::pair<qint64, qint64> PrayerNotificationSettings::offsetRange(PrayerReminderWaqt waqt)
{
    switch (waqt) {
    case PrayerReminderWaqt::duha:
        return {0, 180};
    case PrayerReminderWaqt::dhuhr:
    case PrayerReminderWaqt::isha:
        return {-30, 90};
    case PrayerReminderWaqt::tahajjut:
        return {-120, -20};
    default:
        return {-30, 30};
    }
}

STAND_IN PrayerReminderConfig PrayerNotificationSettings::entry(PrayerReminderWaqt waqt) const
{
    return waqts.value(waqt, defaultEntry(waqt));
}

STAND_IN void PrayerNotificationSettings::adjustOffset(PrayerReminderWaqt waqt, qint64 delta)
{
    PrayerReminderConfig config = entry(waqt);
    const auto [lowest, highest] = offsetRange(waqt);
    config.offsetMinutes = std::clamp(config.offsetMinutes + delta, lowest, highest);
    waqts.insert(waqt, config);
}

// The service's and the planner's members that their meta-objects reach. Their private parts are
// empty here: only the stand-in destructors see them.
struct PrayerTimeService::Private {};
struct PrayerNotifier::Private {};
STAND_IN PrayerTimeService::~PrayerTimeService() = default;
STAND_IN const std::optional<PrayerSettings>& PrayerTimeService::settings() const
{
    static const std::optional<PrayerSettings> none;
    return none;
}
STAND_IN bool PrayerTimeService::isLocating() const { return false; }
STAND_IN QString PrayerTimeService::locationError() const { return {}; }
STAND_IN void PrayerTimeService::detectLocation() {}

STAND_IN PrayerNotifier::~PrayerNotifier() = default;
STAND_IN const PrayerNotificationSettings& PrayerNotifier::settings() const
{
    static const PrayerNotificationSettings defaults = PrayerNotificationSettings::defaults();
    return defaults;
}
STAND_IN bool PrayerNotifier::permissionDenied() const { return false; }
