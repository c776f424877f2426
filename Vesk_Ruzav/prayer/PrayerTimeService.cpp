#include "prayer/PrayerTimeService.h"

#include "prayer/CityTimeZone.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Defaults.h"
#include "platform/LocationManager.h"
#include "platform/ReplyDeadline.h"
#include "platform/WidgetCenter.h"
#include "prayer-core/PrayerDocuments.h"
#include "prayer/ReverseGeocoder.h"
#include "ui-kit/LanguageEnum.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>

#include <cmath>

namespace {

PrayerTimeService* sharedPrayerTimeService = nullptr;

// How many times one feed refresh starts over because the place's feed changed while it downloaded.
constexpr int feedRounds = 3;

} // namespace

struct PrayerTimeService::Private {
    explicit Private(Environment e)
        : env(std::move(e))
    {
    }

    Environment env;
    std::optional<PrayerSettings> settings;
    QList<HijriMonth> months;
    bool isLocating = false;
    QString locationError;
    std::unique_ptr<platform::Timer> locatingDeadline;
    bool feedRunning = false;
    platform::ObserverToken languageObserver;
};

PrayerTimeService::PrayerTimeService(Environment environment, QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>(std::move(environment)))
{
    d->settings = prayer::readSettingsDocument(d->env.directory);
    d->months = prayer::readMonthsDocument(d->env.directory);

    // The screens, the reminders and the widget write in the settings' language: a new application
    // language is stamped on the settings as soon as it is chosen.
    const QPointer<PrayerTimeService> self(this);
    d->languageObserver = d->env.standardDefaults.addChangeObserver([self] {
        if (!self)
            return;
        if (QThread::currentThread() == self->thread())
            self->followApplicationLanguage();
        else
            QMetaObject::invokeMethod(
                self, [self] { if (self) self->followApplicationLanguage(); }, Qt::QueuedConnection);
    });

    connect(&d->env.location, &platform::LocationManager::didUpdateLocations, this,
            [this](const QList<QGeoCoordinate>& locations) {
                if (!d->isLocating)
                    return;
                d->locatingDeadline.reset();
                if (locations.isEmpty()) {
                    // An answer without a fix ends the request as a failure would: nothing more will come.
                    failLocating(QStringLiteral("no fix"));
                    return;
                }
                applyLocation(locations.last());
            });
    connect(&d->env.location, &platform::LocationManager::didFail, this, [this](const QString& reason) {
        if (!d->isLocating)
            return;
        d->locatingDeadline.reset();
        failLocating(reason);
    });
}

PrayerTimeService::~PrayerTimeService()
{
    if (sharedPrayerTimeService == this)
        sharedPrayerTimeService = nullptr;
}

PrayerTimeService* PrayerTimeService::shared()
{
    return sharedPrayerTimeService;
}

void PrayerTimeService::setShared(PrayerTimeService* instance)
{
    sharedPrayerTimeService = instance;
}

const std::optional<PrayerSettings>& PrayerTimeService::settings() const
{
    return d->settings;
}

const QList<HijriMonth>& PrayerTimeService::months() const
{
    return d->months;
}

bool PrayerTimeService::isLocating() const
{
    return d->isLocating;
}

QString PrayerTimeService::locationError() const
{
    return d->locationError;
}

QString PrayerTimeService::appLanguageCode() const
{
    const std::optional<QString> stored = d->env.standardDefaults.string(QStringLiteral("language"));
    const QString identifier = stored ? *stored : LanguageEnum::systemDefaultCode();
    return LanguageEnum::fromIdentifier(identifier).code();
}

void PrayerTimeService::launchRefresh()
{
    followApplicationLanguage();
    takeTheCitysOwnZone();
    refreshHijriFeed();
}

