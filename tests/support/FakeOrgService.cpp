#include "support/FakeOrgService.h"

#include "support/CompactJson.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace {

using Response = LocalHttpServer::Response;

Response jsonResponse(int status, const QJsonObject& body)
{
    Response response;
    response.status = status;
    response.body = compact(body);
    response.contentType = "application/json";
    return response;
}

Response restError(int status, const QString& code)
{
    return jsonResponse(status, QJsonObject{{QStringLiteral("error"), code}});
}

QJsonObject errorEntry(const QString& message, const QString& code = {}, const QString& reason = {})
{
    QJsonObject entry{{QStringLiteral("message"), message}};
    QJsonObject extensions;
    if (!code.isEmpty())
        extensions.insert(QStringLiteral("code"), code);
    if (!reason.isEmpty())
        extensions.insert(QStringLiteral("reason"), reason);
    if (!extensions.isEmpty())
        entry.insert(QStringLiteral("extensions"), extensions);
    return entry;
}

Response graphQLData(const QJsonObject& data)
{
    return jsonResponse(200, QJsonObject{{QStringLiteral("data"), data}});
}

Response graphQLError(const QString& message, const QString& code = {}, const QString& reason = {})
{
    return jsonResponse(200, QJsonObject{{QStringLiteral("errors"), QJsonArray{errorEntry(message, code, reason)}},
                                         {QStringLiteral("data"), QJsonValue::Null}});
}

Response unauthorized()
{
    return jsonResponse(401, QJsonObject{{QStringLiteral("errors"),
                                          QJsonArray{errorEntry(QStringLiteral("Unauthorized"),
                                                                QStringLiteral("UNAUTHENTICATED"))}}});
}

QString newSecret(const char* prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces).remove(u'-');
}

