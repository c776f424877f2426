/*
 * Fetches a signed JSON document, checks it and spreads its values to the application. fetch()
 * does the network part and the refusals; fetchAndActivate() then stores, publishes and hands over
 * the block list, while checkForUpdates() goes on only when that list changed and does not
 * publish. The constructor puts the stored envelope through the same signature check, so the
 * getters have values before the first fetch. m_lastFetched, m_newestIssue and m_fetchesRunning
 * carry state between fetches, and the coroutines test a QPointer after each wait before touching
 * them.
 */
#include "app/RemoteConfigManager.h"

#include "app/ReplyRelease.h"
#include "platform/ReplyDeadline.h"

#include "blocking/VpnTorGuard.h"
#include "platform/Clock.h"
#include "platform/CodeSignature.h"
#include "platform/Console.h"
#include "platform/Defaults.h"
#include "platform/ServicesConfiguration.h"
#include "session/VeskIdManager.h"

#include <QCoro/QCoroNetworkReply>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <atomic>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(lcRemoteConfig, "vesk.app.remoteconfig", QtInfoMsg)

std::atomic<RemoteConfigManager*> sharedManager{nullptr};

bool isBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

RemoteConfigManager::RemoteConfigManager(platform::Clock& clock, platform::Defaults& standardDefaults,
                                         VpnTorList& vpnTorList, QString runningVersion,
                                         SignedInProfileId signedInProfileId, QByteArray publicKey, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_defaults(standardDefaults)
    , m_vpnTorList(vpnTorList)
    , m_runningVersion(std::move(runningVersion))
    , m_signedInProfileId(std::move(signedInProfileId))
    , m_publicKey(std::move(publicKey))
    , m_network(std::make_unique<QNetworkAccessManager>())
{
    // The stored copy lies in the user's own preferences: only what the signature still vouches for counts.
    const QVariant stored = m_defaults.value(QString::fromLatin1(activatedValuesKey));
    if (stored.isValid()) {
        QString error;
        const std::optional<QMap<QString, QString>> values =
            stored.typeId() == QMetaType::QString ? verifiedValuesOf(stored.toString().toUtf8(), &error) : std::nullopt;
        if (values) {
            m_lastFetched = *values;
            m_newestIssue = issueTimeOf(*values);
        } else {
            platform::consoleLine(QStringLiteral("Remote Config: the activated configuration is not used (%1); the "
                                                 "built-in values apply until the next fetch.")
                                      .arg(error.isEmpty() ? QStringLiteral("it is no signed document") : error));
        }
    }
    publish(m_lastFetched);
}

RemoteConfigManager::~RemoteConfigManager()
{
    // On a mismatch compare_exchange_strong writes the found pointer into its first argument,
    // hence the local copy. Destroying an instance that is not the installed one leaves shared()
    // unchanged.
    RemoteConfigManager* self = this;
    sharedManager.compare_exchange_strong(self, nullptr);
}

RemoteConfigManager* RemoteConfigManager::shared()
{
    return sharedManager.load();
}

void RemoteConfigManager::setShared(RemoteConfigManager* instance)
{
    sharedManager.store(instance);
}

RemoteConfigManager* RemoteConfigManager::create(QQmlEngine*, QJSEngine*)
{
    RemoteConfigManager* manager = shared();
    // QML would otherwise take ownership of what a singleton's create function returns and delete
    // it with the engine, although C++ owns the manager.
    if (manager)
        QJSEngine::setObjectOwnership(manager, QJSEngine::CppOwnership);
    return manager;
}

// The callable keeps a bare pointer, so the id manager must outlive it; the session is asked anew
// at each call.
RemoteConfigManager::SignedInProfileId RemoteConfigManager::profileIdOf(const VeskIdManager& idManager)
{
    return [manager = &idManager]() -> std::optional<QString> {
        if (!manager->isAuthenticated() || !manager->userProfile())
            return std::nullopt;
        return manager->userProfile()->id;
    };
}

QString RemoteConfigManager::shortVersionOf(const QVariantMap& infoDictionary)
{
    const QVariant version = infoDictionary.value(QStringLiteral("CFBundleShortVersionString"));
    return version.typeId() == QMetaType::QString ? version.toString() : QString();
}

void RemoteConfigManager::start()
{
    // Calling start() again fetches again but keeps the first timer, so the periodic checks are
    // not doubled.
    if (!m_updateChecks) {
        m_updateChecks = m_clock.repeating(updateCheckInterval, [self = QPointer<RemoteConfigManager>(this)] {
            if (self)
                self->checkForUpdates();
        });
    }
    fetchAndActivate();
}

// Does not look at m_fetchesRunning, so it may overlap another fetch; fetch() compares issue times
// after its wait, so an older dated answer that arrives last is refused.
QCoro::Task<> RemoteConfigManager::fetchAndActivate()
{
    QPointer<RemoteConfigManager> self(this);
    const Fetched fetched = co_await fetch();
    if (!self)
        co_return;
    noteOutcome(fetched);
    if (!fetched.values)
        co_return;
    m_lastFetched = *fetched.values;
    activate(fetched.envelope);
    m_vpnTorList.applyRemote(valueOf(*fetched.values, vpnTorListKey));
    publish(*fetched.values);
}

// fetch() raises the counter before it first waits, so a second check that begins during that wait
// ends without a request.
QCoro::Task<> RemoteConfigManager::checkForUpdates()
{
    // A fetch under way brings the newest values already.
    if (m_fetchesRunning > 0)
        co_return;
    QPointer<RemoteConfigManager> self(this);
    const Fetched fetched = co_await fetch();
    if (!self)
        co_return;
    noteOutcome(fetched);
    if (!fetched.values)
        co_return;
    // Must be worked out before m_lastFetched is overwritten, or both sides would be the same. A
    // missing list counts as the empty text, so dropping a non-empty list from the document is a
    // change too.
    const bool listChanged = valueOf(*fetched.values, vpnTorListKey) != valueOf(m_lastFetched, vpnTorListKey);
    m_lastFetched = *fetched.values;
    if (!listChanged)
        co_return;
    activate(fetched.envelope);
    m_vpnTorList.applyRemote(valueOf(*fetched.values, vpnTorListKey));
}

QCoro::Task<RemoteConfigManager::Fetched> RemoteConfigManager::fetch()
{
    QPointer<RemoteConfigManager> self(this);
    // A count and not a flag, because fetchAndActivate() can run beside an update check. It is
    // lowered once after the wait, except when the manager is gone and there is no counter left.
    ++m_fetchesRunning;
    QNetworkRequest request(address());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = m_network->get(request);
    ReplyRelease release{reply};
    auto timedOut = std::make_shared<bool>(false);
    const std::unique_ptr<platform::Timer> deadline =
        platform::abortAfter(m_clock, reply, fetchTimeout, [timedOut] { *timedOut = true; });
    co_await reply;

    // The network manager belongs to this object and is the parent of the reply, so both are gone
    // with it and neither may be read here.
    if (!self)
        co_return Fetched{std::nullopt, QStringLiteral("The fetch was cancelled.")};
    --m_fetchesRunning;
    if (!release.reply)
        co_return Fetched{std::nullopt, QStringLiteral("The fetch was cancelled.")};
    // Tested before the status, because an aborted reply can already carry one: headers with 200
    // may have come before the body stalled.
    if (*timedOut)
        co_return Fetched{std::nullopt, QStringLiteral("The request timed out.")};
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        co_return Fetched{std::nullopt, reply->errorString()};
    if (status.toInt() < 200 || status.toInt() > 299)
        co_return Fetched{std::nullopt, QStringLiteral("The server answered with HTTP status %1.").arg(status.toInt())};
    QString error;
    QByteArray envelope = reply->readAll();
    std::optional<QMap<QString, QString>> values = verifiedValuesOf(envelope, &error);
    if (!values)
        co_return Fetched{std::nullopt, error};
    // A signed document stays signed for ever: an older one than the newest taken is not taken again.
    const std::optional<QDateTime> issued = issueTimeOf(*values);
    // An equal time is taken, since a check can bring the same document again: with 08:00:00Z in
    // use, 07:59:59Z on the same day fails and 08:00:00Z passes. Once a dated document was taken,
    // an undated one fails too.
    if (m_newestIssue && (!issued || *issued < *m_newestIssue)) {
        const QString newest = m_newestIssue->toUTC().toString(Qt::ISODate);
        co_return Fetched{std::nullopt,
                          issued ? QStringLiteral("The configuration was issued at %1, before the one in use (%2).")
                                       .arg(issued->toUTC().toString(Qt::ISODate), newest)
                                 : QStringLiteral("The configuration has no issue time; the one in use was issued at %1.")
                                       .arg(newest)};
    }
    // The mark moves here and not in activate(), so it also rises for a document that an update
    // check does not store.
    if (issued)
        m_newestIssue = issued;
    co_return Fetched{std::move(values), error, std::move(envelope)};
}

void RemoteConfigManager::noteOutcome(const Fetched& fetched)
{
    if (fetched.values) {
        m_failureReported = false;
        return;
    }
    // Offline, the checks every 15 minutes would repeat the same line all day: one says it until a fetch
    // succeeds again.
    if (std::exchange(m_failureReported, true))
        return;
    qCWarning(lcRemoteConfig).noquote() << QStringLiteral("Remote Config fetch error: ") + fetched.error;
}

std::optional<QMap<QString, QString>> RemoteConfigManager::verifiedValuesOf(const QByteArray& envelope,
                                                                            QString* error) const
{
    QString refusal;
    const std::optional<QByteArray> document = platform::CodeSignature::openSignedDocument(envelope, m_publicKey, &refusal);
    if (!document) {
        *error = QStringLiteral("The configuration is not signed with the configuration key (%1).").arg(refusal);
        return std::nullopt;
    }
    return valuesOf(*document, error);
}

// One unfit member refuses the whole document, so callers never get a partly read map. An empty
// object is a valid document and yields an empty map.
std::optional<QMap<QString, QString>> RemoteConfigManager::valuesOf(const QByteArray& body, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (!document.isObject()) {
        *error = QStringLiteral("The configuration is no JSON object.");
        return std::nullopt;
    }
    QMap<QString, QString> values;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == QLatin1String(issuedAtKey)) {
            // Text without a zone is read as local time and refused, since its moment would shift
            // with the machine's time zone: an ending of 08:00:00 fails, 08:00:00Z or
            // 08:00:00+01:00 passes.
            const QDateTime issued = QDateTime::fromString(it->toString(), Qt::ISODate);
            if (!it->isString() || !issued.isValid() || issued.timeSpec() == Qt::LocalTime) {
                *error = QStringLiteral("The configuration's issue time is no date and time with its zone.");
                return std::nullopt;
            }
            values.insert(it.key(), it->toString());
        } else if (it->isString()) {
            values.insert(it.key(), it->toString());
        } else if (it.key() == QLatin1String(vpnTorListKey) && it->isObject()) {
            // QJsonObject keeps its members sorted by key, so two documents that differ only in
            // spacing or member order give the same compact text and checkForUpdates() sees no
            // change.
            values.insert(it.key(), QString::fromUtf8(QJsonDocument(it->toObject()).toJson(QJsonDocument::Compact)));
        } else {
            *error = QStringLiteral("The configuration value \"%1\" is no text.").arg(it.key());
            return std::nullopt;
        }
    }
    return values;
}

