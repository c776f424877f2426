/*
 * Turns each device operation into one HTTP exchange and the reply into the service's result
 * types. An operation first builds its address, and a policy edit its body too; if one cannot be
 * built, it ends as failed with nothing sent. Otherwise `send` carries the request and reduces a
 * transport fault, timeout or oversized reply to status 0, which then counts as failed like an
 * unexpected status. The operations take the token as an argument and do not call `accessToken`
 * themselves. `m_alive` is shared with suspended `send` calls, so they can tell that the object
 * has gone.
 */
#include "managed/ManagedDeviceAPI.h"

#include "account/RefreshCoordinator.h"
#include "backend/JsonFields.h"
#include "platform/Clock.h"
#include "platform/ReplyDeadline.h"
#include "session/VeskIdManager.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>

namespace {

// Without a leading slash: it is appended to the root's path, which therefore has to end in one.
const QString devicesPath = QStringLiteral("managed-devices/api/devices/");

// Every text of the policy can be written as UTF-8 as it is: a lone surrogate would be replaced on the
// way and the service would store another domain or bundle id than the one edited.
bool writable(const ManagedDevice::Policy& policy)
{
    const auto valid = [](const QStringList& texts) {
        return std::all_of(texts.cbegin(), texts.cend(), [](const QString& text) { return text.isValidUtf16(); });
    };
    return policy.level.isValidUtf16() && valid(policy.sites) && valid(policy.blockedApps);
}

} // namespace