QJsonValue optionalText(const std::optional<QString>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue nameValues(const std::optional<RestrictionMetadata>& metadata)
{
    if (!metadata)
        return QJsonValue::Null;
    QJsonArray list;
    for (auto it = metadata->cbegin(); it != metadata->cend(); ++it)
        list.append(QJsonObject{{QStringLiteral("name"), it.key()}, {QStringLiteral("value"), it.value()}});
    return list;
}

std::optional<RestrictionMetadata> metadataFromNameValues(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    RestrictionMetadata metadata;
    for (const QJsonValue& entry : value.toArray()) {
        const QJsonObject object = entry.toObject();
        if (object.value(QStringLiteral("value")).isString())
            metadata.insert(object.value(QStringLiteral("name")).toString(), object.value(QStringLiteral("value")).toString());
    }
    return metadata;
}

// A restriction as GetDeviceRestrictions answers it.
QJsonObject restrictionToWire(const Restriction& restriction)
{
    QJsonArray items;
    for (const RestrictedItem& item : restriction.restrictedItems) {
        QJsonArray schedules;
        for (const BlockSchedule& schedule : item.schedules) {
            QJsonArray days;
            for (DayOfWeek day : schedule.daysOfWeek)
                days.append(dayOfWeekRawValue(day));
            schedules.append(QJsonObject{{QStringLiteral("name"), optionalText(schedule.name)},
                                         {QStringLiteral("startTime"), optionalText(schedule.startTime)},
                                         {QStringLiteral("endTime"), optionalText(schedule.endTime)},
                                         {QStringLiteral("daysOfWeek"), days},
                                         {QStringLiteral("isEnabled"), schedule.isEnabled}});
        }
        items.append(QJsonObject{
            {QStringLiteral("id"), item.id},
            {QStringLiteral("type"), restrictedItemTypeRawValue(item.type)},
            {QStringLiteral("value"), item.value},
            {QStringLiteral("blockingMode"),
             item.blockingMode ? QJsonValue(blockingModeRawValue(*item.blockingMode)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("startTimestamp"), optionalText(item.startTimestamp)},
            {QStringLiteral("duration"), item.duration ? QJsonValue(*item.duration) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("name"), optionalText(item.name)},
            {QStringLiteral("metadata"), nameValues(item.metadata)},
            {QStringLiteral("schedules"), schedules}});
    }
    return QJsonObject{
        {QStringLiteral("id"), restriction.id},
        {QStringLiteral("featureId"), optionalText(restriction.featureId)},
        {QStringLiteral("isEnable"), restriction.isEnable ? QJsonValue(*restriction.isEnable) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("rev"), restriction.rev ? QJsonValue(*restriction.rev) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("metadata"), nameValues(restriction.metadata)},
        {QStringLiteral("restrictedItems"), items}};
}

// A restriction as the restriction mutations answer it (their documents ask for less).
QJsonObject restrictionToMutationWire(const Restriction& restriction)
{
    QJsonArray items;
    for (const RestrictedItem& item : restriction.restrictedItems) {
        items.append(QJsonObject{
            {QStringLiteral("id"), item.id},
            {QStringLiteral("type"), restrictedItemTypeRawValue(item.type)},
            {QStringLiteral("value"), item.value},
            {QStringLiteral("blockingMode"),
             item.blockingMode ? QJsonValue(blockingModeRawValue(*item.blockingMode)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("startTimestamp"), optionalText(item.startTimestamp)},
            {QStringLiteral("duration"), item.duration ? QJsonValue(*item.duration) : QJsonValue(QJsonValue::Null)}});
    }
    return QJsonObject{
        {QStringLiteral("id"), restriction.id},
        {QStringLiteral("featureId"), optionalText(restriction.featureId)},
        {QStringLiteral("isEnable"), restriction.isEnable ? QJsonValue(*restriction.isEnable) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("restrictedItems"), items}};
}

// Restricted items from mutation variables, as a GraphQL server's input validation reads them:
// nothing when one of them does not fit the input type.
std::optional<QList<RestrictedItem>> itemsFromInputs(const QJsonValue& value, const std::function<QString()>& newId)
{
    QList<RestrictedItem> items;
    if (value.isUndefined() || value.isNull())
        return items;
    if (!value.isArray())
        return std::nullopt;
    for (const QJsonValue& entry : value.toArray()) {
        const QJsonObject input = entry.toObject();
        RestrictedItem item;
        const std::optional<RestrictedItemType> type =
            restrictedItemTypeFromRawValue(input.value(QStringLiteral("type")).toString());
        if (!entry.isObject() || !type || !input.value(QStringLiteral("value")).isString())
            return std::nullopt;
        item.id = newId();
        item.type = *type;
        item.value = input.value(QStringLiteral("value")).toString();
        const QJsonValue mode = input.value(QStringLiteral("blockingMode"));
        if (mode.isString()) {
            item.blockingMode = blockingModeFromRawValue(mode.toString());
            if (!item.blockingMode)
                return std::nullopt;
        } else if (!mode.isUndefined() && !mode.isNull()) {
            return std::nullopt;
        }
        if (input.value(QStringLiteral("startTimestamp")).isString())
            item.startTimestamp = input.value(QStringLiteral("startTimestamp")).toString();
        const QJsonValue duration = input.value(QStringLiteral("duration"));
        if (duration.isDouble())
            item.duration = duration.toInteger();
        else if (!duration.isUndefined() && !duration.isNull())
            return std::nullopt;
        if (input.value(QStringLiteral("name")).isString())
            item.name = input.value(QStringLiteral("name")).toString();
        item.metadata = metadataFromNameValues(input.value(QStringLiteral("metadata")));
        for (const QJsonValue& scheduleValue : input.value(QStringLiteral("schedules")).toArray()) {
            const QJsonObject schedule = scheduleValue.toObject();
            BlockSchedule block;
            if (schedule.value(QStringLiteral("name")).isString())
                block.name = schedule.value(QStringLiteral("name")).toString();
            if (schedule.value(QStringLiteral("startTime")).isString())
                block.startTime = schedule.value(QStringLiteral("startTime")).toString();
            if (schedule.value(QStringLiteral("endTime")).isString())
                block.endTime = schedule.value(QStringLiteral("endTime")).toString();
            for (const QJsonValue& day : schedule.value(QStringLiteral("daysOfWeek")).toArray()) {
                const std::optional<DayOfWeek> parsed = dayOfWeekFromRawValue(day.toString());
                if (!parsed)
                    return std::nullopt;
                block.daysOfWeek.append(*parsed);
            }
            block.isEnabled = schedule.value(QStringLiteral("isEnabled")).toBool(false);
            item.schedules.append(block);
        }
        items.append(item);
    }
    return items;
}

// A restriction written in a scenario: the record form, its ids and empty lists optional.
std::optional<Restriction> restrictionFromScenario(const QJsonValue& value, QString* error)
{
    QJsonObject object = value.toObject();
    if (!object.contains(QStringLiteral("id")))
        object.insert(QStringLiteral("id"), QString());
    QJsonArray items;
    for (const QJsonValue& itemValue : object.value(QStringLiteral("restrictedItems")).toArray()) {
        QJsonObject item = itemValue.toObject();
        if (!item.contains(QStringLiteral("id")))
            item.insert(QStringLiteral("id"), QString());
        if (!item.contains(QStringLiteral("schedules")))
            item.insert(QStringLiteral("schedules"), QJsonArray{});
        items.append(item);
    }
    object.insert(QStringLiteral("restrictedItems"), items);
    return Restriction::fromJson(object, error);
}

const char* accessPrefix(FakeOrgService::TokenKind kind)
{
    switch (kind) {
    case FakeOrgService::TokenKind::childSession:
        return "child-access-";
    case FakeOrgService::TokenKind::parentAccount:
        return "account-access-";
    default:
        return "org-access-";
    }
}

QString hostOf(QString text)
{
    text = text.trimmed().toLower();
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        text = text.mid(scheme + 3);
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[/?#:]")));
    if (end >= 0)
        text = text.left(end);
    if (text.startsWith(QLatin1String("www.")))
        text = text.mid(4);
    return text;
}

} // namespace

// ---- Records ---------------------------------------------------------------------------------------

FakeOrgService::Answer FakeOrgService::Answer::data(const QJsonValue& data)
{
    return Answer{200, compact(QJsonObject{{QStringLiteral("data"), data}}), {}};
}

FakeOrgService::Answer FakeOrgService::Answer::error(const QString& message, const QString& code)
{
    return Answer{200,
                  compact(QJsonObject{{QStringLiteral("errors"), QJsonArray{errorEntry(message, code)}},
                                      {QStringLiteral("data"), QJsonValue::Null}}),
                  {}};
}

FakeOrgService::Answer FakeOrgService::Answer::json(int status, const QJsonObject& body)
{
    return Answer{status, compact(body), {}};
}

FakeOrgService::Answer FakeOrgService::Answer::raw(int status, QByteArray body)
{
    return Answer{status, std::move(body), {}};
}

QString FakeOrgService::tokenKindName(TokenKind kind)
{
    switch (kind) {
    case TokenKind::none:
        return QStringLiteral("no token");
    case TokenKind::unknown:
        return QStringLiteral("unknown token");
    case TokenKind::expired:
        return QStringLiteral("expired token");
    case TokenKind::organisationSession:
        return QStringLiteral("organisation session token");
    case TokenKind::childSession:
        return QStringLiteral("child session token");
    case TokenKind::parent:
        return QStringLiteral("parent token");
    case TokenKind::parentAccount:
        return QStringLiteral("parent account session token");
    }
    return {};
}

QString FakeOrgService::Call::line() const
{
    QString text = QStringLiteral("fake: ") + operation;
    if (!detail.isEmpty())
        text += u' ' + detail;
    text += QStringLiteral(" by ") + tokenKindName(token) + QStringLiteral(": ")
        + (accepted ? QStringLiteral("accepted") : QStringLiteral("refused (%1)").arg(status));
    return text;
}

// ---- The world -------------------------------------------------------------------------------------

struct FakeOrgService::Outcome {
    Response response;
    Call call;
};

struct FakeOrgService::World {
    struct Person {
        QString id;
        QString name;
    };
    struct Organisation {
        QString id;
        QString name;
        QString code;
        QString linkToken;
        QString linkTokenPerson;
        bool linkTokenUsed = false;
        bool codeExpired = false;
        bool suspended = false;
        std::optional<int> seats;
        QList<Person> people;
        QList<Restriction> restrictions;
        std::optional<QString> dnsProfile;
        bool requestsEnabled = true;
        std::optional<int> dailyLimit;
        std::optional<int> pendingLimit;
    };
    struct Parent {
        QString id;
        QString name;
        QString email;
    };
    struct Relationship {
        QString id;
        QString parentId;
        QString childId;
        QString type;
        QString status;
    };
    struct DeviceState {
        Device device;
        QList<Restriction> restrictions;
        qint64 revision = 0;
        std::optional<QString> dnsProfile;
        std::optional<QString> dnsUrl;
        std::optional<QString> dnsLastSyncTime;
        QList<InstalledApp> installedApps;
        std::optional<QString> lastInstalledAppsSync;
        std::optional<QList<Permission>> permissions;
        std::optional<QString> permissionsLastUpdated;
        QString lockPin;
        QString pairingCredential;
        int wrongPins = 0;
        QDateTime lockedUntil;
    };
    struct SessionState {
        QString accessToken;
        QString refreshToken;
        QDateTime accessExpiry;
        QDateTime refreshExpiry;
        QString deviceId;
        QString userId;
        TokenKind kind = TokenKind::organisationSession;
        bool ended = false;
        QStringList spentRefreshTokens;
    };
    struct Grant {
        QString token;
        QString deviceId;
        QDateTime expiry;
    };
    enum class CodeState { pending, approved, redeemed, superseded };
    struct PairingCode {
        QString code;
        QString mintSecret;
        QString uniqueDeviceId;
        QString childName;
        QString lockPin;
        QDateTime expiry;
        CodeState state = CodeState::pending;
        int polls = 0;
        QString deviceId; // once approved
    };

    QList<Organisation> organisations;
    QList<DeviceState> devices;
    QHash<QString, QString> userNames; // user id -> name
    QList<SessionState> sessions;
    QList<Grant> grants;
    QList<PairingCode> codes;
    QList<AccessRequest> accessRequests;
    QList<Upload> uploads;
    QList<Call> calls;
    QList<Restriction> childRestrictions;
    QList<Parent> parents;
    QString signInParent;
    QHash<QString, QString> userEmails; // user id -> e-mail address, where one is known
    QList<Relationship> relationships;

    QHash<QString, Responder> overrides;
    QHash<QString, QList<Answer>> scripted;
    std::function<void(const Call&)> observer;

    std::optional<int> autoApprovePairing;
    int pairingInterval = 5;
    int codeLifetime = 600;
    int slowDown = 0;
    int pinMinimum = 6;
    int pinMaximum = 10;
    int grantLifetime = 900;
    std::optional<int> lockOutAfter;
    std::optional<int> autoApproveRequests;
    int accessLifetime = 3600;
    int refreshLifetime = 30 * 86400;
    QString parentUserId = QStringLiteral("parent-1");

    qint64 nextNumber = 1;
    QDateTime start = QDateTime::currentDateTimeUtc();
    QElapsedTimer elapsed;
    qint64 offsetSeconds = 0;

    World() { elapsed.start(); }

    QDateTime now() const { return start.addMSecs(elapsed.elapsed()).addSecs(offsetSeconds); }
    QString newId(const char* prefix) { return QString::fromLatin1(prefix) + QString::number(nextNumber++); }

    Organisation* organisationByCode(const QString& code)
    {
        for (Organisation& organisation : organisations) {
            if (organisation.code == code)
                return &organisation;
        }
        return nullptr;
    }
    Organisation* organisationById(const QString& id)
    {
        for (Organisation& organisation : organisations) {
            if (organisation.id == id)
                return &organisation;
        }
        return nullptr;
    }
    DeviceState* device(const QString& recordId)
    {
        for (DeviceState& state : devices) {
            if (state.device.recordId == recordId)
                return &state;
        }
        return nullptr;
    }
    const DeviceState* device(const QString& recordId) const
    {
        return const_cast<World*>(this)->device(recordId);
    }
    DeviceState* deviceByUniqueId(const QString& uniqueDeviceId, std::optional<Role> role = {})
    {
        for (DeviceState& state : devices) {
            if (state.device.uniqueDeviceId == uniqueDeviceId && (!role || state.device.role == *role))
                return &state;
        }
        return nullptr;
    }
    SessionState* sessionOf(const QString& recordId)
    {
        for (qsizetype i = sessions.size() - 1; i >= 0; --i) {
            if (sessions[i].deviceId == recordId && !sessions[i].ended)
                return &sessions[i];
        }
        return nullptr;
    }

    const Parent* parent(const QString& id) const
    {
        for (const Parent& candidate : parents) {
            if (candidate.id == id)
                return &candidate;
        }
        return nullptr;
    }

    // Whether the device belongs to a child whom the parent supervises with an accepted relationship.
    bool supervises(const QString& parentId, const QString& recordId) const
    {
        const DeviceState* state = device(recordId);
        if (!state || state->device.role != Role::child || state->device.userId.isEmpty())
            return false;
        return std::any_of(relationships.cbegin(), relationships.cend(), [&](const Relationship& r) {
            return r.parentId == parentId && r.childId == state->device.userId
                && r.type == QLatin1String("SUPERVISOR") && r.status == QLatin1String("ACCEPTED");
        });
    }

    // A parent's account session; a parent may be signed in on several Macs at once.
    SessionState& openParentSession(const QString& parentId)
    {
        SessionState session;
        session.accessToken = newSecret(accessPrefix(TokenKind::parentAccount));
        session.refreshToken = newSecret("refresh-");
        session.accessExpiry = now().addSecs(accessLifetime);
        session.refreshExpiry = now().addSecs(refreshLifetime);
        session.userId = parentId;
        session.kind = TokenKind::parentAccount;
        sessions.append(session);
        return sessions.last();
    }

    QJsonObject childDeviceToWire(const DeviceState& state) const
    {
        QJsonArray apps;
        for (const InstalledApp& app : state.installedApps)
            apps.append(QJsonObject{{QStringLiteral("packageName"), app.packageName},
                                    {QStringLiteral("appName"), app.appName},
                                    {QStringLiteral("isSystemApp"), app.isSystemApp}});
        const bool hasDns = state.dnsUrl || state.dnsLastSyncTime;
        return QJsonObject{
            {QStringLiteral("id"), state.device.recordId},
            {QStringLiteral("uniqueDeviceId"), state.device.uniqueDeviceId},
            {QStringLiteral("deviceName"), state.device.name},
            {QStringLiteral("deviceType"), state.device.type},
            {QStringLiteral("metadata"), QJsonArray{}},
            {QStringLiteral("dnsSettings"),
             hasDns ? QJsonValue(QJsonObject{{QStringLiteral("dnsUrl"), optionalText(state.dnsUrl)},
                                             {QStringLiteral("lastSyncTime"), optionalText(state.dnsLastSyncTime)}})
                    : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("installedApps"), apps},
            {QStringLiteral("lastInstalledAppsSync"), optionalText(state.lastInstalledAppsSync)}};
    }

    QJsonValue permissionStatusToWire(const DeviceState& state) const
    {
        if (!state.permissions)
            return QJsonValue::Null;
        QJsonArray entries;
        for (const Permission& permission : *state.permissions)
            entries.append(QJsonObject{
                {QStringLiteral("type"), permission.type},
                {QStringLiteral("status"), permission.status},
                {QStringLiteral("isRequired"),
                 permission.isRequired ? QJsonValue(*permission.isRequired) : QJsonValue(QJsonValue::Null)},
                {QStringLiteral("description"), optionalText(permission.description)}});
        return QJsonObject{{QStringLiteral("deviceId"), state.device.recordId},
                           {QStringLiteral("uniqueDeviceId"), state.device.uniqueDeviceId},
                           {QStringLiteral("permissions"), entries},
                           {QStringLiteral("lastUpdated"), optionalText(state.permissionsLastUpdated)}};
    }

    // The parent's relationships as GetChildDevices and GetChildDeviceIds answer them: a pending or other
    // relationship names the child but shows none of the child's devices.
    QJsonArray relationshipsToWire(const QString& parentId) const
    {
        QJsonArray list;
        for (const Relationship& relationship : relationships) {
            if (relationship.parentId != parentId)
                continue;
            const bool counted = relationship.type == QLatin1String("SUPERVISOR")
                && relationship.status == QLatin1String("ACCEPTED");
            QJsonArray childDevices;
            for (const DeviceState& state : devices) {
                if (counted && state.device.role == Role::child && state.device.userId == relationship.childId)
                    childDevices.append(childDeviceToWire(state));
            }
            const QString email = userEmails.value(relationship.childId);
            list.append(QJsonObject{
                {QStringLiteral("id"), relationship.id},
                {QStringLiteral("type"), relationship.type},
                {QStringLiteral("status"), relationship.status},
                {QStringLiteral("whom"),
                 QJsonObject{{QStringLiteral("id"), relationship.childId},
                             {QStringLiteral("name"), userNames.value(relationship.childId)},
                             {QStringLiteral("email"), email.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(email)},
                             {QStringLiteral("isSupervised"), counted},
                             {QStringLiteral("devices"), childDevices}}}});
        }
        return list;
    }

    SessionState& openSession(const QString& recordId, const QString& userId, TokenKind kind)
    {
        // One live session per device: a new enrolment or pairing ends the old one.
        for (SessionState& session : sessions) {
            if (session.deviceId == recordId)
                session.ended = true;
        }
        SessionState session;
        session.accessToken = newSecret(accessPrefix(kind));
        session.refreshToken = newSecret("refresh-");
        session.accessExpiry = now().addSecs(accessLifetime);
        session.refreshExpiry = now().addSecs(refreshLifetime);
        session.deviceId = recordId;
        session.userId = userId;
        session.kind = kind;
        sessions.append(session);
        return sessions.last();
    }

    QString grantParentToken(const QString& recordId)
    {
        Grant grant{newSecret("parent-"), recordId, now().addSecs(grantLifetime)};
        grants.append(grant);
        return grant.token;
    }

    // Stores a device's new list of restrictions and moves its revision on. A row without an id is the
    // device's earlier row of the same feature, if there is one not otherwise named, else a new row; an
    // item without an id keeps the id of the earlier row's item with the same type and value. A row's
    // `rev` moves on when its content changed, or always for the row `touched` (a mutation's), and a
    // new row starts at 1.
    void storeRestrictions(DeviceState& state, QList<Restriction> restrictions, const QString& touched = {})
    {
        QSet<QString> claimed;
        for (const Restriction& restriction : std::as_const(restrictions))
            claimed.insert(restriction.id);
        for (Restriction& restriction : restrictions) {
            const Restriction* before = nullptr;
            for (const Restriction& old : std::as_const(state.restrictions)) {
                const bool same = restriction.id.isEmpty()
                    ? !claimed.contains(old.id) && old.featureId == restriction.featureId
                    : old.id == restriction.id;
                if (same) {
                    before = &old;
                    break;
                }
            }
            if (restriction.id.isEmpty())
                restriction.id = before ? before->id : newId("restriction-");
            claimed.insert(restriction.id);
            QSet<QString> itemsClaimed;
            for (RestrictedItem& item : restriction.restrictedItems) {
                if (!item.id.isEmpty())
                    continue;
                for (const RestrictedItem& earlier : before ? before->restrictedItems : QList<RestrictedItem>{}) {
                    if (earlier.type == item.type && earlier.value == item.value && !itemsClaimed.contains(earlier.id)) {
                        item.id = earlier.id;
                        break;
                    }
                }
                if (item.id.isEmpty())
                    item.id = newId("item-");
                itemsClaimed.insert(item.id);
            }
            if (!before) {
                restriction.rev = 1;
                continue;
            }
            Restriction earlierContent = *before;
            Restriction newContent = restriction;
            earlierContent.rev.reset();
            newContent.rev.reset();
            const bool changed = restriction.id == touched || !(earlierContent == newContent);
            restriction.rev = before->rev.value_or(0) + (changed ? 1 : 0);
        }
        state.restrictions = std::move(restrictions);
        ++state.revision;
    }

    DeviceState& addDevice(const QString& uniqueDeviceId, const QString& name, Role role,
                           const QString& organisationId, const QString& userId)
    {
        DeviceState state;
        state.device.recordId = newId("device-");
        state.device.uniqueDeviceId = uniqueDeviceId;
        state.device.name = name;
        state.device.type = QStringLiteral("MAC");
        state.device.role = role;
        state.device.organisationId = organisationId;
        state.device.userId = userId;
        devices.append(state);
        DeviceState& added = devices.last();
        if (role == Role::fleet) {
            if (const Organisation* organisation = organisationById(organisationId)) {
                added.dnsProfile = organisation->dnsProfile;
                if (!organisation->restrictions.isEmpty())
                    storeRestrictions(added, organisation->restrictions);
            }
        } else if (role == Role::child && !childRestrictions.isEmpty()) {
            storeRestrictions(added, childRestrictions);
        }
        return added;
    }

    // The parent's approval makes the child's account and device record.
    void approve(PairingCode& code)
    {
        const QString childUser = newId("child-");
        userNames.insert(childUser, code.childName);
        DeviceState* state = deviceByUniqueId(code.uniqueDeviceId, Role::child);
        if (!state)
            state = &addDevice(code.uniqueDeviceId, QStringLiteral("Mac"), Role::child, {}, childUser);
        state->device.userId = childUser;
        state->device.revoked = false;
        state->lockPin = code.lockPin;
        state->pairingCredential = newSecret("credential-");
        state->wrongPins = 0;
        code.deviceId = state->device.recordId;
        code.state = CodeState::approved;
    }

    // Opens a site that an approved request asked for: the first "custom_site_blocking" row loses the
    // blocked sites that cover the host (the host itself or a domain above it) or, in allow-list mode,
    // gains the host on its "allowed_urls".
    void releaseHost(DeviceState& state, const QString& host)
    {
        const QString wanted = hostOf(host);
        QList<Restriction> restrictions = state.restrictions;
        bool changed = false;
        for (Restriction& restriction : restrictions) {
            if (restriction.featureId != QStringLiteral("custom_site_blocking"))
                continue;
            const RestrictionMetadata metadata = restriction.metadata.value_or(RestrictionMetadata{});
            if (metadata.value(QStringLiteral("site_block_mode")) == QLatin1String("allowlist")) {
                QJsonArray allowed =
                    QJsonDocument::fromJson(metadata.value(QStringLiteral("allowed_urls")).toUtf8()).array();
                if (!allowed.contains(QJsonValue(wanted))) {
                    allowed.append(wanted);
                    RestrictionMetadata updated = metadata;
                    updated.insert(QStringLiteral("allowed_urls"),
                                   QString::fromUtf8(QJsonDocument(allowed).toJson(QJsonDocument::Compact)));
                    restriction.metadata = updated;
                    changed = true;
                }
            } else {
                const qsizetype before = restriction.restrictedItems.size();
                // Every blocked site that covers the host goes, so that the host opens.
                restriction.restrictedItems.removeIf([&](const RestrictedItem& item) {
                    const QString blocked = hostOf(item.value);
                    return item.type == RestrictedItemType::web && !blocked.isEmpty()
                        && (wanted == blocked || wanted.endsWith(u'.' + blocked));
                });
                changed = changed || restriction.restrictedItems.size() != before;
            }
            break; // the first restriction of the feature decides
        }
        if (changed)
            storeRestrictions(state, restrictions);
    }

    void decide(AccessRequest& request, const QString& decision)
    {
        request.state = decision;
        request.decidedAt = now();
        if (decision == QLatin1String("APPROVED")) {
            if (DeviceState* state = device(request.deviceId))
                releaseHost(*state, request.host);
        }
    }

    QJsonObject accessRequestToWire(const AccessRequest& request) const
    {
        QJsonArray related;
        for (const QString& host : request.relatedHosts)
            related.append(host);
        return QJsonObject{
            {QStringLiteral("id"), request.id},
            {QStringLiteral("deviceId"), request.deviceId},
            {QStringLiteral("kind"), request.kind},
            {QStringLiteral("host"), request.host},
            {QStringLiteral("relatedHosts"), related},
            {QStringLiteral("blockReason"), request.blockReason},
            {QStringLiteral("reason"), request.reason},
            {QStringLiteral("state"), request.state},
            {QStringLiteral("createdAt"), request.createdAt.toString(Qt::ISODateWithMs)},
            {QStringLiteral("decidedAt"), request.decidedAt ? QJsonValue(request.decidedAt->toString(Qt::ISODateWithMs))
                                                            : QJsonValue(QJsonValue::Null)}};
    }

    Session sessionRecord(const QString& recordId)
    {
        const SessionState* session = sessionOf(recordId);
        const DeviceState* state = device(recordId);
        return Session{recordId, session ? session->accessToken : QString(), session ? session->refreshToken : QString(),
                       state ? state->pairingCredential : QString()};
    }
};

// ---- Life ------------------------------------------------------------------------------------------

FakeOrgService::FakeOrgService()
    : m_world(std::make_unique<World>())
{
    const auto route = [this](const QByteArray& method, const QString& path,
                              Outcome (FakeOrgService::*handler)(const Request&)) {
        m_server.route(method, path, [this, path, handler](const Request& request) {
            return serve(path, request, [this, handler](const Request& r) { return (this->*handler)(r); });
        });
    };
    route("GET", QStringLiteral("/api/v1/enroll/preview"), &FakeOrgService::servePreview);
    route("POST", QStringLiteral("/api/v1/enroll/redeem"), &FakeOrgService::serveEnrolRedeem);
    route("POST", QStringLiteral("/api/v1/pairing/device-code"), &FakeOrgService::serveDeviceCode);
    route("POST", QStringLiteral("/api/v1/pairing/redeem"), &FakeOrgService::servePairingRedeem);
    route("POST", QStringLiteral("/api/v1/pairing/delegate"), &FakeOrgService::serveDelegate);
    route("POST", QStringLiteral("/api/auth/refresh"), &FakeOrgService::serveRefresh);
    route("GET", QStringLiteral("/"), &FakeOrgService::serveSignInPage);
    m_server.route("POST", QStringLiteral("/graphql"), [this](const Request& request) {
        const QString query = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("query")).toString();
        QString operation;
        for (auto it = operationTexts().cbegin(); it != operationTexts().cend(); ++it) {
            if (it.value() == query)
                operation = it.key();
        }
        return serve(operation.isEmpty() ? QStringLiteral("/graphql") : operation, request,
                     [this](const Request& r) { return serveGraphQL(r); });
    });
    m_server.route("GET", QStringLiteral("/_fake/state"), [this](const Request&) { return serveState(); });
}

FakeOrgService::~FakeOrgService()
{
    m_server.stop();
}

bool FakeOrgService::start()
{
    return m_server.start();
}

QUrl FakeOrgService::rootAddress() const
{
    return m_server.url(QStringLiteral("/"));
}

quint16 FakeOrgService::port() const
{
    return m_server.port();
}

Response FakeOrgService::serve(const QString& key, const Request& request,
                               const std::function<Outcome(const Request&)>& handle)
{
    Responder responder;
    std::optional<Answer> scripted;
    {
        QMutexLocker lock(&m_mutex);
        responder = m_world->overrides.value(key);
        QList<Answer>& queue = m_world->scripted[key];
        if (!responder && !queue.isEmpty())
            scripted = queue.takeFirst();
        if (queue.isEmpty())
            m_world->scripted.remove(key);
    }
    Outcome outcome;
    if (responder || scripted) {
        const Answer answer = responder ? responder(request) : *scripted;
        outcome.response = Response{answer.status, answer.body, "application/json", {}, answer.delay};
        outcome.call.operation = key;
        outcome.call.accepted = answer.status >= 200 && answer.status < 300;
        outcome.call.status = answer.status;
        outcome.call.detail = QStringLiteral("(scripted)");
    } else {
        outcome = handle(request);
        outcome.call.status = outcome.response.status;
    }
    std::function<void(const Call&)> observer;
    {
        QMutexLocker lock(&m_mutex);
        m_world->calls.append(outcome.call);
        observer = m_world->observer;
    }
    if (observer)
        observer(outcome.call);
    return outcome.response;
}

// ---- REST: enrolment -------------------------------------------------------------------------------

FakeOrgService::Outcome FakeOrgService::servePreview(const Request& request)
{
    QMutexLocker lock(&m_mutex);
    Outcome outcome;
    outcome.call.operation = request.path;
    const bool byToken = request.query.hasQueryItem(QStringLiteral("t"));
    const QString value = request.query.queryItemValue(byToken ? QStringLiteral("t") : QStringLiteral("code"),
                                                       QUrl::FullyDecoded);
    if (value.isEmpty()) {
        outcome.response = restError(400, QStringLiteral("invalid_request"));
        return outcome;
    }
    World::Organisation* organisation = nullptr;
    for (World::Organisation& candidate : m_world->organisations) {
        if (byToken ? (!candidate.linkToken.isEmpty() && candidate.linkToken == value) : candidate.code == value)
            organisation = &candidate;
    }
    if (!organisation || (!byToken && organisation->codeExpired)) {
        outcome.response = restError(404, QStringLiteral("invalid_code"));
        return outcome;
    }
    if (byToken && organisation->linkTokenUsed) {
        outcome.response = restError(410, QStringLiteral("token_exhausted"));
        return outcome;
    }
    if (organisation->suspended) {
        outcome.response = restError(403, QStringLiteral("org_suspended"));
        return outcome;
    }
    QJsonObject body{{QStringLiteral("org"), QJsonObject{{QStringLiteral("name"), organisation->name}}},
                     {QStringLiteral("kind"), byToken ? QStringLiteral("link") : QStringLiteral("code")},
                     {QStringLiteral("expiresAt"), m_world->now().addDays(7).toString(Qt::ISODate)}};
    if (byToken && !organisation->linkTokenPerson.isEmpty()) {
        for (const World::Person& person : std::as_const(organisation->people)) {
            if (person.id == organisation->linkTokenPerson)
                body.insert(QStringLiteral("person"),
                            QJsonObject{{QStringLiteral("id"), person.id}, {QStringLiteral("name"), person.name}});
        }
    }
    outcome.call.accepted = true;
    outcome.response = jsonResponse(200, body);
    return outcome;
}

FakeOrgService::Outcome FakeOrgService::serveEnrolRedeem(const Request& request)
{
    QMutexLocker lock(&m_mutex);
    Outcome outcome;
    outcome.call.operation = request.path;
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const auto text = [&](const char* key) { return body.value(QLatin1String(key)).toString(); };
    const bool hasCode = body.value(QStringLiteral("code")).isString();
    const bool hasToken = body.value(QStringLiteral("token")).isString();
    const QJsonObject personInput = body.value(QStringLiteral("person")).toObject();
    if (hasCode == hasToken || text("client_id") != QLatin1String("VeskRuzav-app-enroll")
        || text("unique_device_id").isEmpty() || !body.value(QStringLiteral("device_name")).isString()
        || text("device_type") != QLatin1String("MAC") || !body.value(QStringLiteral("app_version")).isString()
        || !body.value(QStringLiteral("person")).isObject()) {
        outcome.response = restError(400, QStringLiteral("invalid_request"));
        return outcome;
    }
    World::Organisation* organisation = nullptr;
    for (World::Organisation& candidate : m_world->organisations) {
        if (hasToken ? (!candidate.linkToken.isEmpty() && candidate.linkToken == text("token"))
                     : candidate.code == text("code"))
            organisation = &candidate;
    }
    if (!organisation || (hasCode && organisation->codeExpired)) {
        outcome.response = restError(404, QStringLiteral("invalid_code"));
        return outcome;
    }
    if (hasToken && organisation->linkTokenUsed) {
        outcome.response = restError(410, QStringLiteral("token_exhausted"));
        return outcome;
    }
    if (organisation->suspended) {
        outcome.response = restError(403, QStringLiteral("org_suspended"));
        return outcome;
    }
    // The person: named by id (one of the organisation's), or by a typed name (a new person).
    World::Person person;
    if (personInput.value(QStringLiteral("personId")).isString()) {
        const QString id = personInput.value(QStringLiteral("personId")).toString();
        bool found = false;
        for (const World::Person& candidate : std::as_const(organisation->people)) {
            if (candidate.id == id) {
                person = candidate;
                found = true;
            }
        }
        if (!found) {
            outcome.response = restError(403, QStringLiteral("person_not_in_org"));
            return outcome;
        }
    } else {
        person = World::Person{m_world->newId("person-"), personInput.value(QStringLiteral("name")).toString()};
    }
    const QString uniqueDeviceId = text("unique_device_id");
    World::DeviceState* existing = nullptr;
    for (World::DeviceState& state : m_world->devices) {
        if (state.device.uniqueDeviceId == uniqueDeviceId && state.device.role == Role::fleet
            && state.device.organisationId == organisation->id)
            existing = &state;
    }
    if (!existing && organisation->seats) {
        qsizetype used = 0;
        for (const World::DeviceState& state : std::as_const(m_world->devices))
            used += state.device.organisationId == organisation->id;
        if (used >= *organisation->seats) {
            outcome.response = restError(409, QStringLiteral("seat_limit"));
            return outcome;
        }
    }
    if (!personInput.value(QStringLiteral("personId")).isString())
        organisation->people.append(person);
    m_world->userNames.insert(person.id, person.name);
    if (hasToken)
        organisation->linkTokenUsed = true;
    World::DeviceState& state = existing ? *existing
                                         : m_world->addDevice(uniqueDeviceId, text("device_name"), Role::fleet,
                                                              organisation->id, person.id);
    state.device.revoked = false;
    state.device.userId = person.id;
    const World::SessionState& session =
        m_world->openSession(state.device.recordId, person.id, TokenKind::organisationSession);
    outcome.call.deviceId = state.device.recordId;
    outcome.call.accepted = true;
    outcome.response = jsonResponse(
        200, QJsonObject{{QStringLiteral("token"), session.accessToken},
                         {QStringLiteral("refresh_token"), session.refreshToken},
                         {QStringLiteral("expires_in"), m_world->accessLifetime},
                         {QStringLiteral("refresh_expires_in"), m_world->refreshLifetime},
                         {QStringLiteral("org"), QJsonObject{{QStringLiteral("id"), organisation->id},
                                                             {QStringLiteral("name"), organisation->name}}},
                         {QStringLiteral("person"), QJsonObject{{QStringLiteral("id"), person.id},
                                                                {QStringLiteral("name"), person.name}}},
                         {QStringLiteral("device"), QJsonObject{{QStringLiteral("id"), state.device.recordId},
                                                                {QStringLiteral("uniqueDeviceId"), uniqueDeviceId}}},
                         {QStringLiteral("fleet_ref"), QStringLiteral("fleet-") + organisation->id}});
    return outcome;
}

// ---- REST: pairing ---------------------------------------------------------------------------------

FakeOrgService::Outcome FakeOrgService::serveDeviceCode(const Request& request)
{
    QMutexLocker lock(&m_mutex);
    Outcome outcome;
    outcome.call.operation = request.path;
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const auto text = [&](const char* key) { return body.value(QLatin1String(key)).toString(); };
    if (text("client_id") != QLatin1String("VeskRuzav-macos") || text("pairing_type") != QLatin1String("child")
        || text("device_type") != QLatin1String("MAC") || text("unique_device_id").isEmpty()
        || text("child_name").trimmed().isEmpty()) {
        outcome.response = restError(400, QStringLiteral("invalid_request"));
        return outcome;
    }
    const QString pin = text("lock_pin");
    bool digits = pin.size() >= m_world->pinMinimum && pin.size() <= m_world->pinMaximum;
    for (QChar c : pin)
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits) {
        outcome.response = restError(400, QStringLiteral("invalid_lock_pin"));
        return outcome;
    }
    // A new code for the same Mac replaces the pending ones.
    for (World::PairingCode& code : m_world->codes) {
        if (code.uniqueDeviceId == text("unique_device_id") && code.state == World::CodeState::pending)
            code.state = World::CodeState::superseded;
    }
    World::PairingCode code;
    code.code = QStringLiteral("%1-%2").arg(1000 + m_world->nextNumber).arg(QUuid::createUuid().toString(QUuid::Id128).left(4).toUpper());
    ++m_world->nextNumber;
    code.mintSecret = newSecret("mint-");
    code.uniqueDeviceId = text("unique_device_id");
    code.childName = text("child_name");
    code.lockPin = pin;
    code.expiry = m_world->now().addSecs(m_world->codeLifetime);
    m_world->codes.append(code);
    outcome.call.accepted = true;
    outcome.response = jsonResponse(
        200, QJsonObject{{QStringLiteral("code"), code.code},
                         {QStringLiteral("verification_url"), m_server.url(QStringLiteral("/pair")).toString()},
                         {QStringLiteral("expires_in"), m_world->codeLifetime},
                         {QStringLiteral("mint_secret"), code.mintSecret},
                         {QStringLiteral("interval"), m_world->pairingInterval}});
    return outcome;
}

FakeOrgService::Outcome FakeOrgService::servePairingRedeem(const Request& request)
{
    QMutexLocker lock(&m_mutex);
    Outcome outcome;
    outcome.call.operation = request.path;
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const auto text = [&](const char* key) { return body.value(QLatin1String(key)).toString(); };
    if (text("client_id") != QLatin1String("VeskRuzav-macos") || text("device_type") != QLatin1String("MAC")
        || text("code").isEmpty() || text("unique_device_id").isEmpty() || !body.value(QStringLiteral("device_name")).isString()) {
        outcome.response = restError(400, QStringLiteral("invalid_request"));
        return outcome;
    }
    World::PairingCode* code = nullptr;
    for (World::PairingCode& candidate : m_world->codes) {
        if (candidate.code == text("code"))
            code = &candidate;
    }
    if (!code || code->mintSecret != text("mint_secret") || code->uniqueDeviceId != text("unique_device_id")) {
        outcome.response = restError(403, QStringLiteral("access_denied"));
        return outcome;
    }
    if (code->state == World::CodeState::superseded) {
        outcome.response = restError(409, QStringLiteral("superseded"));
        return outcome;
    }
    if (code->state == World::CodeState::redeemed || m_world->now() >= code->expiry) {
        outcome.response = restError(401, QStringLiteral("expired_token"));
        return outcome;
    }
    if (m_world->slowDown > 0) {
        --m_world->slowDown;
        outcome.response = restError(429, QStringLiteral("slow_down"));
        return outcome;
    }
    ++code->polls;
    if (code->state == World::CodeState::pending && m_world->autoApprovePairing
        && code->polls >= *m_world->autoApprovePairing)
        m_world->approve(*code);
    if (code->state == World::CodeState::pending) {
        outcome.response = restError(202, QStringLiteral("authorization_pending"));
        outcome.call.accepted = true;
        outcome.call.detail = QStringLiteral("pending");
        return outcome;
    }
    World::DeviceState* state = m_world->device(code->deviceId);
    if (!state) {
        outcome.response = restError(401, QStringLiteral("expired_token"));
        return outcome;
    }
    if (!text("device_name").isEmpty())
        state->device.name = text("device_name");
    code->state = World::CodeState::redeemed;
    const World::SessionState& session =
        m_world->openSession(state->device.recordId, state->device.userId, TokenKind::childSession);
    outcome.call.deviceId = state->device.recordId;
    outcome.call.accepted = true;
    outcome.call.detail = QStringLiteral("paired");
    outcome.response = jsonResponse(
        200, QJsonObject{{QStringLiteral("mode"), QStringLiteral("child")},
                         {QStringLiteral("token"), session.accessToken},
                         {QStringLiteral("refresh_token"), session.refreshToken},
                         {QStringLiteral("expires_in"), m_world->accessLifetime},
                         {QStringLiteral("refresh_expires_in"), m_world->refreshLifetime},
                         {QStringLiteral("pairing_credential"), state->pairingCredential},
                         {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), state->device.userId},
                                                              {QStringLiteral("name"), code->childName}}},
                         {QStringLiteral("device"), QJsonObject{{QStringLiteral("id"), state->device.recordId},
                                                                {QStringLiteral("name"), state->device.name}}}});
    return outcome;
}

