#include "prayer/PrayerSettingsSheetModel.h"

#include "platform/Clock.h"
#include "prayer/CitySearchStore.h"
#include "prayer/CityTimeZone.h"

#include <QMetaProperty>
#include <QQmlEngine>

namespace {

PrayerSheetModels::SettingsSheetMaker& settingsSheetMaker()
{
    static PrayerSheetModels::SettingsSheetMaker maker;
    return maker;
}

// The settings a first choice of place starts from.
PrayerSettings firstSettings(const QTimeZone& computerZone)
{
    PrayerSettings settings;
    settings.method = CalculationMethod::muslimWorldLeague;
    settings.madhab = Madhab::hanafi;
    settings.latitude = 0;
    settings.longitude = 0;
    settings.timeZoneId = QString::fromUtf8(computerZone.id());
    settings.cityLabel.clear();
    settings.countryCode.reset();
    settings.hijriMode = HijriMode::managed;
    settings.hijriOffset = 0;
    settings.hijriChangesAtSunset = false;
    settings.language = QStringLiteral("en");
    return settings;
}

// Two capital letters A to Z, else nothing.
std::optional<QString> countryCodeOf(const QVariant& value)
{
    const QString text = value.toString();
    if (text.size() != 2)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return std::nullopt;
    }
    return text;
}

// Blanks (spaces and tabs) trimmed from both ends.
QString trimmedBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (first < last && blank(text.at(first)))
        ++first;
    while (last > first && blank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

} // namespace

void PrayerSettingsSheetModel::useCitySearch(Environment& environment, CitySearchStore& store)
{
    QPointer<CitySearchStore> guard(&store);
    environment.searchStore = &store;
    environment.warmUp = [guard] {
        if (guard)
            guard->warmUp();
    };
    environment.loadSuggestions = [guard] {
        if (guard)
            guard->loadSuggestions();
    };
    environment.markSelected = [guard](const QString& cityId) {
        if (guard)
            guard->selectCity(cityId);
    };
    environment.cityTimeZone = &cityTimeZone;
}

