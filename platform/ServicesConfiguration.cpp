/*
 * Reads service addresses from a "key = value" file and falls back to the build's own address for
 * any service without an accepted one. Reading first walks to the file folder by folder, checking
 * owner and permissions, then hands the bytes to the parser, which judges every value and collects
 * notes about what it ignored. Lookups ask the parsed map first and the built-in table second. One
 * configuration is shared by the whole process behind a mutex and is handed out as a copy.
 */
#include "platform/ServicesConfiguration.h"

#include "platform/BoundedFile.h"
#include "platform/ServiceDefaults.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QMutex>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct ConfiguredServiceKey {
    OutsideService service;
    const char* key;
    const char* builtIn;
};

// Serves both directions: the parser finds a row by its text key, the accessors by its enum value.
// A new service needs a row here, otherwise the lookup by enum answers with the first row.
constexpr ConfiguredServiceKey configuredServiceKeys[] = {
    {OutsideService::account, "account", serviceDefaults::account},
    {OutsideService::prayerData, "prayer-data", serviceDefaults::prayerData},
    {OutsideService::appLookup, "app-lookup", serviceDefaults::appLookup},
    {OutsideService::updateFeed, "update-feed", serviceDefaults::updateFeed},
    {OutsideService::remoteValues, "remote-values", serviceDefaults::remoteValues},
    {OutsideService::analytics, "analytics", serviceDefaults::analytics},
    {OutsideService::siteIcons, "site-icons", serviceDefaults::siteIcons},
};

const ConfiguredServiceKey& configuredServiceKeyOf(OutsideService service)
{
    for (const ConfiguredServiceKey& entry : configuredServiceKeys) {
        if (entry.service == service)
            return entry;
    }
    return configuredServiceKeys[0];
}

QString servicesErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Why an opened folder or file may not steer the application, or nothing when it may.
std::optional<QString> servicesUntrustedBecause(const struct stat& info, uid_t trustedOwner)
{
    // The owner must match exactly; even root's files are refused unless root is the trusted
    // owner.
    if (info.st_uid != trustedOwner)
        return QStringLiteral("it belongs to user %1").arg(info.st_uid);
    // Mode 0644 passes, 0664 fails on the group bit. A sticky folder such as one with mode 1777
    // fails too, as the sticky bit isn't considered.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("group or others may write it");
    return std::nullopt;
}

// Missing is kept apart from refused because the caller treats an absent file as normal and stays
// silent, while a refusal leaves a note.
enum class ServicesReadOutcome { read, missing, refused };

