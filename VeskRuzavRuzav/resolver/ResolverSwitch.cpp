#include "ResolverSwitch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::bounded::Descriptor;

const char* const ResolverSwitch::resolvConf = "etc/resolv.conf";
const char* const ResolverSwitch::resolvedDropIn = "etc/systemd/resolved.conf.d/99-vesk-redav.conf";
const char* const ResolverSwitch::networkManagerDropIn = "etc/NetworkManager/conf.d/99-vesk-redav.conf";
const char* const ResolverSwitch::firefoxPolicies = "etc/firefox-esr/policies/policies.json";
const char* const ResolverSwitch::chromiumPolicy = "etc/chromium/policies/managed/vesk-redav.json";

namespace {

// Bounds for what is read back: the files replaced here are small; the record holds them all.
constexpr qint64 savedFileLimit = 1024 * 1024;
constexpr qint64 recordLimit = 8 * 1024 * 1024;

const QString kindAbsent = QStringLiteral("absent");
const QString kindFile = QStringLiteral("file");
const QString kindLink = QStringLiteral("link");
const QString kindAbsentFolder = QStringLiteral("absentFolder");

// Where /etc/resolv.conf points when systemd-resolved's stub listener serves the machine.
const QStringList resolvedStubTargets{QStringLiteral("/run/systemd/resolve/stub-resolv.conf"),
                                      QStringLiteral("/usr/lib/systemd/resolv.conf"),
                                      QStringLiteral("/lib/systemd/resolv.conf")};

void fail(QString* error, const QString& reason)
{
    if (error && error->isEmpty())
        *error = reason;
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// A folder another user could change under us: not ours, or writable by a group or by others (a
// superuser's sticky folder excepted, as /tmp).
bool isTrustedFolder(const struct stat& st)
{
    if (!S_ISDIR(st.st_mode) || !platform::bounded::selfOwners().contains(st.st_uid))
        return false;
    const bool stickyRootFolder = st.st_uid == 0 && (st.st_mode & S_ISVTX);
    if ((st.st_mode & S_IWOTH) && !stickyRootFolder)
        return false;
    if ((st.st_mode & S_IWGRP) && !stickyRootFolder && st.st_gid != 0)
        return false;
    return true;
}

// Opens the absolute folder `path` from "/", one component at a time, never through a link, each
// folder checked. A missing component at index `createFrom` or deeper is made (0755) once `onCreate`
// agrees to it (it records the folder first).
Descriptor openCheckedFolder(const QString& path, qsizetype createFrom,
                             const std::function<bool(const QString& folder)>& onCreate, QString* error)
{
    Descriptor current(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QString walked;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = -1; i < parts.size(); ++i) {
        if (i >= 0) {
            const QString& part = parts[i];
            if (part == QLatin1String(".") || part == QLatin1String("..")) {
                fail(error, QStringLiteral("Not a plain path: ") + path);
                return {};
            }
            walked += QLatin1Char('/') + part;
            const QByteArray name = QFile::encodeName(part);
            int fd = ::openat(current.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT && onCreate && i >= createFrom) {
                if (!onCreate(walked))
                    return {};
                if (::mkdirat(current.get(), name.constData(), 0755) != 0 && errno != EEXIST) {
                    fail(error, QStringLiteral("Cannot create %1: %2").arg(walked, systemError()));
                    return {};
                }
                fd = ::openat(current.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            }
            if (fd < 0) {
                fail(error, QStringLiteral("Cannot open %1 as a folder: %2").arg(walked, systemError()));
                return {};
            }
            current = Descriptor(fd);
        }
        struct stat st {};
        if (!current.isOpen() || ::fstat(current.get(), &st) != 0 || !isTrustedFolder(st)) {
            fail(error, QStringLiteral("Another user could change %1").arg(walked.isEmpty() ? "/" : walked));
            return {};
        }
    }
    return current;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray temporaryPrefix(const QByteArray& name) { return '.' + name + ".vesk-"; }

QByteArray temporaryName(const QByteArray& name)
{
    return temporaryPrefix(name) + QByteArray::number(QRandomGenerator::global()->generate(), 16);
}

// Temporary files of `name` that a stop in the middle of a write left behind.
void removeStaleTemporaries(int folder, const QByteArray& name)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    const QByteArray prefix = temporaryPrefix(name);
    QList<QByteArray> stale;
    while (const dirent* entry = ::readdir(entries)) {
        if (QByteArray(entry->d_name).startsWith(prefix))
            stale << QByteArray(entry->d_name);
    }
    ::closedir(entries);
    for (const QByteArray& entry : stale)
        ::unlinkat(folder, entry.constData(), 0);
}

// Replaces `name` in `folder` with a file of `bytes`, mode and owner: a new file beside it, flushed,
// then renamed over it (a link there is replaced, never followed), and the folder flushed.
bool replaceWithFile(int folder, const QByteArray& name, const QByteArray& bytes, mode_t mode, uid_t uid,
                     gid_t gid, QString* error)
{
    removeStaleTemporaries(folder, name);
    const QByteArray temporary = temporaryName(name);
    Descriptor out(::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    bool done = out.isOpen() && writeAll(out.get(), bytes) && ::fchown(out.get(), uid, gid) == 0
        && ::fchmod(out.get(), mode) == 0 && ::fsync(out.get()) == 0
        && ::renameat(folder, temporary.constData(), folder, name.constData()) == 0;
    if (!done) {
        fail(error, QStringLiteral("Cannot write %1: %2").arg(QFile::decodeName(name), systemError()));
        if (out.isOpen())
            ::unlinkat(folder, temporary.constData(), 0);
        return false;
    }
    ::fsync(folder);
    return true;
}

bool replaceWithLink(int folder, const QByteArray& name, const QByteArray& target, uid_t uid, gid_t gid,
                     QString* error)
{
    removeStaleTemporaries(folder, name);
    const QByteArray temporary = temporaryName(name);
    if (::symlinkat(target.constData(), folder, temporary.constData()) != 0) {
        fail(error, QStringLiteral("Cannot link %1: %2").arg(QFile::decodeName(name), systemError()));
        return false;
    }
    if (::fchownat(folder, temporary.constData(), uid, gid, AT_SYMLINK_NOFOLLOW) != 0
        || ::renameat(folder, temporary.constData(), folder, name.constData()) != 0) {
        fail(error, QStringLiteral("Cannot link %1: %2").arg(QFile::decodeName(name), systemError()));
        ::unlinkat(folder, temporary.constData(), 0);
        return false;
    }
    ::fsync(folder);
    return true;
}

// A numeric IPv4 or IPv6 address and nothing else: it is written into the resolvers' files.
bool isAddress(const QString& address)
{
    const QByteArray text = address.toLatin1();
    if (text.isEmpty() || text.size() > 45 || QString::fromLatin1(text) != address)
        return false;
    unsigned char parsed[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, text.constData(), parsed) == 1 || ::inet_pton(AF_INET6, text.constData(), parsed) == 1;
}

QByteArray firefoxPoliciesOver(const QByteArray& original)
{
    QJsonObject document = QJsonDocument::fromJson(original).object();
    QJsonObject policies = document.value(QStringLiteral("policies")).toObject();
    QJsonObject doh = policies.value(QStringLiteral("DNSOverHTTPS")).toObject();
    doh.insert(QStringLiteral("Enabled"), false);
    doh.insert(QStringLiteral("Locked"), true);
    policies.insert(QStringLiteral("DNSOverHTTPS"), doh);
    document.insert(QStringLiteral("policies"), policies);
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

const QByteArray ownMark = "# Written by Vesk Redav while Safe Internet is on; removed when it goes off.\n";

} // namespace

namespace {
const char* const ownFiles[] = {ResolverSwitch::resolvConf, ResolverSwitch::resolvedDropIn,
                                ResolverSwitch::networkManagerDropIn, ResolverSwitch::firefoxPolicies,
                                ResolverSwitch::chromiumPolicy};
} // namespace

QJsonObject ResolverSwitch::Saved::toJson() const
{
    QJsonObject object{{"path", path}, {"kind", kind}};
    if (kind == kindFile) {
        object.insert("content", QString::fromLatin1(content.toBase64()));
        object.insert("mode", int(mode));
    }
    if (kind == kindLink)
        object.insert("target", QString::fromLatin1(target.toBase64()));
    if (kind == kindFile || kind == kindLink) {
        object.insert("uid", qint64(uid));
        object.insert("gid", qint64(gid));
    }
    return object;
}

std::optional<ResolverSwitch::Saved> ResolverSwitch::Saved::fromJson(const QJsonObject& object)
{
    Saved saved;
    saved.path = object.value("path").toString();
    saved.kind = object.value("kind").toString();
    // Only the files written here and the folders above them: the record never names anything else.
    const bool isFolderOfOurs = std::any_of(std::begin(ownFiles), std::end(ownFiles), [&](const char* file) {
        return QLatin1String(file).startsWith(saved.path + QLatin1Char('/'));
    });
    const bool isFileOfOurs = std::any_of(std::begin(ownFiles), std::end(ownFiles),
                                          [&](const char* file) { return saved.path == QLatin1String(file); });
    if (saved.kind == kindAbsentFolder ? !isFolderOfOurs : !isFileOfOurs)
        return std::nullopt;
    if (saved.kind == kindFile) {
        const auto content = QByteArray::fromBase64Encoding(object.value("content").toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!content || !object.value("mode").isDouble())
            return std::nullopt;
        saved.content = *content;
        saved.mode = mode_t(object.value("mode").toInt()) & 07777;
    } else if (saved.kind == kindLink) {
        const auto target = QByteArray::fromBase64Encoding(object.value("target").toString().toLatin1(),
                                                           QByteArray::AbortOnBase64DecodingErrors);
        if (!target || target.decoded.isEmpty())
            return std::nullopt;
        saved.target = *target;
    } else if (saved.kind != kindAbsent && saved.kind != kindAbsentFolder) {
        return std::nullopt;
    }
    if (saved.kind == kindFile || saved.kind == kindLink) {
        if (!object.value("uid").isDouble() || !object.value("gid").isDouble())
            return std::nullopt;
        saved.uid = uid_t(object.value("uid").toInteger());
        saved.gid = gid_t(object.value("gid").toInteger());
    }
    return saved;
}

const ResolverSwitch::Saved* ResolverSwitch::Record::find(const QString& path) const
{
    for (const Saved& s : saved)
        if (s.path == path)
            return &s;
    return nullptr;
}

ResolverSwitch::ResolverSwitch(ResolverSwitchOptions options)
    : m_options(std::move(options))
    , m_root(QDir::cleanPath(m_options.root))
    , m_stateFile(m_options.stateFile.isEmpty() ? defaultStateFile(m_options.root) : QDir::cleanPath(m_options.stateFile))
{
}

QString ResolverSwitch::defaultStateFile(const QString& root)
{
    return QDir::cleanPath(root + QStringLiteral("/var/lib/vesk-redav/resolver-state.json"));
}

bool ResolverSwitch::step(const QString& name, QString* error)
{
    if (!m_options.beforeStep || m_options.beforeStep(name))
        return true;
    m_stopped = true;
    fail(error, QStringLiteral("Stopped before: ") + name);
    return false;
}

Descriptor ResolverSwitch::openFolder(const QString& relative, Record* record, QString* error)
{
    const qsizetype rootDepth = m_root.split(QLatin1Char('/'), Qt::SkipEmptyParts).size();
    std::function<bool(const QString&)> onCreate;
    if (record) {
        onCreate = [&](const QString& folder) {
            const QString path = folder.mid(m_root == QLatin1String("/") ? 1 : m_root.size() + 1);
            if (!record->find(path)) {
                record->saved << Saved{path, kindAbsentFolder};
                if (!writeRecord(*record, error))
                    return false;
            }
            return step(QStringLiteral("create ") + path, error);
        };
    }
    return openCheckedFolder(m_root + QLatin1Char('/') + relative, rootDepth, onCreate, error);
}

bool ResolverSwitch::hasRecord() const
{
    struct stat st {};
    return ::lstat(QFile::encodeName(m_stateFile).constData(), &st) == 0;
}

std::optional<ResolverSwitch::Record> ResolverSwitch::readRecord(QString* error) const
{
    QString reason;
    const Descriptor folder = openCheckedFolder(QFileInfo(m_stateFile).path(), 0, {}, &reason);
    if (!folder.isOpen()) {
        fail(error, reason);
        return std::nullopt;
    }
    const auto bytes = platform::bounded::readAt(folder.get(), QFile::encodeName(QFileInfo(m_stateFile).fileName()),
                                                 {recordLimit, platform::bounded::selfOwners()}, &reason);
    if (!bytes) {
        fail(error, reason);
        return std::nullopt;
    }
    const QJsonObject object = QJsonDocument::fromJson(*bytes).object();
    Record record;
    record.address = object.value("address").toString();
    const QJsonValue saved = object.value("saved");
    if (!isAddress(record.address) || !saved.isArray()) {
        fail(error, QStringLiteral("Cannot understand ") + m_stateFile);
        return std::nullopt;
    }
    for (const QJsonValue& entry : saved.toArray()) {
        const auto s = Saved::fromJson(entry.toObject());
        if (!s) {
            fail(error, QStringLiteral("Cannot understand ") + m_stateFile);
            return std::nullopt;
        }
        record.saved << *s;
    }
    return record;
}

bool ResolverSwitch::writeRecord(const Record& record, QString* error) const
{
    QJsonArray saved;
    for (const Saved& s : record.saved)
        saved.append(s.toJson());
    const QJsonObject object{{"address", record.address}, {"saved", saved}};
    const QFileInfo file(m_stateFile);
    const Descriptor folder = openCheckedFolder(file.path(), 0, [](const QString&) { return true; }, error);
    return folder.isOpen()
        && replaceWithFile(folder.get(), QFile::encodeName(file.fileName()), QJsonDocument(object).toJson(QJsonDocument::Compact),
                           0600, ::geteuid(), ::getegid(), error);
}

bool ResolverSwitch::removeRecord(QString* error) const
{
    const QFileInfo file(m_stateFile);
    const Descriptor folder = openCheckedFolder(file.path(), 0, {}, nullptr);
    if (!folder.isOpen())
        return true; // no folder, no record
    removeStaleTemporaries(folder.get(), QFile::encodeName(file.fileName()));
    if (::unlinkat(folder.get(), QFile::encodeName(file.fileName()).constData(), 0) != 0 && errno != ENOENT) {
        fail(error, QStringLiteral("Cannot remove %1: %2").arg(m_stateFile, systemError()));
        return false;
    }
    ::fsync(folder.get());
    return true;
}

bool ResolverSwitch::placeFile(Record& record, const QString& path,
                               const std::function<QByteArray(const Saved&)>& content, QString* error)
{
    const QFileInfo relative(path);
    const Descriptor folder = openFolder(relative.path(), &record, error);
    if (!folder.isOpen())
        return false;
    const QByteArray name = QFile::encodeName(relative.fileName());
    if (!record.find(path)) {
        Saved saved{path, kindAbsent};
        struct stat st {};
        if (::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            saved.uid = st.st_uid;
            saved.gid = st.st_gid;
            if (S_ISLNK(st.st_mode)) {
                QByteArray target(PATH_MAX, Qt::Uninitialized);
                const ssize_t n = ::readlinkat(folder.get(), name.constData(), target.data(), size_t(target.size()));
                if (n <= 0 || n >= target.size()) {
                    fail(error, QStringLiteral("Cannot read the link %1: %2").arg(path, systemError()));
                    return false;
                }
                target.truncate(n);
                saved.kind = kindLink;
                saved.target = target;
            } else if (S_ISREG(st.st_mode)) {
                const auto bytes = platform::bounded::readAt(folder.get(), name, {savedFileLimit, {}}, error);
                if (!bytes)
                    return false;
                saved.kind = kindFile;
                saved.content = *bytes;
                saved.mode = st.st_mode & 07777;
            } else {
                fail(error, QStringLiteral("Neither a file nor a link: ") + path);
                return false;
            }
        } else if (errno != ENOENT) {
            fail(error, QStringLiteral("Cannot read %1: %2").arg(path, systemError()));
            return false;
        }
        record.saved << saved;
        if (!writeRecord(record, error))
            return false;
    }
    const Saved& original = *record.find(path);
    if (!step(QStringLiteral("write ") + path, error))
        return false;
    // A file that was there keeps its mode and owner; a new one is the superuser's, readable by all.
    const bool wasFile = original.kind == kindFile;
    return replaceWithFile(folder.get(), name, content(original), wasFile ? original.mode : 0644,
                           wasFile ? original.uid : ::geteuid(), wasFile ? original.gid : ::getegid(), error);
}

bool ResolverSwitch::resolvConfIsResolvedStub() const
{
    QString ignored;
    const Descriptor etc = openCheckedFolder(m_root + QStringLiteral("/etc"), 0, {}, &ignored);
    if (!etc.isOpen())
        return false;
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlinkat(etc.get(), "resolv.conf", target.data(), size_t(target.size()));
    if (n <= 0 || n >= target.size())
        return false;
    target.truncate(n);
    // Read as the machine would, from /etc, whatever root the switch acts under.
    const QString resolved = QDir::cleanPath(QDir(QStringLiteral("/etc")).absoluteFilePath(QFile::decodeName(target)));
    return resolvedStubTargets.contains(resolved);
}

bool ResolverSwitch::apply(const QString& forwarderAddress, QString* error)
{
    if (!isAddress(forwarderAddress)) {
        fail(error, QStringLiteral("Not an address: ") + forwarderAddress);
        return false;
    }
    m_stopped = false;
    QString readError;
    std::optional<Record> existing;
    if (hasRecord()) {
        existing = readRecord(&readError);
        if (!existing) {
            // What was there before is in that record alone: nothing is changed over it.
            fail(error, readError);
            return false;
        }
    }
    Record record = existing.value_or(Record{});
    record.address = forwarderAddress;
    if (applySteps(record, forwarderAddress, error))
        return true;
    if (!m_stopped)
        restore();
    return false;
}

bool ResolverSwitch::applySteps(Record& record, const QString& address, QString* error)
{
    if (!writeRecord(record, error))
        return false;
    const QByteArray addressBytes = address.toLatin1();

    if (!placeFile(record, firefoxPolicies,
                   [](const Saved& original) {
                       return firefoxPoliciesOver(original.kind == kindFile ? original.content : QByteArray());
                   },
                   error))
        return false;
    if (!placeFile(record, chromiumPolicy,
                   [](const Saved&) { return QByteArray("{\"DnsOverHttpsMode\": \"off\"}\n"); }, error))
        return false;

    const bool networkManager = m_options.system.isNetworkManagerPresent();
    struct stat st {};
    const bool networkManagerInstalled =
        ::lstat(QFile::encodeName(m_root + QStringLiteral("/etc/NetworkManager")).constData(), &st) == 0;
    if (networkManager || networkManagerInstalled) {
        // Neither resolv.conf nor systemd-resolved hears from NetworkManager while this is in place.
        if (!placeFile(record, networkManagerDropIn,
                       [](const Saved&) { return ownMark + "[main]\ndns=none\n"; }, error))
            return false;
        if (networkManager) {
            if (!step(QStringLiteral("reload NetworkManager"), error))
                return false;
            if (!m_options.system.reloadNetworkManager()) {
                fail(error, QStringLiteral("NetworkManager did not reload"));
                return false;
            }
        }
    }

    const bool resolved = m_options.system.isResolvedActive();
    if (resolved) {
        // The empty assignments clear the servers and domains of the files before this one.
        const QByteArray dropIn = ownMark + "[Resolve]\nDNS=\nDNS=" + addressBytes + "\nDomains=\nDomains=~.\nDNSOverTLS=no\n";
        if (!placeFile(record, resolvedDropIn, [&](const Saved&) { return dropIn; }, error))
            return false;
        if (!step(QStringLiteral("reload systemd-resolved"), error))
            return false;
        if (!m_options.system.reloadResolved()) {
            fail(error, QStringLiteral("systemd-resolved did not reload"));
            return false;
        }
    }
    if (!resolved || !resolvConfIsResolvedStub()) {
        const QByteArray conf = ownMark + "nameserver " + addressBytes + "\noptions edns0\n";
        if (!placeFile(record, resolvConf, [&](const Saved&) { return conf; }, error))
            return false;
    }
    return true;
}

bool ResolverSwitch::putBack(const Saved& saved, QString* error)
{
    const QFileInfo relative(saved.path);
    QString reason;
    const Descriptor folder = openFolder(relative.path(), nullptr, &reason);
    const QByteArray name = QFile::encodeName(relative.fileName());
    if (!folder.isOpen()) {
        // Nothing can be in a folder that is gone.
        if (saved.kind == kindAbsent || saved.kind == kindAbsentFolder)
            return true;
        fail(error, reason);
        return false;
    }
    if (saved.kind == kindFile)
        return replaceWithFile(folder.get(), name, saved.content, saved.mode, saved.uid, saved.gid, error);
    if (saved.kind == kindLink)
        return replaceWithLink(folder.get(), name, saved.target, saved.uid, saved.gid, error);
    if (saved.kind == kindAbsent) {
        removeStaleTemporaries(folder.get(), name);
        if (::unlinkat(folder.get(), name.constData(), 0) != 0 && errno != ENOENT) {
            fail(error, QStringLiteral("Cannot remove %1: %2").arg(saved.path, systemError()));
            return false;
        }
        ::fsync(folder.get());
        return true;
    }
    // A folder made here goes only when empty: what someone else put in it since stays.
    if (::unlinkat(folder.get(), name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT && errno != ENOTEMPTY
        && errno != EEXIST) {
        fail(error, QStringLiteral("Cannot remove %1: %2").arg(saved.path, systemError()));
        return false;
    }
    ::fsync(folder.get());
    return true;
}

bool ResolverSwitch::restore(QString* error)
{
    m_stopped = false;
    if (!hasRecord())
        return true;
    auto record = readRecord(error);
    if (!record)
        return false;
    bool resolvedChanged = false;
    bool networkManagerChanged = false;
    bool allBack = true;
    // Last change first: files before the folders made for them.
    for (auto it = record->saved.crbegin(); it != record->saved.crend(); ++it) {
        if (!step(QStringLiteral("put back ") + it->path, error))
            return false;
        if (putBack(*it, error)) {
            resolvedChanged = resolvedChanged || it->path == QLatin1String(resolvedDropIn);
            networkManagerChanged = networkManagerChanged || it->path == QLatin1String(networkManagerDropIn);
        } else {
            allBack = false;
        }
    }
    // What could not be put back stays recorded, all of it, for the next attempt.
    if (!allBack)
        return false;
    // The services read the files again before the record goes: a stop in between repeats this.
    bool reloaded = true;
    if ((resolvedChanged || networkManagerChanged) && !step(QStringLiteral("reload"), error))
        return false;
    if (resolvedChanged && m_options.system.isResolvedActive() && !m_options.system.reloadResolved()) {
        fail(error, QStringLiteral("systemd-resolved did not reload"));
        reloaded = false;
    }
    if (networkManagerChanged && m_options.system.isNetworkManagerPresent() && !m_options.system.reloadNetworkManager()) {
        fail(error, QStringLiteral("NetworkManager did not reload"));
        reloaded = false;
    }
    if (!removeRecord(error))
        return false;
    return reloaded;
}

bool ResolverSwitch::recover(const std::optional<QString>& forwarderAddress, QString* error)
{
    if (forwarderAddress)
        return apply(*forwarderAddress, error);
    return restore(error);
}
