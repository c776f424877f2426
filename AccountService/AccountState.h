#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the local account service knows, and the folder it keeps it in.
//
// The state is six JSON files in the state folder (created 0700, each file 0600): accounts.json
// (accounts and the supervision of children), sessions.json (sessions and parent grants),
// devices.json, pairing.json, organisations.json and requests.json (site-access requests). No secret is
// kept in the clear: passwords and lock PINs as salted PBKDF2 digests, tokens, mint secrets and
// credentials as SHA-256 digests.
//
// Every change is one transaction: under a lock (a mutex within the process, an exclusive lock on
// "<folder>/.lock" between processes, so that a command of the program can change the state of a service
// that is running), the files are read, the change is made, and the files it changed are written
// atomically. A change of more than one file is written whole first, to "<folder>/.journal" (the new
// contents of each file it changes), then file by file, and the journal is removed: a journal found
// before a transaction (the one before ended halfway: a crash, a kill, a full disk) is finished first,
// so the files never hold half a change. A file that cannot be read as its collection is set aside as
// "<name>.corrupt.<time>" with one line on the console, and the collection starts empty: it is never
// saved over; so is a journal that cannot be read as one.
namespace account_state {

struct PasswordDigest {
    QString salt;   // base64
    QString digest; // base64
    int iterations = 0;
    bool isSet() const { return !digest.isEmpty(); }
};

struct Account {
    QString id;
    QString email; // trimmed, lower case; empty for a child's account
    QString name;
    QString kind;  // "person" (signed up on the page) or "child" (made by a pairing)
    PasswordDigest password;
    qint64 created = 0; // seconds since the epoch
};

struct Supervision {
    QString parentId;
    QString childId;
    QString status; // "ACCEPTED"
};

struct Session {
    QString accessDigest;
    QString refreshDigest; // empty: a session without refresh (a browser sign-in's)
    qint64 accessExpiry = 0;
    qint64 refreshExpiry = 0;
    QString userId;
    QString deviceId;      // empty for an account's own session
    QString kind;          // "account", "child", "organisation"
    bool ended = false;
    QStringList spentRefreshDigests;
};

struct Grant {
    QString tokenDigest;
    QString deviceId;
    qint64 expiry = 0;
};

struct Device {
    QString id;
    QString uniqueDeviceId;
    QString name;
    QString type = QStringLiteral("MAC");
    QString role;           // "personal", "child", "fleet"
    QString userId;
    QString organisationId; // fleet devices
    PasswordDigest lockPin; // child devices
    QString credentialDigest;
    int wrongPins = 0;
    qint64 lockedUntil = 0;
    QJsonArray restrictions; // the rows as the service sends them
    qint64 revision = 0;
    QString dnsUrl;
    bool revoked = false;
    // The device's last reports, which its parent's screens show.
    QJsonArray installedApps;       // {"packageName", "appName", "isSystemApp"}
    QString installedAppsReported;  // ISO 8601; empty: never
    QJsonArray permissions;         // {"type", "status", "isRequired", "description"}
    QString permissionsReported;    // ISO 8601; empty: never
};

struct PairingCode {
    QString code;
    QString mintDigest;
    QString uniqueDeviceId;
    QString childName;
    PasswordDigest lockPin;
    qint64 expiry = 0;
    QString state; // "pending", "approved", "redeemed", "superseded"
    QString deviceId;
    QString parentId;
    int polls = 0;
};

struct Person {
    QString id;
    QString name;
};

struct Organisation {
    QString id;
    QString name;
    QStringList codes; // enrolment codes
    QList<Person> people;
};

// A device's request to open a blocked site, as the service answers it.
struct AccessRequest {
    QString id;
    QString deviceId;
    QString host;
    QStringList relatedHosts;
    QString blockReason;
    QString reason;
    QString state; // "PENDING", "APPROVED", "DECLINED"
    QString createdAt; // ISO 8601
    QString decidedAt; // empty while pending
};

struct State {
    QList<Account> accounts;
    QList<Supervision> supervisions;
    QList<Session> sessions;
    QList<Grant> grants;
    QList<Device> devices;
    QList<PairingCode> pairingCodes;
    QList<Organisation> organisations;
    QList<AccessRequest> accessRequests;

    Account* account(const QString& id);
    Account* accountByEmail(const QString& email);
    Device* device(const QString& id);
    Organisation* organisation(const QString& id);
    Organisation* organisationByCode(const QString& code);
    PairingCode* pairingCode(const QString& code);
};

class Store {
public:
    // `folder`: the state folder (made 0700 when missing). `log`: console lines (damaged files set aside).
    Store(QString folder, std::function<void(const QString&)> log);

    // Makes the folder (0700) and checks that it can be locked; false with `error` set when not.
    bool open(QString* error);
    const QString& folder() const { return m_folder; }

    // Runs `change` on the current state and saves what it changed. False when the state could not be
    // locked or saved (`error` says why): nothing of the change is kept then, unless its journal was
    // written, in which case the whole change is, and its files are written at the next transaction.
    bool transact(const std::function<void(State&)>& change, QString* error = nullptr);
    // The current state, read under the lock.
    std::optional<State> read(QString* error = nullptr);

    static const QStringList& fileNames();

private:
    bool load(State& state, QHash<QString, QByteArray>& bytes);
    // Finishes the change a journal left in the folder holds, if there is one; false when it cannot now.
    bool finishJournal();
    bool writeFile(const QString& name, const QByteArray& bytes, QString* error);
    bool setAside(const QString& path);
    // The bytes of the state file `name`; `damaged` when it is no state file (too large, not a regular file),
    // `unreadable` when it could not be opened or read now (left as it is).
    QByteArray readFile(const QString& name, bool* damaged, bool* unreadable, qint64 largest);

    QString m_folder;
    std::function<void(const QString&)> m_log;
    QMutex m_mutex;
};

} // namespace account_state