FakeOrgService::Outcome FakeOrgService::serveDelegate(const Request& request)
{
    QMutexLocker lock(&m_mutex);
    Outcome outcome;
    outcome.call.operation = request.path;
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const auto text = [&](const char* key) { return body.value(QLatin1String(key)).toString(); };
    if (text("deviceId").isEmpty() || text("pairingCredential").isEmpty() || text("lockPin").isEmpty()) {
        outcome.response = restError(400, QStringLiteral("invalid_request"));
        return outcome;
    }
    World::DeviceState* state = m_world->device(text("deviceId"));
    outcome.call.deviceId = text("deviceId");
    if (!state || state->device.role != Role::child || state->pairingCredential.isEmpty()
        || state->pairingCredential != text("pairingCredential") || state->device.revoked) {
        outcome.response = restError(403, QStringLiteral("invalid_credential"));
        return outcome;
    }
    const QDateTime now = m_world->now();
    if (state->lockedUntil.isValid() && now < state->lockedUntil) {
        outcome.response = restError(429, QStringLiteral("rate_limited"));
        return outcome;
    }
    if (state->lockPin != text("lockPin")) {
        ++state->wrongPins;
        if (m_world->lockOutAfter && state->wrongPins >= *m_world->lockOutAfter) {
            state->lockedUntil = now.addSecs(15 * 60);
            state->wrongPins = 0;
            outcome.response = restError(429, QStringLiteral("rate_limited"));
        } else {
            outcome.response = restError(401, QStringLiteral("wrong_pin"));
        }
        return outcome;
    }
    state->wrongPins = 0;
    outcome.call.accepted = true;
    outcome.response = jsonResponse(200, QJsonObject{{QStringLiteral("token"), m_world->grantParentToken(state->device.recordId)},
                                                     {QStringLiteral("expires_in"), m_world->grantLifetime}});
    return outcome;
}

