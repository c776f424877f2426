#pragma once

#include "platform/Clock.h"
#include "prayer/PrayerSettingsSheetModel.h"
#include "prayer-core/PrayerRecords.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

// The prayer-time service as the settings sheet sees it: the settings, every save, the location
// request's state. A save publishes at once, as the service does.
struct SheetService {
    std::optional<PrayerSettings> current;
    QList<PrayerSettings> saves;
    bool locating = false;
    QString error;
    int detections = 0;
    // Called after every published change (the model's serviceChanged).
    std::function<void()> published;

    void publish(std::optional<PrayerSettings> settings)
    {
        current = std::move(settings);
        if (published)
            published();
    }
};

// A city search with the store's published properties, set by the test.
class SheetCitySearch : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query MEMBER query NOTIFY queryChanged)
    Q_PROPERTY(QVariantList results MEMBER results NOTIFY resultsChanged)
    Q_PROPERTY(QVariantList suggestions MEMBER suggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(bool isSearching MEMBER isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(bool isPreparing MEMBER isPreparing NOTIFY isPreparingChanged)
    Q_PROPERTY(QString selectedCityId MEMBER selectedCityId NOTIFY selectedCityIdChanged)

public:
    QString query;
    QVariantList results;
    QVariantList suggestions;
    bool isSearching = false;
    bool isPreparing = false;
    QString selectedCityId;
    int warmUps = 0;
    int suggestionLoads = 0;

    void setResults(QVariantList list)
    {
        results = std::move(list);
        emit resultsChanged();
    }
    void setSuggestions(QVariantList list)
    {
        suggestions = std::move(list);
        emit suggestionsChanged();
    }
    void setPreparing(bool preparing)
    {
        isPreparing = preparing;
        emit isPreparingChanged();
    }

signals:
    void queryChanged();
    void resultsChanged();
    void suggestionsChanged();
    void isSearchingChanged();
    void isPreparingChanged();
    void selectedCityIdChanged();
};

inline QVariantMap cityRow(const QString& id, const QString& name, const QString& country, const QString& code,
                           double latitude, double longitude)
{
    return QVariantMap{{QStringLiteral("cityId"), id},           {QStringLiteral("cityName"), name},
                       {QStringLiteral("countryName"), country}, {QStringLiteral("countryCode"), code},
                       {QStringLiteral("latitude"), latitude},   {QStringLiteral("longitude"), longitude}};
}

inline PrayerSettings savedSettings()
{
    PrayerSettings s;
    s.method = CalculationMethod::egyptian;
    s.madhab = Madhab::standard;
    s.latitude = 30.0444;
    s.longitude = 31.2357;
    s.timeZoneId = QStringLiteral("Africa/Cairo");
    s.cityLabel = QStringLiteral("Cairo");
    s.countryCode = QStringLiteral("EG");
    s.hijriMode = HijriMode::moonCalculation;
    s.hijriOffset = 1;
    s.hijriChangesAtSunset = true;
    s.language = QStringLiteral("en");
    return s;
}

// The sheet's model over the doubles above. The computer's zone is Europe/Berlin; the place's zone is
// what `zones` answers (recorded in `zoneAsked`).
struct SheetWorld {
    struct ZoneQuestion {
        double latitude;
        double longitude;
        std::optional<QString> countryCode;
        QByteArray fallback;
    };

    explicit SheetWorld(std::optional<PrayerSettings> settings = std::nullopt,
                        PrayerRemindersCardModel* reminders = nullptr)
    {
        service.current = std::move(settings);
        PrayerSettingsSheetModel::Environment environment{clock};
        environment.settings = [this] { return service.current; };
        environment.saveSettings = [this](PrayerSettings s) {
            service.saves.append(s);
            // The service keeps no day offset while the Hijri dates are managed.
            if (s.hijriMode == HijriMode::managed)
                s.hijriOffset = 0;
            service.publish(s);
        };
        environment.detectLocation = [this] { ++service.detections; };
        environment.isLocating = [this] { return service.locating; };
        environment.locationError = [this] { return service.error; };
        environment.searchStore = &search;
        environment.warmUp = [this] { ++search.warmUps; };
        environment.loadSuggestions = [this] { ++search.suggestionLoads; };
        environment.markSelected = [this](const QString& id) {
            search.selectedCityId = id;
            emit search.selectedCityIdChanged();
        };
        environment.cityTimeZone = [this](double lat, double lon, const std::optional<QString>& code,
                                          const QTimeZone& fallback) {
            zoneAsked.append(ZoneQuestion{lat, lon, code, fallback.id()});
            return zoneAnswer;
        };
        environment.reminders = reminders;
        model = std::make_unique<PrayerSettingsSheetModel>(environment);
        service.published = [this] { model->serviceChanged(); };
    }

    platform::ManualClock clock{QDateTime(QDate(2026, 3, 7), QTime(9, 0), QTimeZone::utc()),
                                QTimeZone("Europe/Berlin")};
    SheetService service;
    SheetCitySearch search;
    QString zoneAnswer = QStringLiteral("Asia/Riyadh");
    QList<ZoneQuestion> zoneAsked;
    std::unique_ptr<PrayerSettingsSheetModel> model;
};