QCoro::Task<void> PrayerTimeService::takeTheCitysOwnZone()
{
    const QString doneKey = QString::fromLatin1(placeZoneCheckedKey);
    if (d->env.standardDefaults.boolValue(doneKey))
        co_return;
    if (!d->settings || d->settings->cityLabel.isEmpty()) {
        d->env.standardDefaults.set(doneKey, true);
        co_return;
    }
    const PrayerSettings asked = *d->settings;
    const QPointer<PrayerTimeService> self(this);
    const std::optional<QList<Placemark>> placemarks =
        co_await d->env.geocoder.reverseGeocode(asked.latitude, asked.longitude);
    // A failed lookup is tried again at the next launch.
    if (!self || !placemarks)
        co_return;
    d->env.standardDefaults.set(doneKey, true);
    // Only a zone that the guess gave is replaced, and only while the place is still the one looked up.
    if (!d->settings || d->settings->latitude != asked.latitude || d->settings->longitude != asked.longitude
        || d->settings->timeZoneId != asked.timeZoneId || placemarks->isEmpty())
        co_return;
    const QString cityZone = placemarks->first().timeZoneId.value_or(QString());
    if (cityZone.isEmpty() || cityZone == asked.timeZoneId || !QTimeZone(cityZone.toUtf8()).isValid())
        co_return;
    const QString guessed = cityTimeZone(asked.latitude, asked.longitude, asked.countryCode, d->env.clock.timeZone());
    if (guessed != asked.timeZoneId)
        co_return;
    PrayerSettings corrected = *d->settings;
    corrected.timeZoneId = cityZone;
    saveSettings(corrected);
}

void PrayerTimeService::followApplicationLanguage()
{
    if (d->settings && d->settings->language != appLanguageCode())
        saveSettings(*d->settings);
}

void PrayerTimeService::saveSettings(PrayerSettings settings)
{
    settings.language = appLanguageCode();
    if (settings.hijriMode == HijriMode::managed)
        settings.hijriOffset = 0;
    // Settings that cannot be stored are not taken at all: the screens, the reminders and the widget go on
    // with the saved ones, which the document still holds.
    if (!settingsDocument(settings)) {
        platform::consoleLine(QStringLiteral("[PrayerTimeService] The prayer settings were not saved: they cannot be stored."));
        return;
    }

    const std::optional<PrayerSettings>& previous = d->settings;
    const bool countryChanged = previous ? previous->countryCode != settings.countryCode
                                         : settings.countryCode.has_value();
    const bool firstPlace = !previous || previous->cityLabel.isEmpty();

    d->settings = settings;
    emit settingsChanged();
    persistSettingsFile(d->env.directory, d->env.widgets, settings, QString::fromLatin1(prayer::settingsFileName), true);

    if (countryChanged) {
        persistFeedStampFile(d->env.directory, d->env.widgets, std::nullopt,
                             QString::fromLatin1(prayer::feedStampFileName), false);
        refreshHijriFeed();
    }

    if (d->env.reschedule)
        d->env.reschedule(d->env.clock.now().toSecsSinceEpoch());
    if (firstPlace && !settings.cityLabel.isEmpty() && d->env.offerSetup)
        d->env.offerSetup(settings.cityLabel);
}

void PrayerTimeService::detectLocation()
{
    setLocationError(QString());
    setLocating(true);
    const QPointer<PrayerTimeService> self(this);
    d->locatingDeadline = d->env.clock.singleShot(locatingTimeout, [self] {
        if (self && self->d->isLocating)
            self->failLocating(QStringLiteral("timed out"));
    });
    d->env.location.requestWhenInUseAuthorization();
    d->env.location.requestLocation();
}

void PrayerTimeService::setLocating(bool locating)
{
    if (d->isLocating == locating)
        return;
    d->isLocating = locating;
    emit isLocatingChanged();
}

void PrayerTimeService::setLocationError(const QString& key)
{
    if (d->locationError == key)
        return;
    d->locationError = key;
    emit locationErrorChanged();
}

void PrayerTimeService::failLocating(const QString& reason)
{
    d->locatingDeadline.reset();
    platform::consoleLine(QStringLiteral("[PrayerTimeService] No location: %1.").arg(reason));
    setLocating(false);
    setLocationError(QString::fromLatin1(locationFailureKey));
}