// ---- REST: session refresh -------------------------------------------------------------------------

FakeOrgService::Outcome FakeOrgService::serveRefresh(const Request& request)
{
    QMutexLocker lock(&m_mutex);
    Outcome outcome;
    outcome.call.operation = request.path;
    const QString token = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("refresh_token")).toString();
    if (token.isEmpty()) {
        outcome.response = restError(400, QStringLiteral("invalid_request"));
        return outcome;
    }
    const QDateTime now = m_world->now();
    for (World::SessionState& session : m_world->sessions) {
        if (session.spentRefreshTokens.contains(token)) {
            // A refresh token used twice: someone else holds a copy. The session ends.
            session.ended = true;
            outcome.call.deviceId = session.deviceId;
            outcome.call.token = session.kind;
            outcome.response = restError(401, QStringLiteral("refresh_reused"));
            return outcome;
        }
        if (session.refreshToken != token)
            continue;
        outcome.call.deviceId = session.deviceId;
        outcome.call.token = session.kind;
        const World::DeviceState* state = m_world->device(session.deviceId);
        if (session.kind != TokenKind::parentAccount && (!state || state->device.revoked)) {
            session.ended = true;
            outcome.response = jsonResponse(401, QJsonObject{{QStringLiteral("error"), QStringLiteral("invalid_grant")},
                                                             {QStringLiteral("reason"), QStringLiteral("device_removed")}});
            return outcome;
        }
        if (session.ended || now >= session.refreshExpiry) {
            outcome.response = restError(401, QStringLiteral("invalid_grant"));
            return outcome;
        }
        session.spentRefreshTokens.append(session.refreshToken);
        session.accessToken = newSecret(accessPrefix(session.kind));
        session.refreshToken = newSecret("refresh-");
        session.accessExpiry = now.addSecs(m_world->accessLifetime);
        session.refreshExpiry = now.addSecs(m_world->refreshLifetime);
        outcome.call.accepted = true;
        outcome.response = jsonResponse(200, QJsonObject{{QStringLiteral("token"), session.accessToken},
                                                         {QStringLiteral("refresh_token"), session.refreshToken},
                                                         {QStringLiteral("expires_in"), m_world->accessLifetime},
                                                         {QStringLiteral("refresh_expires_in"), m_world->refreshLifetime}});
        return outcome;
    }
    outcome.response = restError(401, QStringLiteral("invalid_grant"));
    return outcome;
}

// ---- The sign-in page -------------------------------------------------------------------------------

FakeOrgService::Outcome FakeOrgService::serveSignInPage(const Request& request)
{
    QMutexLocker lock(&m_mutex);
    Outcome outcome;
    outcome.call.operation = request.path;
    const QString returnUrl = request.query.queryItemValue(QStringLiteral("returnUrl"), QUrl::FullyDecoded);
    QUrl callback(returnUrl, QUrl::StrictMode);
    if (returnUrl.isEmpty() || !callback.isValid() || callback.isRelative()) {
        outcome.response.status = 400;
        outcome.response.body = "the sign-in page needs a returnUrl";
        return outcome;
    }
    const World::Parent* parent = m_world->parent(m_world->signInParent);
    if (!parent) {
        outcome.response.status = 404;
        outcome.response.body = "no account to sign in";
        return outcome;
    }
    // The parent signs in at once; the browser goes back to the application with the session's token.
    const World::SessionState& session = m_world->openParentSession(parent->id);
    QUrlQuery query(callback);
    query.addQueryItem(QStringLiteral("token"), session.accessToken);
    callback.setQuery(query);
    outcome.call.token = TokenKind::parentAccount;
    outcome.call.detail = QStringLiteral("signed in");
    outcome.call.accepted = true;
    outcome.response.status = 302;
    outcome.response.contentType = "text/html";
    outcome.response.headers.append({QByteArrayLiteral("Location"), callback.toEncoded()});
    return outcome;
}

// ---- GraphQL ---------------------------------------------------------------------------------------

const QHash<QString, QString>& FakeOrgService::operationTexts()
{
    static const QString accessRequestSelection =
        QStringLiteral("id deviceId kind host relatedHosts blockReason reason state createdAt decidedAt");
    static const QString accessRequestTail = QStringLiteral(" }\n}");
    static const QHash<QString, QString> texts{
        {QStringLiteral("OrgDeviceCheckIn"),
         QStringLiteral("mutation OrgDeviceCheckIn($uniqueDeviceId: String!, $client: OrgDeviceClientInput) {\n"
                        "  orgDeviceCheckIn(uniqueDeviceId: $uniqueDeviceId, client: $client) {\n"
                        "    restrictionsRev\n"
                        "    dnsProfile\n"
                        "  }\n"
                        "}")},
        {QStringLiteral("OrgIdentity"),
         QStringLiteral("query OrgIdentity {\n  me {\n    managedByOrg {\n      id\n      name\n    }\n  }\n}")},
        {QStringLiteral("GetMe"),
         QStringLiteral("query GetMe {\n  me {\n    id\n    name\n    email\n    phone\n    picture\n    status\n"
                        "    devices {\n      id\n      uniqueDeviceId\n      deviceName\n      deviceType\n"
                        "      updated\n    }\n    metadata {\n      name\n      value\n    }\n  }\n}")},
        {QStringLiteral("GetDeviceRestrictions"),
         QStringLiteral("query GetDeviceRestrictions($deviceId: ID!, $offset: Int, $limit: Int) {\n"
                        "  device(id: $deviceId) {\n"
                        "    id\n"
                        "    deviceName\n"
                        "    dnsSettings {\n"
                        "      dnsUrl\n"
                        "    }\n"
                        "    restrictions(offset: $offset, limit: $limit) {\n"
                        "      id\n"
                        "      featureId\n"
                        "      isEnable\n"
                        "      rev\n"
                        "      metadata {\n"
                        "        name\n"
                        "        value\n"
                        "      }\n"
                        "      restrictedItems {\n"
                        "        id\n"
                        "        type\n"
                        "        value\n"
                        "        blockingMode\n"
                        "        startTimestamp\n"
                        "        duration\n"
                        "        name\n"
                        "        metadata {\n"
                        "          name\n"
                        "          value\n"
                        "        }\n"
                        "        schedules {\n"
                        "          name\n"
                        "          startTime\n"
                        "          endTime\n"
                        "          daysOfWeek\n"
                        "          isEnabled\n"
                        "        }\n"
                        "      }\n"
                        "    }\n"
                        "  }\n"
                        "}")},
        {QStringLiteral("UpdateDevicePermissionStatus"),
         QStringLiteral("mutation UpdateDevicePermissionStatus($deviceId: ID, $permissions: [PermissionInfoInput!]!) {\n"
                        "  updateDevicePermissionStatus(deviceId: $deviceId, permissions: $permissions) { success error }\n"
                        "}")},
        {QStringLiteral("UpdateDeviceDnsSettings"),
         QStringLiteral("mutation UpdateDeviceDnsSettings($deviceId: ID!, $dnsUrl: String!) {\n"
                        "  updateDeviceDnsSettings(deviceId: $deviceId, dnsUrl: $dnsUrl) { success error }\n"
                        "}")},
        {QStringLiteral("UpdateDeviceInstalledApps"),
         QStringLiteral("mutation UpdateDeviceInstalledApps($deviceId: ID!, $apps: [InstalledAppInput!]!) {\n"
                        "  updateDeviceInstalledApps(deviceId: $deviceId, apps: $apps) {\n"
                        "    success\n"
                        "    message\n"
                        "    error\n"
                        "  }\n"
                        "}")},
        {QStringLiteral("UpdateDeviceAppUsage"),
         QStringLiteral("mutation UpdateDeviceAppUsage($deviceId: ID!, $entries: [AppUsageEntryInput!]!) {\n"
                        "  updateDeviceAppUsage(deviceId: $deviceId, entries: $entries) { success message error }\n"
                        "}")},
        {QStringLiteral("UpdateDeviceSiteVisits"),
         QStringLiteral("mutation UpdateDeviceSiteVisits($deviceId: ID!, $days: [SiteVisitDayInput!]!) {\n"
                        "  updateDeviceSiteVisits(deviceId: $deviceId, days: $days) { success message error }\n"
                        "}")},
        {QStringLiteral("UpdateDeviceMetadata"),
         QStringLiteral("mutation UpdateDeviceMetadata($id: ID!, $metadata: [NameValueInput!]) {\n"
                        "  updateDevice(id: $id, metadata: $metadata) { id }\n"
                        "}")},
        {QStringLiteral("CreateAccessRequest"),
         QStringLiteral("mutation CreateAccessRequest($deviceId: ID!, $input: CreateAccessRequestInput!) {\n"
                        "  createAccessRequest(deviceId: $deviceId, input: $input) { ")
             + accessRequestSelection + accessRequestTail},
        {QStringLiteral("DeviceAccessRequests"),
         QStringLiteral("query DeviceAccessRequests($deviceId: ID!) {\n"
                        "  deviceAccessRequests(deviceId: $deviceId) { ")
             + accessRequestSelection + accessRequestTail},
        {QStringLiteral("AddRestriction"),
         QStringLiteral("mutation AddRestriction($deviceIds: [ID!]!, $featureId: String, $isEnable: Boolean, "
                        "$metadata: [NameValueInput!], $restrictedItems: [RestrictedItemInput!]) {\n"
                        "  addRestriction(deviceIds: $deviceIds, featureId: $featureId, isEnable: $isEnable, "
                        "metadata: $metadata, restrictedItems: $restrictedItems) {\n"
                        "    deviceId\n"
                        "    success\n"
                        "    error\n"
                        "    code\n"
                        "    restriction {\n"
                        "      id\n"
                        "      featureId\n"
                        "      isEnable\n"
                        "      restrictedItems {\n"
                        "        id\n"
                        "        type\n"
                        "        value\n"
                        "        blockingMode\n"
                        "        startTimestamp\n"
                        "        duration\n"
                        "      }\n"
                        "    }\n"
                        "  }\n"
                        "}")},
        {QStringLiteral("UpdateRestriction"),
         QStringLiteral("mutation UpdateRestriction($deviceIds: [ID!]!, $id: ID, $featureId: String, $isEnable: Boolean, "
                        "$metadata: [NameValueInput!], $restrictedItems: [RestrictedItemInput!], $ifRev: Int) {\n"
                        "  updateRestriction(deviceIds: $deviceIds, id: $id, featureId: $featureId, isEnable: $isEnable, "
                        "metadata: $metadata, restrictedItems: $restrictedItems, ifRev: $ifRev) {\n"
                        "    deviceId\n"
                        "    success\n"
                        "    error\n"
                        "    code\n"
                        "    restriction {\n"
                        "      id\n"
                        "      featureId\n"
                        "      isEnable\n"
                        "      restrictedItems {\n"
                        "        id\n"
                        "        type\n"
                        "        value\n"
                        "        blockingMode\n"
                        "        startTimestamp\n"
                        "        duration\n"
                        "      }\n"
                        "    }\n"
                        "  }\n"
                        "}")},
        {QStringLiteral("RemoveRestriction"),
         QStringLiteral("mutation RemoveRestriction($deviceIds: [ID!]!, $restrictionId: ID, $featureId: String, $ifRev: Int) {\n"
                        "  removeRestriction(deviceIds: $deviceIds, restrictionId: $restrictionId, featureId: $featureId, "
                        "ifRev: $ifRev) {\n"
                        "    deviceId\n"
                        "    success\n"
                        "    error\n"
                        "    code\n"
                        "  }\n"
                        "}")},
        {QStringLiteral("DeleteDevice"), QStringLiteral("mutation DeleteDevice($id: ID!) {\n  deleteDevice(id: $id)\n}")},
        {QStringLiteral("CreateDevice"),
         QStringLiteral("mutation CreateDevice($uniqueDeviceId: String!, $deviceName: String!, $deviceType: DeviceType!) {\n"
                        "  createDevice(uniqueDeviceId: $uniqueDeviceId, deviceName: $deviceName, deviceType: $deviceType) {\n"
                        "    id\n"
                        "    uniqueDeviceId\n"
                        "    deviceName\n"
                        "    deviceType\n"
                        "  }\n"
                        "}")},
        {QStringLiteral("GetChildDeviceIds"),
         QStringLiteral("query GetChildDeviceIds {\n  me {\n    id\n    relationships {\n      id\n      type\n      status\n"
                        "      whom {\n        devices {\n          id\n        }\n      }\n    }\n  }\n}")},
        {QStringLiteral("GetChildDevices"),
         QStringLiteral("query GetChildDevices {\n  me {\n    id\n    name\n    relationships {\n      id\n      type\n"
                        "      status\n      whom {\n        id\n        name\n        email\n        isSupervised\n"
                        "        devices {\n          id\n          uniqueDeviceId\n          deviceName\n          deviceType\n"
                        "          metadata {\n            name\n            value\n          }\n          dnsSettings {\n"
                        "            dnsUrl\n            lastSyncTime\n          }\n          installedApps {\n"
                        "            packageName\n            appName\n            isSystemApp\n          }\n"
                        "          lastInstalledAppsSync\n        }\n      }\n    }\n  }\n}")},
        {QStringLiteral("GetChildDevicesWithPermissionsQuery"),
         QStringLiteral("query GetChildDevicesWithPermissionsQuery {\n  me {\n    id\n    relationships {\n      whom {\n"
                        "        devices {\n          permissionStatus {\n            deviceId\n            uniqueDeviceId\n"
                        "            permissions {\n              type\n              status\n              isRequired\n"
                        "              description\n            }\n            lastUpdated\n          }\n        }\n"
                        "      }\n    }\n  }\n}")},
        {QStringLiteral("TriggerInstalledAppsSync"),
         QStringLiteral("mutation TriggerInstalledAppsSync($deviceId: ID!) {\n  triggerInstalledAppsSync(deviceId: $deviceId) {\n"
                        "    success\n    message\n    error\n  }\n}")},
        {QStringLiteral("TriggerPermissionSync"),
         QStringLiteral("mutation TriggerPermissionSync($deviceId: ID!) {\n  triggerPermissionSync(deviceId: $deviceId) {\n"
                        "    success\n    message\n    error\n  }\n}")},
        {QStringLiteral("TriggerDnsSync"),
         QStringLiteral("mutation TriggerDnsSync($deviceId: ID!) {\n  triggerDnsSync(deviceId: $deviceId) {\n"
                        "    success\n    message\n    error\n  }\n}")},
        {QStringLiteral("UpdateFirebaseToken"),
         QStringLiteral("mutation UpdateFirebaseToken($uniqueDeviceId: String!, $firebaseToken: String!) {\n"
                        "  updateFirebaseToken(uniqueDeviceId: $uniqueDeviceId, firebaseToken: $firebaseToken) {\n"
                        "    id\n"
                        "    uniqueDeviceId\n"
                        "    deviceName\n"
                        "    deviceType\n"
                        "  }\n"
                        "}")},
    };
    return texts;
}

