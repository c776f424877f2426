// The parts of the prayer area's services that come from the city data and the reminder planner.
#include "prayer/PrayerServices.h"

#include "platform/Platform.h"
#include "prayer/CityReverseGeocoder.h"
#include "prayer/CityTimeZone.h"
#include "prayer/PrayerNotifier.h"
#include "prayer/PrayerTimeService.h"

#include <QDir>

void PrayerServices::prepareCityDatabase()
{
    platform::Platform& platform = m_reach.platform;
    CityDatabase::setSharedEnvironment(
        CityDatabase::Environment::forApplication(platform.paths(), platform.mainBundlePath()), platform.clock());
}

std::unique_ptr<ReverseGeocoder> PrayerServices::makeGeocoder()
{
    return std::make_unique<CityReverseGeocoder>(std::function<CityDatabase*()>(),
                                                 m_reach.platform.clock().timeZone());
}

QList<CitySearchResult> PrayerServices::searchCities(const QString& text) const
{
    if (m_reach.citySearch)
        return m_reach.citySearch(text);
    CityDatabase* database = CityDatabase::shared();
    return database ? database->search(text) : QList<CitySearchResult>();
}

QString PrayerServices::cityTimeZone(double latitude, double longitude, const std::optional<QString>& countryCode,
                                     const QTimeZone& fallback) const
{
    return ::cityTimeZone(latitude, longitude, countryCode, fallback);
}

std::unique_ptr<PrayerNotifier> PrayerServices::makeNotifier()
{
    platform::Platform& platform = m_reach.platform;
    QString soundsFolder = m_reach.soundsFolder;
    if (soundsFolder.isEmpty() && !platform.mainBundlePath().isEmpty())
        soundsFolder = QDir(platform.mainBundlePath()).filePath(QStringLiteral("Contents/Resources"));
    return std::make_unique<PrayerNotifier>(PrayerNotifier::Environment{
        platform.clock(), platform.standardDefaults(), m_reach.notifications, PrayerNotifier::Sources(*m_service),
        soundsFolder, m_reach.presentSetup, m_reach.sounds, &platform.workspaceCenter()});
}