QCoro::Task<void> PrayerTimeService::applyLocation(QGeoCoordinate coordinate)
{
    const QPointer<PrayerTimeService> self(this);
    const std::optional<QList<Placemark>> placemarks =
        co_await d->env.geocoder.reverseGeocode(coordinate.latitude(), coordinate.longitude());
    if (!self)
        co_return;

    // The settings are read after geocoding, so that an edit made meanwhile survives.
    PrayerSettings settings = d->settings.value_or(PrayerSettings{});
    if (!d->settings) {
        settings.method = CalculationMethod::muslimWorldLeague;
        settings.madhab = Madhab::hanafi;
        settings.hijriMode = HijriMode::managed;
        settings.hijriOffset = 0;
        settings.hijriChangesAtSunset = false;
        settings.language = QStringLiteral("en");
    }
    settings.latitude = coordinate.latitude();
    settings.longitude = coordinate.longitude();
    QString zone;
    if (placemarks && !placemarks->isEmpty()) {
        const Placemark& place = placemarks->first();
        settings.cityLabel = !place.locality.isEmpty()             ? place.locality
                             : !place.administrativeArea.isEmpty() ? place.administrativeArea
                                                                   : place.country;
        settings.countryCode = place.isoCountryCode;
        zone = place.timeZoneId.value_or(QString());
    } else {
        settings.cityLabel.clear();
        settings.countryCode.reset();
    }
    if (zone.isEmpty())
        zone = QString::fromUtf8(d->env.clock.timeZone().id());
    settings.timeZoneId = zone;

    setLocating(false);
    saveSettings(settings);
}

void PrayerTimeService::eraseKeptData()
{
    persistSettingsFile(d->env.directory, d->env.widgets, std::nullopt, QString::fromLatin1(prayer::settingsFileName),
                        true);
    persistMonthsFile(d->env.directory, d->env.widgets, QList<HijriMonth>(), QString::fromLatin1(prayer::monthsFileName),
                      true);
    persistFeedStampFile(d->env.directory, d->env.widgets, std::nullopt, QString::fromLatin1(prayer::feedStampFileName),
                         false);
    if (d->settings) {
        d->settings.reset();
        emit settingsChanged();
    }
    if (!d->months.isEmpty()) {
        d->months.clear();
        emit monthsChanged();
    }
}

// --- The shared documents -------------------------------------------------------------------------------

std::optional<QByteArray> PrayerTimeService::settingsDocument(const PrayerSettings& settings)
{
    std::optional<QByteArray> bytes = settings.encoded();
    if (!bytes || !PrayerSettings::decode(*bytes))
        return std::nullopt;
    return bytes;
}

QByteArray PrayerTimeService::encodeFeedStamp(const QString& stamp)
{
    return prayer::encodeStamp(stamp);
}

std::optional<QString> PrayerTimeService::decodeFeedStamp(const QByteArray& bytes)
{
    const QByteArray trimmed = bytes.trimmed();
    if (!trimmed.startsWith('"'))
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson('[' + trimmed + ']', &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1
        || !document.array().first().isString())
        return std::nullopt;
    return document.array().first().toString();
}

void PrayerTimeService::persistSettingsFile(const QString& directory, platform::WidgetCenter& widgets,
                                            const std::optional<PrayerSettings>& settings, const QString& baseName,
                                            bool reloadWidgets)
{
    if (!settings) {
        prayer::writeDocument(directory, baseName, std::nullopt);
    } else if (const std::optional<QByteArray> bytes = settingsDocument(*settings)) {
        prayer::writeDocument(directory, baseName, *bytes);
    }
    // Settings that cannot be encoded leave the old document: it is the last good one.
    if (reloadWidgets)
        widgets.reloadAllTimelines();
}

bool PrayerTimeService::persistMonthsFile(const QString& directory, platform::WidgetCenter& widgets,
                                          const std::optional<QList<HijriMonth>>& months, const QString& baseName,
                                          bool reloadWidgets)
{
    bool stored = false;
    if (!months) {
        stored = prayer::writeDocument(directory, baseName, std::nullopt);
    } else {
        const QByteArray bytes = prayer::encodeMonths(*months);
        if (prayer::decodeMonths(bytes))
            stored = prayer::writeDocument(directory, baseName, bytes);
    }
    if (reloadWidgets)
        widgets.reloadAllTimelines();
    return stored;
}