// The whole of `folder`/`name`, walked and checked as the class comment says.
ServicesReadOutcome readServicesFileChecked(const QString& folder, const QString& name,
    const ServicesConfiguration::ReadOptions& options, QByteArray* bytes, QString* refusal)
{
    // Folds dots and doubled slashes in the text before the walk, so "/etc/x/../y" is walked as
    // "/etc/y".
    const QString cleanFolder = QDir::cleanPath(folder);
    if (!cleanFolder.startsWith(QLatin1Char('/'))) {
        *refusal = QStringLiteral("its folder is no absolute path");
        return ServicesReadOutcome::refused;
    }
    const QString checkedFrom = QDir::cleanPath(options.checkedFrom);
    // The added slash keeps siblings apart: from "/home/u", "/home/u/x" is checked but "/home/u2"
    // is not. The root needs its own case, since adding a slash to it would give "//", which
    // matches no path. Folders above the starting point are still opened without following links;
    // only their owner and mode go unchecked.
    const auto isChecked = [&](const QString& path) {
        return checkedFrom == QLatin1String("/") || path == checkedFrom
            || path.startsWith(checkedFrom + QLatin1Char('/'));
    };

    // Each folder is opened relative to the descriptor of the one before, and the checks use fstat
    // on that descriptor. What is checked is therefore what is used, even if a path is renamed or
    // replaced meanwhile.
    bounded::Descriptor current(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QString path = QStringLiteral("/");
    // Works on whatever `current` and `path` hold at the time of the call, so both must be moved
    // on to the same folder before it runs.
    const auto checkFolder = [&]() -> bool {
        if (!isChecked(path))
            return true;
        struct stat info { };
        if (::fstat(current.get(), &info) != 0) {
            *refusal = QStringLiteral("%1 cannot be read: %2").arg(path, servicesErrnoText(errno));
            return false;
        }
        if (const std::optional<QString> why = servicesUntrustedBecause(info, options.trustedOwner)) {
            *refusal = QStringLiteral("the folder %1 is not trusted: %2").arg(path, *why);
            return false;
        }
        return true;
    };
    if (!current.isOpen()) {
        *refusal = QStringLiteral("/ cannot be opened: %1").arg(servicesErrnoText(errno));
        return ServicesReadOutcome::refused;
    }
    if (!checkFolder())
        return ServicesReadOutcome::refused;
    for (const QString& part : cleanFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = path == QLatin1String("/") ? path + part : path + QLatin1Char('/') + part;
        const int fd = ::openat(
            current.get(), QFile::encodeName(part).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            // Saved at once, because the fstatat below may overwrite errno before the message is
            // built.
            const int error = errno;
            if (error == ENOENT)
                return ServicesReadOutcome::missing;
            // A link gives ENOTDIR (or ELOOP), as a file where a folder should be does: tell them apart.
            struct stat link { };
            const bool isLink
                = ::fstatat(current.get(), QFile::encodeName(part).constData(), &link, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISLNK(link.st_mode);
            *refusal = isLink
                ? QStringLiteral("the folder %1 is a link").arg(path)
                : QStringLiteral("the folder %1 cannot be opened: %2").arg(path, servicesErrnoText(error));
            return ServicesReadOutcome::refused;
        }
        current = bounded::Descriptor(fd);
        if (!checkFolder())
            return ServicesReadOutcome::refused;
    }

    // Never blocks on a FIFO, never follows a link.
    const bounded::Descriptor file(::openat(
        current.get(), QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen()) {
        const int error = errno;
        if (error == ENOENT)
            return ServicesReadOutcome::missing;
        *refusal = error == ELOOP ? QStringLiteral("it is a link")
                                  : QStringLiteral("it cannot be opened: %1").arg(servicesErrnoText(error));
        return ServicesReadOutcome::refused;
    }
    struct stat info { };
    if (::fstat(file.get(), &info) != 0) {
        *refusal = QStringLiteral("it cannot be read: %1").arg(servicesErrnoText(errno));
        return ServicesReadOutcome::refused;
    }
    // Opening succeeds for a folder, and with O_NONBLOCK for a FIFO as well, so these are turned
    // away here, before any read.
    if (!S_ISREG(info.st_mode)) {
        *refusal = QStringLiteral("it is no regular file");
        return ServicesReadOutcome::refused;
    }
    // Runs whatever `checkedFrom` says: the file itself is always checked.
    if (const std::optional<QString> why = servicesUntrustedBecause(info, options.trustedOwner)) {
        *refusal = *why;
        return ServicesReadOutcome::refused;
    }
    // One byte more than allowed tells a file that is too large (or grew after fstat).
    const qint64 limit = ServicesConfiguration::maxBytes;
    QByteArray buffer(qsizetype(limit + 1), Qt::Uninitialized);
    qint64 total = 0;
    // A read may return less than asked, so it repeats until the end of the file or a full buffer.
    // With a limit of 100 the buffer holds 101: a file of 100 bytes ends with total 100 and
    // passes, one of 5000 stops at 101 and is refused.
    while (total < buffer.size()) {
        const ssize_t n = ::read(file.get(), buffer.data() + total, size_t(buffer.size() - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *refusal = QStringLiteral("it cannot be read: %1").arg(servicesErrnoText(errno));
            return ServicesReadOutcome::refused;
        }
        if (n == 0)
            break;
        total += n;
    }
    if (total > limit) {
        *refusal = QStringLiteral("it is larger than %1 bytes").arg(limit);
        return ServicesReadOutcome::refused;
    }
    // Cuts off the uninitialized tail. The caller's buffer is written only on this successful
    // path.
    buffer.truncate(qsizetype(total));
    *bytes = buffer;
    return ServicesReadOutcome::read;
}

QMutex installedServicesMutex;
// Hands out a reference to the shared instance, so callers must hold installedServicesMutex for as
// long as they use it. Until something is installed it is empty, and every service gets its
// built-in address.
ServicesConfiguration& installedServicesInstance()
{
    static ServicesConfiguration instance;
    return instance;
}

} // namespace

ServicesConfiguration ServicesConfiguration::read(const QString& folder, const ReadOptions& options)
{
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + QString::fromLatin1(fileName));
    QByteArray bytes;
    QString refusal;
    switch (readServicesFileChecked(folder, QString::fromLatin1(fileName), options, &bytes, &refusal)) {
    case ServicesReadOutcome::missing:
        return {};
    case ServicesReadOutcome::refused: {
        // A refused file contributes no address at all; the note is the only trace of it.
        ServicesConfiguration none;
        none.m_notes << QStringLiteral("%1 is not used (%2); the build's service addresses are.").arg(path, refusal);
        return none;
    }
    case ServicesReadOutcome::read:
        break;
    }
    ServicesConfiguration configuration = fromText(bytes);
    for (QString& note : configuration.m_notes)
        note = path + QStringLiteral(": ") + note;
    return configuration;
}

// Never fails as a whole: a bad line adds a note and parsing goes on, so one mistake doesn't cost
// the other services their addresses.
ServicesConfiguration ServicesConfiguration::fromText(const QByteArray& text)
{
    ServicesConfiguration configuration;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    QMap<QString, int> seenOn;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        const int lineNumber = int(index + 1);
        // Trimming also removes the carriage return of a file with Windows line ends.
        const QString line = lines.at(index).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first equals sign separates, so a value may contain more of them: "a = b=c"
        // gives key "a" and value "b=c".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            configuration.m_notes
                << QStringLiteral("line %1 is no \"key = value\" line; it is ignored.").arg(lineNumber);
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        const ConfiguredServiceKey* entry = nullptr;
        for (const ConfiguredServiceKey& candidate : configuredServiceKeys) {
            if (key == QLatin1String(candidate.key))
                entry = &candidate;
        }
        if (!entry) {
            // The key is shown as plain text only: at most a short, printable piece of it.
            QString shown = key.left(40);
            for (QChar& c : shown) {
                if (!c.isPrint())
                    c = QLatin1Char('?');
            }
            configuration.m_notes
                << QStringLiteral("line %1: the unknown key \"%2\" is ignored.").arg(lineNumber).arg(shown);
            continue;
        }
        if (const auto seen = seenOn.constFind(key); seen != seenOn.cend()) {
            configuration.m_notes << QStringLiteral(
                "line %1: %2 is given again (first on line %3); the last one counts.")
                                         .arg(lineNumber)
                                         .arg(key)
                                         .arg(*seen);
        }
        seenOn.insert(key, lineNumber);
        QString refusal;
        if (const std::optional<QUrl> address = judged(value, &refusal)) {
            configuration.m_addresses.insert(entry->service, *address);
        } else {
            configuration.m_addresses.remove(entry->service);
            configuration.m_notes << QStringLiteral("line %1: %2 is not used (%3); the build's address is.")
                                         .arg(lineNumber)
                                         .arg(key, refusal);
        }
    }
    return configuration;
}

QString ServicesConfiguration::keyOf(OutsideService service)
{
    return QString::fromLatin1(configuredServiceKeyOf(service).key);
}

QUrl ServicesConfiguration::builtIn(OutsideService service)
{
    return QUrl(QString::fromLatin1(configuredServiceKeyOf(service).builtIn));
}

bool ServicesConfiguration::isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Returns the parsed address or nothing, with the reason in `refusal` when that pointer is given.
// Built-in addresses don't pass through here.
std::optional<QUrl> ServicesConfiguration::judged(const QString& text, QString* refusal)
{
    const auto refuse = [refusal](const QString& why) -> std::optional<QUrl> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    const QUrl address(text, QUrl::StrictMode);
    // QUrl gives the scheme in lower case, so "HTTPS" in the file is accepted as well.
    const QString scheme = address.scheme();
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return refuse(QStringLiteral("it is no http or https address with a host"));
    if (scheme == QLatin1String("http") && !isLoopbackHost(address.host()))
        return refuse(QStringLiteral("plain http is taken only for this machine's loopback addresses"));
    return address;
}

// Empty when the file gave no accepted address, which lets a caller tell a configured address from
// the build's own.
std::optional<QUrl> ServicesConfiguration::configured(OutsideService service) const
{
    if (const auto found = m_addresses.constFind(service); found != m_addresses.cend())
        return *found;
    return std::nullopt;
}

QUrl ServicesConfiguration::address(OutsideService service) const
{
    return configured(service).value_or(builtIn(service));
}

ServicesConfiguration ServicesConfiguration::installed()
{
    const QMutexLocker lock(&installedServicesMutex);
    // The copy is made before the lock is released, so the caller can keep using it while another
    // thread installs a new configuration.
    return installedServicesInstance();
}

void ServicesConfiguration::install(ServicesConfiguration configuration)
{
    const QMutexLocker lock(&installedServicesMutex);
    // Replaces the whole configuration rather than merging it; copies handed out earlier keep
    // their old addresses.
    installedServicesInstance() = std::move(configuration);
}

} // namespace platform
