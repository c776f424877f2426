#include "platform/JobRegistry.h"

#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    : m_folder(QDir::cleanPath(folder))
{
}

std::optional<QString> JobRegistry::recordPath(const QString& serviceTarget) const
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
    return m_folder + QLatin1Char('/') + domainFolder + QLatin1Char('/') + label + QStringLiteral(".plist");
}

std::optional<Job> JobRegistry::readJobFile(const QString& plistPath, QString* error)
{
    QFile file(plistPath);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("Cannot read %1: %2").arg(plistPath, file.errorString()));
        return std::nullopt;
    }
    const auto parsed = plist::parse(file.readAll(), error);
    if (!parsed)
        return std::nullopt;
    auto job = jobFromMap(parsed->toMap());
    if (!job)
        fail(error, QStringLiteral("Not a job description: ") + plistPath);
    return job;
}

bool JobRegistry::bootstrap(const QString& domain, const QString& plistPath, QString* error)
{
    QFile file(plistPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Cannot read %1: %2").arg(plistPath, file.errorString()));
    const auto parsed = plist::parse(file.readAll(), error);
    if (!parsed)
        return false;
    QVariantMap map = parsed->toMap();
    const auto job = jobFromMap(map);
    if (!job)
        return fail(error, QStringLiteral("Not a job description: ") + plistPath);
    const auto record = recordPath(domain + QLatin1Char('/') + job->label);
    if (!record)
        return fail(error, QStringLiteral("Not a domain: ") + domain);
    if (QFile::exists(*record))
        return fail(error, QStringLiteral("Service already loaded: %1/%2").arg(domain, job->label));
    map.insert(QStringLiteral("Path"), QDir::cleanPath(plistPath));
    const auto bytes = plist::toBinary(map, error);
    if (!bytes)
        return false;
    if (!QDir().mkpath(QFileInfo(*record).path()))
        return fail(error, QStringLiteral("Cannot create ") + QFileInfo(*record).path());
    QSaveFile out(*record);
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit())
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(*record, out.errorString()));
    return true;
}

bool JobRegistry::bootout(const QString& serviceTarget, QString* error)
{
    const auto record = recordPath(serviceTarget);
    if (!record || !QFile::exists(*record))
        return fail(error, QStringLiteral("No such service: ") + serviceTarget);
    if (!QFile::remove(*record))
        return fail(error, QStringLiteral("Cannot remove ") + *record);
    return true;
}

std::optional<Job> JobRegistry::print(const QString& serviceTarget) const
{
    const auto record = recordPath(serviceTarget);
    if (!record)
        return std::nullopt;
    QFile file(*record);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto parsed = plist::parse(file.readAll());
    if (!parsed)
        return std::nullopt;
    return jobFromMap(parsed->toMap());
}

} // namespace platform