void PrayerTimeService::persistFeedStampFile(const QString& directory, platform::WidgetCenter& widgets,
                                             const std::optional<QString>& stamp, const QString& baseName,
                                             bool reloadWidgets)
{
    prayer::writeDocument(directory, baseName,
                          stamp ? std::optional<QByteArray>(encodeFeedStamp(*stamp)) : std::nullopt);
    if (reloadWidgets)
        widgets.reloadAllTimelines();
}

// --- The Hijri month feed ------------------------------------------------------------------------------

const QHash<QString, QString>& PrayerTimeService::hijriFeedCountryCodes()
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("BD"), QStringLiteral("bgd")}, {QStringLiteral("FR"), QStringLiteral("fra")},
        {QStringLiteral("ID"), QStringLiteral("idn")}, {QStringLiteral("IN"), QStringLiteral("ind")},
        {QStringLiteral("JP"), QStringLiteral("jpn")}, {QStringLiteral("MY"), QStringLiteral("mys")},
        {QStringLiteral("PK"), QStringLiteral("pak")}, {QStringLiteral("SA"), QStringLiteral("sau")},
        {QStringLiteral("SG"), QStringLiteral("sgp")}, {QStringLiteral("AU"), QStringLiteral("aus")},
        {QStringLiteral("DE"), QStringLiteral("deu")}, {QStringLiteral("RO"), QStringLiteral("rou")},
    };
    return codes;
}

QString PrayerTimeService::feedCode(const std::optional<QString>& countryCode, const std::optional<QStringList>& supported)
{
    const QString fallback = QString::fromLatin1(fallbackFeedCode);
    if (!countryCode)
        return fallback;
    const QString code = hijriFeedCountryCodes().value(countryCode->toUpper(), fallback);
    if (!supported || !supported->contains(code))
        return fallback;
    return code;
}

std::optional<QList<PrayerTimeService::Source>> PrayerTimeService::decodeManifest(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<Source> sources;
    for (const QJsonValue& element : document.array()) {
        if (!element.isObject())
            return std::nullopt;
        const QJsonObject object = element.toObject();
        const QJsonValue name = object.value(QStringLiteral("name"));
        const QJsonValue url = object.value(QStringLiteral("url"));
        const QJsonValue updatedAt = object.value(QStringLiteral("updated_at"));
        if (!name.isString() || !url.isString() || !updatedAt.isDouble())
            return std::nullopt;
        const double revision = updatedAt.toDouble();
        // An integer: whole, and within what a 64-bit count holds exactly.
        if (!std::isfinite(revision) || std::trunc(revision) != revision || std::fabs(revision) > 9007199254740992.0)
            return std::nullopt;
        Source source{name.toString(), url.toString(), qint64(revision), std::nullopt};
        const QJsonValue supported = object.value(QStringLiteral("supported_hijri_date_codes"));
        if (!supported.isUndefined() && !supported.isNull()) {
            if (!supported.isArray())
                return std::nullopt;
            QStringList codes;
            for (const QJsonValue& code : supported.toArray()) {
                if (!code.isString())
                    return std::nullopt;
                codes.append(code.toString());
            }
            source.supportedHijriDateCodes = codes;
        }
        sources.append(source);
    }
    return sources;
}

bool PrayerTimeService::isRelativeFeedPath(const QString& path)
{
    const QString decoded = QUrl::fromPercentEncoding(path.toUtf8());
    for (const QString& text : {path, decoded}) {
        if (text.isEmpty() || text.startsWith(QLatin1Char('/')) || text.contains(QLatin1Char('\\'))
            || text.contains(QLatin1String("//")) || text.contains(QLatin1Char(':')))
            return false;
        const QString pathPart = text.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
        for (const QString& segment : pathPart.split(QLatin1Char('/'))) {
            if (segment == QLatin1String(".."))
                return false;
        }
    }
    return true;
}

