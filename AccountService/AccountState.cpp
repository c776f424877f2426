/*
 * Keeps the service's records as six JSON files in one folder and turns each piece of work on them
 * into a transaction. Store::transact takes a mutex and a lock on the folder, finishes a journal
 * left by an interrupted save, loads the files into a State, runs the caller's change on it and
 * writes back the files whose bytes came out different. A change to several files goes through the
 * journal first, so that a stop half-way is completed by the next load. Reading takes the same
 * path, and no State is kept between calls. A file that turns out damaged is renamed and its
 * collection starts empty, while one that merely cannot be read now fails the transaction.
 */
#include "AccountService/AccountState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace account_state {

namespace {

// A state file larger than this is not read: it is not one this service wrote.
constexpr qint64 largestStateFile = 32 * 1024 * 1024;

// The names are also the keys inside a journal. Under a changed name the old file is no longer
// loaded, and a journal that still holds the old name fails finishJournal's check and is set aside
// whole.
const QString accountsFile = QStringLiteral("accounts.json");
const QString sessionsFile = QStringLiteral("sessions.json");
const QString devicesFile = QStringLiteral("devices.json");
const QString pairingFile = QStringLiteral("pairing.json");
const QString organisationsFile = QStringLiteral("organisations.json");
const QString requestsFile = QStringLiteral("requests.json");
const QString journalFile = QStringLiteral(".journal");

// A key that is missing or holds something other than a string gives an empty string, so an older
// or incomplete record still loads. The lookups below refuse empty ids and codes partly for that
// reason.
QString text(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toString();
}

// Gives 0 for a missing key, a string such as "5" or a fraction such as 1.5; whole numbers keep
// their full 64 bits.
qint64 number(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toInteger();
}

QJsonObject digestToJson(const PasswordDigest& d)
{
    // An unset digest is saved as an empty object, which digestFromJson reads back as two empty
    // strings and 0 iterations.
    if (!d.isSet())
        return {};
    return QJsonObject{{"salt", d.salt}, {"digest", d.digest}, {"iterations", d.iterations}};
}

PasswordDigest digestFromJson(const QJsonValue& v)
{
    const QJsonObject o = v.toObject();
    return PasswordDigest{text(o, "salt"), text(o, "digest"), int(number(o, "iterations"))};
}

// Each collection: its records to and from JSON. A record that is not an object makes the file damaged.
template <typename T, typename From>
bool listFromJson(const QJsonValue& value, QList<T>& out, From from)
{
    // A missing key counts as an empty list, so a list added to a file later does not make the
    // existing files damaged. A key that is present with another type, null included, does.
    if (!value.isArray() && !value.isUndefined())
        return false;
    for (const QJsonValue& entry : value.toArray()) {
        if (!entry.isObject())
            return false;
        // On a false return `out` may already hold the records before the bad one, so the caller
        // has to throw the list away, as load does with its `part`.
        out.append(from(entry.toObject()));
    }
    return true;
}

template <typename T, typename To>
QJsonArray listToJson(const QList<T>& list, To to)
{
    QJsonArray array;
    for (const T& entry : list)
        array.append(to(entry));
    return array;
}

// Files are rewritten whole from the State, so a field has to be added to both the writer and the
// reader: one that is only in the file is lost the next time the file is saved.
QJsonObject accountsToJson(const State& s)
{
    return QJsonObject{
        {"accounts", listToJson(s.accounts, [](const Account& a) {
             return QJsonObject{{"id", a.id}, {"email", a.email}, {"name", a.name}, {"kind", a.kind},
                                {"password", digestToJson(a.password)}, {"created", a.created}};
         })},
        {"supervisions", listToJson(s.supervisions, [](const Supervision& r) {
             return QJsonObject{{"parentId", r.parentId}, {"childId", r.childId}, {"status", r.status}};
         })}};
}

bool accountsFromJson(const QJsonObject& o, State& s)
{
    return listFromJson(o.value("accounts"), s.accounts,
                        [](const QJsonObject& a) {
                            // The values are matched to the struct's fields by position. Most are
                            // strings, so two swapped here or in the struct would still compile
                            // and load into the wrong fields.
                            return Account{text(a, "id"), text(a, "email"), text(a, "name"), text(a, "kind"),
                                           digestFromJson(a.value("password")), number(a, "created")};
                        })
        && listFromJson(o.value("supervisions"), s.supervisions, [](const QJsonObject& r) {
               return Supervision{text(r, "parentId"), text(r, "childId"), text(r, "status")};
           });
}

QJsonObject sessionsToJson(const State& s)
{
    return QJsonObject{
        {"sessions", listToJson(s.sessions, [](const Session& x) {
             return QJsonObject{{"accessDigest", x.accessDigest}, {"refreshDigest", x.refreshDigest},
                                {"accessExpiry", x.accessExpiry}, {"refreshExpiry", x.refreshExpiry},
                                {"userId", x.userId}, {"deviceId", x.deviceId}, {"kind", x.kind},
                                {"ended", x.ended}, {"spentRefreshDigests", QJsonArray::fromStringList(x.spentRefreshDigests)}};
         })},
        {"grants", listToJson(s.grants, [](const Grant& g) {
             return QJsonObject{{"tokenDigest", g.tokenDigest}, {"deviceId", g.deviceId}, {"expiry", g.expiry}};
         })}};
}

bool sessionsFromJson(const QJsonObject& o, State& s)
{
    return listFromJson(o.value("sessions"), s.sessions,
                        [](const QJsonObject& x) {
                            // Filled by position as well, with the two expiries side by side. The
                            // spent digests start empty and are appended below, since they need a
                            // loop.
                            Session session{text(x, "accessDigest"), text(x, "refreshDigest"), number(x, "accessExpiry"),
                                            number(x, "refreshExpiry"), text(x, "userId"), text(x, "deviceId"),
                                            text(x, "kind"), x.value("ended").toBool(), {}};
                            for (const QJsonValue& spent : x.value("spentRefreshDigests").toArray())
                                session.spentRefreshDigests.append(spent.toString());
                            return session;
                        })
        && listFromJson(o.value("grants"), s.grants, [](const QJsonObject& g) {
               return Grant{text(g, "tokenDigest"), text(g, "deviceId"), number(g, "expiry")};
           });
}

QJsonObject devicesToJson(const State& s)
{
    return QJsonObject{{"devices", listToJson(s.devices, [](const Device& d) {
                            return QJsonObject{{"id", d.id}, {"uniqueDeviceId", d.uniqueDeviceId}, {"name", d.name},
                                               {"type", d.type}, {"role", d.role}, {"userId", d.userId},
                                               {"organisationId", d.organisationId}, {"lockPin", digestToJson(d.lockPin)},
                                               {"credentialDigest", d.credentialDigest}, {"wrongPins", d.wrongPins},
                                               {"lockedUntil", d.lockedUntil}, {"restrictions", d.restrictions},
                                               {"revision", d.revision}, {"dnsUrl", d.dnsUrl}, {"revoked", d.revoked},
                                               {"installedApps", d.installedApps},
                                               {"installedAppsReported", d.installedAppsReported},
                                               {"permissions", d.permissions},
                                               {"permissionsReported", d.permissionsReported}};
                        })}};
}

bool devicesFromJson(const QJsonObject& o, State& s)
{
    return listFromJson(o.value("devices"), s.devices, [](const QJsonObject& d) {
        // Set field by field by name, unlike the other records, so the order of the struct's
        // fields does not matter here.
        Device device;
        device.id = text(d, "id");
        device.uniqueDeviceId = text(d, "uniqueDeviceId");
        device.name = text(d, "name");
        device.type = text(d, "type");
        device.role = text(d, "role");
        device.userId = text(d, "userId");
        device.organisationId = text(d, "organisationId");
        device.lockPin = digestFromJson(d.value("lockPin"));
        device.credentialDigest = text(d, "credentialDigest");
        device.wrongPins = int(number(d, "wrongPins"));
        device.lockedUntil = number(d, "lockedUntil");
        device.restrictions = d.value("restrictions").toArray();
        device.revision = number(d, "revision");
        device.dnsUrl = text(d, "dnsUrl");
        device.revoked = d.value("revoked").toBool();
        device.installedApps = d.value("installedApps").toArray();
        device.installedAppsReported = text(d, "installedAppsReported");
        device.permissions = d.value("permissions").toArray();
        device.permissionsReported = text(d, "permissionsReported");
        return device;
    });
}

QJsonObject pairingToJson(const State& s)
{
    return QJsonObject{{"codes", listToJson(s.pairingCodes, [](const PairingCode& c) {
                            return QJsonObject{{"code", c.code}, {"mintDigest", c.mintDigest},
                                               {"uniqueDeviceId", c.uniqueDeviceId}, {"childName", c.childName},
                                               {"lockPin", digestToJson(c.lockPin)}, {"expiry", c.expiry},
                                               {"state", c.state}, {"deviceId", c.deviceId},
                                               {"parentId", c.parentId}, {"polls", c.polls}};
                        })}};
}

bool pairingFromJson(const QJsonObject& o, State& s)
{
    return listFromJson(o.value("codes"), s.pairingCodes, [](const QJsonObject& c) {
        return PairingCode{text(c, "code"), text(c, "mintDigest"), text(c, "uniqueDeviceId"), text(c, "childName"),
                           digestFromJson(c.value("lockPin")), number(c, "expiry"), text(c, "state"),
                           text(c, "deviceId"), text(c, "parentId"), int(number(c, "polls"))};
    });
}

QJsonObject organisationsToJson(const State& s)
{
    return QJsonObject{{"organisations", listToJson(s.organisations, [](const Organisation& g) {
                            return QJsonObject{{"id", g.id}, {"name", g.name},
                                               {"codes", QJsonArray::fromStringList(g.codes)},
                                               {"people", listToJson(g.people, [](const Person& p) {
                                                    return QJsonObject{{"id", p.id}, {"name", p.name}};
                                                })}};
                        })}};
}

bool organisationsFromJson(const QJsonObject& o, State& s)
{
    // The converter must return an Organisation and cannot report a bad "people" list itself, so
    // it notes that in this flag, which is joined to the outer result at the end.
    bool sound = true;
    const bool listed = listFromJson(o.value("organisations"), s.organisations, [&sound](const QJsonObject& g) {
        Organisation organisation{text(g, "id"), text(g, "name"), {}, {}};
        for (const QJsonValue& code : g.value("codes").toArray())
            organisation.codes.append(code.toString());
        // The list is read first and the old flag joined after it, so one failure sticks: with a
        // bad list in the first organisation and a good one in the second, the flag goes false,
        // then true && false, still false.
        sound = listFromJson(g.value("people"), organisation.people,
                             [](const QJsonObject& p) { return Person{text(p, "id"), text(p, "name")}; })
            && sound;
        return organisation;
    });
    return listed && sound;
}

QJsonObject requestsToJson(const State& s)
{
    return QJsonObject{{"requests", listToJson(s.accessRequests, [](const AccessRequest& r) {
                            return QJsonObject{{"id", r.id}, {"deviceId", r.deviceId}, {"host", r.host},
                                               {"relatedHosts", QJsonArray::fromStringList(r.relatedHosts)},
                                               {"blockReason", r.blockReason}, {"reason", r.reason}, {"state", r.state},
                                               {"createdAt", r.createdAt}, {"decidedAt", r.decidedAt}};
                        })}};
}

bool requestsFromJson(const QJsonObject& o, State& s)
{
    return listFromJson(o.value("requests"), s.accessRequests, [](const QJsonObject& r) {
        AccessRequest request{text(r, "id"), text(r, "deviceId"), text(r, "host"), {}, text(r, "blockReason"),
                              text(r, "reason"), text(r, "state"), text(r, "createdAt"), text(r, "decidedAt")};
        for (const QJsonValue& host : r.value("relatedHosts").toArray())
            request.relatedHosts.append(host.toString());
        return request;
    });
}

// One state file with its two converters. The name is held by reference, which works because the
// names above live as long as the program.
struct Collection {
    const QString& file;
    QJsonObject (*toJson)(const State&);
    bool (*fromJson)(const QJsonObject&, State&);
};

// The table that load and transact both walk. A new file needs an entry here, its name in
// Store::fileNames, and its lists added to the merge in load; without the merge its records would
// be read and then dropped.
const QList<Collection>& collections()
{
    static const QList<Collection> list{{accountsFile, accountsToJson, accountsFromJson},
                                        {sessionsFile, sessionsToJson, sessionsFromJson},
                                        {devicesFile, devicesToJson, devicesFromJson},
                                        {pairingFile, pairingToJson, pairingFromJson},
                                        {organisationsFile, organisationsToJson, organisationsFromJson},
                                        {requestsFile, requestsToJson, requestsFromJson}};
    return list;
}

// Compact output with the object's keys in sorted order gives the same bytes for the same records,
// which is what lets transact find the changed files by comparing bytes.
QByteArray bytesOf(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The exclusive lock on the folder's lock file, for as long as it lives.
class FolderLock {
public:
    explicit FolderLock(const QString& folder)
    {
        // A file of its own is locked because saving replaces the state files by renaming: a lock
        // on one of those would stay with the replaced file, and the next process would lock the
        // new one at once.
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/.lock"));
        // O_NOFOLLOW makes the open fail when the lock file is a link, and O_CLOEXEC keeps a
        // program started meanwhile from inheriting the descriptor and holding the lock on.
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        // Waits while another holder has the lock. If the wait itself fails, the descriptor is
        // closed and held() answers false, so callers must ask held() before they touch the files.
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing releases the lock
    }
    // A copy would close the same descriptor a second time, and the first close would already have
    // released the lock.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace

// The first record with the id wins. The pointer leads into the list itself, so changes through it
// are saved by transact, but adding to or removing from that list may leave it dangling.
template <typename T>
static T* findById(QList<T>& list, const QString& id)
{
    for (T& entry : list)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

Account* State::account(const QString& id)
{
    // Empty means "no account" here: without the test, a record loaded without an id would match a
    // caller that has none.
    return id.isEmpty() ? nullptr : findById(accounts, id);
}

Account* State::accountByEmail(const QString& email)
{
    // Only the address asked for is trimmed and lowered; the stored one is compared as it is.
    // Accounts must therefore be stored with their address already trimmed and in lower case, or
    // they are not found.
    const QString wanted = email.trimmed().toLower();
    for (Account& candidate : accounts)
        if (!wanted.isEmpty() && candidate.email == wanted)
            return &candidate;
    return nullptr;
}

// Finds revoked devices too; a caller that must not serve one has to look at `revoked` itself.
Device* State::device(const QString& id)
{
    return id.isEmpty() ? nullptr : findById(devices, id);
}

Organisation* State::organisation(const QString& id)
{
    return id.isEmpty() ? nullptr : findById(organisations, id);
}

Organisation* State::organisationByCode(const QString& code)
{
    // Codes are compared exactly, capitals included, unlike pairing codes. An entry in the file
    // that was not a string loads as an empty code, and the test for empty keeps it from matching.
    for (Organisation& candidate : organisations)
        if (!code.isEmpty() && candidate.codes.contains(code))
            return &candidate;
    return nullptr;
}

// Ignores capitals, so "ab12" finds "AB12". Neither the expiry nor the state is looked at, so an
// expired or already decided code is returned as well.
PairingCode* State::pairingCode(const QString& code)
{
    for (PairingCode& candidate : pairingCodes)
        if (!code.isEmpty() && candidate.code.compare(code, Qt::CaseInsensitive) == 0)
            return &candidate;
    return nullptr;
}

// The path is made absolute once, so a later change of the working directory does not move the
// state. `log` is called without a test, so it must hold a function.
Store::Store(QString folder, std::function<void(const QString&)> log)
    : m_folder(QDir::cleanPath(QDir(folder).absolutePath()))
    , m_log(std::move(log))
{
}

// Also the list of names finishJournal accepts: a collection missing here would make each journal
// that contains it count as damaged. The journal's own name does not belong in it.
const QStringList& Store::fileNames()
{
    static const QStringList names{accountsFile, sessionsFile, devicesFile, pairingFile, organisationsFile, requestsFile};
    return names;
}

// Prepares the folder and tries the lock, but reads no state: a damaged file comes to light at the
// first transaction.
bool Store::open(QString* error)
{
    const QFileInfo info(m_folder);
    // Asked before exists(), which follows links and would answer for the link's target instead.
    if (info.isSymLink()) {
        if (error)
            *error = QStringLiteral("the state folder %1 is a link").arg(m_folder);
        return false;
    }
    if (!info.exists()) {
        // Only its owner reads the accounts' digests. (A folder that exists is left as its owner made
        // it: every file in it is the owner's only anyway.)
        if (!QDir().mkpath(m_folder) || ::chmod(QFile::encodeName(m_folder).constData(), 0700) != 0) {
            if (error)
                *error = QStringLiteral("cannot make the state folder %1").arg(m_folder);
            return false;
        }
    }
    // Asks afresh, because `info` may still hold what it found before the folder was made.
    if (!QFileInfo(m_folder).isDir()) {
        if (error)
            *error = QStringLiteral("%1 is not a folder").arg(m_folder);
        return false;
    }
    QMutexLocker lock(&m_mutex);
    // Taken only to show that the lock file can be made and locked; it is released on return. This
    // waits if another process is in a transaction.
    const FolderLock folderLock(m_folder);
    if (!folderLock.held()) {
        if (error)
            *error = QStringLiteral("cannot lock the state folder %1").arg(m_folder);
        return false;
    }
    return true;
}

// Has four outcomes: the bytes; empty with no flag for a file that is not there; `damaged` for a
// link, a non-file or one that is too large; `unreadable` for a passing failure. Callers must look
// at the flags before the bytes, since empty alone means there is nothing to load.
QByteArray Store::readFile(const QString& name, bool* damaged, bool* unreadable, qint64 largest)
{
    *damaged = false;
    *unreadable = false;
    QFile file(m_folder + u'/' + name);
    const QFileInfo info(file.fileName());
    if (!info.exists() && !info.isSymLink())
        return {};
    if (!info.isSymLink() && info.isFile() && info.size() <= largest) {
        // A file that cannot be opened or read now (no descriptor left, a passing failure) is not
        // damaged: it stays as it is, and the request fails.
        if (!file.open(QIODevice::ReadOnly)) {
            *unreadable = true;
            return {};
        }
        // Asks for one byte over the limit, so a file that grew after its size was checked shows
        // up as too long instead of being cut off without notice.
        const QByteArray bytes = file.read(largest + 1);
        if (bytes.size() < 0) {
            *unreadable = true;
            return {};
        }
        if (bytes.size() <= largest)
            return bytes;
    }
    *damaged = true;
    return {};
}

// The caller must stop when this returns false: the damaged file is still in its place, and going
// on would let the next save replace it.
bool Store::setAside(const QString& from)
{
    const QString aside = from + QStringLiteral(".corrupt.")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
    // QFile::rename does not replace an existing file, so a copy set aside earlier is kept.
    if (!QFile::rename(from, aside)) {
        m_log(QStringLiteral("vesk-account-service: %1 cannot be read and cannot be set aside").arg(from));
        return false;
    }
    m_log(QStringLiteral("vesk-account-service: %1 could not be read; set aside as %2").arg(from, aside));
    return true;
}

bool Store::writeFile(const QString& name, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes to a temporary file and puts it in place at commit, so a reader finds the
    // old content or the new, not a part. The permissions are set before commit, so the file does
    // not appear under its name with wider ones.
    QSaveFile file(m_folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot save %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

// Completes a save that was interrupted after its journal was written. It must run before the
// files are read, since some may hold the new content and others the old. Doing it twice does no
// harm: the same bytes are written again.
bool Store::finishJournal()
{
    bool damaged = false;
    bool unreadable = false;
    // A journal holds at most every file, each as JSON text (escaped: up to twice as long, and more).
    const QByteArray read = readFile(journalFile, &damaged, &unreadable, largestStateFile * 2 * collections().size() + 4096);
    if (unreadable) {
        m_log(QStringLiteral("vesk-account-service: %1/%2 cannot be read now").arg(m_folder, journalFile));
        return false;
    }
    if (read.isEmpty() && !damaged)
        return true;
    const QJsonDocument document = QJsonDocument::fromJson(read);
    const QJsonObject files = document.object().value("files").toObject();
    damaged = damaged || !document.isObject() || files.isEmpty();
    // The whole journal is checked before the first file is written, so a bad entry cannot leave
    // half of it applied. Keys become file names in the folder, hence only the known ones are
    // accepted.
    for (auto it = files.begin(); it != files.end() && !damaged; ++it)
        damaged = !fileNames().contains(it.key()) || !it.value().isString();
    // With the damaged journal out of the way, loading goes on from the files as they stand.
    if (damaged)
        return setAside(m_folder + u'/' + journalFile);
    for (auto it = files.begin(); it != files.end(); ++it) {
        QString error;
        if (!writeFile(it.key(), it.value().toString().toUtf8(), &error)) {
            m_log(QStringLiteral("vesk-account-service: %1").arg(error));
            return false;
        }
    }
    // Failing to remove it fails the load, and must. Say a journal holds accounts and sessions and
    // the next change touches sessions alone, which writes no journal: the old one, still there,
    // would put the earlier sessions back at the following load.
    return QFile::remove(m_folder + u'/' + journalFile);
}

// Fills `state` with the records and `bytes` with each file's content as found, which transact
// compares against. After a false return `state` may be partly filled and must not be used.
bool Store::load(State& state, QHash<QString, QByteArray>& bytes)
{
    if (!finishJournal())
        return false;
    for (const Collection& collection : collections()) {
        bool damaged = false;
        bool unreadable = false;
        const QByteArray read = readFile(collection.file, &damaged, &unreadable, largestStateFile);
        if (unreadable) {
            m_log(QStringLiteral("vesk-account-service: %1/%2 cannot be read now").arg(m_folder, collection.file));
            return false;
        }
        if (!damaged && !read.isEmpty()) {
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(read, &parseError);
            // Each file is read into a State of its own, so the records that came before a bad one
            // do not reach the whole state when the file is judged damaged.
            State part;
            damaged = !document.isObject() || !collection.fromJson(document.object(), part);
            if (!damaged) {
                // The collection's lists, into the whole state.
                state.accounts += part.accounts;
                state.supervisions += part.supervisions;
                state.sessions += part.sessions;
                state.grants += part.grants;
                state.devices += part.devices;
                state.pairingCodes += part.pairingCodes;
                state.organisations += part.organisations;
                state.accessRequests += part.accessRequests;
            }
        }
        if (damaged) {
            // Kept aside for a person to look at; the collection starts again empty.
            if (!setAside(m_folder + u'/' + collection.file))
                return false;
            // Recorded as having no content, so transact writes the file again only once the
            // collection has records.
            bytes.insert(collection.file, QByteArray());
            continue;
        }
        bytes.insert(collection.file, read);
    }
    return true;
}

// `change` cannot call off the save; to change nothing it has to leave the State as it was. It
// must not call transact or read on the same folder: the inner call would wait for a lock that the
// outer one holds until it returns.
bool Store::transact(const std::function<void(State&)>& change, QString* error)
{
    QMutexLocker lock(&m_mutex);
    const FolderLock folderLock(m_folder);
    if (!folderLock.held()) {
        if (error)
            *error = QStringLiteral("cannot lock the state folder");
        return false;
    }
    State state;
    QHash<QString, QByteArray> before;
    if (!load(state, before)) {
        if (error)
            *error = QStringLiteral("the state cannot be read");
        return false;
    }
    change(state);
    QList<std::pair<QString, QByteArray>> changed;
    for (const Collection& collection : collections()) {
        // Compared as bytes, not as records: a file that was edited by hand into another layout is
        // rewritten by the next transaction, even one that changes nothing.
        const QByteArray after = bytesOf(collection.toJson(state));
        if (after == before.value(collection.file))
            continue;
        // A collection that is still empty and has no file needs none.
        if (before.value(collection.file).isEmpty() && after == bytesOf(collection.toJson(State{})))
            continue;
        changed.append({collection.file, after});
    }
    // One changed file needs no journal, as writeFile replaces it in a single step. With an
    // account and its session changed, two files are written, and a stop between them would leave
    // one new and one old.
    if (changed.size() > 1) {
        // The whole change first: from here on it is kept, whatever stops the files' writing.
        QJsonObject files;
        for (const auto& [name, bytes] : changed)
            files.insert(name, QString::fromUtf8(bytes));
        // If this write fails, none of the state files has been touched. Once it succeeds, a
        // failure further down returns false, yet the next load still completes the change.
        if (!writeFile(journalFile, bytesOf(QJsonObject{{"files", files}}), error))
            return false;
    }
    for (const auto& [name, bytes] : changed)
        if (!writeFile(name, bytes, error))
            return false;
    // Left behind, the journal is only written over the same files again by the next transaction.
    if (changed.size() > 1 && !QFile::remove(m_folder + u'/' + journalFile))
        m_log(QStringLiteral("vesk-account-service: cannot remove %1/%2").arg(m_folder, journalFile));
    return true;
}

// Runs as a transaction with a change that only copies, so it waits for the same locks, finishes a
// journal and sets damaged files aside. The result is a copy: changing it saves nothing, and
// another process may have moved on since.
std::optional<State> Store::read(QString* error)
{
    std::optional<State> result;
    if (!transact([&result](State& state) { result = state; }, error))
        return std::nullopt;
    return result;
}

} // namespace account_state
