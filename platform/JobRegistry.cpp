#include "platform/JobRegistry.h"

#include "platform/BoundedFile.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

bool isDomain(const QString& domain)
{
    if (domain == QLatin1String("system"))
        return true;
    if (!domain.startsWith(QLatin1String("gui/")))
        return false;
    bool ok = false;
    domain.mid(4).toUInt(&ok);
    return ok;
}

std::optional<JobRegistry::Job> jobFromMap(const QVariantMap& map)
{
    JobRegistry::Job job;
    job.label = map.value(QStringLiteral("Label")).toString();
    for (const QVariant& argument : map.value(QStringLiteral("ProgramArguments")).toList())
        job.programArguments << argument.toString();
    if (job.programArguments.isEmpty() && map.contains(QStringLiteral("Program")))
        job.programArguments << map.value(QStringLiteral("Program")).toString();
    job.runAtLoad = map.value(QStringLiteral("RunAtLoad")).toBool();
    job.keepAlive = map.value(QStringLiteral("KeepAlive")).toBool();
    job.path = map.value(QStringLiteral("Path")).toString();
    if (!isPlainName(job.label) || job.programArguments.isEmpty())
        return std::nullopt;
    return job;
}
} // namespace

using Job = JobRegistry::Job;

JobRegistry::JobRegistry(QString folder)
    : m_folder(QDir::cleanPath(QDir(folder).absolutePath()))
{
}

std::optional<JobRegistry::Record> JobRegistry::record(const QString& serviceTarget) const
{
    const qsizetype slash = serviceTarget.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return std::nullopt;
    const QString domain = serviceTarget.left(slash);
    const QString label = serviceTarget.mid(slash + 1);
    if (!isDomain(domain) || !isPlainName(label))
        return std::nullopt;
    QString domainFolder = domain;
    domainFolder.replace(QLatin1Char('/'), QLatin1Char('_'));
    // A user's record may be that user's own; a system record only the superuser's (or, in a process
    // that does not run as the superuser, its own).
    QList<uid_t> owners = bounded::selfOwners();
    if (domain != QLatin1String("system")) {
        const uid_t user = domain.mid(4).toUInt();
        if (!owners.contains(user))
            owners << user;
    }
    return Record{m_folder + QLatin1Char('/') + domainFolder, QFile::encodeName(label + QStringLiteral(".plist")),
                  owners};
}

std::optional<Job> JobRegistry::readJobFile(const QString& plistPath, QString* error)
{
    const auto bytes = bounded::read(plistPath, {}, error);
    if (!bytes)
        return std::nullopt;
    const auto parsed = plist::parse(*bytes, error);
    if (!parsed)
        return std::nullopt;
    auto job = jobFromMap(parsed->toMap());
    if (!job)
        fail(error, QStringLiteral("Not a job description: ") + plistPath);
    return job;
}

bool JobRegistry::bootstrap(const QString& domain, const QString& plistPath, QString* error)
{
    const auto bytes = bounded::read(plistPath, {}, error);
    if (!bytes)
        return false;
    const auto parsed = plist::parse(*bytes, error);
    if (!parsed)
        return false;
    QVariantMap map = parsed->toMap();
    const auto job = jobFromMap(map);
    if (!job)
        return fail(error, QStringLiteral("Not a job description: ") + plistPath);
    const auto target = record(domain + QLatin1Char('/') + job->label);
    if (!target)
        return fail(error, QStringLiteral("Not a domain: ") + domain);
    map.insert(QStringLiteral("Path"), QDir::cleanPath(plistPath));
    const auto encoded = plist::toBinary(map, error);
    if (!encoded)
        return false;
    // Written through the opened folder: no link on the way can move the record out of the registry.
    const bounded::Descriptor folder = bounded::openFolder(target->folder, true, error);
    if (!folder.isOpen())
        return false;
    struct stat st {};
    if (::fstatat(folder.get(), target->name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return fail(error, QStringLiteral("Service already loaded: %1/%2").arg(domain, job->label));
    return bounded::writeAt(folder.get(), target->name, *encoded, 0644, error);
}

bool JobRegistry::bootout(const QString& serviceTarget, QString* error)
{
    const auto target = record(serviceTarget);
    if (!target)
        return fail(error, QStringLiteral("No such service: ") + serviceTarget);
    const bounded::Descriptor folder = bounded::openFolder(target->folder, false);
    struct stat st {};
    if (!folder.isOpen() || ::fstatat(folder.get(), target->name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(error, QStringLiteral("No such service: ") + serviceTarget);
    if (::unlinkat(folder.get(), target->name.constData(), 0) != 0)
        return fail(error, QStringLiteral("Cannot remove %1 of %2").arg(QFile::decodeName(target->name), target->folder));
    return true;
}

std::optional<Job> JobRegistry::print(const QString& serviceTarget) const
{
    const auto target = record(serviceTarget);
    if (!target)
        return std::nullopt;
    const bounded::Descriptor folder = bounded::openFolder(target->folder);
    if (!folder.isOpen())
        return std::nullopt;
    const auto bytes = bounded::readAt(folder.get(), target->name, {bounded::smallFileLimit, target->owners});
    if (!bytes)
        return std::nullopt;
    const auto parsed = plist::parse(*bytes);
    if (!parsed)
        return std::nullopt;
    return jobFromMap(parsed->toMap());
}

} // namespace platform
