#pragma once

#include "AccountService/AccountState.h"
#include "AccountService/LoopbackHttpServer.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The local account service: what the application reaches at the account service's root, answered from
// the state folder (account_state::Store), on 127.0.0.1 only.
//
//   GET  /                          the sign-in page (?returnUrl=<the application's callback>)
//   POST /sign-in                   its form: sign in, or create an account; on success the browser goes
//                                   to the return address with the new session's access token as "token"
//   GET|POST /pair                  a parent approves the code a child's computer shows
//   POST /graphql                   operations matched by name: GetMe, CreateDevice, UpdateFirebaseToken,
//                                   DeleteDevice (an account's session, its own computers); GetChildDeviceIds,
//                                   GetChildDevices, GetChildDevicesWithPermissionsQuery, the Trigger…Sync
//                                   calls, GetDeviceRestrictions and AddRestriction, UpdateRestriction,
//                                   RemoveRestriction (an account's session, on its supervised children's
//                                   computers); GetMe, OrgIdentity, OrgDeviceCheckIn, GetDeviceRestrictions,
//                                   UpdateFirebaseToken, the device's reports, CreateAccessRequest and
//                                   DeviceAccessRequests (a paired or enrolled device's session, for
//                                   itself); GetDeviceRestrictions, the restriction
//                                   writes and DeleteDevice (a parent grant, on its one device)
//   POST /api/auth/refresh          rotates a device session's tokens (a reused refresh token ends it)
//   POST /api/v1/pairing/device-code, /api/v1/pairing/redeem, /api/v1/pairing/delegate
//   GET  /api/v1/enroll/preview     POST /api/v1/enroll/redeem
//   GET  /prayer-data/appdata/...   the prayer data's manifest and month tables (hijri_tables)
class AccountServer {
public:
    struct Options {
        QString stateFolder;
        quint16 port = 0; // 0: a free one
        // The scheme of the only return addresses the sign-in page sends a session to.
        QString callbackScheme;
        int passwordIterations = 120000;
        // The service's time (tests pass a manual one); the system's clock when not given.
        std::function<QDateTime()> now;
        // A time line that only moves forward, which the lock-outs the service keeps in memory are judged
        // on (setting the clock back or forth moves none); the steady clock when not given.
        std::function<std::chrono::milliseconds()> elapsed;
        // Console lines; standard error when not given.
        std::function<void(const QString&)> log;
    };

    // How long what the service hands out lives.
    static constexpr qint64 accountSessionSeconds = 365 * 86400;
    static constexpr qint64 deviceAccessSeconds = 3600;
    static constexpr qint64 deviceRefreshSeconds = 30 * 86400;
    static constexpr qint64 pairingCodeSeconds = 600;
    static constexpr qint64 pairingPollSeconds = 5;
    static constexpr qint64 parentGrantSeconds = 900;
    static constexpr int wrongPinsBeforeLockOut = 5;
    static constexpr qint64 pinLockOutSeconds = 15 * 60;
    // Wrong passwords (and, on the pairing page, codes) in a row an account takes before it is locked
    // out of the pages for a while; the right password does not open it then either.
    static constexpr int wrongPasswordsBeforeLockOut = 5;
    static constexpr qint64 passwordLockOutSeconds = 15 * 60;
    // Enrolment codes that name no organisation, within a window, before enrolment answers
    // "rate_limited" to every code until the window ends. A wrong guess names no code to count it on, so
    // the service counts them all, and a right code does not start the count again (someone holding one
    // code could otherwise guess on between uses of it).
    static constexpr int wrongEnrolmentCodesBeforeLockOut = 10;
    static constexpr qint64 enrolmentWindowSeconds = 60;

    explicit AccountServer(Options options);
    ~AccountServer();
    AccountServer(const AccountServer&) = delete;
    AccountServer& operator=(const AccountServer&) = delete;

    // Opens the state folder and listens; false with `error` set when either failed.
    bool start(QString* error);
    void stop();
    // "http://127.0.0.1:<port>/".
    QUrl rootAddress() const;
    // The prayer data's root under it.
    QUrl prayerDataRoot() const;

    account_state::Store& store() { return *m_store; }

private:
    struct Handlers;
    Options m_options;
    std::unique_ptr<account_state::Store> m_store;
    LoopbackHttpServer m_server;
    std::unique_ptr<Handlers> m_handlers;
};

// What the program's commands do to a state folder (the service may be running on it).
namespace account_admin {

// A new enrolment code for the organisation of that name (made when there is none yet); nothing, with
// `error` set, when the state could not be changed.
std::optional<QString> makeEnrolmentCode(account_state::Store& store, const QString& organisationName,
                                         QString* error);
// Approves the pending pairing code for the parent account with that email address.
bool approvePairing(account_state::Store& store, const QString& code, const QString& parentEmail, qint64 now,
                    QString* error);
// Approves (opening the site on the device) or declines a pending site-access request.
bool decideAccessRequest(account_state::Store& store, const QString& id, bool approve, const QDateTime& now,
                         QString* error);
// The accounts, children, organisations (with their codes), pending pairing codes and pending site
// requests, one per line, no secret.
QStringList describe(const account_state::State& state);

} // namespace account_admin
