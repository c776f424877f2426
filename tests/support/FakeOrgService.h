#pragma once

#include "backend/Restriction.h"
#include "support/LocalHttpServer.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The organisation and pairing services for network tests and trials: a real HTTP server on 127.0.0.1
// holding one small world of organisations, devices, sessions, restrictions, pairing codes, parent
// grants and site-access requests. It serves
//  - REST: GET "/api/v1/enroll/preview" (?code= or ?t=), POST "/api/v1/enroll/redeem",
//    POST "/api/v1/pairing/device-code", "/api/v1/pairing/redeem", "/api/v1/pairing/delegate",
//    POST "/api/auth/refresh" (rotates the session's tokens; a reused refresh token ends the session);
//  - POST "/graphql", each operation matched by its exact query text (an unknown text gets 400):
//    OrgDeviceCheckIn, OrgIdentity, GetDeviceRestrictions, UpdateDevicePermissionStatus,
//    UpdateDeviceDnsSettings, UpdateDeviceInstalledApps, UpdateDeviceAppUsage, UpdateDeviceSiteVisits,
//    UpdateDeviceMetadata, CreateAccessRequest, DeviceAccessRequests, AddRestriction, UpdateRestriction,
//    RemoveRestriction, DeleteDevice, and the account's own GetMe (listing the devices of the session's
//    account, so that a managed Mac finds its record) and UpdateFirebaseToken;
//  - GET "/_fake/state": the world as JSON (no token, PIN or secret in it), for trials.
//
// The parental world: parent accounts (signed in through the sign-in page GET "/?returnUrl=…", which sends
// the browser back to the return address with a new account session's token as "token", or handed a
// session by addParent), children's accounts, supervision relationships from a parent to a child
// ("SUPERVISOR", "ACCEPTED" or "PENDING"), and the children's devices of any type with their DNS
// settings, installed applications and permission status. With a parent's account session it serves
// GetMe (the parent's profile with the Macs it registered), CreateDevice and UpdateFirebaseToken (the
// parent's own Mac), GetChildDeviceIds, GetChildDevices, GetChildDevicesWithPermissionsQuery
// (the devices of accepted relationships; a pending one shows the child without devices),
// TriggerInstalledAppsSync, TriggerPermissionSync, TriggerDnsSync, GetDeviceRestrictions and the three
// restriction mutations, the last four only for devices of the parent's accepted-supervised children.
//
// The boundary it keeps, as a real service would: every GraphQL request needs "Authorization: Bearer"
// with a live session or parent token (otherwise 401 and the error "Unauthorized"). A session token acts
// for its own device only. Restriction mutations and DeleteDevice on a child's device need a live parent
// token delegated for that device, or a parent's account session that supervises the device's child (a
// device outside it gets a refused result of its own, code "FORBIDDEN"); on a fleet device nobody may
// make them over GraphQL (the organisation changes them through the state API here). A child's token
// never writes restrictions. A refused call changes nothing: every device a restriction mutation names
// is judged first (supervised, restriction found, revision), and when one is refused none is written
// (each sound device's result says so with the code "ABORTED"). GetDeviceRestrictions pages as the service
// does: `offset` rows skipped, at most `limit` rows (100 when absent) in a page.
//
// Everything is thread-safe: handlers run on the server's threads, the state API on the test's.
// Time: the fake's own clock, real time since construction plus whatever advanceTime() added; it judges
// the expiry of sessions, pairing codes, parent grants and PIN lock-outs.
class FakeOrgService {
public:
    using Request = LocalHttpServer::Request;

    // One scripted answer.
    struct Answer {
        int status = 200;
        QByteArray body;
        std::chrono::milliseconds delay{0};

        // {"data": data}
        static Answer data(const QJsonValue& data);
        // {"errors": [{"message": message, "extensions": {"code": code}}], "data": null}
        static Answer error(const QString& message, const QString& code = {});
        static Answer json(int status, const QJsonObject& body);
        static Answer raw(int status, QByteArray body);
    };
    // Receives the request; runs on a server thread without the fake's lock (it may use the state API).
    using Responder = std::function<Answer(const Request&)>;

    // A Mac of an organisation, a child's device, or a Mac a parent signed in on (it registers itself).
    enum class Role { fleet, child, personal };
    // What authorised a call. The log keeps the kind, never the token.
    enum class TokenKind { none, unknown, expired, organisationSession, childSession, parent, parentAccount };
    static QString tokenKindName(TokenKind kind); // "organisation session token", "parent token", ...