// Does not test the parsed time, because valuesOf() has already refused one that does not read; a
// map from elsewhere would need its own check.
std::optional<QDateTime> RemoteConfigManager::issueTimeOf(const QMap<QString, QString>& values)
{
    const auto found = values.constFind(QString::fromLatin1(issuedAtKey));
    if (found == values.cend())
        return std::nullopt;
    return QDateTime::fromString(*found, Qt::ISODate);
}

// A member that is present wins even when empty; the setting and the built-in number stand in only
// for a missing one.
QString RemoteConfigManager::valueOf(const QMap<QString, QString>& values, const char* key) const
{
    const auto found = values.constFind(QString::fromLatin1(key));
    if (found != values.cend())
        return *found;
    if (qstrcmp(key, supportNumberKey) == 0) {
        const QString stored =
            m_defaults.string(QString::fromLatin1(supportNumberSettingKey)).value_or(QString()).trimmed();
        return stored.isEmpty() ? QString::fromLatin1(defaultSupportNumber) : stored;
    }
    return QString();
}

void RemoteConfigManager::activate(const QByteArray& envelope)
{
    // Kept as it came, signature and all, so that every later read checks it again.
    m_defaults.set(QString::fromLatin1(activatedValuesKey), QString::fromUtf8(envelope));
}

