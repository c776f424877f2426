// Stand-in for the parts of the prayer area built elsewhere (the reminder planner, the city records)
// while they are: the members the QML registration and the services reach, as their headers describe
// them. Delete this file once the area implements them (it would then define them twice).
#include "prayer/CityDatabase.h"
#include "prayer/PrayerNotifier.h"

struct PrayerNotifier::Private {
    PrayerNotificationSettings settings;
};

PrayerNotifier::~PrayerNotifier() = default;

const PrayerNotificationSettings& PrayerNotifier::settings() const
{
    static const PrayerNotificationSettings none;
    return d ? d->settings : none;
}

bool PrayerNotifier::permissionDenied() const
{
    return false;
}

void PrayerNotifier::reschedule(qint64) {}
void PrayerNotifier::offerSetupIfNeeded(const QString&) {}
void PrayerNotifier::applySetupChoice(const QSet<PrayerReminderWaqt>&, PrayerReminderSound) {}
PrayerNotifier* PrayerNotifier::shared() { return nullptr; }
void PrayerNotifier::setShared(PrayerNotifier*) {}

std::optional<QString> CitySearchResult::countryCode() const
{
    if (!countryEmoji)
        return std::nullopt;
    const QList<uint> scalars = countryEmoji->toUcs4();
    if (scalars.size() != 2)
        return std::nullopt;
    QString code;
    for (uint scalar : scalars) {
        if (scalar < 0x1F1E6 || scalar > 0x1F1FF)
            return std::nullopt;
        code += QChar(char16_t('A' + (scalar - 0x1F1E6)));
    }
    return code;
}
