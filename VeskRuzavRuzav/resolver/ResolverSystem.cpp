/*
 * Builds the four system actions that the resolver switch calls, each a blocking exchange on D-Bus
 * with systemd or NetworkManager. Both overDBus forms hand a connection source to one shared
 * builder, and the lambdas it returns ask that source for the connection when they run. Failures
 * come back as plain false, without a reason, so a refused call and an unreachable service look
 * the same to the caller.
 */
#include "ResolverSwitch.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <functional>

namespace {

// Applies to each call made through callOn; isResolvedActiveOn makes two in a row, so it can wait
// up to 20 seconds.
constexpr int busTimeoutMs = 10'000;
const QString systemdService = QStringLiteral("org.freedesktop.systemd1");
const QString systemdPath = QStringLiteral("/org/freedesktop/systemd1");
const QString systemdManager = QStringLiteral("org.freedesktop.systemd1.Manager");
const QString resolvedUnit = QStringLiteral("systemd-resolved.service");
const QString networkManagerService = QStringLiteral("org.freedesktop.NetworkManager");

QDBusMessage callOn(const QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                           const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, busTimeoutMs);
}

bool isResolvedActiveOn(const QDBusConnection& bus)
{
    const QDBusMessage unit = callOn(bus, systemdService, systemdPath, systemdManager, QStringLiteral("GetUnit"),
                                            {resolvedUnit});
    if (unit.type() != QDBusMessage::ReplyMessage || unit.arguments().isEmpty())
        return false; // not loaded: not running
    const QString unitPath = unit.arguments().constFirst().value<QDBusObjectPath>().path();
    const QDBusMessage state = callOn(bus, systemdService, unitPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                             QStringLiteral("Get"),
                                             {QStringLiteral("org.freedesktop.systemd1.Unit"), QStringLiteral("ActiveState")});
    if (state.type() != QDBusMessage::ReplyMessage || state.arguments().isEmpty())
        return false;
    // The Get method of the Properties interface wraps its result in a variant, so the string is
    // unwrapped in two steps.
    const QString active = state.arguments().constFirst().value<QDBusVariant>().variant().toString();
    // A reloading service is still running and counts as active; states such as "activating" or
    // "failed" give false.
    return active == QLatin1String("active") || active == QLatin1String("reloading");
}

// `connection` gives the connection when a call is made, so that building the actions connects to nothing.
ResolverSystem systemActionsOn(const std::function<QDBusConnection()>& connection)
{
    ResolverSystem system;
    system.isResolvedActive = [connection] { return isResolvedActiveOn(connection()); };
    system.reloadResolved = [connection] {
        const QDBusConnection bus = connection();
        // The unit's job is queued at once; the service reads its configuration again when it runs.
        const QDBusMessage reply = callOn(bus, systemdService, systemdPath, systemdManager,
                                          QStringLiteral("ReloadOrRestartUnit"), {resolvedUnit, QStringLiteral("replace")});
        // True means that systemd accepted the job, not that the reload has finished.
        return reply.type() == QDBusMessage::ReplyMessage;
    };
    system.isNetworkManagerPresent = [connection] {
        const QDBusConnection bus = connection();
        // The order matters: interface() is null on a connection that is not open, so it is tested
        // before it is used.
        return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(networkManagerService).value();
    };
    system.reloadNetworkManager = [connection] {
        const QDBusConnection bus = connection();
        // Flags 0: the configuration, DNS included, read again.
        const QDBusMessage reply = callOn(bus, networkManagerService, QStringLiteral("/org/freedesktop/NetworkManager"),
                                          networkManagerService, QStringLiteral("Reload"), {quint32(0)});
        return reply.type() == QDBusMessage::ReplyMessage;
    };
    return system;
}
} // namespace

ResolverSystem ResolverSystem::overDBus(const QDBusConnection& bus)
{
    // The lambda keeps its own copy of the connection handle, so the actions can outlive the
    // caller's reference.
    return systemActionsOn([bus] { return bus; });
}

ResolverSystem ResolverSystem::overDBus()
{
    return systemActionsOn([] { return QDBusConnection::systemBus(); });
}
