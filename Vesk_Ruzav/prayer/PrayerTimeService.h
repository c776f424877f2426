#pragma once

#include "prayer-core/PrayerRecords.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QGeoCoordinate>
#include <QHash>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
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

    // Once at launch: re-stamps saved settings with the application language, gives a place saved with a
    // guessed time zone its city's own zone (once), then refreshes the feed.
    // (The service also re-stamps them by itself whenever the application language changes.)
    void launchRefresh();
    // The one way to change the settings (see the class comment).
    void saveSettings(PrayerSettings settings);
    // Starts one location request.
    Q_INVOKABLE void detectLocation();
    // Brings the month table up to date from the prayer-data service; never fails outward.
    QCoro::Task<void> refreshHijriFeed();
    // The application language's code ("en", "ar", ...), as stamped on every save.
    QString appLanguageCode() const;

    // The application's data wipe: removes the settings document (widget reload), writes an empty month
    // table (widget reload) and removes the feed stamp, in this order; then forgets the settings and the
    // months in memory too, so that nothing the wipe removed comes back with the next save.
    void eraseKeptData();

    // The text key shown for every failed location request.
    static constexpr const char* locationFailureKey =
        "Couldn't find your location. Check Location Services, or enter it manually.";
    // Set in the standard defaults once a saved place's zone has been checked against its city's own.
    static constexpr const char* placeZoneCheckedKey = "prayerPlaceZoneChecked";
    // How long a location request may go unanswered before it counts as failed.
    static constexpr std::chrono::seconds locatingTimeout{30};
    // The limits of each prayer-data download.
    static constexpr std::chrono::seconds feedRequestTimeout{30};
    static constexpr qint64 feedByteLimit = 1 << 20;

    // The shared documents' writers, into `directory`: the value's document written atomically, or the
    // document removed for no value; a value that cannot be encoded (or whose encoding does not read back)
    // leaves the old document as it is. With `reloadWidgets` the widgets reload whatever happened.
    static void persistSettingsFile(const QString& directory, platform::WidgetCenter& widgets,
                                    const std::optional<PrayerSettings>& settings, const QString& baseName,
                                    bool reloadWidgets);
    // Whether the month document now holds the table (or is gone, for no table).
    static bool persistMonthsFile(const QString& directory, platform::WidgetCenter& widgets,
                                  const std::optional<QList<HijriMonth>>& months, const QString& baseName,
                                  bool reloadWidgets);
    static void persistFeedStampFile(const QString& directory, platform::WidgetCenter& widgets,
                                     const std::optional<QString>& stamp, const QString& baseName,
                                     bool reloadWidgets);
    // The settings document's bytes, only when they decode again to settings; nothing otherwise.
    static std::optional<QByteArray> settingsDocument(const PrayerSettings& settings);
    // The stamp document: one JSON string. Nothing when the bytes are not exactly that.
    static QByteArray encodeFeedStamp(const QString& stamp);
    static std::optional<QString> decodeFeedStamp(const QByteArray& bytes);

    // One entry of the prayer-data service's manifest.
    struct Source {
        QString name;
        // The document's path below the service's root; may hold "{code}".
        QString url;
        qint64 updatedAt = 0;
        std::optional<QStringList> supportedHijriDateCodes;

        bool operator==(const Source&) const = default;
    };
    // The manifest: a JSON array of sources; a missing required key or a wrong type fails it whole.
    static std::optional<QList<Source>> decodeManifest(const QByteArray& bytes);
    // Upper-case country codes to the feed codes of their month tables.
    static const QHash<QString, QString>& hijriFeedCountryCodes();
    static constexpr const char* fallbackFeedCode = "sau";
    // The feed code for the settings' country, given the codes the source serves.
    static QString feedCode(const std::optional<QString>& countryCode, const std::optional<QStringList>& supported);
    // Whether a manifest's document path stays below the service's root: a relative path without a
    // scheme, "//", a ".." segment, a leading "/" or a backslash (also when percent-encoded).
    static bool isRelativeFeedPath(const QString& path);

signals:
    void settingsChanged();
    void monthsChanged();
    void isLocatingChanged();
    void locationErrorChanged();
    // A feed refresh has ended (whatever its outcome); callers that joined it resume.
    void hijriFeedFinished();

private:
    // Saves the settings again when their language is not the application language.
    void followApplicationLanguage();
    // A place saved before cities carried their own zones holds the zone guessed from its position
    // (cityTimeZone): once, it takes the zone of the city the geocoder names there instead.
    QCoro::Task<void> takeTheCitysOwnZone();
    void setLocating(bool locating);
    void setLocationError(const QString& key);
    void failLocating(const QString& reason);
    QCoro::Task<void> applyLocation(QGeoCoordinate coordinate);
    // One pass of the feed refresh; true when the place's feed changed meanwhile and it must start over.
    QCoro::Task<bool> refreshHijriFeedOnce();

    struct Private;
    std::unique_ptr<Private> d;
};
