#pragma once

#include "prayer-core/PrayerRecords.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class ReverseGeocoder;

namespace platform {
class Clock;
class Defaults;
class LocationManager;
class WidgetCenter;
} // namespace platform

// The one owner of the user's prayer settings and of the Hijri month table: loads both from the shared
// prayer directory, publishes them to the screens, finds the user's place (one location fix, then its
// names and time zone), saves every change to the shared documents so that the widget follows, re-plans
// the prayer reminders after each save and keeps the month table fresh from the prayer-data service.
// GUI thread only.
//
// CONTRACT for the screens (the owner may add members, not rename or remove these).
class PrayerTimeService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The prayer-time service is made by the application.")
    Q_PROPERTY(bool hasSettings READ hasSettings NOTIFY settingsChanged)
    Q_PROPERTY(bool isLocating READ isLocating NOTIFY isLocatingChanged)
    // The localisation key of the last location failure ("" for none); QML shows qsTrId(locationError).
    Q_PROPERTY(QString locationError READ locationError NOTIFY locationErrorChanged)

public:
    struct Environment {
        platform::Clock& clock;
        // The standard defaults (the application language "language").
        platform::Defaults& standardDefaults;
        // The shared prayer directory (prayer::sharedPrayerDirectory).
        QString directory;
        platform::WidgetCenter& widgets;
        platform::LocationManager& location;
        ReverseGeocoder& geocoder;
        QNetworkAccessManager& network;
        // The prayer-data service's root address, ending in "/".
        QUrl prayerDataBaseUrl;
        // Re-plans the prayer reminders from `now` (the reminder planner's reschedule).
        std::function<void(qint64 now)> reschedule;
        // Offers the reminder set-up for the place's label, at most once per installation.
        std::function<void(const QString& cityLabel)> offerSetup;
    };

    explicit PrayerTimeService(Environment environment, QObject* parent = nullptr);
    ~PrayerTimeService() override;

    static PrayerTimeService* shared();
    static void setShared(PrayerTimeService* instance);

    const std::optional<PrayerSettings>& settings() const;
    bool hasSettings() const { return settings().has_value(); }
    const QList<HijriMonth>& months() const;
    bool isLocating() const;
    QString locationError() const;

    // Once at launch: re-stamps saved settings with the application language, then refreshes the feed.
    void launchRefresh();
    // The one way to change the settings (see the class comment).
    void saveSettings(PrayerSettings settings);
    // Starts one location request.
    Q_INVOKABLE void detectLocation();
    // Brings the month table up to date from the prayer-data service; never fails outward.
    QCoro::Task<void> refreshHijriFeed();
    // The application language's code ("en", "ar", ...), as stamped on every save.
    QString appLanguageCode() const;

signals:
    void settingsChanged();
    void monthsChanged();
    void isLocatingChanged();
    void locationErrorChanged();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
