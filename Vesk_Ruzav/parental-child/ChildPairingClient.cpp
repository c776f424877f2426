/*
 * Pairs this Mac as a child's device over HTTP: it requests a code, polls until that code is
 * redeemed or its lifetime ends, and separately trades a lock PIN for a delegate token. All three
 * requests go through post, which gives an answer without data when no HTTP reply came back;
 * static mappers then turn status and body into result kinds. Cancelling or destroying the client
 * wakes a sleeping poll and aborts replies in flight. Each coroutine that uses members after a
 * wait therefore holds its own share of m_alive and tests it first.
 */
#include "parental-child/ChildPairingClient.h"

#include "platform/ReplyDeadline.h"

#include "backend/JsonFields.h"
#include "backend/URLError.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

using namespace accountjson;

namespace {

// Sent with the code request and again when redeeming, so both requests name the same client.
const QString clientId = QStringLiteral("VeskRuzav-macos");

// The id is required and the name optional. `out` may already hold an id when this returns false,
// so callers must discard it then.
bool readRef(const QJsonValue& value, ChildSessionRef& out)
{
    QJsonObject object;
    return readObject(value, object, nullptr) && readText(object, QStringLiteral("id"), out.id, nullptr)
        && readOptionalText(object, QStringLiteral("name"), out.name, nullptr);
}

} // namespace

// All or nothing: one missing or mistyped field gives nullopt. The two durations are taken as they
// come, without a range check; waitForApproval bounds them.
std::optional<ChildPairingCode> ChildPairingCode::fromJsonData(const QByteArray& body)
{
    const std::optional<QJsonObject> object = jsonObjectOf(body);
    if (!object)
        return std::nullopt;
    ChildPairingCode code;
    if (!readText(*object, QStringLiteral("code"), code.code, nullptr)
        || !readText(*object, QStringLiteral("verification_url"), code.verificationUrl, nullptr)
        || !readInt64(*object, QStringLiteral("expires_in"), code.expiresIn)
        || !readText(*object, QStringLiteral("mint_secret"), code.mintSecret, nullptr)
        || !readInt64(*object, QStringLiteral("interval"), code.interval))
        return std::nullopt;
    return code;
}

std::optional<ChildSession> ChildSession::fromJsonData(const QByteArray& body)
{
    const std::optional<QJsonObject> object = jsonObjectOf(body);
    if (!object)
        return std::nullopt;
    ChildSession session;
    if (!readText(*object, QStringLiteral("mode"), session.mode, nullptr)
        || !readText(*object, QStringLiteral("token"), session.token, nullptr)
        || !readText(*object, QStringLiteral("refresh_token"), session.refreshToken, nullptr)
        || !readInt64(*object, QStringLiteral("expires_in"), session.expiresIn)
        || !readInt64(*object, QStringLiteral("refresh_expires_in"), session.refreshExpiresIn)
        || !readOptionalText(*object, QStringLiteral("pairing_credential"), session.pairingCredential, nullptr)
        || !readRef(object->value(QStringLiteral("user")), session.user))
        return std::nullopt;
    // A device that is absent or null is accepted, but one that is present and malformed fails the
    // whole session. mapRedeemStatus is stricter and insists on a device.
    const QJsonValue device = object->value(QStringLiteral("device"));
    if (!device.isUndefined() && !device.isNull()) {
        ChildSessionRef ref;
        if (!readRef(device, ref))
            return std::nullopt;
        session.device = ref;
    }
    return session;
}

// The role is always familyChild, whatever `mode` says, so the mode has to be checked beforehand,
// as mapRedeemStatus does. Without a device the record id is an empty string.
HandedOverSession ChildSession::handOver() const
{
    HandedOverSession session;
    session.accessToken = token;
    session.refreshToken = refreshToken;
    session.expiresIn = expiresIn;
    session.refreshExpiresIn = refreshExpiresIn;
    session.pairingCredential = pairingCredential;
    session.deviceRecordId = device ? device->id : QString();
    session.role = DeviceRole::familyChild;
    return session;
}