ManagedDeviceAPI::ManagedDeviceAPI(platform::Clock& clock, TokenSource tokenSource, QUrl root)
    : m_clock(clock)
    , m_tokenSource(std::move(tokenSource))
    , m_root(AccountServiceAddress::normalisedRoot(std::move(root)))
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_alive(std::make_shared<bool>(true))
{
    // The bearer token goes only to the account service.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ManagedDeviceAPI::~ManagedDeviceAPI()
{
    *m_alive = false;
    // A request still running ends now, as a failure, rather than never.
    const QList<QNetworkReply*> running = m_network->findChildren<QNetworkReply*>();
    // `abort()` emits `finished` at once, which can resume a waiting `send` inside this loop. So
    // `m_alive` is already false here, and the manager that owns the replies is still there.
    for (QNetworkReply* reply : running) {
        if (!reply->isFinished())
            reply->abort();
    }
}

std::optional<QUrl> ManagedDeviceAPI::deviceAddress(const QUrl& root, const QString& deviceId, const QString& suffix)
{
    // Percent-encoding leaves "." as it is, so these three would be dot segments or an empty one.
    if (deviceId.isEmpty() || deviceId == QLatin1String(".") || deviceId == QLatin1String(".."))
        return std::nullopt;
    const QUrl base = AccountServiceAddress::normalisedRoot(root);
    QUrl address = base;
    // The address starts as a copy of the root, so a query or fragment there would otherwise end
    // up in it.
    address.setQuery(QString());
    address.setFragment(QString());
    // The id is encoded beforehand and set in strict mode, so "a/b" stays the single segment
    // "a%2Fb". The default mode of `setPath` would take the "%" literally and encode it again, as
    // "a%252Fb".
    address.setPath(base.path(QUrl::FullyEncoded) + devicesPath + QString::fromLatin1(QUrl::toPercentEncoding(deviceId))
                        + suffix,
                    QUrl::StrictMode);
    if (!address.isValid())
        return std::nullopt;
    return address;
}

std::optional<QByteArray> ManagedDeviceAPI::policyBody(const ManagedDevice::Policy& policy, qint64 rev)
{
    if (!writable(policy))
        return std::nullopt;
    return QJsonDocument(policy.body(rev)).toJson(QJsonDocument::Compact);
}

ManagedDeviceService::Answer ManagedDeviceAPI::answer(int status, const QByteArray& body)
{
    switch (status) {
    case 409:
        return Answer::of(Answer::Kind::stale);
    case 404:
        return Answer::of(Answer::Kind::missing);
    case 200:
        if (std::optional<ManagedDevice> device = ManagedDevice::fromJsonData(body))
            return Answer::ok(std::move(*device));
        return Answer::of(Answer::Kind::failed);
    // Status 0 from `send` lands here too, so no answer at all and a 500 look the same to the
    // caller.
    default:
        return Answer::of(Answer::Kind::failed);
    }
}

ManagedDeviceService::LocateResult ManagedDeviceAPI::locateResult(int status, const QByteArray& body)
{
    using Kind = LocateResult::Kind;
    if (status == 429)
        return {Kind::throttled, 0};
    if (status == 409)
        return {Kind::conflict, 0};
    if (status != 200)
        return {Kind::failed, 0};
    const std::optional<QJsonObject> object = accountjson::jsonObjectOf(body);
    if (!object || object->isEmpty())
        return {Kind::failed, 0};
    std::optional<qint64> asked;
    // A successful read and a present value are tested apart; the dereference below relies on the
    // second test. Only the `asked` kind carries the service's number, the other kinds hold 0.
    if (!accountjson::readOptionalInt64(*object, QStringLiteral("asked"), asked, nullptr) || !asked)
        return {Kind::failed, 0};
    return {Kind::asked, *asked};
}

QCoro::Task<std::optional<QString>> ManagedDeviceAPI::accessToken()
{
    // Calling an empty `std::function` would throw, so a missing source counts as signed out.
    if (!m_tokenSource)
        co_return std::nullopt;
    co_return co_await m_tokenSource();
}

// The arguments are taken by value because the coroutine is suspended while the request runs, and
// references could dangle by then.
QCoro::Task<ManagedDeviceAPI::Reply> ManagedDeviceAPI::send(QByteArray method, QUrl url, QString token,
                                                            std::optional<QByteArray> body)
{
    // After the await `this` may be gone, so the code below it uses only locals and this copy of
    // the flag, no members.
    const std::shared_ptr<bool> alive = m_alive;
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setRawHeader("Accept", "application/json");
    if (body)
        request.setRawHeader("Content-Type", "application/json");
    QNetworkReply* reply = body ? m_network->sendCustomRequest(request, method, *body)
                                : m_network->sendCustomRequest(request, method);
    const QPointer<QNetworkReply> guard(reply);
    auto oversized = std::make_shared<bool>(false);
    // `total` is -1 when the size is not announced, and then `received` alone decides. A reply of
    // exactly 4194304 bytes passes, one byte more is aborted. The flag is set before `abort()`
    // because that call can resume the coroutine straight away.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, oversized](qint64 received, qint64 total) {
        if (received > answerByteLimit || total > answerByteLimit) {
            *oversized = true;
            reply->abort();
        }
    });
    // Kept in a local so that the timer lives across the await.
    const std::unique_ptr<platform::Timer> deadline = platform::abortAfter(m_clock, reply, requestTimeout);
    co_await reply;
    // A null guard means the reply was deleted during the wait; `reply` then dangles and not even
    // `deleteLater` may be called.
    if (!guard)
        co_return Reply{};
    reply->deleteLater();
    if (!*alive || *oversized || reply->error() == QNetworkReply::OperationCanceledError)
        co_return Reply{};
    // Other errors are not rejected by `error()`, since Qt reports a 404 or 409 as an error as
    // well. A status attribute is what tells an HTTP answer from a failed connection.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        co_return Reply{};
    // One byte beyond the limit is requested so that an excess shows in the size instead of being
    // cut off silently.
    QByteArray answerBody = reply->read(answerByteLimit + 1);
    if (answerBody.size() > answerByteLimit)
        co_return Reply{};
    co_return Reply{status.toInt(), std::move(answerBody)};
}