FakeOrgService::Outcome FakeOrgService::serveGraphQL(const Request& request)
{
    QMutexLocker lock(&m_mutex);
    World& world = *m_world;
    Outcome outcome;
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString query = body.value(QStringLiteral("query")).toString();
    const QJsonObject variables = body.value(QStringLiteral("variables")).toObject();
    QString operation;
    for (auto it = operationTexts().cbegin(); it != operationTexts().cend(); ++it) {
        if (it.value() == query)
            operation = it.key();
    }
    outcome.call.operation = operation.isEmpty() ? QStringLiteral("unknown operation") : operation;

    // Who is asking.
    const QByteArray authorization = request.header("Authorization");
    const QString bearer = authorization.startsWith("Bearer ") ? QString::fromUtf8(authorization.mid(7)) : QString();
    const QDateTime now = world.now();
    World::SessionState* session = nullptr;
    const World::Grant* grant = nullptr;
    TokenKind kind = bearer.isEmpty() ? TokenKind::none : TokenKind::unknown;
    if (!bearer.isEmpty()) {
        for (World::SessionState& candidate : world.sessions) {
            if (candidate.accessToken == bearer && !candidate.ended) {
                session = &candidate;
                kind = now < candidate.accessExpiry ? candidate.kind : TokenKind::expired;
            }
        }
        for (const World::Grant& candidate : std::as_const(world.grants)) {
            if (candidate.token == bearer) {
                grant = &candidate;
                kind = now < candidate.expiry ? TokenKind::parent : TokenKind::expired;
            }
        }
    }
    outcome.call.token = kind;
    if (operation.isEmpty()) {
        outcome.response = jsonResponse(400, QJsonObject{{QStringLiteral("errors"),
                                                          QJsonArray{errorEntry(QStringLiteral("Unknown operation"))}}});
        return outcome;
    }
    if (kind == TokenKind::none || kind == TokenKind::unknown || kind == TokenKind::expired) {
        outcome.response = unauthorized();
        return outcome;
    }
    const QString actingDevice = session ? session->deviceId : grant->deviceId;
    outcome.call.deviceId = actingDevice;
    World::DeviceState* own = world.device(actingDevice);
    if (own && own->device.revoked) {
        outcome.response = graphQLError(QStringLiteral("Device revoked"), QStringLiteral("FORBIDDEN"),
                                        QStringLiteral("DEVICE_REVOKED"));
        return outcome;
    }
    const auto accept = [&](const QJsonObject& data) {
        outcome.call.accepted = true;
        outcome.response = graphQLData(data);
        return outcome;
    };
    const auto notFound = [&] {
        outcome.response = graphQLError(QStringLiteral("Device not found for this user"), QStringLiteral("NOT_FOUND"));
        return outcome;
    };
    const auto forbidden = [&] {
        outcome.response = graphQLError(QStringLiteral("Forbidden"), QStringLiteral("FORBIDDEN"));
        return outcome;
    };
    const auto badInput = [&](const QString& message) {
        outcome.response = graphQLError(message, QStringLiteral("BAD_USER_INPUT"));
        return outcome;
    };

    // ---- Restriction writes and device removal: the parent's, on a child's device ----
    const bool gated = operation == QLatin1String("AddRestriction") || operation == QLatin1String("UpdateRestriction")
        || operation == QLatin1String("RemoveRestriction") || operation == QLatin1String("DeleteDevice");
    if (gated) {
        QStringList targets;
        if (operation == QLatin1String("DeleteDevice")) {
            if (!variables.value(QStringLiteral("id")).isString())
                return badInput(QStringLiteral("Variable \"$id\" of required type \"ID!\" was not provided."));
            targets.append(variables.value(QStringLiteral("id")).toString());
        } else {
            const QJsonValue ids = variables.value(QStringLiteral("deviceIds"));
            for (const QJsonValue& id : ids.toArray())
                targets.append(id.toString());
            if (!ids.isArray() || targets.isEmpty() || targets.contains(QString()))
                return badInput(QStringLiteral("Variable \"$deviceIds\" of required type \"[ID!]!\" was not provided."));
        }
        const QString feature = variables.value(QStringLiteral("featureId")).toString();
        outcome.call.detail = feature;
        outcome.call.deviceId = targets.join(u',');
        // A parent's account session is judged device by device below; everyone else needs the
        // device's own parent grant for every device named.
        const bool byParentAccount = kind == TokenKind::parentAccount && operation != QLatin1String("DeleteDevice");
        for (const QString& target : std::as_const(targets)) {
            const World::DeviceState* state = world.device(target);
            if (byParentAccount)
                continue;
            if (!state || state->device.role != Role::child || !grant || grant->deviceId != target) {
                outcome.response = unauthorized();
                return outcome;
            }
        }
        if (operation == QLatin1String("DeleteDevice")) {
            world.devices.removeIf([&](const World::DeviceState& state) { return state.device.recordId == targets.first(); });
            world.grants.removeIf([&](const World::Grant& g) { return g.deviceId == targets.first(); });
            grant = nullptr;
            return accept(QJsonObject{{QStringLiteral("deleteDevice"), true}});
        }
        const auto newItemId = [&world] { return world.newId("item-"); };
        std::optional<QList<RestrictedItem>> items;
        if (operation != QLatin1String("RemoveRestriction")) {
            items = itemsFromInputs(variables.value(QStringLiteral("restrictedItems")), newItemId);
            if (!items)
                return badInput(QStringLiteral("Variable \"$restrictedItems\" got an invalid value."));
        }
        const QJsonValue ifRev = variables.value(QStringLiteral("ifRev"));
        const QString idKey = operation == QLatin1String("UpdateRestriction") ? QStringLiteral("id")
                                                                              : QStringLiteral("restrictionId");
        const QString id = variables.value(idKey).toString();
        // Every device is judged before anything is written: one refused device refuses the whole call.
        struct Judgement {
            QString error;
            QString code;
            qsizetype index = -1; // the restriction updated or removed
        };
        QList<Judgement> judgements;
        for (const QString& target : std::as_const(targets)) {
            Judgement judgement;
            if (byParentAccount && !world.supervises(session->userId, target)) {
                // Not a device of this parent's children (or no device at all).
                judgement.error = QStringLiteral("Device is not supervised by this account");
                judgement.code = QStringLiteral("FORBIDDEN");
            } else if (operation != QLatin1String("AddRestriction")) {
                const QList<Restriction>& list = world.device(target)->restrictions;
                for (qsizetype i = 0; i < list.size() && judgement.index < 0; ++i) {
                    if (!id.isEmpty() ? list[i].id == id : (!feature.isEmpty() && list[i].featureId == feature))
                        judgement.index = i;
                }
                if (judgement.index < 0) {
                    judgement.error = QStringLiteral("Restriction not found");
                    judgement.code = QStringLiteral("NOT_FOUND");
                } else {
                    if (outcome.call.detail.isEmpty())
                        outcome.call.detail = list[judgement.index].featureId.value_or(QString());
                    if (ifRev.isDouble() && ifRev.toInteger() != list[judgement.index].rev.value_or(0)) {
                        judgement.error = QStringLiteral("Revision conflict");
                        judgement.code = QStringLiteral("CONFLICT");
                    }
                }
            }
            judgements.append(judgement);
        }
        const bool refused = std::any_of(judgements.cbegin(), judgements.cend(),
                                         [](const Judgement& j) { return !j.code.isEmpty(); });
        QJsonArray results;
        for (qsizetype t = 0; t < targets.size(); ++t) {
            const QString& target = targets.at(t);
            const Judgement& judgement = judgements.at(t);
            QJsonObject result{{QStringLiteral("deviceId"), target},
                               {QStringLiteral("success"), false},
                               {QStringLiteral("error"), QJsonValue::Null},
                               {QStringLiteral("code"), QJsonValue::Null}};
            if (operation != QLatin1String("RemoveRestriction"))
                result.insert(QStringLiteral("restriction"), QJsonValue::Null);
            if (!judgement.code.isEmpty()) {
                result.insert(QStringLiteral("error"), judgement.error);
                result.insert(QStringLiteral("code"), judgement.code);
                results.append(result);
                continue;
            }
            if (refused) {
                // Sound itself, but the call was refused for another device: unwritten.
                result.insert(QStringLiteral("error"), QStringLiteral("Not written: another device of the call was refused"));
                result.insert(QStringLiteral("code"), QStringLiteral("ABORTED"));
                results.append(result);
                continue;
            }
            World::DeviceState& state = *world.device(target);
            QList<Restriction> list = state.restrictions;
            if (operation == QLatin1String("AddRestriction")) {
                Restriction added;
                added.id = world.newId("restriction-");
                if (variables.value(QStringLiteral("featureId")).isString())
                    added.featureId = feature;
                if (variables.value(QStringLiteral("isEnable")).isBool())
                    added.isEnable = variables.value(QStringLiteral("isEnable")).toBool();
                added.metadata = metadataFromNameValues(variables.value(QStringLiteral("metadata")));
                added.restrictedItems = *items;
                list.append(added);
                world.storeRestrictions(state, list);
                result.insert(QStringLiteral("success"), true);
                result.insert(QStringLiteral("restriction"), restrictionToMutationWire(state.restrictions.last()));
                results.append(result);
                continue;
            }
            const qsizetype index = judgement.index;
            if (operation == QLatin1String("RemoveRestriction")) {
                list.removeAt(index);
                world.storeRestrictions(state, list);
                result.insert(QStringLiteral("success"), true);
                results.append(result);
                continue;
            }
            Restriction& updated = list[index];
            if (variables.value(QStringLiteral("featureId")).isString())
                updated.featureId = feature;
            if (variables.value(QStringLiteral("isEnable")).isBool())
                updated.isEnable = variables.value(QStringLiteral("isEnable")).toBool();
            if (variables.contains(QStringLiteral("metadata")))
                updated.metadata = metadataFromNameValues(variables.value(QStringLiteral("metadata")));
            if (variables.contains(QStringLiteral("restrictedItems")))
                updated.restrictedItems = *items;
            world.storeRestrictions(state, list, updated.id);
            result.insert(QStringLiteral("success"), true);
            result.insert(QStringLiteral("restriction"), restrictionToMutationWire(state.restrictions.at(index)));
            results.append(result);
        }
        const QString member = operation.at(0).toLower() + operation.mid(1);
        const bool allSucceeded = std::all_of(results.cbegin(), results.cend(), [](const QJsonValue& r) {
            return r.toObject().value(QStringLiteral("success")).toBool();
        });
        accept(QJsonObject{{member, results}});
        outcome.call.accepted = allSucceeded;
        const auto firstRefusal = std::find_if(judgements.cbegin(), judgements.cend(),
                                               [](const Judgement& j) { return !j.code.isEmpty(); });
        if (firstRefusal != judgements.cend())
            outcome.call.detail += QStringLiteral(" (") + firstRefusal->code + u')';
        return outcome;
    }

    // ---- Reads of a device's restrictions: its own session, or its parent's grant ----
    if (operation == QLatin1String("GetDeviceRestrictions")) {
        const QString target = variables.value(QStringLiteral("deviceId")).toString();
        if (kind == TokenKind::parentAccount) {
            outcome.call.deviceId = target;
            if (!world.supervises(session->userId, target))
                return notFound();
        } else if (target != actingDevice) {
            return forbidden();
        }
        const World::DeviceState* state = world.device(target);
        if (!state)
            return accept(QJsonObject{{QStringLiteral("device"), QJsonValue::Null}});
        const qsizetype offset = std::max<qsizetype>(0, variables.value(QStringLiteral("offset")).toInteger(0));
        const qsizetype limit = std::max<qsizetype>(0, variables.value(QStringLiteral("limit")).toInteger(100));
        QJsonArray restrictions;
        for (qsizetype i = offset; i < state->restrictions.size() && i < offset + limit; ++i)
            restrictions.append(restrictionToWire(state->restrictions.at(i)));
        return accept(QJsonObject{
            {QStringLiteral("device"),
             QJsonObject{{QStringLiteral("id"), state->device.recordId},
                         {QStringLiteral("deviceName"), state->device.name},
                         {QStringLiteral("dnsSettings"), state->dnsUrl ? QJsonValue(QJsonObject{{QStringLiteral("dnsUrl"), *state->dnsUrl}})
                                                                       : QJsonValue(QJsonValue::Null)},
                         {QStringLiteral("restrictions"), restrictions}}}});
    }

    // ---- The parental operations: what a parent's account sees of its children ----
    if (operation == QLatin1String("GetChildDeviceIds") || operation == QLatin1String("GetChildDevices")
        || operation == QLatin1String("GetChildDevicesWithPermissionsQuery")) {
        if (!session)
            return forbidden();
        // Any account may ask; only a parent's has relationships to show.
        const QString userId = session->userId;
        const QJsonArray relationships =
            kind == TokenKind::parentAccount ? world.relationshipsToWire(userId) : QJsonArray{};
        if (operation == QLatin1String("GetChildDevices")) {
            const World::Parent* parent = world.parent(userId);
            return accept(QJsonObject{{QStringLiteral("me"),
                                       QJsonObject{{QStringLiteral("id"), userId},
                                                   {QStringLiteral("name"), parent ? QJsonValue(parent->name)
                                                                                   : QJsonValue(world.userNames.value(userId))},
                                                   {QStringLiteral("relationships"), relationships}}}});
        }
        QJsonArray reduced;
        for (const QJsonValue& value : relationships) {
            const QJsonObject relationship = value.toObject();
            const bool counted = relationship.value(QStringLiteral("type")) == QLatin1String("SUPERVISOR")
                && relationship.value(QStringLiteral("status")) == QLatin1String("ACCEPTED");
            QJsonArray devices;
            for (const QJsonValue& device : relationship.value(QStringLiteral("whom")).toObject().value(QStringLiteral("devices")).toArray()) {
                const QString id = device.toObject().value(QStringLiteral("id")).toString();
                if (operation == QLatin1String("GetChildDeviceIds"))
                    devices.append(QJsonObject{{QStringLiteral("id"), id}});
                else if (const World::DeviceState* state = world.device(id))
                    devices.append(QJsonObject{{QStringLiteral("permissionStatus"), world.permissionStatusToWire(*state)}});
            }
            if (operation == QLatin1String("GetChildDeviceIds")) {
                reduced.append(QJsonObject{{QStringLiteral("id"), relationship.value(QStringLiteral("id"))},
                                           {QStringLiteral("type"), relationship.value(QStringLiteral("type"))},
                                           {QStringLiteral("status"), relationship.value(QStringLiteral("status"))},
                                           {QStringLiteral("whom"), QJsonObject{{QStringLiteral("devices"), devices}}}});
            } else if (counted) {
                // The permission answer carries no kind or state: it lists accepted relationships only.
                reduced.append(QJsonObject{{QStringLiteral("whom"), QJsonObject{{QStringLiteral("devices"), devices}}}});
            }
        }
        return accept(QJsonObject{{QStringLiteral("me"), QJsonObject{{QStringLiteral("id"), userId},
                                                                    {QStringLiteral("relationships"), reduced}}}});
    }
    if (operation == QLatin1String("TriggerInstalledAppsSync") || operation == QLatin1String("TriggerPermissionSync")
        || operation == QLatin1String("TriggerDnsSync")) {
        const QString target = variables.value(QStringLiteral("deviceId")).toString();
        outcome.call.deviceId = target;
        if (kind != TokenKind::parentAccount || !world.supervises(session->userId, target))
            return notFound();
        const QString member = operation.at(0).toLower() + operation.mid(1);
        return accept(QJsonObject{{member, QJsonObject{{QStringLiteral("success"), true},
                                                       {QStringLiteral("message"), QStringLiteral("Sync requested")},
                                                       {QStringLiteral("error"), QJsonValue::Null}}}});
    }
    if (kind == TokenKind::parentAccount) {
        const QString parentId = session->userId;
        const auto ownDevice = [&](const QString& uniqueDeviceId) -> World::DeviceState* {
            for (World::DeviceState& state : world.devices) {
                if (state.device.role == Role::personal && state.device.userId == parentId
                    && state.device.uniqueDeviceId == uniqueDeviceId)
                    return &state;
            }
            return nullptr;
        };
        const auto deviceRecord = [](const World::DeviceState& state) {
            return QJsonObject{{QStringLiteral("id"), state.device.recordId},
                               {QStringLiteral("uniqueDeviceId"), state.device.uniqueDeviceId},
                               {QStringLiteral("deviceName"), state.device.name},
                               {QStringLiteral("deviceType"), state.device.type}};
        };
        if (operation == QLatin1String("CreateDevice")) {
            const QString uniqueDeviceId = variables.value(QStringLiteral("uniqueDeviceId")).toString();
            if (uniqueDeviceId.isEmpty() || !variables.value(QStringLiteral("deviceName")).isString()
                || !variables.value(QStringLiteral("deviceType")).isString())
                return badInput(QStringLiteral("Invalid device"));
            World::DeviceState* state = ownDevice(uniqueDeviceId);
            if (!state) {
                state = &world.addDevice(uniqueDeviceId, variables.value(QStringLiteral("deviceName")).toString(),
                                         Role::personal, {}, parentId);
                state->device.type = variables.value(QStringLiteral("deviceType")).toString();
            }
            outcome.call.deviceId = state->device.recordId;
            return accept(QJsonObject{{QStringLiteral("createDevice"), deviceRecord(*state)}});
        }
        if (operation == QLatin1String("UpdateFirebaseToken")) {
            const World::DeviceState* state = ownDevice(variables.value(QStringLiteral("uniqueDeviceId")).toString());
            if (!state)
                return notFound();
            if (!variables.value(QStringLiteral("firebaseToken")).isString())
                return badInput(QStringLiteral("Variable \"$firebaseToken\" was not provided."));
            return accept(QJsonObject{{QStringLiteral("updateFirebaseToken"), deviceRecord(*state)}});
        }
        if (operation != QLatin1String("GetMe"))
            return forbidden();
        QJsonArray ownDevices;
        for (const World::DeviceState& state : std::as_const(world.devices)) {
            if (state.device.role == Role::personal && state.device.userId == parentId) {
                QJsonObject record = deviceRecord(state);
                record.insert(QStringLiteral("updated"), now.toString(Qt::ISODate));
                ownDevices.append(record);
            }
        }
        const World::Parent* parent = world.parent(session->userId);
        return accept(QJsonObject{
            {QStringLiteral("me"),
             QJsonObject{{QStringLiteral("id"), session->userId},
                         {QStringLiteral("name"), parent ? parent->name : QString()},
                         {QStringLiteral("email"), parent ? QJsonValue(parent->email) : QJsonValue(QJsonValue::Null)},
                         {QStringLiteral("phone"), QJsonValue::Null},
                         {QStringLiteral("picture"), QJsonValue::Null},
                         {QStringLiteral("status"), QStringLiteral("ACTIVE")},
                         {QStringLiteral("devices"), ownDevices},
                         {QStringLiteral("metadata"), QJsonArray{}}}}});
    }

    // ---- Everything else: the device's own session ----
    if (!session)
        return forbidden();
    if (!own)
        return notFound();
    const QString userId = session->userId;

    if (operation == QLatin1String("OrgDeviceCheckIn")) {
        if (variables.value(QStringLiteral("uniqueDeviceId")).toString() != own->device.uniqueDeviceId)
            return notFound();
        world.uploads.append(Upload{operation, actingDevice, variables});
        return accept(QJsonObject{
            {QStringLiteral("orgDeviceCheckIn"),
             QJsonObject{{QStringLiteral("restrictionsRev"), own->revision},
                         {QStringLiteral("dnsProfile"), optionalText(own->dnsProfile)}}}});
    }
    if (operation == QLatin1String("UpdateFirebaseToken")) {
        if (variables.value(QStringLiteral("uniqueDeviceId")).toString() != own->device.uniqueDeviceId)
            return notFound();
        if (!variables.value(QStringLiteral("firebaseToken")).isString())
            return badInput(QStringLiteral("Variable \"$firebaseToken\" was not provided."));
        return accept(QJsonObject{{QStringLiteral("updateFirebaseToken"),
                                   QJsonObject{{QStringLiteral("id"), own->device.recordId},
                                               {QStringLiteral("uniqueDeviceId"), own->device.uniqueDeviceId},
                                               {QStringLiteral("deviceName"), own->device.name},
                                               {QStringLiteral("deviceType"), own->device.type}}}});
    }
    if (operation == QLatin1String("OrgIdentity")) {
        const World::Organisation* organisation = world.organisationById(own->device.organisationId);
        return accept(QJsonObject{
            {QStringLiteral("me"),
             QJsonObject{{QStringLiteral("managedByOrg"),
                          organisation ? QJsonValue(QJsonObject{{QStringLiteral("id"), organisation->id},
                                                                {QStringLiteral("name"), organisation->name}})
                                       : QJsonValue(QJsonValue::Null)}}}});
    }
    if (operation == QLatin1String("GetMe")) {
        QJsonArray devices;
        for (const World::DeviceState& state : std::as_const(world.devices)) {
            if (state.device.userId == userId)
                devices.append(QJsonObject{{QStringLiteral("id"), state.device.recordId},
                                           {QStringLiteral("uniqueDeviceId"), state.device.uniqueDeviceId},
                                           {QStringLiteral("deviceName"), state.device.name},
                                           {QStringLiteral("deviceType"), state.device.type},
                                           {QStringLiteral("updated"), now.toString(Qt::ISODate)}});
        }
        return accept(QJsonObject{
            {QStringLiteral("me"),
             QJsonObject{{QStringLiteral("id"), userId},
                         {QStringLiteral("name"), world.userNames.value(userId)},
                         {QStringLiteral("email"), QJsonValue::Null},
                         {QStringLiteral("phone"), QJsonValue::Null},
                         {QStringLiteral("picture"), QJsonValue::Null},
                         {QStringLiteral("status"), QStringLiteral("ACTIVE")},
                         {QStringLiteral("devices"), devices},
                         {QStringLiteral("metadata"), QJsonArray{}}}}});
    }

    // Reports and requests name the device; a session reports for its own device only.
    const QString deviceKey = operation == QLatin1String("UpdateDeviceMetadata") ? QStringLiteral("id")
                                                                                : QStringLiteral("deviceId");
    const QJsonValue named = variables.value(deviceKey);
    if (!(operation == QLatin1String("UpdateDevicePermissionStatus") && (named.isNull() || named.isUndefined()))
        && named.toString() != actingDevice)
        return forbidden();
    const QJsonObject success{{QStringLiteral("success"), true}, {QStringLiteral("error"), QJsonValue::Null}};
    const QJsonObject successWithMessage{{QStringLiteral("success"), true},
                                         {QStringLiteral("message"), QJsonValue::Null},
                                         {QStringLiteral("error"), QJsonValue::Null}};
    if (operation == QLatin1String("UpdateDevicePermissionStatus")) {
        if (!variables.value(QStringLiteral("permissions")).isArray())
            return badInput(QStringLiteral("Variable \"$permissions\" was not provided."));
        world.uploads.append(Upload{operation, actingDevice, variables});
        return accept(QJsonObject{{QStringLiteral("updateDevicePermissionStatus"), success}});
    }
    if (operation == QLatin1String("UpdateDeviceDnsSettings")) {
        if (!variables.value(QStringLiteral("dnsUrl")).isString())
            return badInput(QStringLiteral("Variable \"$dnsUrl\" was not provided."));
        own->dnsUrl = variables.value(QStringLiteral("dnsUrl")).toString();
        world.uploads.append(Upload{operation, actingDevice, variables});
        return accept(QJsonObject{{QStringLiteral("updateDeviceDnsSettings"), success}});
    }
    if (operation == QLatin1String("UpdateDeviceInstalledApps") || operation == QLatin1String("UpdateDeviceAppUsage")
        || operation == QLatin1String("UpdateDeviceSiteVisits")) {
        const QString list = operation == QLatin1String("UpdateDeviceInstalledApps") ? QStringLiteral("apps")
            : operation == QLatin1String("UpdateDeviceAppUsage")                     ? QStringLiteral("entries")
                                                                                     : QStringLiteral("days");
        if (!variables.value(list).isArray())
            return badInput(QStringLiteral("Variable \"$%1\" was not provided.").arg(list));
        world.uploads.append(Upload{operation, actingDevice, variables});
        const QString member = operation.at(0).toLower() + operation.mid(1);
        return accept(QJsonObject{{member, successWithMessage}});
    }
    if (operation == QLatin1String("UpdateDeviceMetadata")) {
        world.uploads.append(Upload{operation, actingDevice, variables});
        return accept(QJsonObject{{QStringLiteral("updateDevice"), QJsonObject{{QStringLiteral("id"), actingDevice}}}});
    }
    if (operation == QLatin1String("CreateAccessRequest")) {
        const QJsonObject input = variables.value(QStringLiteral("input")).toObject();
        const QString host = input.value(QStringLiteral("host")).toString().trimmed();
        if (input.value(QStringLiteral("kind")).toString() != QLatin1String("SITE") || host.isEmpty())
            return badInput(QStringLiteral("Invalid access request"));
        const World::Organisation* organisation = world.organisationById(own->device.organisationId);
        if (organisation && !organisation->requestsEnabled) {
            outcome.response = graphQLError(QStringLiteral("Access requests are turned off"), QStringLiteral("REQUESTS_DISABLED"));
            return outcome;
        }
        qsizetype today = 0;
        qsizetype pending = 0;
        for (const AccessRequest& existing : std::as_const(world.accessRequests)) {
            if (existing.deviceId != actingDevice)
                continue;
            today += existing.createdAt.secsTo(now) < 86400;
            pending += existing.state == QLatin1String("PENDING");
        }
        if (organisation && organisation->dailyLimit && today >= *organisation->dailyLimit) {
            outcome.response = graphQLError(QStringLiteral("Daily limit reached"), QStringLiteral("DAILY_LIMIT_REACHED"));
            return outcome;
        }
        if (organisation && organisation->pendingLimit && pending >= *organisation->pendingLimit) {
            outcome.response = graphQLError(QStringLiteral("Too many pending requests"), QStringLiteral("PENDING_LIMIT_REACHED"));
            return outcome;
        }
        AccessRequest created;
        created.id = world.newId("request-");
        created.deviceId = actingDevice;
        created.kind = QStringLiteral("SITE");
        created.host = host;
        for (const QJsonValue& related : input.value(QStringLiteral("relatedHosts")).toArray())
            created.relatedHosts.append(related.toString());
        created.blockReason = input.value(QStringLiteral("blockReason")).toString();
        created.reason = input.value(QStringLiteral("reason")).toString();
        created.state = QStringLiteral("PENDING");
        created.createdAt = now;
        world.accessRequests.append(created);
        outcome.call.detail = host;
        return accept(QJsonObject{{QStringLiteral("createAccessRequest"), world.accessRequestToWire(created)}});
    }
    if (operation == QLatin1String("DeviceAccessRequests")) {
        QJsonArray list;
        for (AccessRequest& existing : world.accessRequests) {
            if (existing.deviceId != actingDevice)
                continue;
            if (existing.state == QLatin1String("PENDING")) {
                ++existing.polls;
                if (world.autoApproveRequests && existing.polls >= *world.autoApproveRequests)
                    world.decide(existing, QStringLiteral("APPROVED"));
            }
            list.append(world.accessRequestToWire(existing));
        }
        return accept(QJsonObject{{QStringLiteral("deviceAccessRequests"), list}});
    }
    return forbidden();
}