QString RedeemStep::kindName(Kind kind)
{
    switch (kind) {
    case Kind::paired:
        return QStringLiteral("paired");
    case Kind::pending:
        return QStringLiteral("pending");
    case Kind::expired:
        return QStringLiteral("expired");
    case Kind::superseded:
        return QStringLiteral("superseded");
    case Kind::unavailable:
        return QStringLiteral("unavailable");
    case Kind::failed:
        return QStringLiteral("failed");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can point out a kind added later without a name.
    return {};
}

// Suspends a poll on the clock until its timer fires or the client is cancelled or destroyed.
struct ChildPairingClient::Sleep {
    ChildPairingClient* client;
    std::chrono::milliseconds duration;

    // A client already cancelled does not suspend at all; otherwise the poll would sleep with no
    // cancel left to wake it.
    bool await_ready() const noexcept { return client->m_cancelled; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        ChildPairingClient* owner = client;
        // There is a single slot for a sleeping coroutine, so only one poll may sleep on a client
        // at a time; a second would overwrite the first one's handle.
        owner->m_sleeper = handle;
        owner->m_sleepTimer = owner->m_clock.continuousSingleShot(duration, [owner] {
            // The slot is emptied before resuming, because the resumed poll may sleep again and
            // store a new handle, which clearing afterwards would wipe out.
            const std::coroutine_handle<> sleeper = std::exchange(owner->m_sleeper, nullptr);
            if (sleeper)
                sleeper.resume();
        });
    }
    void await_resume() const noexcept {}
};

ChildPairingClient::ChildPairingClient(platform::Clock& clock, QUrl baseURL, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_baseURL(AccountServiceAddress::normalisedRoot(std::move(baseURL)))
    , m_network(new QNetworkAccessManager(this))
    , m_alive(std::make_shared<bool>(true))
{
    // The PIN, the mint secret and the credential never follow a redirect elsewhere.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ChildPairingClient::~ChildPairingClient()
{
    *m_alive = false;
    // The flags are set before anything is resumed or aborted, since the polls test them as soon
    // as they run again.
    m_cancelled = true;
    m_sleepTimer.reset();
    // A poll asleep ends now (it sees the client gone and touches nothing of it).
    if (const std::coroutine_handle<> sleeper = std::exchange(m_sleeper, nullptr))
        sleeper.resume();
    // Aborting finishes the replies while they still exist. The network manager is a child of this
    // object and is destroyed only after this body has ended.
    for (QNetworkReply* reply : std::set<QNetworkReply*>(m_inFlight))
        reply->abort();
}

ChildPairingClient::Sleep ChildPairingClient::sleepFor(std::chrono::milliseconds duration)
{
    return Sleep{this, duration};
}

// While the flag is set, post sends nothing and waitForApproval answers expired, so a cancelled
// client cannot start another pairing. A second call does nothing.
void ChildPairingClient::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    // Iterates over a copy: abort emits finished, which can resume post inside this loop, and post
    // erases its reply from m_inFlight.
    for (QNetworkReply* reply : std::set<QNetworkReply*>(m_inFlight))
        reply->abort();
    if (m_sleeper) {
        // The timer goes first, so that it cannot resume the poll before the queued call does.
        m_sleepTimer.reset();
        // Queued, so the poll and whoever awaits it do not run inside cancel. If the client is
        // destroyed before the call is delivered, Qt drops it and the destructor resumes the
        // sleeper instead; the exchange on both sides makes sure it is resumed once.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (const std::coroutine_handle<> sleeper = std::exchange(m_sleeper, nullptr))
                    sleeper.resume();
            },
            Qt::QueuedConnection);
    }
}

QCoro::Task<ChildPairingClient::Answer> ChildPairingClient::post(QString path, QMap<QString, QString> body)
{
    if (m_cancelled)
        co_return Answer{};
    // A copy in the coroutine's frame, so the flag can still be read after the client has been
    // destroyed.
    const std::shared_ptr<bool> alive = m_alive;
    QJsonObject object;
    for (auto it = body.cbegin(); it != body.cend(); ++it)
        object.insert(it.key(), it.value());
    QNetworkRequest request(AccountServiceAddress::resolve(m_baseURL, path));
    request.setRawHeader("Content-Type", "application/json");
    QNetworkReply* reply = m_network->post(request, QJsonDocument(object).toJson(QJsonDocument::Compact));
    m_inFlight.insert(reply);
    const QPointer<QNetworkReply> guard(reply);
    // Never read, yet it must stay: it holds the timeout's timer for as long as the reply is
    // awaited.
    const std::unique_ptr<platform::Timer> deadline = platform::abortAfter(m_clock, reply, requestTimeout);
    co_await reply;
    if (!*alive || !guard)
        co_return Answer{};
    // Touches a member, so it has to come after the test of the alive flag. The reply is deleted
    // later rather than here, as this code may be running inside its finished signal.
    m_inFlight.erase(reply);
    reply->deleteLater();
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // QNetworkReply reports an error for HTTP statuses such as 401 too, so an error alone does not
    // mean there was no answer. Such a status is passed on with its body for the mappers to judge.
    if (URLError::isTransportFailure(error) || !status.isValid())
        co_return Answer{};
    co_return Answer{status.toInt(), reply->readAll()};
}

