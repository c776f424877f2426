#include "account/RefreshCoordinator.h"

#include "platform/ReplyDeadline.h"

#include "account/KeychainAccess.h"
#include "account/StorageKeys.h"
#include "account/TokenStorage.h"
#include "backend/URLError.h"
#include "platform/Clock.h"
#include "platform/Keychain.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <algorithm>
#include <coroutine>
#include <vector>

namespace {

QPointer<RefreshCoordinator>& sharedRefreshCoordinator()
{
    static QPointer<RefreshCoordinator> instance;
    return instance;
}

bool readWhole(const QJsonObject& object, const QString& key, qint64& out)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble() || value.toInteger(0) != value.toInteger(1))
        return false;
    out = value.toInteger();
    return true;
}

bool readString(const QJsonObject& object, const QString& key, QString& out)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

} // namespace

std::optional<RefreshedSession> RefreshedSession::fromJsonData(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    RefreshedSession session;
    if (!readString(object, QStringLiteral("token"), session.token)
        || !readString(object, QStringLiteral("refresh_token"), session.refreshToken)
        || !readWhole(object, QStringLiteral("expires_in"), session.expiresIn)
        || !readWhole(object, QStringLiteral("refresh_expires_in"), session.refreshExpiresIn))
        return std::nullopt;
    return session;
}

// The running refresh, shared by its creator and every caller that joins it.
struct RefreshCoordinator::Pending {
    std::optional<Outcome> outcome;
    std::vector<std::coroutine_handle<>> waiters;

    void finish(Outcome result)
    {
        outcome = result;
        for (std::coroutine_handle<> waiter : std::exchange(waiters, {}))
            waiter.resume();
    }
};

struct RefreshCoordinator::PendingAwaiter {
    std::shared_ptr<Pending> pending;
    std::coroutine_handle<> handle;

    bool await_ready() const noexcept { return pending->outcome.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        handle = waiter;
        pending->waiters.push_back(waiter);
    }
    Outcome await_resume()
    {
        handle = {};
        return *pending->outcome;
    }
    // A caller destroyed while it waits is never resumed.
    ~PendingAwaiter()
    {
        if (handle && pending)
            std::erase(pending->waiters, handle);
    }
};