Response FakeOrgService::serveState()
{
    Response response;
    response.contentType = "application/json";
    response.body = compact(stateJson());
    return response;
}

QJsonObject FakeOrgService::stateJson() const
{
    QMutexLocker lock(&m_mutex);
    const World& world = *m_world;
    QJsonArray organisations;
    for (const World::Organisation& organisation : world.organisations)
        organisations.append(QJsonObject{{QStringLiteral("id"), organisation.id},
                                         {QStringLiteral("name"), organisation.name},
                                         {QStringLiteral("suspended"), organisation.suspended},
                                         {QStringLiteral("accessRequests"), organisation.requestsEnabled}});
    QJsonArray devices;
    for (const World::DeviceState& state : world.devices) {
        QJsonArray restrictions;
        for (const Restriction& restriction : state.restrictions)
            restrictions.append(restrictionToWire(restriction));
        devices.append(QJsonObject{{QStringLiteral("id"), state.device.recordId},
                                   {QStringLiteral("uniqueDeviceId"), state.device.uniqueDeviceId},
                                   {QStringLiteral("name"), state.device.name},
                                   {QStringLiteral("role"), state.device.role == Role::fleet    ? QStringLiteral("fleet")
                                                            : state.device.role == Role::personal ? QStringLiteral("personal")
                                                                                              : QStringLiteral("child")},
                                   {QStringLiteral("organisationId"), state.device.organisationId},
                                   {QStringLiteral("revoked"), state.device.revoked},
                                   {QStringLiteral("type"), state.device.type},
                                   {QStringLiteral("userId"), state.device.userId},
                                   {QStringLiteral("dnsLastSyncTime"), optionalText(state.dnsLastSyncTime)},
                                   {QStringLiteral("installedApps"), world.childDeviceToWire(state).value(QStringLiteral("installedApps"))},
                                   {QStringLiteral("lastInstalledAppsSync"), optionalText(state.lastInstalledAppsSync)},
                                   {QStringLiteral("permissionStatus"), world.permissionStatusToWire(state)},
                                   {QStringLiteral("restrictionsRev"), state.revision},
                                   {QStringLiteral("dnsProfile"), optionalText(state.dnsProfile)},
                                   {QStringLiteral("dnsUrl"), optionalText(state.dnsUrl)},
                                   {QStringLiteral("restrictions"), restrictions}});
    }
    QJsonArray requests;
    for (const AccessRequest& request : world.accessRequests)
        requests.append(world.accessRequestToWire(request));
    QJsonArray uploads;
    for (const Upload& upload : world.uploads)
        uploads.append(QJsonObject{{QStringLiteral("operation"), upload.operation},
                                   {QStringLiteral("deviceId"), upload.deviceId},
                                   {QStringLiteral("variables"), upload.variables}});
    QJsonArray codes;
    for (const World::PairingCode& code : world.codes) {
        static const char* const states[] = {"pending", "approved", "redeemed", "superseded"};
        codes.append(QJsonObject{{QStringLiteral("code"), code.code},
                                 {QStringLiteral("childName"), code.childName},
                                 {QStringLiteral("state"), QLatin1String(states[int(code.state)])},
                                 {QStringLiteral("deviceId"), code.deviceId}});
    }
    QJsonArray parents;
    for (const World::Parent& parent : world.parents)
        parents.append(QJsonObject{{QStringLiteral("id"), parent.id},
                                   {QStringLiteral("name"), parent.name},
                                   {QStringLiteral("email"), parent.email},
                                   {QStringLiteral("signsIn"), parent.id == world.signInParent}});
    QJsonArray relationships;
    for (const World::Relationship& relationship : world.relationships)
        relationships.append(QJsonObject{{QStringLiteral("id"), relationship.id},
                                         {QStringLiteral("parentId"), relationship.parentId},
                                         {QStringLiteral("childId"), relationship.childId},
                                         {QStringLiteral("childName"), world.userNames.value(relationship.childId)},
                                         {QStringLiteral("type"), relationship.type},
                                         {QStringLiteral("status"), relationship.status}});
    return QJsonObject{{QStringLiteral("organisations"), organisations},
                       {QStringLiteral("parents"), parents},
                       {QStringLiteral("relationships"), relationships},
                       {QStringLiteral("devices"), devices},
                       {QStringLiteral("accessRequests"), requests},
                       {QStringLiteral("pairingCodes"), codes},
                       {QStringLiteral("uploads"), uploads}};
}

