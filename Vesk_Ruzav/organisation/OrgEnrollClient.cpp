#include "organisation/OrgEnrollClient.h"

#include "platform/ReplyDeadline.h"

#include "backend/JsonFields.h"
#include "backend/URLError.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>

using namespace accountjson;

namespace {

struct ErrorEntry {
    OrgEnrollError error;
    const char* name;
    const char* serverCode; // nullptr: none
    const char* text;
};

const ErrorEntry errorTable[] = {
    {OrgEnrollError::invalidRequest, "invalidRequest", "invalid_request",
     QT_TRANSLATE_NOOP("OrgEnroll", "Something was missing. Check the code and try again.")},
    {OrgEnrollError::invalidCode, "invalidCode", "invalid_code",
     QT_TRANSLATE_NOOP("OrgEnroll", "That code isn't valid. Check it with your administrator.")},
    {OrgEnrollError::locked, "locked", "locked",
     QT_TRANSLATE_NOOP("OrgEnroll", "Too many attempts on this code. Wait 15 minutes, then try again.")},
    {OrgEnrollError::rateLimited, "rateLimited", "rate_limited",
     QT_TRANSLATE_NOOP("OrgEnroll", "Too many attempts. Wait a minute, then try again.")},
    {OrgEnrollError::orgSuspended, "orgSuspended", "org_suspended",
     QT_TRANSLATE_NOOP("OrgEnroll", "This organisation is suspended. Ask your administrator.")},
    {OrgEnrollError::personNotInOrg, "personNotInOrg", "person_not_in_org",
     QT_TRANSLATE_NOOP("OrgEnroll", "That person isn't part of this organisation.")},
    {OrgEnrollError::seatLimit, "seatLimit", "seat_limit",
     QT_TRANSLATE_NOOP("OrgEnroll", "This organisation has no free places. Ask your administrator to free one — this code will still work.")},
    {OrgEnrollError::tokenExhausted, "tokenExhausted", "token_exhausted",
     QT_TRANSLATE_NOOP("OrgEnroll", "This code has already been used. Ask for a new one.")},
    {OrgEnrollError::network, "network", nullptr,
     QT_TRANSLATE_NOOP("OrgEnroll", "No connection. Check your internet and try again.")},
    {OrgEnrollError::unknown, "unknown", nullptr, QT_TRANSLATE_NOOP("OrgEnroll", "Something went wrong. Try again.")},
};

const ErrorEntry& entryOf(OrgEnrollError error)
{
    for (const ErrorEntry& entry : errorTable) {
        if (entry.error == error)
            return entry;
    }
    return errorTable[std::size(errorTable) - 1];
}

bool readNamed(const QJsonObject& parent, const QString& key, QString& id, QString& name)
{
    QJsonObject object;
    return readObject(parent.value(key), object, nullptr) && readText(object, QStringLiteral("id"), id, nullptr)
        && readText(object, QStringLiteral("name"), name, nullptr);
}

const QString previewPath = QStringLiteral("api/v1/enroll/preview");
const QString redeemPath = QStringLiteral("api/v1/enroll/redeem");
const QByteArray getMethod = QByteArrayLiteral("GET");
const QByteArray postMethod = QByteArrayLiteral("POST");

QUrl previewURL(const QUrl& base, const QString& code, bool isToken)
{
    QUrl url = AccountServiceAddress::resolve(base, previewPath);
    QUrlQuery query;
    query.addQueryItem(isToken ? QStringLiteral("t") : QStringLiteral("code"),
                       QString::fromLatin1(QUrl::toPercentEncoding(code)));
    url.setQuery(query);
    return url;
}

OrgRedeemRequest redeemRequest(const QString& code, bool isToken, const QString& person, bool personIsId,
                               const QString& uniqueDeviceId, const QString& deviceName, const QString& appVersion)
{
    OrgRedeemRequest request;
    (isToken ? request.token : request.code) = code;
    request.clientId = QStringLiteral("VeskRuzav-app-enroll");
    request.uniqueDeviceId = uniqueDeviceId;
    request.deviceName = deviceName;
    request.deviceType = QStringLiteral("MAC");
    request.appVersion = appVersion;
    (personIsId ? request.personId : request.personName) = person;
    return request;
}

} // namespace

QString orgEnrollErrorName(OrgEnrollError error)
{
    return QString::fromLatin1(entryOf(error).name);
}

QList<OrgEnrollError> allOrgEnrollErrors()
{
    QList<OrgEnrollError> all;
    for (const ErrorEntry& entry : errorTable)
        all.append(entry.error);
    return all;
}