namespace {

// The body of a GET answered with HTTP 200 within the deadline and the size limit; nothing otherwise.
QCoro::Task<std::optional<QByteArray>> fetch(QNetworkAccessManager& network, platform::Clock& clock, QUrl address)
{
    QNetworkRequest request(address);
    // A redirect may not leave the service's own scheme, host and port.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply* reply = network.get(request);
    const QPointer<QNetworkReply> guard(reply);
    auto oversized = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, oversized](qint64 received, qint64 total) {
        if (received > PrayerTimeService::feedByteLimit || total > PrayerTimeService::feedByteLimit) {
            *oversized = true;
            reply->abort();
        }
    });
    std::unique_ptr<platform::Timer> deadline =
        platform::abortAfter(clock, reply, std::chrono::duration_cast<platform::Duration>(PrayerTimeService::feedRequestTimeout));
    co_await reply;
    deadline.reset();
    if (!guard)
        co_return std::nullopt;
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (*oversized || reply->error() != QNetworkReply::NoError || status.toInt() != 200
        || reply->bytesAvailable() > PrayerTimeService::feedByteLimit)
        co_return std::nullopt;
    co_return reply->readAll();
}

} // namespace

QCoro::Task<void> PrayerTimeService::refreshHijriFeed()
{
    // One refresh at a time: a call while one runs waits for that one instead of downloading again.
    if (d->feedRunning) {
        co_await qCoro(this, &PrayerTimeService::hijriFeedFinished);
        co_return;
    }
    d->feedRunning = true;
    const QPointer<PrayerTimeService> self(this);
    for (int round = 0; round < feedRounds; ++round) {
        const bool again = co_await refreshHijriFeedOnce();
        if (!self)
            co_return;
        if (!again)
            break;
    }
    d->feedRunning = false;
    emit hijriFeedFinished();
}

QCoro::Task<bool> PrayerTimeService::refreshHijriFeedOnce()
{
    if (!d->settings)
        co_return false;
    const QPointer<PrayerTimeService> self(this);
    const QUrl root = d->env.prayerDataBaseUrl;
    const auto appended = [&root](const QString& path) { return QUrl(root.toString() + path); };

    const std::optional<QByteArray> manifest =
        co_await fetch(d->env.network, d->env.clock, appended(QStringLiteral("appdata/data/data_source.json")));
    if (!self || !manifest || !d->settings)
        co_return false;
    const std::optional<QList<Source>> sources = decodeManifest(*manifest);
    if (!sources)
        co_return false;
    const auto entry = std::find_if(sources->cbegin(), sources->cend(),
                                    [](const Source& s) { return s.name == QLatin1String("hijri_date_v2"); });
    if (entry == sources->cend())
        co_return false;

    const QString code = feedCode(d->settings->countryCode, entry->supportedHijriDateCodes);
    const QString stamp = code + QLatin1Char('-') + QString::number(entry->updatedAt);
    if (prayer::readStampDocument(d->env.directory) == stamp)
        co_return false;

    const QString path = QString(entry->url).replace(QStringLiteral("{code}"), code);
    if (!isRelativeFeedPath(path))
        co_return false;
    const std::optional<QByteArray> table = co_await fetch(d->env.network, d->env.clock, appended(path));
    if (!self || !table)
        co_return false;
    const std::optional<QList<HijriMonth>> months = prayer::decodeMonths(*table);
    if (!months || months->isEmpty())
        co_return false;

    // The place may have changed while the table downloaded: store it only when it is still the place's
    // feed; otherwise start over for the new place (whose save removed the stamp).
    if (!d->settings)
        co_return false;
    if (feedCode(d->settings->countryCode, entry->supportedHijriDateCodes) != code)
        co_return true;

    d->months = *months;
    emit monthsChanged();
    // The stamp names the table stored: a table that could not be written is fetched again next time.
    if (persistMonthsFile(d->env.directory, d->env.widgets, *months, QString::fromLatin1(prayer::monthsFileName), true))
        persistFeedStampFile(d->env.directory, d->env.widgets, stamp, QString::fromLatin1(prayer::feedStampFileName),
                             false);
    co_return false;
}
