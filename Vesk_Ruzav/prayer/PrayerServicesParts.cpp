// The parts of the prayer area's services that come from the area's city data and reminder planner.
//
// TO WIRE AT MERGE (each function below says what it becomes); until then the area runs without them:
// no city database (searches find nothing, geocoding finds no place), the computer's zone for a city,
// and no reminder planner.
#include "prayer/PrayerServices.h"

#include "platform/Platform.h"
#include "prayer/PrayerNotifier.h"
#include "prayer/ReverseGeocoder.h"

namespace {

// Finds no place: a fix is saved with its position and the computer's zone only.
class NoPlaceGeocoder final : public ReverseGeocoder {
public:
    QCoro::Task<std::optional<QList<Placemark>>> reverseGeocode(double, double) override { co_return std::nullopt; }
};

} // namespace

// Becomes: CityDatabase::setSharedEnvironment(CityDatabase::Environment::forApplication(
//     m_reach.platform.paths(), m_reach.platform.mainBundlePath()), m_reach.platform.clock());
void PrayerServices::prepareCityDatabase() {}

// Becomes: return std::make_unique<CityReverseGeocoder>(std::function<CityDatabase*()>(),
//     m_reach.platform.clock().timeZone());
std::unique_ptr<ReverseGeocoder> PrayerServices::makeGeocoder()
{
    return std::make_unique<NoPlaceGeocoder>();
}

// Becomes (after the reach's own search): CityDatabase* database = CityDatabase::shared(); return database ? database->search(text) : {};
QList<CitySearchResult> PrayerServices::searchCities(const QString& text) const
{
    if (m_reach.citySearch)
        return m_reach.citySearch(text);
    return {};
}

// Becomes: return ::cityTimeZone(latitude, longitude, countryCode, fallback);
QString PrayerServices::cityTimeZone(double latitude, double longitude, const std::optional<QString>& countryCode,
                                     const QTimeZone& fallback) const
{
    Q_UNUSED(latitude);
    Q_UNUSED(longitude);
    Q_UNUSED(countryCode);
    return QString::fromUtf8(fallback.id());
}

// Becomes the planner over this area's service, the notification centre, the bundle's sounds folder and
// the set-up presenter: PrayerNotifier::Environment{clock, standardDefaults, m_reach.notifications,
// PrayerNotifier::sourcesOf(*m_service), <bundle>/Contents/Resources, m_reach.presentSetup, <sound player>,
// &platform.workspaceCenter()}.
std::unique_ptr<PrayerNotifier> PrayerServices::makeNotifier()
{
    return nullptr;
}