namespace {

// The request bodies, built outside the coroutines (string literals stay out of their frames).
QMap<QString, QString> codeBody(const QString& childName, const QString& lockPin, const QString& uniqueDeviceId)
{
    return {{QStringLiteral("client_id"), clientId},
            {QStringLiteral("pairing_type"), QStringLiteral("child")},
            {QStringLiteral("device_type"), QStringLiteral("MAC")},
            {QStringLiteral("unique_device_id"), uniqueDeviceId},
            {QStringLiteral("child_name"), childName},
            {QStringLiteral("lock_pin"), lockPin}};
}

QMap<QString, QString> redeemBody(const ChildPairingCode& code, const QString& uniqueDeviceId,
                                  const QString& deviceName)
{
    return {{QStringLiteral("code"), code.code},
            {QStringLiteral("client_id"), clientId},
            {QStringLiteral("mint_secret"), code.mintSecret},
            {QStringLiteral("unique_device_id"), uniqueDeviceId},
            {QStringLiteral("device_name"), deviceName},
            {QStringLiteral("device_type"), QStringLiteral("MAC")}};
}

// The keys are in camel case here, while the other two bodies use snake case.
QMap<QString, QString> delegateBody(const QString& deviceId, const QString& pairingCredential, const QString& lockPin)
{
    return {{QStringLiteral("deviceId"), deviceId},
            {QStringLiteral("pairingCredential"), pairingCredential},
            {QStringLiteral("lockPin"), lockPin}};
}

const QString codePath = QStringLiteral("api/v1/pairing/device-code");
const QString redeemPath = QStringLiteral("api/v1/pairing/redeem");
const QString delegatePath = QStringLiteral("api/v1/pairing/delegate");

} // namespace

QCoro::Task<std::optional<ChildPairingCode>> ChildPairingClient::requestCode(QString childName, QString lockPin,
                                                                               QString uniqueDeviceId)
{
    // No reply, a status other than 200 and an incomplete body all end as nullopt, so the caller
    // cannot tell them apart.
    const Answer answer = co_await post(codePath, codeBody(childName, lockPin, uniqueDeviceId));
    if (answer.status != 200 || !answer.data)
        co_return std::nullopt;
    co_return ChildPairingCode::fromJsonData(*answer.data);
}

QCoro::Task<RedeemStep> ChildPairingClient::waitForApproval(ChildPairingCode code, QString uniqueDeviceId,
                                                            QString deviceName)
{
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    const std::shared_ptr<bool> alive = m_alive;
    // A code without a positive lifetime is expired before any request is sent. The test also
    // keeps the bounds of the clamp below in order, as its upper one is the lifetime.
    if (code.expiresIn <= 0 || m_cancelled)
        co_return RedeemStep::of(RedeemStep::Kind::expired);
    // Lifetimes beyond a year are taken as a year: the wait is bounded either way.
    const qint64 lifetime = std::min<qint64>(code.expiresIn, 365LL * 24 * 3600);
    const milliseconds deadline = m_clock.elapsed() + seconds(lifetime);
    // The server's interval is first held between 0 and the lifetime, which also keeps the
    // conversion to milliseconds from overflowing, and then raised to the shortest allowed. With a
    // lifetime of 600, an interval of -3 becomes 0 and then shortestInterval, while 9000 becomes
    // 600, so the first sleep already ends at the deadline and no request goes out.
    milliseconds interval = std::max<milliseconds>(seconds(std::clamp<qint64>(code.interval, 0, lifetime)),
                                                   shortestInterval);
    const QMap<QString, QString> body = redeemBody(code, uniqueDeviceId, deviceName);

    // Each round sleeps before it asks, so the first request goes out one interval after the call,
    // not at once.
    while (m_clock.elapsed() < deadline) {
        // A sleep never runs past the deadline: the wait ends there.
        co_await sleepFor(std::min(interval, deadline - m_clock.elapsed()));
        // The alive flag is tested first because m_cancelled belongs to the client and may be
        // gone. Cancellation answers expired, the same as a code that ran out.
        if (!*alive || m_cancelled)
            co_return RedeemStep::of(RedeemStep::Kind::expired);
        // Stops a request from starting at or after the deadline. One that started earlier may
        // still finish later, and its result counts: a late 200 can pair.
        if (m_clock.elapsed() >= deadline)
            break;
        const Answer answer = co_await post(redeemPath, body);
        if (!*alive || m_cancelled)
            co_return RedeemStep::of(RedeemStep::Kind::expired);
        // A poll that got no HTTP answer does not end the wait; the next one follows after the
        // same interval.
        if (!answer.data)
            continue;
        // Has to come before the mapping, which would turn a 400 carrying "slow_down" into failed
        // and end the wait.
        if (asksToSlowDown(answer.status, *answer.data)) {
            // The interval only grows: after two such answers it is two steps longer for the rest
            // of the wait.
            interval += slowDownStep;
            continue;
        }
        const RedeemStep step = mapRedeemStatus(answer.status, *answer.data);
        // Pending is the only kind that keeps polling; unavailable and failed end the wait just as
        // paired does.
        if (step.kind != RedeemStep::Kind::pending)
            co_return step;
    }
    co_return RedeemStep::of(RedeemStep::Kind::expired);
}