PrayerSettingsSheetModel::PrayerSettingsSheetModel(Environment environment, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_searchStore(m_environment.searchStore)
{
    if (m_searchStore) {
        // Every published change of the search redraws the location section.
        const QMetaObject* meta = m_searchStore->metaObject();
        const QMetaMethod changed = metaObject()->method(metaObject()->indexOfSignal("searchChanged()"));
        for (const char* name : {"query", "results", "suggestions", "isSearching", "isPreparing", "selectedCityId"}) {
            const int index = meta->indexOfProperty(name);
            if (index >= 0 && meta->property(index).hasNotifySignal())
                connect(m_searchStore, meta->property(index).notifySignal(), this, changed, Qt::UniqueConnection);
        }
    }
}

PrayerSettingsSheetModel::~PrayerSettingsSheetModel() = default;

std::optional<PrayerSettings> PrayerSettingsSheetModel::settings() const
{
    return m_environment.settings ? m_environment.settings() : std::nullopt;
}

bool PrayerSettingsSheetModel::isLocating() const
{
    return m_environment.isLocating && m_environment.isLocating();
}

QString PrayerSettingsSheetModel::locationError() const
{
    return m_environment.locationError ? m_environment.locationError() : QString();
}

QString PrayerSettingsSheetModel::placeName() const
{
    const auto current = settings();
    if (!current)
        return {};
    return current->cityLabel.isEmpty() ? QStringLiteral("—") : current->cityLabel;
}

QString PrayerSettingsSheetModel::placeCoordinates() const
{
    const auto current = settings();
    if (!current)
        return {};
    return QString::asprintf("%.4f, %.4f", current->latitude, current->longitude);
}

QStringList PrayerSettingsSheetModel::methodNames() const
{
    QStringList names;
    for (const CalculationMethod method : prayer::allCalculationMethods())
        names << prayer::displayName(method);
    return names;
}

int PrayerSettingsSheetModel::methodIndex() const
{
    const auto current = settings();
    return current ? int(current->method) : -1;
}

QString PrayerSettingsSheetModel::methodName() const
{
    const auto current = settings();
    return current ? prayer::displayName(current->method) : QString();
}

bool PrayerSettingsSheetModel::isHanafi() const
{
    const auto current = settings();
    return current && current->madhab == Madhab::hanafi;
}

bool PrayerSettingsSheetModel::isStandardMadhab() const
{
    const auto current = settings();
    return current && current->madhab == Madhab::standard;
}

bool PrayerSettingsSheetModel::isManagedHijri() const
{
    const auto current = settings();
    return current && current->hijriMode == HijriMode::managed;
}

bool PrayerSettingsSheetModel::isMoonCalculation() const
{
    const auto current = settings();
    return current && current->hijriMode == HijriMode::moonCalculation;
}

QString PrayerSettingsSheetModel::prayerDataServiceName()
{
    return QStringLiteral("Vesk Redav Hijri");
}

QString PrayerSettingsSheetModel::managedHijriLabel()
{
    return qtTrId("%1 managed").arg(prayerDataServiceName());
}

int PrayerSettingsSheetModel::hijriOffset() const
{
    const auto current = settings();
    return current ? current->hijriOffset : 0;
}

QString PrayerSettingsSheetModel::hijriOffsetText() const
{
    const int offset = hijriOffset();
    return offset > 0 ? QStringLiteral("+%1").arg(offset) : QString::number(offset);
}

bool PrayerSettingsSheetModel::canDecreaseHijriOffset() const
{
    return hasSettings() && hijriOffset() > lowestHijriOffset;
}

bool PrayerSettingsSheetModel::canIncreaseHijriOffset() const
{
    return hasSettings() && hijriOffset() < highestHijriOffset;
}

bool PrayerSettingsSheetModel::hijriChangesAtSunset() const
{
    const auto current = settings();
    return current && current->hijriChangesAtSunset;
}

QVariant PrayerSettingsSheetModel::searchValue(const char* name) const
{
    return m_searchStore ? m_searchStore->property(name) : QVariant();
}

QString PrayerSettingsSheetModel::query() const
{
    return searchValue("query").toString();
}

void PrayerSettingsSheetModel::setQuery(const QString& query)
{
    if (m_searchStore && query != this->query())
        m_searchStore->setProperty("query", query);
}

bool PrayerSettingsSheetModel::isSearching() const
{
    return searchValue("isSearching").toBool();
}

QString PrayerSettingsSheetModel::resultArea() const
{
    if (searchValue("isPreparing").toBool())
        return QStringLiteral("preparing");
    if (!trimmedBlanks(query()).isEmpty())
        return searchValue("results").toList().isEmpty() ? QStringLiteral("noCities") : QStringLiteral("results");
    return searchValue("suggestions").toList().isEmpty() ? QStringLiteral("nothing") : QStringLiteral("suggestions");
}

QVariantList PrayerSettingsSheetModel::cityRows() const
{
    const QString area = resultArea();
    QVariantList cities;
    if (area == QLatin1String("results"))
        cities = searchValue("results").toList();
    else if (area == QLatin1String("suggestions"))
        cities = searchValue("suggestions").toList();
    const QString selected = searchValue("selectedCityId").toString();
    QVariantList rows;
    for (const QVariant& city : cities) {
        if (rows.size() == maximumCityRows)
            break;
        QVariantMap row = city.toMap();
        row.insert(QStringLiteral("selected"),
                   !selected.isEmpty() && row.value(QStringLiteral("cityId")).toString() == selected);
        rows.append(row);
    }
    return rows;
}

void PrayerSettingsSheetModel::onAppear()
{
    const bool open = !hasSettings();
    if (m_editingLocation != open) {
        m_editingLocation = open;
        emit editingLocationChanged();
    }
    if (m_environment.warmUp)
        m_environment.warmUp();
    if (m_environment.loadSuggestions)
        m_environment.loadSuggestions();
}

void PrayerSettingsSheetModel::toggleEditingLocation()
{
    m_editingLocation = !m_editingLocation;
    emit editingLocationChanged();
}

void PrayerSettingsSheetModel::detectLocation()
{
    if (isLocating())
        return;
    if (m_environment.detectLocation)
        m_environment.detectLocation();
}

void PrayerSettingsSheetModel::updateSetting(const std::function<void(PrayerSettings&)>& change)
{
    std::optional<PrayerSettings> copy = settings();
    if (!copy || !m_environment.saveSettings)
        return;
    change(*copy);
    m_environment.saveSettings(*copy);
}

void PrayerSettingsSheetModel::selectMethod(int index)
{
    const auto methods = prayer::allCalculationMethods();
    if (index < 0 || index >= int(methods.size()))
        return;
    const CalculationMethod method = methods[size_t(index)];
    updateSetting([method](PrayerSettings& s) { s.method = method; });
}

void PrayerSettingsSheetModel::selectMadhab(bool hanafi)
{
    updateSetting([hanafi](PrayerSettings& s) { s.madhab = hanafi ? Madhab::hanafi : Madhab::standard; });
}

void PrayerSettingsSheetModel::selectHijriMode(bool moonCalculation)
{
    updateSetting([moonCalculation](PrayerSettings& s) {
        s.hijriMode = moonCalculation ? HijriMode::moonCalculation : HijriMode::managed;
    });
}

void PrayerSettingsSheetModel::setHijriChangesAtSunset(bool atSunset)
{
    updateSetting([atSunset](PrayerSettings& s) { s.hijriChangesAtSunset = atSunset; });
}

void PrayerSettingsSheetModel::stepHijriOffset(int delta)
{
    // The buttons at the bounds are disabled; a stored offset outside the reach may only move back.
    if ((delta < 0 && !canDecreaseHijriOffset()) || (delta > 0 && !canIncreaseHijriOffset()) || delta == 0)
        return;
    const int step = delta < 0 ? -1 : 1;
    updateSetting([step](PrayerSettings& s) { s.hijriOffset += step; });
}

void PrayerSettingsSheetModel::selectCity(const QVariantMap& city)
{
    const QString cityId = city.value(QStringLiteral("cityId")).toString();
    if (m_environment.markSelected)
        m_environment.markSelected(cityId);
    if (!m_environment.saveSettings)
        return;
    const QTimeZone computerZone = m_environment.clock.timeZone();
    PrayerSettings next = settings().value_or(firstSettings(computerZone));
    next.latitude = city.value(QStringLiteral("latitude")).toDouble();
    next.longitude = city.value(QStringLiteral("longitude")).toDouble();
    next.cityLabel = city.value(QStringLiteral("cityName")).toString();
    next.countryCode = countryCodeOf(city.value(QStringLiteral("countryCode")));
    // The city's own zone, so that its prayer times are told in the city's clock and not in whatever
    // zone this computer happens to be set to; for a city without one, the zone of its position and country.
    QString zone = city.value(QStringLiteral("timeZone")).toString();
    if (zone.isEmpty() || !QTimeZone(zone.toUtf8()).isValid())
        zone = m_environment.cityTimeZone
            ? m_environment.cityTimeZone(next.latitude, next.longitude, next.countryCode, computerZone)
            : QString();
    if (zone.isEmpty())
        zone = QString::fromUtf8(computerZone.id());
    next.timeZoneId = zone;
    m_environment.saveSettings(next);
}

void PrayerSettingsSheetModel::serviceChanged()
{
    emit settingsChanged();
    emit locatingChanged();
}

// MARK: - Makers

void PrayerSheetModels::setSettingsSheetMaker(SettingsSheetMaker maker)
{
    settingsSheetMaker() = std::move(maker);
}

PrayerSheetModels* PrayerSheetModels::create(QQmlEngine*, QJSEngine*)
{
    return new PrayerSheetModels;
}

PrayerSettingsSheetModel* PrayerSheetModels::makeSettingsSheet(QObject* owner) const
{
    PrayerSettingsSheetModel* model = settingsSheetMaker() ? settingsSheetMaker()(owner) : nullptr;
    // The sheet's owner (or the application) keeps it, never the script engine.
    if (model)
        QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}