    struct Device {
        QString recordId;
        QString uniqueDeviceId;
        QString name;
        QString type;           // "MAC", "ANDROID", "IOS", …
        Role role = Role::fleet;
        QString organisationId; // fleet devices
        QString userId;         // the enrolled person, or the child's account
        bool revoked = false;
    };

    struct AccessRequest {
        QString id;
        QString deviceId;
        QString kind;
        QString host;
        QStringList relatedHosts;
        QString blockReason;
        QString reason;
        QString state; // "PENDING", "APPROVED", "DECLINED", "EXPIRED"
        QDateTime createdAt;
        std::optional<QDateTime> decidedAt;
        int polls = 0;
    };

    // One device report or upload as received: the operation and its variables.
    struct Upload {
        QString operation;
        QString deviceId;
        QJsonObject variables;
    };

    // One call in the log.
    struct Call {
        QString operation; // the GraphQL operation's name, or the REST path ("/api/v1/pairing/redeem")
        QString deviceId;  // the device the call acted for, when known
        TokenKind token = TokenKind::none;
        bool accepted = false;
        int status = 0;
        QString detail;    // e.g. the feature id of a restriction mutation
        // "fake: UpdateRestriction custom_app_blocker by parent token: accepted"
        QString line() const;
    };

    // One application a child's device reported as installed.
    struct InstalledApp {
        QString packageName;
        QString appName;
        bool isSystemApp = false;
    };
    // One permission a child's device reported.
    struct Permission {
        QString type;   // "ACCESSIBILITY", …
        QString status; // "GRANTED", "DENIED", "UNKNOWN"
        std::optional<bool> isRequired;
        std::optional<QString> description;
    };
    // A supervised child's device as the parental world holds it.
    struct ChildDeviceSetup {
        QString uniqueDeviceId;
        QString name;
        QString type = QStringLiteral("ANDROID");
        std::optional<QString> dnsUrl;
        std::optional<QString> dnsLastSyncTime;
        QList<InstalledApp> installedApps;
        std::optional<QString> lastInstalledAppsSync;
        // Nothing: the device never reported its permissions.
        std::optional<QList<Permission>> permissions;
        std::optional<QString> permissionsLastUpdated;
        QList<Restriction> restrictions;
    };

    // A session as handed out (for tests that start from an enrolled or paired device). For a parent's
    // account session `recordId` is the parent's user id.
    struct Session {
        QString recordId;
        QString accessToken;
        QString refreshToken;
        QString pairingCredential; // child devices
    };

    FakeOrgService();
    ~FakeOrgService();
    FakeOrgService(const FakeOrgService&) = delete;
    FakeOrgService& operator=(const FakeOrgService&) = delete;

    bool start();
    // "http://127.0.0.1:<port>/".
    QUrl rootAddress() const;
    quint16 port() const;

    // ---- The world -------------------------------------------------------------------------------
    // An organisation with an enrolment code and, when given, a link token (single use). Its id.
    QString addOrganisation(const QString& name, const QString& code, const QString& linkToken = {});
    // A person of the organisation that redeem may name by id; a link token may belong to one.
    void addPerson(const QString& organisationCode, const QString& personId, const QString& name,
                   bool ownsLinkToken = false);
    // Enrolments beyond `seats` devices are refused with "seat_limit"; nothing: no limit.
    void setSeatLimit(const QString& organisationCode, std::optional<int> seats);
    void suspendOrganisation(const QString& organisationCode, bool suspended = true);
    // The code is refused as "invalid_code" from now on.
    void expireEnrolmentCode(const QString& organisationCode);
    // The restrictions and DNS profile that each device enrolled from now on starts with.
    void setOrganisationRestrictions(const QString& organisationCode, const QList<Restriction>& restrictions);
    void setOrganisationDnsProfile(const QString& organisationCode, std::optional<QString> profile);
    // Site-access requests: whether the organisation takes them, and its per-day and pending limits.
    void setAccessRequestRules(const QString& organisationCode, bool enabled, std::optional<int> dailyLimit = {},
                               std::optional<int> pendingLimit = {});

    // A fleet device enrolled straight away (as a redeem would), with its session.
    Session addFleetDevice(const QString& organisationCode, const QString& uniqueDeviceId,
                           const QString& name = QStringLiteral("Mac"));
    // A child device paired straight away (as an approved pairing would), with its session and credential.
    Session addChildDevice(const QString& uniqueDeviceId, const QString& childName, const QString& lockPin,
                           const QString& deviceName = QStringLiteral("Mac"));

