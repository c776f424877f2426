#pragma once

#include "prayer/CityDatabase.h"

#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class PrayerNotifier;
class PrayerRemindersCardModel;
class PrayerSetupSheetPresenter;
class PrayerTimeService;
class QQmlEngine;
class QNetworkAccessManager;
class ReverseGeocoder;

namespace platform {
class Platform;
class SoundPlayer;
class UserNotificationCenter;
} // namespace platform

// The prayer area's services, made once by the composition root: the city database's place, the
// offline reverse geocoder, the prayer-time service and the reminder planner, wired to one another
// (every settings save re-plans the reminders and may offer their set-up) and installed as the shared
// instances while this object lives.
class PrayerServices : public QObject {
    Q_OBJECT

public:
    struct Reach {
        platform::Platform& platform;
        // The notification centre the reminders are posted to.
        platform::UserNotificationCenter& notifications;
        // Shows the reminders' one-time set-up card for the place's label (empty: the area's own set-up
        // card, once the scene is shown).
        std::function<void(const QString& cityLabel)> presentSetup;
        // The application's network access (null: one of the area's own).
        QNetworkAccessManager* network = nullptr;
        // The shared prayer directory (empty: prayer::sharedPrayerDirectory of the platform's paths).
        QString directory;
        // The prayer-data service's root (empty: PrayerDataAddress::root()).
        QUrl prayerDataRoot;
        // The city search (empty: the shared city database's).
        std::function<QList<CitySearchResult>(const QString& text)> citySearch;
        // Plays the adhans in the application (null: none are played).
        platform::SoundPlayer* sounds = nullptr;
        // The folder of the bundle's sounds (empty: the bundle's Resources folder).
        QString soundsFolder;
    };

    explicit PrayerServices(Reach reach, QObject* parent = nullptr);
    ~PrayerServices() override;

    PrayerTimeService& timeService() { return *m_service; }
    PrayerNotifier* notifier() { return m_notifier.get(); }
    ReverseGeocoder& geocoder() { return *m_geocoder; }

    // The prayer screens, once the scene's engine exists: the Prayers screen's clock, the settings
    // sheet's models (each sheet gets its own city search) and the reminders' set-up card. Removed again
    // when these services end.
    void showScene(QQmlEngine& engine);

    // Once at launch: the service's launch refresh, then the reminders are re-planned and, when a named
    // place is saved, their set-up is offered (at most once per installation).
    void launch();
    // The application's data wipe of the prayer documents (the service forgets them too).
    void eraseKeptData();

    // The city search of the settings sheet: the shared city database's matches (none without one).
    QList<CitySearchResult> searchCities(const QString& text) const;
    // A picked city's own time zone from its position and country; `fallback` when none is known.
    QString cityTimeZone(double latitude, double longitude, const std::optional<QString>& countryCode,
                         const QTimeZone& fallback) const;

private:
    void prepareCityDatabase();
    std::unique_ptr<ReverseGeocoder> makeGeocoder();
    std::unique_ptr<PrayerNotifier> makeNotifier();

    Reach m_reach;
    std::unique_ptr<QNetworkAccessManager> m_ownNetwork;
    std::unique_ptr<ReverseGeocoder> m_geocoder;
    std::unique_ptr<PrayerTimeService> m_service;
    std::unique_ptr<PrayerNotifier> m_notifier;
    std::unique_ptr<PrayerRemindersCardModel> m_remindersCard;
    std::unique_ptr<PrayerSetupSheetPresenter> m_setupPresenter;
};
