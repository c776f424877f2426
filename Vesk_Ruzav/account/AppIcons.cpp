#include "account/AppIcons.h"

#include "account/AppLookupAddress.h"
#include "backend/URLError.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/ReplyDeadline.h"

#include <QBuffer>
#include <QCoro/QCoroNetworkReply>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>
#include <QVariantMap>

#include <optional>

namespace {

AppIcons*& sharedAppIcons()
{
    static AppIcons* instance = nullptr;
    return instance;
}

// A stored dictionary of texts; a missing key, or a value that is not a dictionary of texts only, gives
// an empty map.
QHash<QString, QString> storedTexts(const platform::Defaults& defaults, const QString& key)
{
    QHash<QString, QString> texts;
    const std::optional<QVariantMap> stored = defaults.dictionary(key);
    if (!stored)
        return texts;
    for (auto it = stored->cbegin(); it != stored->cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString)
            return {};
        texts.insert(it.key(), it.value().toString());
    }
    return texts;
}

QVariantMap storable(const QHash<QString, QString>& texts)
{
    QVariantMap map;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

AppIcons::Environment completed(AppIcons::Environment env)
{
    if (!env.lookupAddress)
        env.lookupAddress = &AppLookupAddress::lookupAddress;
    if (!env.allowedIconAddress)
        env.allowedIconAddress = &AppLookupAddress::isAllowedIconAddress;
    return env;
}

} // namespace

AppIcons::AppIcons(platform::Defaults& standardDefaults)
    : AppIcons(standardDefaults, Environment{})
{
}

AppIcons::AppIcons(platform::Defaults& standardDefaults, Environment environment)
    : m_defaults(standardDefaults)
    , m_env(completed(std::move(environment)))
    , m_changes(new AppIconsNotifier)
    , m_alive(std::make_shared<bool>(true))
{
    m_urls = storedTexts(m_defaults, QLatin1String(iconsKey));
    m_names = storedTexts(m_defaults, QLatin1String(namesKey));
}

AppIcons::~AppIcons()
{
    *m_alive = false;
    if (sharedAppIcons() == this)
        sharedAppIcons() = nullptr;
    delete m_changes; // and the network stack, its child
}

AppIcons* AppIcons::shared()
{
    return sharedAppIcons();
}

void AppIcons::setShared(AppIcons* instance)
{
    sharedAppIcons() = instance;
}

AppIconsNotifier* AppIcons::changes() const
{
    return m_changes;
}

const QHash<QString, QString>& AppIcons::builtInNames()
{
    static const QHash<QString, QString> table = [] {
        const char* const entries[][2] = {
            {"com.apple.AppStore", "App Store"},
            {"com.apple.Preferences", "Settings"},
            {"com.apple.mobilephone", "Phone"},
            {"com.apple.camera", "Camera"},
            {"com.apple.MobileSMS", "Messages"},
            {"com.apple.mobilesafari", "Safari"},
            {"com.apple.mobileslideshow", "Photos"},
            {"com.apple.facetime", "FaceTime"},
            {"com.apple.mobilemail", "Mail"},
            {"com.apple.Maps", "Maps"},
            {"com.apple.Music", "Music"},
            {"com.apple.MobileStore", "iTunes Store"},
            {"com.apple.Passbook", "Wallet"},
            {"com.apple.mobiletimer", "Clock"},
            {"com.apple.mobilecal", "Calendar"},
            {"com.apple.mobilenotes", "Notes"},
            {"com.apple.reminders", "Reminders"},
            {"com.apple.weather", "Weather"},
            {"com.apple.tv", "TV"},
            {"com.apple.Health", "Health"},
            {"com.apple.findmy", "Find My"},
            {"com.apple.MobileAddressBook", "Contacts"},
            {"com.apple.DocumentsApp", "Files"},
            {"com.apple.podcasts", "Podcasts"},
            {"com.apple.iBooks", "Books"},
            {"com.apple.calculator", "Calculator"},
            {"com.apple.VoiceMemos", "Voice Memos"},
            {"com.apple.shortcuts", "Shortcuts"},
            {"com.apple.Translate", "Translate"},
            {"com.apple.Fitness", "Fitness"},
            {"com.apple.news", "News"},
            {"com.apple.stocks", "Stocks"},
            {"com.apple.Home", "Home"},
            {"com.apple.compass", "Compass"},
            {"com.apple.measure", "Measure"},
            {"com.apple.tips", "Tips"},
            {"com.apple.freeform", "Freeform"},
            {"com.apple.journal", "Journal"},
            {"com.apple.Passwords", "Passwords"},
            {"com.apple.games", "Games"},
        };
        QHash<QString, QString> names;
        for (const auto& entry : entries)
            names.insert(QString::fromLatin1(entry[0]), QString::fromLatin1(entry[1]));
        return names;
    }();
    return table;
}