    std::optional<Device> device(const QString& recordId) const;
    std::optional<Device> deviceByUniqueId(const QString& uniqueDeviceId) const;
    QList<Device> devices() const;
    // The device's current access token, refresh token, and a live parent token (one is granted when
    // none is live). Empty when there is no such device.
    QString sessionToken(const QString& recordId) const;
    QString refreshToken(const QString& recordId) const;
    QString parentToken(const QString& recordId);
    void setLockPin(const QString& recordId, const QString& pin);
    // Every later GraphQL call of the device gets the error reason "DEVICE_REVOKED"; its refresh is
    // refused as "invalid_grant" / "device_removed".
    void revokeDevice(const QString& recordId);

    // Replaces the device's restrictions, as the organisation's or parent's console would. A row without
    // an id continues the device's earlier row of the same feature (else it is new); an item without an
    // id keeps the id of that row's item with the same type and value (else it gets a new one). A changed
    // row's `rev` moves on, a new row's starts at 1, and the device's restrictions revision always moves on.
    void setRestrictions(const QString& recordId, QList<Restriction> restrictions);
    QList<Restriction> restrictions(const QString& recordId) const;
    // The revision that the check-in answers ("restrictionsRev").
    qint64 restrictionsRevision(const QString& recordId) const;
    // The profile text the device's check-in answers; nothing: null.
    void setDnsProfile(const QString& recordId, std::optional<QString> profile);

    // ---- The parental world ------------------------------------------------------------------------
    // A parent's account, signed in: its account session (the user id in `recordId`). The first parent
    // added is the one the sign-in page signs in, until setSignInParent names another.
    Session addParent(const QString& name, const QString& email, const QString& userId = {});
    void setSignInParent(const QString& parentUserId);
    // A child's account (no device yet); its user id.
    QString addChildUser(const QString& name, std::optional<QString> email = {}, const QString& userId = {});
    // The parent's relationship to the child ("SUPERVISOR" by default), created or changed.
    void setSupervision(const QString& parentUserId, const QString& childUserId,
                        const QString& status = QStringLiteral("ACCEPTED"),
                        const QString& type = QStringLiteral("SUPERVISOR"));
    // A device of the child's account; its record id.
    QString addSupervisedDevice(const QString& childUserId, const ChildDeviceSetup& setup, const QString& recordId = {});
    // The user id of the account whose device this is.
    QString userOfDevice(const QString& recordId) const;

    // ---- Pairing ---------------------------------------------------------------------------------
    // Approves a pending device code (the parent's approval); false when there is no such pending code.
    bool approvePairing(const QString& code);
    // A redeem poll of a pending code approves it when it is the code's `polls`-th poll; nothing: never.
    void autoApprovePairingAfter(std::optional<int> polls);
    // "interval" and "expires_in" of the device codes handed out from now on (defaults 5 and 600).
    void setPairingInterval(int seconds);
    void setPairingCodeLifetime(int seconds);
    // The next `n` redeem polls answer 429 {"error": "slow_down"}.
    void slowDownNext(int n);
    // The codes handed out, newest last.
    QStringList pairingCodes() const;
    // Lock PINs accepted by the device-code request: ASCII digits, this many (defaults 6 to 10).
    void setLockPinLength(int minimum, int maximum);

    // ---- Parent grants ---------------------------------------------------------------------------
    // "expires_in" of the grants handed out from now on (default 900).
    void grantLifetime(int seconds);
    // After `n` wrong PINs in a row a device's delegate answers 429 for 15 minutes; nothing: never.
    void lockOutAfterWrongPins(std::optional<int> n);
    // Ends every parent grant of the device.
    void expireParentTokens(const QString& recordId);

    // ---- Site-access requests --------------------------------------------------------------------
    QList<AccessRequest> accessRequests(const QString& recordId = {}) const;
    // Sets a request's state ("APPROVED", "DECLINED", "EXPIRED"). An approval takes the host off the
    // device's site restriction, so the device's next check-in sees a new revision that opens it.
    bool decideAccessRequest(const QString& id, const QString& state);
    // A pending request is approved at its `polls`-th DeviceAccessRequests poll; nothing: never.
    void autoApproveAccessRequestsAfter(std::optional<int> polls);

    // ---- Uploads and reports ---------------------------------------------------------------------
    // Everything reported, in order; only that operation's when given.
    QList<Upload> uploads(const QString& operation = {}) const;

