#pragma once

#include "platform/LocationManager.h"
#include "platform/WidgetCenter.h"
#include "prayer/PrayerTimeService.h"
#include "prayer/ReverseGeocoder.h"
#include "support/TestPlatform.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>

#include <memory>

// Answers every reverse geocoding with the placemarks set (nothing = a failed geocoding).
class FixedGeocoder final : public ReverseGeocoder {
public:
    std::optional<QList<Placemark>> answer = QList<Placemark>{};
    int calls = 0;

    QCoro::Task<std::optional<QList<Placemark>>> reverseGeocode(double, double) override
    {
        ++calls;
        co_return answer;
    }
};

// One prayer-time service over a private platform, recording what it asks of its neighbours.
struct ServiceRig {
    TestPlatform platform;
    platform::RecordingWidgetCenter widgets;
    platform::SimulatedLocationManager location;
    FixedGeocoder geocoder;
    QNetworkAccessManager network;
    QList<qint64> reschedules;
    QStringList offers;
    // Nothing listens here: a download fails at once.
    QUrl dataRoot = QUrl(QStringLiteral("http://127.0.0.1:9/"));
    std::unique_ptr<PrayerTimeService> service;

    QString directory() const { return platform.root() + QStringLiteral("/shared-prayer"); }
    QString path(const char* baseName) const { return directory() + QLatin1Char('/') + QLatin1String(baseName) + ".json"; }
    QByteArray read(const char* baseName) const
    {
        QFile file(path(baseName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool exists(const char* baseName) const { return QFile::exists(path(baseName)); }
    void write(const char* baseName, const QByteArray& bytes) const
    {
        QDir().mkpath(directory());
        QFile file(path(baseName));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }

    PrayerTimeService& make()
    {
        service = std::make_unique<PrayerTimeService>(PrayerTimeService::Environment{
            platform.clock(), platform->standardDefaults(), directory(), widgets, location, geocoder, network, dataRoot,
            [this](qint64 now) { reschedules.append(now); }, [this](const QString& label) { offers.append(label); }});
        return *service;
    }
};

inline PrayerSettings settingsIn(const QString& label, std::optional<QString> country)
{
    PrayerSettings settings;
    settings.latitude = 23.81;
    settings.longitude = 90.41;
    settings.timeZoneId = QStringLiteral("Asia/Dhaka");
    settings.cityLabel = label;
    settings.countryCode = std::move(country);
    return settings;
}
