#pragma once

#include "prayer-core/PrayerRecords.h"
#include "prayer/PrayerRemindersCardModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class CitySearchStore;
class QJSEngine;
class QQmlEngine;

namespace platform {
class Clock;
}

// The prayer settings sheet: the place (detected or picked from the city search), the calculation
// method, the Asr school, how the Hijri date is obtained and when it turns, and the reminders card.
// Every control writes the whole settings record straight through to the prayer-time service; the sheet
// keeps no copy of its own, so what it shows is always the service's current settings. One model per
// shown sheet, with a city search of its own. GUI thread only.
class PrayerSettingsSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings sheet's model is made by PrayerSheetModels.")

    Q_PROPERTY(bool hasSettings READ hasSettings NOTIFY settingsChanged)
    Q_PROPERTY(bool editingLocation READ editingLocation NOTIFY editingLocationChanged)
    Q_PROPERTY(bool isLocating READ isLocating NOTIFY locatingChanged)
    // The localisation key of the last detection failure; empty for none.
    Q_PROPERTY(QString locationError READ locationError NOTIFY locatingChanged)
    // The saved place's label ("—" when it has none) and its coordinates ("21.4225, 39.8262").
    Q_PROPERTY(QString placeName READ placeName NOTIFY settingsChanged)
    Q_PROPERTY(QString placeCoordinates READ placeCoordinates NOTIFY settingsChanged)
    // The 15 methods' display names in declaration order (shown verbatim) and the saved one's index.
    Q_PROPERTY(QStringList methodNames READ methodNames CONSTANT)
    Q_PROPERTY(int methodIndex READ methodIndex NOTIFY settingsChanged)
    Q_PROPERTY(QString methodName READ methodName NOTIFY settingsChanged)
    Q_PROPERTY(bool isHanafi READ isHanafi NOTIFY settingsChanged)
    Q_PROPERTY(bool isStandardMadhab READ isStandardMadhab NOTIFY settingsChanged)
    Q_PROPERTY(bool isManagedHijri READ isManagedHijri NOTIFY settingsChanged)
    Q_PROPERTY(bool isMoonCalculation READ isMoonCalculation NOTIFY settingsChanged)
    Q_PROPERTY(QString prayerDataServiceName READ prayerDataServiceName CONSTANT)
    Q_PROPERTY(int hijriOffset READ hijriOffset NOTIFY settingsChanged)
    Q_PROPERTY(QString hijriOffsetText READ hijriOffsetText NOTIFY settingsChanged)
    Q_PROPERTY(bool canDecreaseHijriOffset READ canDecreaseHijriOffset NOTIFY settingsChanged)
    Q_PROPERTY(bool canIncreaseHijriOffset READ canIncreaseHijriOffset NOTIFY settingsChanged)
    Q_PROPERTY(bool hijriChangesAtSunset READ hijriChangesAtSunset NOTIFY settingsChanged)
    // The city search's state, as the location section shows it.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY searchChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY searchChanged)
    // One of "preparing", "results", "noCities", "suggestions", "nothing" (see resultArea()).
    Q_PROPERTY(QString resultArea READ resultArea NOTIFY searchChanged)
    // The rows of the city list: at most the first eight cities of the list shown, each
    // {cityId, cityName, countryName, countryCode, latitude, longitude, selected}.
    Q_PROPERTY(QVariantList cityRows READ cityRows NOTIFY searchChanged)
    Q_PROPERTY(PrayerRemindersCardModel* reminders READ reminders CONSTANT)