QString orgEnrollErrorText(OrgEnrollError error)
{
    return QCoreApplication::translate("OrgEnroll", entryOf(error).text);
}

std::optional<OrgEnrollError> enrolmentErrorMapping(const QString& code)
{
    for (const ErrorEntry& entry : errorTable) {
        if (entry.serverCode && code == QLatin1String(entry.serverCode))
            return entry.error;
    }
    return std::nullopt;
}

std::optional<OrgPreviewResponse> OrgPreviewResponse::fromJsonData(const QByteArray& body)
{
    const std::optional<QJsonObject> object = jsonObjectOf(body);
    if (!object)
        return std::nullopt;
    OrgPreviewResponse preview;
    QJsonObject org;
    if (!readObject(object->value(QStringLiteral("org")), org, nullptr)
        || !readText(org, QStringLiteral("name"), preview.orgName, nullptr)
        || !readOptionalText(*object, QStringLiteral("kind"), preview.kind, nullptr)
        || !readOptionalText(*object, QStringLiteral("expiresAt"), preview.expiresAt, nullptr))
        return std::nullopt;
    const QJsonValue person = object->value(QStringLiteral("person"));
    if (!person.isUndefined() && !person.isNull()) {
        Person named;
        if (!readNamed(*object, QStringLiteral("person"), named.id, named.name))
            return std::nullopt;
        preview.person = named;
    }
    return preview;
}

std::optional<OrgRedeemResponse> OrgRedeemResponse::fromJsonData(const QByteArray& body)
{
    const std::optional<QJsonObject> object = jsonObjectOf(body);
    if (!object)
        return std::nullopt;
    OrgRedeemResponse redeemed;
    QJsonObject device;
    if (!readText(*object, QStringLiteral("token"), redeemed.token, nullptr)
        || !readText(*object, QStringLiteral("refresh_token"), redeemed.refreshToken, nullptr)
        || !readInt64(*object, QStringLiteral("expires_in"), redeemed.expiresIn)
        || !readInt64(*object, QStringLiteral("refresh_expires_in"), redeemed.refreshExpiresIn)
        || !readNamed(*object, QStringLiteral("org"), redeemed.org.id, redeemed.org.name)
        || !readNamed(*object, QStringLiteral("person"), redeemed.person.id, redeemed.person.name)
        || !readObject(object->value(QStringLiteral("device")), device, nullptr)
        || !readText(device, QStringLiteral("id"), redeemed.device.id, nullptr)
        || !readText(device, QStringLiteral("uniqueDeviceId"), redeemed.device.uniqueDeviceId, nullptr)
        || !readOptionalText(*object, QStringLiteral("fleet_ref"), redeemed.fleetRef, nullptr))
        return std::nullopt;
    return redeemed;
}

HandedOverSession OrgRedeemResponse::handOver() const
{
    HandedOverSession session;
    session.accessToken = token;
    session.refreshToken = refreshToken;
    session.expiresIn = expiresIn;
    session.refreshExpiresIn = refreshExpiresIn;
    session.deviceRecordId = device.id;
    session.role = DeviceRole::fleet;
    return session;
}