// ---- State API -------------------------------------------------------------------------------------

QString FakeOrgService::addOrganisation(const QString& name, const QString& code, const QString& linkToken)
{
    QMutexLocker lock(&m_mutex);
    World::Organisation organisation;
    organisation.id = m_world->newId("org-");
    organisation.name = name;
    organisation.code = code;
    organisation.linkToken = linkToken;
    m_world->organisations.append(organisation);
    return organisation.id;
}

void FakeOrgService::addPerson(const QString& organisationCode, const QString& personId, const QString& name,
                               bool ownsLinkToken)
{
    QMutexLocker lock(&m_mutex);
    if (World::Organisation* organisation = m_world->organisationByCode(organisationCode)) {
        organisation->people.append(World::Person{personId, name});
        m_world->userNames.insert(personId, name);
        if (ownsLinkToken)
            organisation->linkTokenPerson = personId;
    }
}

void FakeOrgService::setSeatLimit(const QString& organisationCode, std::optional<int> seats)
{
    QMutexLocker lock(&m_mutex);
    if (World::Organisation* organisation = m_world->organisationByCode(organisationCode))
        organisation->seats = seats;
}

void FakeOrgService::suspendOrganisation(const QString& organisationCode, bool suspended)
{
    QMutexLocker lock(&m_mutex);
    if (World::Organisation* organisation = m_world->organisationByCode(organisationCode))
        organisation->suspended = suspended;
}

void FakeOrgService::expireEnrolmentCode(const QString& organisationCode)
{
    QMutexLocker lock(&m_mutex);
    if (World::Organisation* organisation = m_world->organisationByCode(organisationCode))
        organisation->codeExpired = true;
}

void FakeOrgService::setOrganisationRestrictions(const QString& organisationCode, const QList<Restriction>& restrictions)
{
    QMutexLocker lock(&m_mutex);
    if (World::Organisation* organisation = m_world->organisationByCode(organisationCode))
        organisation->restrictions = restrictions;
}

void FakeOrgService::setOrganisationDnsProfile(const QString& organisationCode, std::optional<QString> profile)
{
    QMutexLocker lock(&m_mutex);
    if (World::Organisation* organisation = m_world->organisationByCode(organisationCode))
        organisation->dnsProfile = std::move(profile);
}

void FakeOrgService::setAccessRequestRules(const QString& organisationCode, bool enabled, std::optional<int> dailyLimit,
                                           std::optional<int> pendingLimit)
{
    QMutexLocker lock(&m_mutex);
    if (World::Organisation* organisation = m_world->organisationByCode(organisationCode)) {
        organisation->requestsEnabled = enabled;
        organisation->dailyLimit = dailyLimit;
        organisation->pendingLimit = pendingLimit;
    }
}

FakeOrgService::Session FakeOrgService::addFleetDevice(const QString& organisationCode, const QString& uniqueDeviceId,
                                                       const QString& name)
{
    QMutexLocker lock(&m_mutex);
    World::Organisation* organisation = m_world->organisationByCode(organisationCode);
    if (!organisation)
        return {};
    const QString person = m_world->newId("person-");
    m_world->userNames.insert(person, name);
    World::DeviceState& state = m_world->addDevice(uniqueDeviceId, name, Role::fleet, organisation->id, person);
    m_world->openSession(state.device.recordId, person, TokenKind::organisationSession);
    return m_world->sessionRecord(state.device.recordId);
}

FakeOrgService::Session FakeOrgService::addChildDevice(const QString& uniqueDeviceId, const QString& childName,
                                                       const QString& lockPin, const QString& deviceName)
{
    QMutexLocker lock(&m_mutex);
    World::PairingCode code;
    code.code = m_world->newId("direct-");
    code.uniqueDeviceId = uniqueDeviceId;
    code.childName = childName;
    code.lockPin = lockPin;
    code.expiry = m_world->now();
    m_world->approve(code);
    code.state = World::CodeState::redeemed;
    m_world->codes.append(code);
    World::DeviceState* state = m_world->device(code.deviceId);
    state->device.name = deviceName;
    m_world->openSession(state->device.recordId, state->device.userId, TokenKind::childSession);
    return m_world->sessionRecord(state->device.recordId);
}

FakeOrgService::Session FakeOrgService::addParent(const QString& name, const QString& email, const QString& userId)
{
    QMutexLocker lock(&m_mutex);
    World::Parent parent{userId.isEmpty() ? m_world->newId("parent-") : userId, name, email};
    m_world->parents.append(parent);
    m_world->userNames.insert(parent.id, name);
    m_world->userEmails.insert(parent.id, email);
    if (m_world->signInParent.isEmpty())
        m_world->signInParent = parent.id;
    const World::SessionState& session = m_world->openParentSession(parent.id);
    return Session{parent.id, session.accessToken, session.refreshToken, {}};
}

void FakeOrgService::setSignInParent(const QString& parentUserId)
{
    QMutexLocker lock(&m_mutex);
    m_world->signInParent = parentUserId;
}

QString FakeOrgService::addChildUser(const QString& name, std::optional<QString> email, const QString& userId)
{
    QMutexLocker lock(&m_mutex);
    const QString id = userId.isEmpty() ? m_world->newId("child-") : userId;
    m_world->userNames.insert(id, name);
    if (email)
        m_world->userEmails.insert(id, *email);
    return id;
}

void FakeOrgService::setSupervision(const QString& parentUserId, const QString& childUserId, const QString& status,
                                    const QString& type)
{
    QMutexLocker lock(&m_mutex);
    for (World::Relationship& relationship : m_world->relationships) {
        if (relationship.parentId == parentUserId && relationship.childId == childUserId) {
            relationship.status = status;
            relationship.type = type;
            return;
        }
    }
    m_world->relationships.append(
        World::Relationship{m_world->newId("relationship-"), parentUserId, childUserId, type, status});
}

QString FakeOrgService::addSupervisedDevice(const QString& childUserId, const ChildDeviceSetup& setup,
                                            const QString& recordId)
{
    QMutexLocker lock(&m_mutex);
    World::DeviceState& state = m_world->addDevice(setup.uniqueDeviceId, setup.name, Role::child, {}, childUserId);
    if (!recordId.isEmpty())
        state.device.recordId = recordId;
    state.device.type = setup.type;
    state.dnsUrl = setup.dnsUrl;
    state.dnsLastSyncTime = setup.dnsLastSyncTime;
    state.installedApps = setup.installedApps;
    state.lastInstalledAppsSync = setup.lastInstalledAppsSync;
    state.permissions = setup.permissions;
    state.permissionsLastUpdated = setup.permissionsLastUpdated;
    if (!setup.restrictions.isEmpty())
        m_world->storeRestrictions(state, setup.restrictions);
    return state.device.recordId;
}

QString FakeOrgService::userOfDevice(const QString& recordId) const
{
    QMutexLocker lock(&m_mutex);
    const World::DeviceState* state = m_world->device(recordId);
    return state ? state->device.userId : QString();
}

std::optional<FakeOrgService::Device> FakeOrgService::device(const QString& recordId) const
{
    QMutexLocker lock(&m_mutex);
    const World::DeviceState* state = m_world->device(recordId);
    return state ? std::optional<Device>(state->device) : std::nullopt;
}

std::optional<FakeOrgService::Device> FakeOrgService::deviceByUniqueId(const QString& uniqueDeviceId) const
{
    QMutexLocker lock(&m_mutex);
    const World::DeviceState* state = m_world->deviceByUniqueId(uniqueDeviceId);
    return state ? std::optional<Device>(state->device) : std::nullopt;
}

QList<FakeOrgService::Device> FakeOrgService::devices() const
{
    QMutexLocker lock(&m_mutex);
    QList<Device> all;
    for (const World::DeviceState& state : std::as_const(m_world->devices))
        all.append(state.device);
    return all;
}

QString FakeOrgService::sessionToken(const QString& recordId) const
{
    QMutexLocker lock(&m_mutex);
    const World::SessionState* session = m_world->sessionOf(recordId);
    return session ? session->accessToken : QString();
}

QString FakeOrgService::refreshToken(const QString& recordId) const
{
    QMutexLocker lock(&m_mutex);
    const World::SessionState* session = m_world->sessionOf(recordId);
    return session ? session->refreshToken : QString();
}

QString FakeOrgService::parentToken(const QString& recordId)
{
    QMutexLocker lock(&m_mutex);
    if (!m_world->device(recordId))
        return {};
    const QDateTime now = m_world->now();
    for (const World::Grant& grant : std::as_const(m_world->grants)) {
        if (grant.deviceId == recordId && now < grant.expiry)
            return grant.token;
    }
    return m_world->grantParentToken(recordId);
}

void FakeOrgService::setLockPin(const QString& recordId, const QString& pin)
{
    QMutexLocker lock(&m_mutex);
    if (World::DeviceState* state = m_world->device(recordId))
        state->lockPin = pin;
}

void FakeOrgService::revokeDevice(const QString& recordId)
{
    QMutexLocker lock(&m_mutex);
    if (World::DeviceState* state = m_world->device(recordId))
        state->device.revoked = true;
}

void FakeOrgService::setRestrictions(const QString& recordId, QList<Restriction> restrictions)
{
    QMutexLocker lock(&m_mutex);
    if (World::DeviceState* state = m_world->device(recordId))
        m_world->storeRestrictions(*state, std::move(restrictions));
}

QList<Restriction> FakeOrgService::restrictions(const QString& recordId) const
{
    QMutexLocker lock(&m_mutex);
    const World::DeviceState* state = m_world->device(recordId);
    return state ? state->restrictions : QList<Restriction>{};
}

qint64 FakeOrgService::restrictionsRevision(const QString& recordId) const
{
    QMutexLocker lock(&m_mutex);
    const World::DeviceState* state = m_world->device(recordId);
    return state ? state->revision : 0;
}

void FakeOrgService::setDnsProfile(const QString& recordId, std::optional<QString> profile)
{
    QMutexLocker lock(&m_mutex);
    if (World::DeviceState* state = m_world->device(recordId))
        state->dnsProfile = std::move(profile);
}

bool FakeOrgService::approvePairing(const QString& code)
{
    QMutexLocker lock(&m_mutex);
    for (World::PairingCode& candidate : m_world->codes) {
        if (candidate.code == code && candidate.state == World::CodeState::pending && m_world->now() < candidate.expiry) {
            m_world->approve(candidate);
            return true;
        }
    }
    return false;
}