// Each member is set before its own signal, so a handler reads the new value; during an earlier
// signal the later members may still hold their old ones. Equal values emit nothing.
void RemoteConfigManager::publish(const QMap<QString, QString>& values)
{
    const QString reviewVersion = trimmedOfBlanks(valueOf(values, reviewVersionKey));
    const bool underReview = !reviewVersion.isEmpty() && reviewVersion == m_runningVersion;
    const QStringList whitelist = whitelistOf(valueOf(values, cooldownWhitelistKey));
    const QString number = valueOf(values, supportNumberKey);

    if (underReview != m_isUnderReview) {
        m_isUnderReview = underReview;
        emit isUnderReviewChanged();
    }
    if (whitelist != m_cooldownWhitelistIds) {
        m_cooldownWhitelistIds = whitelist;
        emit cooldownWhitelistIdsChanged();
    }
    if (!number.isEmpty() && number != m_whatsAppSupportNumber) {
        m_whatsAppSupportNumber = number;
        emit whatsAppSupportNumberChanged();
    }
}

bool RemoteConfigManager::isCooldownWhitelisted() const
{
    const std::optional<QString> profileId = m_signedInProfileId ? m_signedInProfileId() : std::nullopt;
    return profileId && !profileId->isEmpty() && m_cooldownWhitelistIds.contains(*profileId);
}