QString AppIcons::name(const QString& bundleId) const
{
    if (const auto found = m_names.constFind(bundleId); found != m_names.cend())
        return *found;
    return builtInNames().value(bundleId, bundleId);
}

QUrl AppIcons::iconUrl(const QString& bundleId) const
{
    const auto found = m_urls.constFind(bundleId);
    if (found == m_urls.cend())
        return {};
    const QUrl address(*found, QUrl::StrictMode);
    return m_env.allowedIconAddress(address) ? address : QUrl();
}

QHash<QString, QString> AppIcons::parseLookup(const QByteArray& answer, const QString& field)
{
    QHash<QString, QString> values;
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    if (!document.isObject())
        return values;
    const QJsonValue results = document.object().value(QStringLiteral("results"));
    if (!results.isArray())
        return values;
    const QJsonArray elements = results.toArray();
    for (const QJsonValue& element : elements) {
        if (!element.isObject())
            return {};
    }
    for (const QJsonValue& element : elements) {
        const QJsonObject object = element.toObject();
        const QJsonValue id = object.value(QStringLiteral("bundleId"));
        const QJsonValue value = object.value(field);
        if (!id.isString() || !value.isString() || values.contains(id.toString()))
            continue;
        values.insert(id.toString(), value.toString());
    }
    return values;
}

void AppIcons::load(const QStringList& bundleIds)
{
    lookUp(bundleIds);
}

QCoro::Task<void> AppIcons::lookUp(QStringList bundleIds)
{
    QStringList selected;
    for (const QString& id : std::as_const(bundleIds)) {
        if (!m_urls.contains(id) && !m_asked.contains(id))
            selected.append(id);
    }
    if (selected.isEmpty())
        co_return;
    for (const QString& id : std::as_const(selected))
        m_asked.insert(id);

    const std::shared_ptr<bool> alive = m_alive;
    const quint64 generation = m_generation;
    for (qsizetype start = 0; start < selected.size(); start += batchSize) {
        const QStringList batch = selected.mid(start, batchSize);
        const QUrl address = batchAddress(batch);
        if (!address.isValid()) {
            for (const QString& id : batch)
                m_asked.remove(id);
            continue;
        }
        const Answer answer = co_await fetch(address, answerByteLimit);
        if (!*alive || generation != m_generation)
            co_return; // gone, or cleared (signed out) meanwhile: the answer belongs to nobody now
        if (!answer.arrived) {
            for (const QString& id : batch)
                m_asked.remove(id);
            continue;
        }
        QHash<QString, QString> urls;
        const QHash<QString, QString> found = parseLookup(answer.body, QStringLiteral("artworkUrl100"));
        for (auto it = found.cbegin(); it != found.cend(); ++it) {
            if (m_env.allowedIconAddress(QUrl(it.value(), QUrl::StrictMode)))
                urls.insert(it.key(), it.value());
        }
        merge(urls, parseLookup(answer.body, QStringLiteral("trackName")));
    }
    save();
}

QUrl AppIcons::batchAddress(const QStringList& batch) const
{
    QUrl address = m_env.lookupAddress();
    if (!address.isValid() || address.host().isEmpty())
        return {};
    const QLocale::Territory territory = m_env.locale.territory();
    const QString country =
        territory == QLocale::AnyTerritory ? QStringLiteral("US") : QLocale::territoryToCode(territory);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("bundleId"), batch.join(QLatin1Char(',')));
    query.addQueryItem(QStringLiteral("country"), country.isEmpty() ? QStringLiteral("US") : country);
    address.setQuery(query);
    return address;
}