void FakeOrgService::autoApprovePairingAfter(std::optional<int> polls)
{
    QMutexLocker lock(&m_mutex);
    m_world->autoApprovePairing = polls;
}

void FakeOrgService::setPairingInterval(int seconds)
{
    QMutexLocker lock(&m_mutex);
    m_world->pairingInterval = seconds;
}

void FakeOrgService::setPairingCodeLifetime(int seconds)
{
    QMutexLocker lock(&m_mutex);
    m_world->codeLifetime = seconds;
}

void FakeOrgService::slowDownNext(int n)
{
    QMutexLocker lock(&m_mutex);
    m_world->slowDown = n;
}

QStringList FakeOrgService::pairingCodes() const
{
    QMutexLocker lock(&m_mutex);
    QStringList codes;
    for (const World::PairingCode& code : std::as_const(m_world->codes))
        codes.append(code.code);
    return codes;
}

void FakeOrgService::setLockPinLength(int minimum, int maximum)
{
    QMutexLocker lock(&m_mutex);
    m_world->pinMinimum = minimum;
    m_world->pinMaximum = maximum;
}

void FakeOrgService::grantLifetime(int seconds)
{
    QMutexLocker lock(&m_mutex);
    m_world->grantLifetime = seconds;
}

void FakeOrgService::lockOutAfterWrongPins(std::optional<int> n)
{
    QMutexLocker lock(&m_mutex);
    m_world->lockOutAfter = n;
}

void FakeOrgService::expireParentTokens(const QString& recordId)
{
    QMutexLocker lock(&m_mutex);
    const QDateTime now = m_world->now();
    for (World::Grant& grant : m_world->grants) {
        if (grant.deviceId == recordId && grant.expiry > now)
            grant.expiry = now;
    }
}

QList<FakeOrgService::AccessRequest> FakeOrgService::accessRequests(const QString& recordId) const
{
    QMutexLocker lock(&m_mutex);
    QList<AccessRequest> found;
    for (const AccessRequest& request : std::as_const(m_world->accessRequests)) {
        if (recordId.isEmpty() || request.deviceId == recordId)
            found.append(request);
    }
    return found;
}

bool FakeOrgService::decideAccessRequest(const QString& id, const QString& state)
{
    QMutexLocker lock(&m_mutex);
    for (AccessRequest& request : m_world->accessRequests) {
        if (request.id == id) {
            m_world->decide(request, state);
            return true;
        }
    }
    return false;
}

void FakeOrgService::autoApproveAccessRequestsAfter(std::optional<int> polls)
{
    QMutexLocker lock(&m_mutex);
    m_world->autoApproveRequests = polls;
}

QList<FakeOrgService::Upload> FakeOrgService::uploads(const QString& operation) const
{
    QMutexLocker lock(&m_mutex);
    QList<Upload> found;
    for (const Upload& upload : std::as_const(m_world->uploads)) {
        if (operation.isEmpty() || upload.operation == operation)
            found.append(upload);
    }
    return found;
}

void FakeOrgService::override(const QString& key, Responder responder)
{
    QMutexLocker lock(&m_mutex);
    m_world->overrides.insert(key, std::move(responder));
}

void FakeOrgService::clearOverride(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    m_world->overrides.remove(key);
}

void FakeOrgService::answerNext(const QString& key, int status, QByteArray body, int n)
{
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < n; ++i)
        m_world->scripted[key].append(Answer::raw(status, body));
}

void FakeOrgService::failNext(const QString& key, int n, int status)
{
    const QByteArray body = key.startsWith(u'/')
        ? compact(QJsonObject{{QStringLiteral("error"), QStringLiteral("server_error")}})
        : compact(QJsonObject{{QStringLiteral("errors"), QJsonArray{errorEntry(QStringLiteral("Internal server error"))}}});
    answerNext(key, status, body, n);
}

QDateTime FakeOrgService::now() const
{
    QMutexLocker lock(&m_mutex);
    return m_world->now();
}

void FakeOrgService::advanceTime(std::chrono::seconds by)
{
    QMutexLocker lock(&m_mutex);
    m_world->offsetSeconds += by.count();
}

void FakeOrgService::setSessionLifetime(int accessSeconds, int refreshSeconds)
{
    QMutexLocker lock(&m_mutex);
    m_world->accessLifetime = accessSeconds;
    m_world->refreshLifetime = refreshSeconds;
}

QList<FakeOrgService::Call> FakeOrgService::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_world->calls;
}

int FakeOrgService::count(const QString& operation) const
{
    QMutexLocker lock(&m_mutex);
    return int(std::count_if(m_world->calls.cbegin(), m_world->calls.cend(),
                             [&](const Call& call) { return call.operation == operation; }));
}

int FakeOrgService::acceptedCount(const QString& operation) const
{
    QMutexLocker lock(&m_mutex);
    return int(std::count_if(m_world->calls.cbegin(), m_world->calls.cend(),
                             [&](const Call& call) { return call.operation == operation && call.accepted; }));
}

QList<FakeOrgService::Request> FakeOrgService::httpRequests() const
{
    return m_server.requests();
}

void FakeOrgService::onCall(std::function<void(const Call&)> observer)
{
    QMutexLocker lock(&m_mutex);
    m_world->observer = std::move(observer);
}

void FakeOrgService::setChildRestrictions(const QList<Restriction>& restrictions)
{
    QMutexLocker lock(&m_mutex);
    m_world->childRestrictions = restrictions;
}

FakeOrgService::Bearer FakeOrgService::bearerOf(const Request& request) const
{
    QMutexLocker lock(&m_mutex);
    const QByteArray authorization = request.header("Authorization");
    const QString token = authorization.startsWith("Bearer ") ? QString::fromUtf8(authorization.mid(7)) : QString();
    Bearer bearer;
    if (token.isEmpty())
        return bearer;
    bearer.kind = TokenKind::unknown;
    const QDateTime now = m_world->now();
    for (const World::SessionState& session : std::as_const(m_world->sessions)) {
        if (session.accessToken == token && !session.ended) {
            bearer.kind = now < session.accessExpiry ? session.kind : TokenKind::expired;
            bearer.userId = session.userId;
            bearer.deviceId = session.deviceId;
        }
    }
    for (const World::Grant& grant : std::as_const(m_world->grants)) {
        if (grant.token == token) {
            bearer.kind = now < grant.expiry ? TokenKind::parent : TokenKind::expired;
            bearer.userId.clear();
            bearer.deviceId = grant.deviceId;
        }
    }
    if (bearer.kind == TokenKind::expired) {
        bearer.userId.clear();
        bearer.deviceId.clear();
    }
    return bearer;
}

bool FakeOrgService::supervises(const QString& parentUserId, const QString& deviceRecordId) const
{
    QMutexLocker lock(&m_mutex);
    return m_world->supervises(parentUserId, deviceRecordId);
}

void FakeOrgService::logCall(const Call& call)
{
    std::function<void(const Call&)> observer;
    {
        QMutexLocker lock(&m_mutex);
        m_world->calls.append(call);
        observer = m_world->observer;
    }
    if (observer)
        observer(call);
}

bool FakeOrgService::loadScenario(const QJsonObject& scenario, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const auto readRestrictions = [&](const QJsonValue& value, QList<Restriction>& out) {
        for (const QJsonValue& entry : value.toArray()) {
            QString why;
            const std::optional<Restriction> restriction = restrictionFromScenario(entry, &why);
            if (!restriction)
                return fail(QStringLiteral("a restriction: ") + why);
            out.append(*restriction);
        }
        return true;
    };
    for (const QJsonValue& value : scenario.value(QStringLiteral("organisations")).toArray()) {
        const QJsonObject organisation = value.toObject();
        const QString code = organisation.value(QStringLiteral("code")).toString();
        if (code.isEmpty())
            return fail(QStringLiteral("an organisation without a code"));
        QList<Restriction> restrictions;
        if (!readRestrictions(organisation.value(QStringLiteral("restrictions")), restrictions))
            return false;
        addOrganisation(organisation.value(QStringLiteral("name")).toString(), code,
                        organisation.value(QStringLiteral("token")).toString());
        setOrganisationRestrictions(code, restrictions);
        if (organisation.value(QStringLiteral("seats")).isDouble())
            setSeatLimit(code, organisation.value(QStringLiteral("seats")).toInt());
        if (organisation.value(QStringLiteral("dnsProfile")).isString())
            setOrganisationDnsProfile(code, organisation.value(QStringLiteral("dnsProfile")).toString());
        for (const QJsonValue& person : organisation.value(QStringLiteral("people")).toArray())
            addPerson(code, person.toObject().value(QStringLiteral("id")).toString(),
                      person.toObject().value(QStringLiteral("name")).toString());
        const QJsonObject requests = organisation.value(QStringLiteral("siteRequests")).toObject();
        const auto optionalInt = [](const QJsonValue& v) { return v.isDouble() ? std::optional<int>(v.toInt()) : std::nullopt; };
        setAccessRequestRules(code, requests.value(QStringLiteral("enabled")).toBool(true),
                              optionalInt(requests.value(QStringLiteral("dailyLimit"))),
                              optionalInt(requests.value(QStringLiteral("pendingLimit"))));
    }
    QList<Restriction> childRestrictions;
    if (!readRestrictions(scenario.value(QStringLiteral("childRestrictions")), childRestrictions))
        return false;
    setChildRestrictions(childRestrictions);
    const QJsonObject pairing = scenario.value(QStringLiteral("pairing")).toObject();
    if (pairing.value(QStringLiteral("autoApproveAfterPolls")).isDouble())
        autoApprovePairingAfter(pairing.value(QStringLiteral("autoApproveAfterPolls")).toInt());
    if (pairing.value(QStringLiteral("interval")).isDouble())
        setPairingInterval(pairing.value(QStringLiteral("interval")).toInt());
    if (pairing.value(QStringLiteral("expiresIn")).isDouble())
        setPairingCodeLifetime(pairing.value(QStringLiteral("expiresIn")).toInt());
    const QJsonObject requests = scenario.value(QStringLiteral("accessRequests")).toObject();
    if (requests.value(QStringLiteral("autoApproveAfterPolls")).isDouble())
        autoApproveAccessRequestsAfter(requests.value(QStringLiteral("autoApproveAfterPolls")).toInt());
    const QJsonObject grant = scenario.value(QStringLiteral("parentGrant")).toObject();
    if (grant.value(QStringLiteral("lifetimeSeconds")).isDouble())
        grantLifetime(grant.value(QStringLiteral("lifetimeSeconds")).toInt());
    if (grant.value(QStringLiteral("lockOutAfterWrongPins")).isDouble())
        lockOutAfterWrongPins(grant.value(QStringLiteral("lockOutAfterWrongPins")).toInt());
    const QJsonObject pin = scenario.value(QStringLiteral("lockPin")).toObject();
    if (pin.contains(QStringLiteral("minLength")) || pin.contains(QStringLiteral("maxLength")))
        setLockPinLength(pin.value(QStringLiteral("minLength")).toInt(6), pin.value(QStringLiteral("maxLength")).toInt(10));
    const auto optionalString = [](const QJsonObject& object, const char* key) {
        const QJsonValue value = object.value(QLatin1String(key));
        return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
    };
    for (const QJsonValue& parentValue : scenario.value(QStringLiteral("parents")).toArray()) {
        const QJsonObject parent = parentValue.toObject();
        if (parent.value(QStringLiteral("name")).toString().isEmpty())
            return fail(QStringLiteral("a parent without a name"));
        const QString parentId = addParent(parent.value(QStringLiteral("name")).toString(),
                                           parent.value(QStringLiteral("email")).toString(),
                                           parent.value(QStringLiteral("id")).toString())
                                     .recordId;
        for (const QJsonValue& childValue : parent.value(QStringLiteral("children")).toArray()) {
            const QJsonObject child = childValue.toObject();
            if (child.value(QStringLiteral("name")).toString().isEmpty())
                return fail(QStringLiteral("a child without a name"));
            const QString childId = addChildUser(child.value(QStringLiteral("name")).toString(),
                                                 optionalString(child, "email"),
                                                 child.value(QStringLiteral("id")).toString());
            setSupervision(parentId, childId, child.value(QStringLiteral("status")).toString(QStringLiteral("ACCEPTED")));
            for (const QJsonValue& deviceValue : child.value(QStringLiteral("devices")).toArray()) {
                const QJsonObject device = deviceValue.toObject();
                ChildDeviceSetup setup;
                setup.uniqueDeviceId = device.value(QStringLiteral("uniqueDeviceId")).toString();
                setup.name = device.value(QStringLiteral("name")).toString();
                setup.type = device.value(QStringLiteral("type")).toString(QStringLiteral("ANDROID"));
                if (setup.uniqueDeviceId.isEmpty() || setup.name.isEmpty())
                    return fail(QStringLiteral("a child's device without a uniqueDeviceId or name"));
                setup.dnsUrl = optionalString(device, "dnsUrl");
                setup.dnsLastSyncTime = optionalString(device, "dnsLastSyncTime");
                setup.lastInstalledAppsSync = optionalString(device, "lastInstalledAppsSync");
                for (const QJsonValue& appValue : device.value(QStringLiteral("installedApps")).toArray()) {
                    const QJsonObject app = appValue.toObject();
                    if (!app.value(QStringLiteral("packageName")).isString())
                        return fail(QStringLiteral("an installed app without a packageName"));
                    setup.installedApps.append(InstalledApp{app.value(QStringLiteral("packageName")).toString(),
                                                           app.value(QStringLiteral("appName")).toString(),
                                                           app.value(QStringLiteral("isSystemApp")).toBool(false)});
                }
                if (device.value(QStringLiteral("permissions")).isObject()) {
                    const QJsonObject permissions = device.value(QStringLiteral("permissions")).toObject();
                    QList<Permission> entries;
                    for (const QJsonValue& entryValue : permissions.value(QStringLiteral("entries")).toArray()) {
                        const QJsonObject entry = entryValue.toObject();
                        entries.append(Permission{entry.value(QStringLiteral("type")).toString(),
                                                  entry.value(QStringLiteral("status")).toString(),
                                                  entry.value(QStringLiteral("isRequired")).isBool()
                                                      ? std::optional<bool>(entry.value(QStringLiteral("isRequired")).toBool())
                                                      : std::nullopt,
                                                  optionalString(entry, "description")});
                    }
                    setup.permissions = entries;
                    setup.permissionsLastUpdated = optionalString(permissions, "lastUpdated");
                }
                if (!readRestrictions(device.value(QStringLiteral("restrictions")), setup.restrictions))
                    return false;
                addSupervisedDevice(childId, setup, device.value(QStringLiteral("id")).toString());
            }
        }
    }
    return true;
}