// Built from the published number: "+1 202 555 0147" gives the path "/12025550147", as the sign
// and the spaces are no digits.
std::optional<QUrl> RemoteConfigManager::whatsAppSupportURL() const
{
    QString digits;
    for (const QChar c : m_whatsAppSupportNumber) {
        // Digits of any script, written as the link needs them.
        if (c.isDigit())
            digits += QChar(u'0' + c.digitValue());
    }
    if (digits.isEmpty())
        return std::nullopt;
    QUrl link;
    link.setScheme(QStringLiteral("https"));
    link.setHost(chatHost());
    link.setPath(QLatin1Char('/') + digits);
    return link;
}

QUrl RemoteConfigManager::address() const
{
    if (m_address)
        return *m_address;
    return platform::ServicesConfiguration::installed().address(platform::OutsideService::remoteValues);
}

void RemoteConfigManager::setAddress(std::optional<QUrl> address)
{
    m_address = std::move(address);
}

QString RemoteConfigManager::chatHost() const
{
    const QString stored = m_defaults.string(QString::fromLatin1(chatHostSettingKey)).value_or(QString()).trimmed();
    if (!stored.isEmpty()) {
        // A bare host name only: nothing that would change the link's path or where it goes.
        const QUrl probe(QStringLiteral("https://") + stored + QLatin1Char('/'), QUrl::StrictMode);
        // The stored text must come back as the whole host. "Chat.Example" passes, because QUrl
        // lowers the host and the comparison does so too; "chat.example/x" yields only
        // "chat.example" as host, so the default is used.
        if (probe.isValid() && probe.host() == stored.toLower() && probe.userInfo().isEmpty() && probe.port() == -1
            && probe.path() == QLatin1String("/"))
            return probe.host();
    }
    return QString::fromLatin1(defaultChatHost);
}

QStringList RemoteConfigManager::whitelistOf(const QString& text)
{
    QStringList ids;
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // SkipEmptyParts drops only pieces without any character; a blank piece is found after
        // trimming, so "a1, ,b2," gives "a1" and "b2".
        const QString id = trimmedOfBlanks(piece);
        if (!id.isEmpty())
            ids << id;
    }
    return ids;
}

// `end` lies one past the last character kept. Both loops compare the bounds before reading, so a
// text of blanks only gives the empty text.
QString RemoteConfigManager::trimmedOfBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}
