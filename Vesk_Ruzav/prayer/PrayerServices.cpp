#include "prayer/PrayerServices.h"

#include "prayer/CityDatabase.h"

#include "platform/Platform.h"
#include "prayer/PrayerDataAddress.h"
#include "prayer/CitySearchStore.h"
#include "prayer/PrayerNotifier.h"
#include "prayer/PrayerRemindersCardModel.h"
#include "prayer/PrayerSettingsSheetModel.h"
#include "prayer/PrayerSetupSheetModel.h"
#include "prayer/PrayerTimeService.h"
#include "prayer/PrayersScreenModel.h"
#include "prayer/ReverseGeocoder.h"

#include <QNetworkAccessManager>
#include <QPointer>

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

    if (!m_reach.presentSetup) {
        m_reach.presentSetup = [this](const QString& cityLabel) {
            if (m_setupPresenter)
                m_setupPresenter->present(cityLabel);
        };
    }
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
    // The city data's shared slot outlives the platform whose clock paced it.
    CityDatabase::releaseSharedClock(m_reach.platform.clock());
    if (m_remindersCard || m_setupPresenter) {
        PrayerSheetModels::setSettingsSheetMaker({});
        PrayersScreenModel::installClock(nullptr);
    }
    if (PrayerSetupSheetPresenter::shared() == m_setupPresenter.get())
        PrayerSetupSheetPresenter::setShared(nullptr);
    m_setupPresenter.reset();
    m_remindersCard.reset();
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

void PrayerServices::showScene(QQmlEngine& engine)
{
    platform::Platform& platform = m_reach.platform;
    platform::Clock& clock = platform.clock();
    PrayersScreenModel::installClock(&clock);
    if (!m_notifier)
        return;

    PrayerNotifier* notifier = m_notifier.get();
    m_remindersCard = std::make_unique<PrayerRemindersCardModel>(PrayerRemindersCardModel::Environment{
        clock, m_reach.notifications, PrayerRemindersCardModel::plannerOf(*notifier)});
    PrayerRemindersCardModel* card = m_remindersCard.get();
    connect(notifier, &PrayerNotifier::settingsChanged, card, &PrayerRemindersCardModel::plannerChanged);
    connect(notifier, &PrayerNotifier::permissionDeniedChanged, card, &PrayerRemindersCardModel::plannerChanged);
    connect(notifier, &PrayerNotifier::needsPlaceChanged, card, &PrayerRemindersCardModel::plannerChanged);

    m_setupPresenter = std::make_unique<PrayerSetupSheetPresenter>(PrayerSetupSheetPresenter::Environment{
        &engine, nullptr, [notifier = QPointer<PrayerNotifier>(notifier)](const QSet<PrayerReminderWaqt>& selected,
                                                                          PrayerReminderSound sound) {
            if (notifier)
                notifier->applySetupChoice(selected, sound);
        }});
    PrayerSetupSheetPresenter::setShared(m_setupPresenter.get());

    PrayerSheetModels::setSettingsSheetMaker([this, &clock](QObject* owner) -> PrayerSettingsSheetModel* {
        PrayerTimeService* service = m_service.get();
        CitySearchStore::SearchProvider provider = CitySearchStore::databaseSearch();
        if (m_reach.citySearch)
            provider = m_reach.citySearch;
        auto* store = new CitySearchStore(CitySearchStore::settingsDebounceMillis, std::move(provider), clock,
                                          [&clock] { return QString::fromUtf8(clock.timeZone().id()); });
        PrayerSettingsSheetModel::Environment environment{
            clock,
            [service] { return service->settings(); },
            [service](PrayerSettings settings) { service->saveSettings(std::move(settings)); },
            [service] { service->detectLocation(); },
            [service] { return service->isLocating(); },
            [service] { return service->locationError(); }};
        PrayerSettingsSheetModel::useCitySearch(environment, *store);
        environment.reminders = m_remindersCard.get();
        auto* model = new PrayerSettingsSheetModel(environment, owner);
        store->setParent(model);
        connect(service, &PrayerTimeService::settingsChanged, model, &PrayerSettingsSheetModel::serviceChanged);
        connect(service, &PrayerTimeService::isLocatingChanged, model, &PrayerSettingsSheetModel::serviceChanged);
        connect(service, &PrayerTimeService::locationErrorChanged, model, &PrayerSettingsSheetModel::serviceChanged);
        return model;
    });
}