    // ---- Scripting -------------------------------------------------------------------------------
    // `key`: a GraphQL operation name ("UpdateRestriction") or a REST path ("/api/v1/pairing/redeem").
    // The responder answers every call of that operation in place of the fake (before any check).
    void override(const QString& key, Responder responder);
    void clearOverride(const QString& key);
    // The next `n` calls of that operation answer this, before any check and without any effect.
    void answerNext(const QString& key, int status, QByteArray body, int n = 1);
    // The next `n` calls fail with `status` (a GraphQL error body, or {"error": "server_error"} for REST).
    void failNext(const QString& key, int n = 1, int status = 500);

    // ---- Time ------------------------------------------------------------------------------------
    QDateTime now() const;
    void advanceTime(std::chrono::seconds by);
    // Lifetimes of the sessions handed out from now on (defaults 3600 and 30 days).
    void setSessionLifetime(int accessSeconds, int refreshSeconds);

    // ---- What happened ---------------------------------------------------------------------------
    QList<Call> requests() const;
    int count(const QString& operation) const;
    int acceptedCount(const QString& operation) const;
    // Every HTTP request as received (headers and bodies), for tests that assert the wire.
    QList<Request> httpRequests() const;
    // Called after each call is answered (on a server thread, without the fake's lock).
    void onCall(std::function<void(const Call&)> observer);

    // The world as served at "/_fake/state".
    QJsonObject stateJson() const;

    // ---- Services under the same root (tests/support/FakeManagedDevices) --------------------------
    // The server, for the routes of a service attached to this one.
    LocalHttpServer& server() { return m_server; }
    // Whom the request's "Authorization: Bearer" token acts for, judged as the GraphQL calls judge it:
    // the kind (none, unknown or expired when it acts for nobody), the account and the device.
    struct Bearer {
        TokenKind kind = TokenKind::none;
        QString userId;
        QString deviceId;
    };
    Bearer bearerOf(const Request& request) const;
    // Whether the device belongs to a child whom the parent supervises with an accepted relationship.
    bool supervises(const QString& parentUserId, const QString& deviceRecordId) const;
    // Adds an attached service's call to the log and tells the observer, as the fake's own calls do.
    void logCall(const Call& call);

    // Reads a scenario: {"organisations": [{"name", "code", "token", "seats", "restrictions": [...],
    // "dnsProfile", "siteRequests": {"enabled", "dailyLimit", "pendingLimit"}}], "childRestrictions": [...],
    // "pairing": {"autoApproveAfterPolls", "interval", "expiresIn"}, "accessRequests":
    // {"autoApproveAfterPolls"}, "parentGrant": {"lifetimeSeconds", "lockOutAfterWrongPins"},
    // "lockPin": {"minLength", "maxLength"}, "parents": [{"id", "name", "email", "children": [{"id",
    // "name", "email", "status" ("ACCEPTED" by default), "devices": [{"id", "uniqueDeviceId", "name",
    // "type", "dnsUrl", "dnsLastSyncTime", "installedApps": [{"packageName", "appName", "isSystemApp"}],
    // "lastInstalledAppsSync", "permissions": {"lastUpdated", "entries": [{"type", "status",
    // "isRequired", "description"}]}, "restrictions": [...]}]}]}]}. Restrictions are written as
    // Restriction records whose ids may be left out. False, with `error` set, on a scenario it cannot read.
    bool loadScenario(const QJsonObject& scenario, QString* error = nullptr);
    // The restrictions that every newly paired child device starts with.
    void setChildRestrictions(const QList<Restriction>& restrictions);

    // The exact GraphQL texts the fake recognises, by operation name.
    static const QHash<QString, QString>& operationTexts();

private:
    struct World;
    struct Outcome;

    LocalHttpServer::Response serve(const QString& key, const Request& request,
                                    const std::function<Outcome(const Request&)>& handle);
    Outcome serveGraphQL(const Request& request);
    Outcome servePreview(const Request& request);
    Outcome serveEnrolRedeem(const Request& request);
    Outcome serveDeviceCode(const Request& request);
    Outcome servePairingRedeem(const Request& request);
    Outcome serveDelegate(const Request& request);
    Outcome serveRefresh(const Request& request);
    Outcome serveSignInPage(const Request& request);
    LocalHttpServer::Response serveState();

    LocalHttpServer m_server;
    mutable QMutex m_mutex;
    std::unique_ptr<World> m_world;
};