public:
    // What the sheet works with. The prayer-time service (its settings, their one write path and the
    // location request) and the sheet's city search are reached through these, so that the sheet can
    // be shown over any service the application builds.
    struct Environment {
        platform::Clock& clock;
        std::function<std::optional<PrayerSettings>()> settings;
        std::function<void(PrayerSettings)> saveSettings;
        std::function<void()> detectLocation;
        std::function<bool()> isLocating;
        std::function<QString()> locationError;
        // The sheet's city search, with the properties query (read and written), results and
        // suggestions (lists of {cityId, cityName, countryName, countryCode, latitude, longitude}),
        // isSearching, isPreparing and selectedCityId. The model watches their change signals.
        QObject* searchStore = nullptr;
        std::function<void()> warmUp;
        std::function<void()> loadSuggestions;
        // Marks the city of that identifier as the one picked in this sheet.
        std::function<void(const QString& cityId)> markSelected;
        // The time zone of a place without a zone of its own: (latitude, longitude, country code, the
        // computer's zone) -> IANA id.
        std::function<QString(double, double, const std::optional<QString>&, const QTimeZone&)> cityTimeZone;
        // The reminders card shown in the "Notifications" section (not owned; may be null).
        PrayerRemindersCardModel* reminders = nullptr;
    };

    // The largest number of cities the list shows.
    static constexpr int maximumCityRows = 8;
    // The Hijri day adjustment's reach.
    static constexpr int lowestHijriOffset = -2;
    static constexpr int highestHijriOffset = 2;

    // Points the environment's city search at `store` (its state, warm-up, suggestions and the picked
    // city) and gives a picked city without a zone of its own the zone of its position and country
    // (cityTimeZone).
    static void useCitySearch(Environment& environment, CitySearchStore& store);

    explicit PrayerSettingsSheetModel(Environment environment, QObject* parent = nullptr);
    ~PrayerSettingsSheetModel() override;

    // The service's settings, or nothing yet.
    std::optional<PrayerSettings> settings() const;
    bool hasSettings() const { return settings().has_value(); }
    bool editingLocation() const { return m_editingLocation; }
    bool isLocating() const;
    QString locationError() const;
    QString placeName() const;
    QString placeCoordinates() const;
    QStringList methodNames() const;
    int methodIndex() const;
    QString methodName() const;
    bool isHanafi() const;
    bool isStandardMadhab() const;
    bool isManagedHijri() const;
    bool isMoonCalculation() const;
    static QString prayerDataServiceName();
    // The label of the managed Hijri row: the prayer-data service's name, a blank and "managed".
    static QString managedHijriLabel();
    int hijriOffset() const;
    // "+1", "+2" above zero, else the plain number ("0", "-1").
    QString hijriOffsetText() const;
    bool canDecreaseHijriOffset() const;
    bool canIncreaseHijriOffset() const;
    bool hijriChangesAtSunset() const;
    QString query() const;
    void setQuery(const QString& query);
    bool isSearching() const;
    QString resultArea() const;
    QVariantList cityRows() const;
    PrayerRemindersCardModel* reminders() const { return m_environment.reminders; }

    // Each time the sheet appears: the search opens when there are no settings yet; the city list is
    // prepared and the suggestions for the computer's zone are asked for.
    Q_INVOKABLE void onAppear();
    // "Enter manually": opens the search, or closes it when it is open.
    Q_INVOKABLE void toggleEditingLocation();
    Q_INVOKABLE void detectLocation();
    // The sheet's one write path: a copy of the service's settings with one field changed, saved whole.
    // Nothing without settings.
    Q_INVOKABLE void selectMethod(int index);
    Q_INVOKABLE void selectMadhab(bool hanafi);
    Q_INVOKABLE void selectHijriMode(bool moonCalculation);
    Q_INVOKABLE void setHijriChangesAtSunset(bool atSunset);
    Q_INVOKABLE void stepHijriOffset(int delta);
    // Picks a city (a map as CitySearchStore::cityMap makes): it is marked, and its place and time zone
    // replace the saved ones (the settings are made from defaults when there are none yet).
    Q_INVOKABLE void selectCity(const QVariantMap& city);

    void updateSetting(const std::function<void(PrayerSettings&)>& change);

public slots:
    // The service published new settings, or its location state changed.
    void serviceChanged();

signals:
    void settingsChanged();
    void editingLocationChanged();
    void locatingChanged();
    void searchChanged();

private:
    QVariant searchValue(const char* name) const;

    Environment m_environment;
    QPointer<QObject> m_searchStore;
    bool m_editingLocation = false;
};

// How QML screens reach the prayer sheets' models: the application installs makers; each shown sheet
// asks for a model of its own, owned by the sheet's item.
class PrayerSheetModels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using SettingsSheetMaker = std::function<PrayerSettingsSheetModel*(QObject* owner)>;

    static void setSettingsSheetMaker(SettingsSheetMaker maker);
    static PrayerSheetModels* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // A new model for a settings sheet, owned by `owner`; null while no maker is installed.
    Q_INVOKABLE PrayerSettingsSheetModel* makeSettingsSheet(QObject* owner) const;
};