RefreshCoordinator::RefreshCoordinator(platform::Keychain& keychain, platform::Clock& clock, QUrl rootAddress,
                                       QObject* parent)
    : QObject(parent)
    , m_keychain(keychain)
    , m_clock(clock)
    , m_rootAddress(AccountServiceAddress::normalisedRoot(std::move(rootAddress)))
    , m_store(keychain, StorageKeys::sessionService)
    , m_network(new QNetworkAccessManager(this))
{
    // Never carry the refresh token on to wherever a redirect points: a redirect is an answer that is
    // neither 200 nor 401, so it is transient.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

RefreshCoordinator::~RefreshCoordinator() = default;

RefreshCoordinator* RefreshCoordinator::shared()
{
    return sharedRefreshCoordinator().data();
}

void RefreshCoordinator::setShared(RefreshCoordinator* instance)
{
    sharedRefreshCoordinator() = instance;
}

void RefreshCoordinator::setAccessTokenHandler(std::function<void(const QString&)> handler)
{
    m_accessTokenHandler = std::move(handler);
}

void RefreshCoordinator::setDeviceRemovedHandler(std::function<bool()> handler)
{
    m_deviceRemovedHandler = std::move(handler);
}

void RefreshCoordinator::endSession()
{
    m_unsavedRefreshToken.reset();
    ++m_sessionGeneration;
}

std::optional<QString> RefreshCoordinator::refreshToken() const
{
    if (m_unsavedRefreshToken)
        return m_unsavedRefreshToken;
    return m_store.read(StorageKeys::refreshToken);
}

QCoro::Task<RefreshCoordinator::Outcome> RefreshCoordinator::refresh()
{
    if (m_inFlight) {
        // A named awaiter: it must live in the coroutine frame until it is resumed.
        PendingAwaiter joined{m_inFlight, {}};
        const Outcome shared = co_await joined;
        co_return shared;
    }

    QPointer<RefreshCoordinator> self(this);
    const std::shared_ptr<Pending> pending = std::make_shared<Pending>();
    m_inFlight = pending;
    Outcome outcome = Outcome::transient;
    try {
        outcome = co_await performRefresh();
    } catch (...) {
        outcome = Outcome::transient;
    }
    if (self && self->m_inFlight == pending)
        self->m_inFlight.reset();
    pending->finish(outcome);
    co_return outcome;
}

QCoro::Task<std::optional<RefreshCoordinator::Outcome>> RefreshCoordinator::refreshIfNeeded(QDateTime now)
{
    if (!refreshToken())
        co_return std::nullopt;
    if (TokenStorage::currentAccessToken(m_keychain)) {
        const std::optional<QString> stored = m_store.read(StorageKeys::tokenExpiration);
        const std::optional<double> expiry = stored ? parseExpiryText(*stored) : std::nullopt;
        if (!expiry)
            co_return std::nullopt;
        const double nowSeconds = double(now.toMSecsSinceEpoch()) / 1000.0;
        if (nowSeconds < *expiry - double(expiryMargin.count()))
            co_return std::nullopt;
    }
    const Outcome outcome = co_await refresh();
    co_return outcome;
}

QCoro::Task<RefreshCoordinator::Outcome> RefreshCoordinator::performRefresh()
{
    QPointer<RefreshCoordinator> self(this);
    const std::optional<QString> token = refreshToken();
    if (!token)
        co_return Outcome::sessionLost;
    const quint64 generation = m_sessionGeneration;

    QNetworkRequest request(AccountServiceAddress::resolve(m_rootAddress, QStringLiteral("api/auth/refresh")));
    request.setRawHeader("Content-Type", "application/json");
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("refresh_token"), *token}}).toJson(QJsonDocument::Compact);
    QNetworkReply* reply = m_network->post(request, body);
    const QPointer<QNetworkReply> guard(reply);
    const std::unique_ptr<platform::Timer> deadline = platform::abortAfter(m_clock, reply, requestTimeout);
    co_await reply;
    if (!self || !guard)
        co_return Outcome::transient;
    reply->deleteLater();
    // The session this refresh was for has ended meanwhile: its answer belongs to nobody.
    if (m_sessionGeneration != generation)
        co_return Outcome::transient;

    // No answer at all (no connection, time-out, cancellation): try again later.
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (URLError::isTransportFailure(error) || (!status.isValid() && error != QNetworkReply::NoError))
        co_return Outcome::transient;
    const QByteArray answer = reply->readAll();
    const std::optional<int> httpStatus = status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;

    switch (RefreshTokenFlow::classify(httpStatus, ErrorBody::fromJsonData(answer))) {
    case Outcome::rotated: {
        const std::optional<RefreshedSession> session = RefreshedSession::fromJsonData(answer);
        if (!session)
            co_return Outcome::transient;
        const double now = double(m_clock.now().toMSecsSinceEpoch()) / 1000.0;
        if (m_store.write(StorageKeys::refreshToken, session->refreshToken))
            m_unsavedRefreshToken.reset();
        else
            m_unsavedRefreshToken = session->refreshToken;
        m_store.write(StorageKeys::tokenExpiration, expiryText(now + double(session->expiresIn)));
        m_store.write(StorageKeys::refreshExpiration, expiryText(now + double(session->refreshExpiresIn)));
        if (m_accessTokenHandler) {
            m_accessTokenHandler(session->token);
        } else {
            try {
                TokenStorage(m_keychain).storeAccessToken(session->token);
            } catch (...) {
                // The token store has said why.
            }
        }
        co_return Outcome::rotated;
    }
    case Outcome::sessionLost:
        clearSession();
        co_return Outcome::sessionLost;
    case Outcome::deviceRemoved:
        clearSession();
        if (m_deviceRemovedHandler && m_deviceRemovedHandler())
            co_return Outcome::deviceRemoved;
        co_return Outcome::sessionLost;
    case Outcome::transient:
        break;
    }
    co_return Outcome::transient;
}

void RefreshCoordinator::clearSession()
{
    m_unsavedRefreshToken.reset();
    for (QLatin1String account : StorageKeys::sessionAccounts)
        keychainDelete(m_keychain, m_store.baseQuery(account));
}

QString RefreshCoordinator::expiryText(double secondsSince1970)
{
    QString text = QString::number(secondsSince1970, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

std::optional<double> RefreshCoordinator::parseExpiryText(const QString& text)
{
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}
