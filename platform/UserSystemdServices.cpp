#include "platform/UserSystemdServices.h"

#include "platform/PropertyList.h"
#include "platform/ProcessLauncher.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

// A call to the user's manager waits at most this long.
constexpr int userSystemdCallTimeoutMs = 25000;

} // namespace

UserSystemdServices::UserSystemdServices(QString bundlePath, XdgFolders folders, QDBusConnection sessionBus)
    : m_bundlePath(std::move(bundlePath))
    , m_folders(std::move(folders))
    , m_bus(std::move(sessionBus))
{
}

bool UserSystemdServices::isAvailable(const QDBusConnection& sessionBus)
{
    return sessionBus.isConnected() && sessionBus.interface()
           && sessionBus.interface()->isServiceRegistered(QString::fromLatin1(service)).value();
}

QString UserSystemdServices::unitName(const QString& name)
{
    QString base = name;
    if (base.endsWith(QLatin1String(".plist")))
        base.chop(6);
    return base + QStringLiteral(".service");
}

QString UserSystemdServices::unitPath(const QString& name) const
{
    return m_folders.configHome + QStringLiteral("/systemd/user/") + unitName(name);
}

QStringList UserSystemdServices::command(ServiceKind kind, const QString& name) const
{
    if (kind == ServiceKind::daemon)
        return {};
    return sessionServiceCommand(m_bundlePath, kind, name);
}

QByteArray UserSystemdServices::unitText(ServiceKind kind, const QString& name, QString* error) const
{
    const QStringList program = command(kind, name);
    if (program.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 is not in the application bundle").arg(name);
        return {};
    }
    QStringList exec;
    for (const QString& argument : program) {
        const QString quoted = systemdExecArgument(argument, exec.isEmpty());
        if (quoted.isEmpty()) {
            if (error)
                *error = QStringLiteral("the path cannot be put in a unit: %1").arg(argument);
            return {};
        }
        exec << quoted;
    }
    const QString description =
        kind == ServiceKind::agent ? QStringLiteral("Vesk Redav") : QStringLiteral("Vesk Redav relaunch helper");
    // With the graphical session: the programs need its display, and end with it.
    return QStringLiteral("[Unit]\n"
                          "Description=%1\n"
                          "PartOf=graphical-session.target\n"
                          "After=graphical-session.target\n"
                          "\n"
                          "[Service]\n"
                          "Type=exec\n"
                          "ExecStart=%2\n"
                          "Restart=no\n"
                          "KillMode=process\n"
                          "\n"
                          "[Install]\n"
                          "WantedBy=graphical-session.target\n")
        .arg(description, exec.join(QLatin1Char(' ')))
        .toUtf8();
}

bool UserSystemdServices::call(const QString& method, const QVariantList& arguments, QString* error,
                               QVariantList* reply) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                          QString::fromLatin1(managerInterface), method);
    message.setArguments(arguments);
    const QDBusMessage answer = m_bus.call(message, QDBus::Block, userSystemdCallTimeoutMs);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(answer.errorName(), answer.errorMessage());
        return false;
    }
    if (reply)
        *reply = answer.arguments();
    return true;
}

ServiceStatus UserSystemdServices::status(ServiceKind kind, const QString& name) const
{
    if (command(kind, name).isEmpty())
        return ServiceStatus::notFound;
    QVariantList reply;
    if (!call(QStringLiteral("GetUnitFileState"), {unitName(name)}, nullptr, &reply) || reply.isEmpty())
        return ServiceStatus::notRegistered;
    const QString state = reply.first().toString();
    return state == QLatin1String("enabled") || state == QLatin1String("enabled-runtime") ? ServiceStatus::enabled
                                                                                           : ServiceStatus::notRegistered;
}

bool UserSystemdServices::registerService(ServiceKind kind, const QString& name, QString* error)
{
    const QByteArray text = unitText(kind, name, error);
    if (text.isEmpty() || !writeUserDesktopFile(unitPath(name), text, error))
        return false;
    const QString unit = unitName(name);
    return call(QStringLiteral("Reload"), {}, error)
           && call(QStringLiteral("EnableUnitFiles"), {QStringList{unit}, false, true}, error);
}

