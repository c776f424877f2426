#include "ResolverSwitch.h"

#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QMutex>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <utility>

namespace {

const QString resolvedUnitPath = QStringLiteral("/org/freedesktop/systemd1/unit/systemd_2dresolved_2eservice");

// What the services heard, read by the test while they answer on their own thread.
struct Heard {
    QMutex mutex;
    QStringList calls;
    void add(const QString& call)
    {
        QMutexLocker lock(&mutex);
        calls << call;
    }
    QStringList take()
    {
        QMutexLocker lock(&mutex);
        return std::exchange(calls, {});
    }
};

// The service manager as far as the switch asks it: a unit by name, a reload or restart of it.
class FakeSystemdManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Manager")
public:
    Heard* heard = nullptr;
    std::atomic<bool> resolvedLoaded = true;
public slots:
    QDBusObjectPath GetUnit(const QString& name)
    {
        if (name != QLatin1String("systemd-resolved.service") || !resolvedLoaded) {
            sendErrorReply(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit"), QStringLiteral("Unit not loaded."));
            return {};
        }
        return QDBusObjectPath(resolvedUnitPath);
    }
    QDBusObjectPath ReloadOrRestartUnit(const QString& name, const QString& mode)
    {
        heard->add(QStringLiteral("ReloadOrRestartUnit %1 %2").arg(name, mode));
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/7"));
    }
};

class FakeResolvedUnit : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Unit")
    Q_PROPERTY(QString ActiveState READ activeState)
public:
    QString activeState() const
    {
        QMutexLocker lock(&mutex);
        return state;
    }
    mutable QMutex mutex;
    QString state = QStringLiteral("active");
};

class FakeNetworkManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager")
public:
    Heard* heard = nullptr;
public slots:
    void Reload(uint flags) { heard->add(QStringLiteral("Reload %1").arg(flags)); }
};

} // namespace

// The real system actions against a service manager and a NetworkManager on a bus of the test's own,
// answering on a thread of their own as the real ones answer from their processes.
TEST(ResolverSystem, AsksTheServiceManagerAndNetworkManagerOverTheBus)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    QThread servicesThread;
    servicesThread.start();
    Heard heard;
    FakeSystemdManager manager;
    FakeResolvedUnit unit;
    FakeNetworkManager networkManager;
    manager.heard = &heard;
    networkManager.heard = &heard;
    for (QObject* object : std::initializer_list<QObject*>{&manager, &unit, &networkManager})
        object->moveToThread(&servicesThread);
    QDBusConnection services = bus.connect(QStringLiteral("services"));
    ASSERT_TRUE(services.registerObject("/org/freedesktop/systemd1", &manager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(services.registerObject(resolvedUnitPath, &unit, QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(services.registerObject("/org/freedesktop/NetworkManager", &networkManager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(services.registerService("org.freedesktop.systemd1"));
    ASSERT_TRUE(services.registerService("org.freedesktop.NetworkManager"));
    const ResolverSystem system = ResolverSystem::overDBus(bus.connect(QStringLiteral("daemon")));

    const struct {
        const char* name;
        bool loaded;
        QString state;
        bool active;
    } states[] = {
        {"running", true, "active", true},
        {"stopped", true, "inactive", false},
        {"failed", true, "failed", false},
        {"not installed", false, "inactive", false},
    };
    for (const auto& c : states) {
        SCOPED_TRACE(c.name);
        manager.resolvedLoaded = c.loaded;
        {
            QMutexLocker lock(&unit.mutex);
            unit.state = c.state;
        }
        EXPECT_EQ(system.isResolvedActive(), c.active);
    }

    EXPECT_TRUE(system.reloadResolved());
    EXPECT_TRUE(system.isNetworkManagerPresent());
    EXPECT_TRUE(system.reloadNetworkManager());
    EXPECT_EQ(heard.take(), (QStringList{"ReloadOrRestartUnit systemd-resolved.service replace", "Reload 0"}));

    ASSERT_TRUE(services.unregisterService("org.freedesktop.NetworkManager"));
    EXPECT_FALSE(system.isNetworkManagerPresent());
    EXPECT_FALSE(system.reloadNetworkManager());
    EXPECT_EQ(heard.take(), QStringList());

    services.unregisterObject("/org/freedesktop/systemd1");
    services.unregisterObject(resolvedUnitPath);
    services.unregisterObject("/org/freedesktop/NetworkManager");
    servicesThread.quit();
    servicesThread.wait();
}

#include "ResolverSystemTest.moc"
