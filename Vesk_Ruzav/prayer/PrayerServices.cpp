#include "prayer/PrayerServices.h"

#include "platform/Platform.h"
#include "prayer/PrayerDataAddress.h"
#include "prayer/PrayerNotifier.h"
#include "prayer/PrayerTimeService.h"
#include "prayer/ReverseGeocoder.h"

#include <QNetworkAccessManager>

PrayerServices::PrayerServices(Reach reach, QObject* parent)
    : QObject(parent)
    , m_reach(std::move(reach))
{
    platform::Platform& platform = m_reach.platform;
    QNetworkAccessManager* network = m_reach.network;
    if (!network) {
        m_ownNetwork = std::make_unique<QNetworkAccessManager>();
        network = m_ownNetwork.get();
    }
    const QString directory =
        m_reach.directory.isEmpty() ? prayer::sharedPrayerDirectory(platform.paths()) : m_reach.directory;
    const QUrl root = m_reach.prayerDataRoot.isEmpty() ? PrayerDataAddress::root() : m_reach.prayerDataRoot;

    prepareCityDatabase();
    m_geocoder = makeGeocoder();
    m_service = std::make_unique<PrayerTimeService>(PrayerTimeService::Environment{
        platform.clock(), platform.standardDefaults(), directory, platform.widgetCenter(), platform.locationManager(),
        *m_geocoder, *network, root,
        [this](qint64 now) {
            if (m_notifier)
                m_notifier->reschedule(now);
        },
        [this](const QString& cityLabel) {
            if (m_notifier)
                m_notifier->offerSetupIfNeeded(cityLabel);
        }});
    m_notifier = makeNotifier();
    PrayerTimeService::setShared(m_service.get());
    if (m_notifier)
        PrayerNotifier::setShared(m_notifier.get());
}

PrayerServices::~PrayerServices()
{
    if (PrayerNotifier::shared() == m_notifier.get())
        PrayerNotifier::setShared(nullptr);
    if (PrayerTimeService::shared() == m_service.get())
        PrayerTimeService::setShared(nullptr);
    // The planner reads the service: it goes first.
    m_notifier.reset();
    m_service.reset();
}

void PrayerServices::launch()
{
    m_service->launchRefresh();
    if (!m_notifier)
        return;
    m_notifier->reschedule(m_reach.platform.clock().now().toSecsSinceEpoch());
    const std::optional<PrayerSettings>& settings = m_service->settings();
    if (settings && !settings->cityLabel.isEmpty())
        m_notifier->offerSetupIfNeeded(settings->cityLabel);
}

void PrayerServices::eraseKeptData()
{
    m_service->eraseKeptData();
}
