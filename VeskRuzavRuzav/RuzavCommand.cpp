#include "RuzavCommand.h"

#include "RuzavDaemon.h"

#include "platform/JobRegistry.h"
#include "platform/PropertyList.h"
#include "platform/SystemdServiceManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

int runRuzavCommand(const QStringList& arguments, QTextStream& err, const RuzavVerbs& verbs)
{
    const QString verb = arguments.isEmpty() ? QString() : arguments.first();
    const std::pair<const char*, const std::function<int()>*> table[] = {
        {"install", &verbs.install},          {"install-units", &verbs.installUnits},
        {"remove-units", &verbs.removeUnits}, {"watch", &verbs.watch},
        {"dns", &verbs.dns},
    };
    for (const auto& [name, action] : table) {
        if (verb == QLatin1String(name) && *action)
            return (*action)();
    }
    err << "usage: VeskRuzavRuzav install|install-units|remove-units|watch|dns" << Qt::endl;
    return 2;
}

namespace {

QString applicationJobTarget() { return QStringLiteral("system/") + QString::fromLatin1(RuzavPaths::appJobLabel); }

void forgetApplicationJob(const RuzavApplicationJob& job)
{
    job.jobs.bootout(applicationJobTarget());
    QFile::remove(job.plistPath);
}

bool recordApplicationJob(const RuzavApplicationJob& job, const QString& program, QString* error)
{
    const QVariantMap plist{{QStringLiteral("Label"), QString::fromLatin1(RuzavPaths::appJobLabel)},
                            {QStringLiteral("ProgramArguments"), QStringList{program, QStringLiteral("install-units")}}};
    const auto xml = platform::plist::toXml(plist, error);
    if (!xml)
        return false;
    QDir().mkpath(QFileInfo(job.plistPath).path());
    // A new file renamed over the old name: a link there is replaced, never followed.
    QSaveFile out(job.plistPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(*xml) != xml->size()
        || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::ReadOther)
        || !out.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(job.plistPath, out.errorString());
        return false;
    }
    job.jobs.bootout(applicationJobTarget());
    return job.jobs.bootstrap(QStringLiteral("system"), job.plistPath, error);
}

} // namespace

int runInstallUnits(const std::function<int()>& install, const QString& program,
                    const platform::SystemdUnitControl& units, QTextStream& err, const RuzavApplicationJob* job)
{
    if (const int status = install(); status != 0)
        return status;
    QString error;
    if (job && !recordApplicationJob(*job, program, &error)) {
        err << "ruzav: install-units: " << error << Qt::endl;
        return 1;
    }
    if (!units.install(program, &error)) {
        if (job)
            forgetApplicationJob(*job);
        err << "ruzav: install-units: " << error << Qt::endl;
        return 1;
    }
    return 0;
}

int runRemoveUnits(const platform::SystemdUnitControl& units, QTextStream& err, const RuzavApplicationJob* job)
{
    QString error;
    const bool removed = units.remove(&error);
    if (job)
        forgetApplicationJob(*job);
    if (!removed) {
        err << "ruzav: remove-units: " << error << Qt::endl;
        return 1;
    }
    return 0;
}