QCoro::Task<ManagedDeviceService::Answer> ManagedDeviceAPI::fetchDevice(QString deviceId, QString token)
{
    const std::optional<QUrl> url = deviceAddress(m_root, deviceId);
    if (!url)
        co_return Answer::of(Answer::Kind::failed);
    // From here on only static functions are used: when the destructor aborted the request, this
    // coroutine finishes without its object.
    const Reply reply = co_await send("GET", *url, token, std::nullopt);
    co_return answer(reply.status, reply.body);
}

QCoro::Task<ManagedDeviceService::Answer> ManagedDeviceAPI::updatePolicy(QString deviceId, QString token,
                                                                         ManagedDevice::Policy policy, qint64 rev)
{
    const std::optional<QUrl> url = deviceAddress(m_root, deviceId, QStringLiteral("/policy"));
    // A policy edit without its body would be no edit at all: nothing is sent.
    const std::optional<QByteArray> body = policyBody(policy, rev);
    if (!url || !body)
        co_return Answer::of(Answer::Kind::failed);
    const Reply reply = co_await send("PUT", *url, token, *body);
    co_return answer(reply.status, reply.body);
}

QCoro::Task<std::optional<QList<ManagedDevice::Point>>> ManagedDeviceAPI::fetchLocations(QString deviceId,
                                                                                         QString token, QDateTime from,
                                                                                         QDateTime to)
{
    std::optional<QUrl> url = deviceAddress(m_root, deviceId, QStringLiteral("/locations"));
    // An invalid moment has no meaningful millisecond value, so it is refused before the query is
    // built.
    if (!url || !from.isValid() || !to.isValid())
        co_return std::nullopt;
    // Whole milliseconds since 1970.
    QUrlQuery query;
    // For example, 2026-05-01T00:00:00Z is sent as 1777593600000.
    query.addQueryItem(QStringLiteral("from"), QString::number(from.toMSecsSinceEpoch()));
    query.addQueryItem(QStringLiteral("to"), QString::number(to.toMSecsSinceEpoch()));
    url->setQuery(query);
    const Reply reply = co_await send("GET", *url, token, std::nullopt);
    if (reply.status != 200)
        co_return std::nullopt;
    co_return managedLocationPage(reply.body);
}

QCoro::Task<ManagedDeviceService::LocateResult> ManagedDeviceAPI::requestLocate(QString deviceId, QString token)
{
    const std::optional<QUrl> url = deviceAddress(m_root, deviceId, QStringLiteral("/locate"));
    if (!url)
        co_return LocateResult{LocateResult::Kind::failed, 0};
    const Reply reply = co_await send("POST", *url, token, QByteArray("{}"));
    co_return locateResult(reply.status, reply.body);
}

namespace {

// Its own coroutine with its arguments by value: the lambda that starts it may be gone before it ends.
QCoro::Task<std::optional<QString>> tokenAfterRefresh(QPointer<VeskIdManager> manager,
                                                      QPointer<RefreshCoordinator> coordinator, QDateTime now)
{
    // The refresh's outcome is not looked at: the account's state afterwards tells.
    if (coordinator)
        co_await coordinator->refreshIfNeeded(now);
    // Tested only after the refresh, because the manager can be destroyed or signed out while that
    // is awaited.
    if (!manager || !manager->authState().isAuthenticated())
        co_return std::nullopt;
    co_return manager->authState().accessToken();
}

} // namespace

ManagedDeviceAPI::TokenSource ManagedDeviceAPI::tokenFrom(VeskIdManager& account, RefreshCoordinator* refresh,
                                                          platform::Clock& clock)
{
    const QPointer<VeskIdManager> manager(&account);
    const QPointer<RefreshCoordinator> coordinator(refresh);
    // The clock is captured by reference and has to outlive the token source, whereas the two
    // guarded pointers may become null. `now()` is read at each call, not when the source is made.
    return [manager, coordinator, &clock] { return tokenAfterRefresh(manager, coordinator, clock.now()); };
}