bool UserSystemdServices::unregisterService(ServiceKind kind, const QString& name, QString* error)
{
    if (command(kind, name).isEmpty()) {
        if (error)
            *error = QStringLiteral("%1 is not in the application bundle").arg(name);
        return false;
    }
    const QString unit = unitName(name);
    if (!call(QStringLiteral("DisableUnitFiles"), {QStringList{unit}, false}, error))
        return false;
    if (QFileInfo::exists(unitPath(name)) && !QFile::remove(unitPath(name))) {
        if (error)
            *error = QStringLiteral("cannot remove %1").arg(unitPath(name));
        return false;
    }
    return call(QStringLiteral("Reload"), {}, error);
}

std::unique_ptr<ServiceManager> makeSessionServiceManager(const QString& bundlePath, const XdgFolders& folders,
                                                          const QDBusConnection& sessionBus)
{
    if (UserSystemdServices::isAvailable(sessionBus))
        return std::make_unique<UserSystemdServices>(bundlePath, folders, sessionBus);
    return std::make_unique<XdgLoginItems>(bundlePath, folders);
}

std::unique_ptr<ServiceManager> makeSystemdServiceManager(const QString& bundlePath, SystemdServiceManager::Options system,
                                                          const XdgFolders& folders, const QDBusConnection& sessionBus)
{
    return std::make_unique<SplitServiceManager>(makeSessionServiceManager(bundlePath, folders, sessionBus),
                                                 std::make_unique<SystemdServiceManager>(std::move(system)));
}

namespace {

// The session's services the bundle carries: its login items by bundle identifier, its launch agents by
// property-list file name.
QList<std::pair<ServiceKind, QString>> bundleSessionServices(const QString& bundlePath)
{
    QList<std::pair<ServiceKind, QString>> services;
    const QString library = bundlePath + QStringLiteral("/Contents/Library/");
    const QDir items(library + QStringLiteral("LoginItems"));
    for (const QString& app : items.entryList({QStringLiteral("*.app")}, QDir::Dirs)) {
        QFile info(items.filePath(app) + QStringLiteral("/Contents/Info.plist"));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        const auto parsed = plist::parse(info.read(1024 * 1024));
        const QString identifier = parsed ? parsed->toMap().value(QStringLiteral("CFBundleIdentifier")).toString() : QString();
        if (!identifier.isEmpty())
            services.append({ServiceKind::loginItem, identifier});
    }
    for (const QString& agent : QDir(library + QStringLiteral("LaunchAgents")).entryList({QStringLiteral("*.plist")}, QDir::Files))
        services.append({ServiceKind::agent, agent});
    return services;
}

} // namespace

bool removeApplicationFromDesktop(const QString& bundlePath, DesktopIntegration& integration, const XdgFolders& folders,
                                  ProgramProcesses& processes, const QDBusConnection& sessionBus, QString* error)
{
    bool ok = true;
    const auto failed = [&](const QString& reason) {
        if (ok && error)
            *error = reason;
        ok = false;
    };
    RecordingProcessLauncher noLaunches;
    PrayerWidgetProcess(bundlePath, processes, noLaunches).stop();
    if (UserSystemdServices::isAvailable(sessionBus)) {
        UserSystemdServices units(bundlePath, folders, sessionBus);
        for (const auto& [kind, name] : bundleSessionServices(bundlePath)) {
            QString reason;
            if (QFileInfo::exists(units.unitPath(name)) && !units.unregisterService(kind, name, &reason))
                failed(reason);
        }
    }
    QString reason;
    if (!integration.uninstall(&reason))
        failed(reason);
    return ok;
}

SplitServiceManager::SplitServiceManager(std::unique_ptr<ServiceManager> session, std::unique_ptr<ServiceManager> system)
    : m_session(std::move(session))
    , m_system(std::move(system))
{
}

ServiceManager& SplitServiceManager::managerFor(ServiceKind kind) const
{
    return kind == ServiceKind::daemon ? *m_system : *m_session;
}

ServiceStatus SplitServiceManager::status(ServiceKind kind, const QString& name) const
{
    return managerFor(kind).status(kind, name);
}

bool SplitServiceManager::registerService(ServiceKind kind, const QString& name, QString* error)
{
    return managerFor(kind).registerService(kind, name, error);
}

bool SplitServiceManager::unregisterService(ServiceKind kind, const QString& name, QString* error)
{
    return managerFor(kind).unregisterService(kind, name, error);
}

bool SplitServiceManager::approvalIsAskedAgainByRegistering(ServiceKind kind) const
{
    return managerFor(kind).approvalIsAskedAgainByRegistering(kind);
}

} // namespace platform