QCoro::Task<DelegateResult> ChildPairingClient::delegate(QString deviceId, QString pairingCredential, QString lockPin)
{
    const Answer answer = co_await post(delegatePath, delegateBody(deviceId, pairingCredential, lockPin));
    if (!answer.data)
        co_return DelegateResult::of(DelegateResult::Kind::unreachable);
    co_return mapDelegateStatus(answer.status, *answer.data);
}

bool ChildPairingClient::asksToSlowDown(int status, const QByteArray& body)
{
    if (status == 429)
        return true;
    // Only these two statuses are searched for the error text. A body that is not a JSON object,
    // or has no "error", counts as no request to slow down.
    if (status != 202 && status != 400)
        return false;
    const std::optional<QJsonObject> object = jsonObjectOf(body);
    return object && object->value(QStringLiteral("error")).toString() == QLatin1String("slow_down");
}

RedeemStep ChildPairingClient::mapRedeemStatus(int status, const QByteArray& body)
{
    using Kind = RedeemStep::Kind;
    switch (status) {
    case 200: {
        const std::optional<ChildSession> session = ChildSession::fromJsonData(body);
        // The parser lets the credential and the device be missing, but a child pairing needs
        // both. A 200 without them, or with another mode, is failed and never paired.
        if (!session || session->mode != QLatin1String("child") || !session->pairingCredential || !session->device)
            return RedeemStep::of(Kind::failed);
        return RedeemStep{Kind::paired, session};
    }
    case 202:
    // waitForApproval catches 429 before it gets here, so this case matters only to a direct
    // caller.
    case 429:
        return RedeemStep::of(Kind::pending);
    case 401:
    case 403:
        return RedeemStep::of(Kind::expired);
    case 409:
        return RedeemStep::of(Kind::superseded);
    case 503:
        return RedeemStep::of(Kind::unavailable);
    default:
        return RedeemStep::of(Kind::failed);
    }
}

DelegateResult ChildPairingClient::mapDelegateStatus(int status, const QByteArray& body)
{
    using Kind = DelegateResult::Kind;
    switch (status) {
    case 200: {
        const std::optional<QJsonObject> object = jsonObjectOf(body);
        // Filled in place and returned only when both fields could be read; a token without
        // "expires_in" is dropped and the answer becomes unreachable.
        DelegateResult granted{Kind::granted, {}, 0};
        if (!object || !readText(*object, QStringLiteral("token"), granted.token, nullptr)
            || !readInt64(*object, QStringLiteral("expires_in"), granted.expiresIn))
            return DelegateResult::of(Kind::unreachable);
        return granted;
    }
    case 401:
    case 403:
        return DelegateResult::of(Kind::wrongPin);
    case 429:
        return DelegateResult::of(Kind::rateLimited);
    // Any other status, a 500 for instance, is reported like a missing answer, so wrongPin is kept
    // for 401 and 403.
    default:
        return DelegateResult::of(Kind::unreachable);
    }
}

// Gives the text to show for a refused PIN, or nullopt for an accepted one. The order of the tests
// matters: the length check has to come before front() and at(1), which need at least two
// characters.
std::optional<QString> lockPinRule(const QString& pin)
{
    const auto digitsText = [] { return QCoreApplication::translate("ChildPairing", "Use 6 to 10 digits."); };
    for (const QChar c : pin) {
        // Compared with '0' to '9' rather than by QChar::isDigit, which would also accept the
        // digits of other scripts. An empty PIN passes this loop and is refused by the length
        // check.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return digitsText();
    }
    if (pin.size() < 6 || pin.size() > 10)
        return digitsText();
    if (std::all_of(pin.cbegin(), pin.cend(), [&](QChar c) { return c == pin.front(); }))
        return QCoreApplication::translate("ChildPairing", "Don't use the same digit over and over.");
    // The first two digits set the direction, and each later pair must repeat it. 123456 (step 1)
    // and 987654 (step -1) are refused; 123457 passes because its last step is 2, and 890123
    // passes because 9 to 0 is a step of -9.
    const int step = pin.at(1).unicode() - pin.at(0).unicode();
    if (step == 1 || step == -1) {
        bool run = true;
        for (qsizetype i = 2; i < pin.size() && run; ++i)
            run = pin.at(i).unicode() - pin.at(i - 1).unicode() == step;
        if (run)
            return QCoreApplication::translate("ChildPairing", "Don't use digits in a row, like 123456.");
    }
    return std::nullopt;
}