QByteArray OrgRedeemRequest::toJson() const
{
    QJsonObject object;
    if (code)
        object.insert(QStringLiteral("code"), *code);
    if (token)
        object.insert(QStringLiteral("token"), *token);
    object.insert(QStringLiteral("client_id"), clientId);
    object.insert(QStringLiteral("unique_device_id"), uniqueDeviceId);
    object.insert(QStringLiteral("device_name"), deviceName);
    object.insert(QStringLiteral("device_type"), deviceType);
    object.insert(QStringLiteral("app_version"), appVersion);
    QJsonObject person;
    if (personName)
        person.insert(QStringLiteral("name"), *personName);
    if (personId)
        person.insert(QStringLiteral("personId"), *personId);
    object.insert(QStringLiteral("person"), person);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

OrgEnrollClient::OrgEnrollClient(platform::Clock& clock, QUrl baseURL, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_baseURL(AccountServiceAddress::normalisedRoot(std::move(baseURL)))
    , m_network(new QNetworkAccessManager(this))
    , m_alive(std::make_shared<bool>(true))
{
    // The code and the device's details go only to the account service.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

OrgEnrollClient::~OrgEnrollClient()
{
    *m_alive = false;
}

QCoro::Task<OrgEnrollClient::Answer> OrgEnrollClient::send(QByteArray method, QUrl url, QByteArray body)
{
    const std::shared_ptr<bool> alive = m_alive;
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* reply = nullptr;
    if (method == postMethod) {
        request.setRawHeader("Content-Type", "application/json");
        reply = m_network->post(request, body);
    } else {
        reply = m_network->get(request);
    }
    const QPointer<QNetworkReply> guard(reply);
    const std::unique_ptr<platform::Timer> deadline = platform::abortAfter(m_clock, reply, requestTimeout);
    co_await reply;
    if (!*alive || !guard)
        co_return Answer{};
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (URLError::isTransportFailure(reply->error()) || !status.isValid())
        co_return Answer{};
    co_return Answer{status.toInt(), reply->readAll()};
}

QCoro::Task<OrgEnrollOutcome<OrgPreviewResponse>> OrgEnrollClient::preview(QString code, bool isToken)
{
    using Outcome = OrgEnrollOutcome<OrgPreviewResponse>;
    const QUrl url = previewURL(m_baseURL, code, isToken);
    if (!url.isValid())
        co_return Outcome::failure(OrgEnrollError::unknown);
    const Answer answer = co_await send(getMethod, url, {});
    if (!answer.data)
        co_return Outcome::failure(OrgEnrollError::network);
    if (answer.status != 200)
        co_return Outcome::failure(mapFailure(answer.status, *answer.data));
    const std::optional<OrgPreviewResponse> decoded = OrgPreviewResponse::fromJsonData(*answer.data);
    if (!decoded)
        co_return Outcome::failure(OrgEnrollError::unknown);
    co_return Outcome::success(*decoded);
}

QCoro::Task<OrgEnrollOutcome<OrgRedeemResponse>> OrgEnrollClient::redeem(QString code, bool isToken, QString person,
                                                                         bool personIsId, QString uniqueDeviceId,
                                                                         QString deviceName, QString appVersion)
{
    using Outcome = OrgEnrollOutcome<OrgRedeemResponse>;
    const QByteArray body =
        redeemRequest(code, isToken, person, personIsId, uniqueDeviceId, deviceName, appVersion).toJson();
    const Answer answer = co_await send(postMethod, AccountServiceAddress::resolve(m_baseURL, redeemPath), body);
    if (!answer.data)
        co_return Outcome::failure(OrgEnrollError::network);
    if (answer.status != 200)
        co_return Outcome::failure(mapFailure(answer.status, *answer.data));
    const std::optional<OrgRedeemResponse> decoded = OrgRedeemResponse::fromJsonData(*answer.data);
    if (!decoded)
        co_return Outcome::failure(OrgEnrollError::unknown);
    co_return Outcome::success(*decoded);
}

OrgEnrollError OrgEnrollClient::mapFailure(int status, const QByteArray& body)
{
    if (const std::optional<QJsonObject> object = jsonObjectOf(body)) {
        const QJsonValue code = object->value(QStringLiteral("error"));
        if (code.isString()) {
            if (const std::optional<OrgEnrollError> named = enrolmentErrorMapping(code.toString()))
                return *named;
        }
    }
    switch (status) {
    case 400:
        return OrgEnrollError::invalidRequest;
    case 401:
    case 404:
        return OrgEnrollError::invalidCode;
    case 410:
        return OrgEnrollError::tokenExhausted;
    case 423:
        return OrgEnrollError::locked;
    case 429:
        return OrgEnrollError::rateLimited;
    default:
        return OrgEnrollError::unknown;
    }
}

QCoro::Task<OrgEnrollOutcome<OrgEnrolment>> enrolThisMac(OrgEnrollClient& client, SessionHandOver& handOver,
                                                         QString code, QString personName, QString uniqueDeviceId,
                                                         QString deviceName, QString appVersion)
{
    using Outcome = OrgEnrollOutcome<OrgEnrolment>;
    const OrgEnrollOutcome<OrgPreviewResponse> preview = co_await client.preview(code, false);
    if (!preview.isSuccess())
        co_return Outcome::failure(*preview.error());
    const std::optional<OrgPreviewResponse::Person> person = preview.payload()->person;
    const OrgEnrollOutcome<OrgRedeemResponse> redeemed =
        co_await client.redeem(code, false, person ? person->id : personName, person.has_value(), uniqueDeviceId,
                               deviceName, appVersion);
    if (!redeemed.isSuccess())
        co_return Outcome::failure(*redeemed.error());
    if (!handOver.adopt(redeemed.payload()->handOver()))
        co_return Outcome::failure(OrgEnrollError::unknown);
    co_return Outcome::success(OrgEnrolment{*preview.payload(), *redeemed.payload()});
}