QCoro::Task<AppIcons::Answer> AppIcons::fetch(QUrl address, qint64 byteLimit)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(m_changes);
    QNetworkRequest request(address);
    // A redirect may not leave the lookup's own scheme, host and port.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (!m_env.clock)
        request.setTransferTimeout(int(std::chrono::milliseconds(requestTimeout).count()));
    QNetworkReply* reply = m_network->get(request);
    const QPointer<QNetworkReply> guard(reply);
    bool oversized = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, &oversized, byteLimit](qint64 received, qint64 total) {
                         if (received > byteLimit || total > byteLimit) {
                             oversized = true;
                             reply->abort();
                         }
                     });
    std::unique_ptr<platform::Timer> deadline;
    if (m_env.clock)
        deadline = platform::abortAfter(*m_env.clock, reply, requestTimeout);
    co_await reply;
    deadline.reset();
    if (!guard)
        co_return Answer{};
    reply->deleteLater();
    // An answer over the limit arrived, but is not read: it adds nothing and is not asked again.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (oversized || reply->bytesAvailable() > byteLimit)
        co_return Answer{true, status.toInt(), {}};
    if (URLError::isTransportFailure(reply->error()) || !status.isValid())
        co_return Answer{};
    co_return Answer{true, status.toInt(), reply->read(byteLimit)};
}

void AppIcons::merge(const QHash<QString, QString>& urls, const QHash<QString, QString>& names)
{
    if (!urls.isEmpty()) {
        m_urls.insert(urls);
        emit m_changes->changed();
    }
    if (!names.isEmpty()) {
        m_names.insert(names);
        emit m_changes->changed();
    }
}

void AppIcons::store(const QString& bundleId, const QUrl& iconUrl, const QString& name)
{
    QHash<QString, QString> urls;
    if (m_env.allowedIconAddress(iconUrl))
        urls.insert(bundleId, iconUrl.toString());
    merge(urls, {{bundleId, name}});
    save();
}

void AppIcons::save()
{
    m_defaults.set(QLatin1String(iconsKey), storable(m_urls));
    m_defaults.set(QLatin1String(namesKey), storable(m_names));
}

std::optional<QImage> AppIcons::cachedImage(const QString& bundleId) const
{
    const QUrl address = iconUrl(bundleId);
    if (address.isEmpty())
        return std::nullopt;
    if (const QImage* image = m_images.object(address.toString()))
        return *image;
    return std::nullopt;
}

void AppIcons::requestImage(const QString& bundleId, QObject* receiver,
                            std::function<void(std::optional<QImage>)> done)
{
    const QUrl address = iconUrl(bundleId);
    if (address.isEmpty()) {
        done(std::nullopt);
        return;
    }
    if (const std::optional<QImage> image = cachedImage(bundleId)) {
        done(image);
        return;
    }
    const std::pair<quint64, QString> key{m_generation, address.toString()};
    const bool running = m_imageWaiters.contains(key);
    m_imageWaiters[key].append(ImageWaiter{receiver, std::move(done)});
    if (!running)
        fetchImage(key.second);
}

QCoro::Task<void> AppIcons::fetchImage(QString address)
{
    const std::shared_ptr<bool> alive = m_alive;
    const quint64 generation = m_generation;
    const Answer answer = co_await fetch(QUrl(address, QUrl::StrictMode), imageByteLimit);
    if (!*alive)
        co_return;
    std::optional<QImage> image;
    if (generation == m_generation && answer.arrived && answer.status == 200)
        image = decodeImage(answer.body);
    if (image)
        m_images.insert(address, new QImage(*image), int(std::max<qint64>(1, image->sizeInBytes() / 1024)));
    const QList<ImageWaiter> waiters = m_imageWaiters.take({generation, address});
    for (const ImageWaiter& waiter : waiters) {
        if (waiter.receiver)
            waiter.done(image);
    }
}

std::optional<QImage> AppIcons::decodeImage(const QByteArray& body)
{
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg")
        return std::nullopt;
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty() || declared.width() > imageSourceSideLimit
        || declared.height() > imageSourceSideLimit)
        return std::nullopt;
    if (declared.width() > imageSideLimit || declared.height() > imageSideLimit)
        reader.setScaledSize(declared.scaled(imageSideLimit, imageSideLimit, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

void AppIcons::clear()
{
    ++m_generation;
    m_urls.clear();
    m_names.clear();
    m_asked.clear();
    m_images.clear();
    m_defaults.remove(QLatin1String(iconsKey));
    m_defaults.remove(QLatin1String(namesKey));
    emit m_changes->changed();
}
