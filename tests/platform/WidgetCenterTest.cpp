#include "platform/WidgetCenter.h"

#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ReloadListener : public QObject {
    Q_OBJECT
public:
    int heard = 0;
public slots:
    void reloadAllTimelines() { ++heard; }
};

} // namespace

TEST(WidgetCenter, SendsTheReloadSignalOnTheSessionBus)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    QDBusConnection widgetBus = bus.connect(QStringLiteral("widget"));
    QDBusConnection appBus = bus.connect(QStringLiteral("app"));
    ASSERT_TRUE(widgetBus.isConnected() && appBus.isConnected());

    ReloadListener listener;
    ASSERT_TRUE(widgetBus.connect(QString(), QStringLiteral("/com/quorle/veskruzav/mac/PrayerWidget"),
                                  QStringLiteral("com.quorle.veskruzav.mac.WidgetCenter"),
                                  QStringLiteral("ReloadAllTimelines"), &listener, SLOT(reloadAllTimelines())));
    // A round trip on the listening connection: the bus has taken its match rule before anything is sent.
    widgetBus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));

    platform::DBusWidgetCenter center(appBus);
    center.reloadAllTimelines();
    center.reloadAllTimelines();
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.heard == 2; }));
}

TEST(WidgetCenter, WithoutABusNothingIsSent)
{
    platform::DBusWidgetCenter center(QDBusConnection(QStringLiteral("never-connected")));
    center.reloadAllTimelines(); // must neither block nor crash
}

TEST(WidgetCenter, RecordingCenterCountsRequests)
{
    platform::RecordingWidgetCenter center;
    EXPECT_EQ(center.reloadCount(), 0);
    center.reloadAllTimelines();
    center.reloadAllTimelines();
    EXPECT_EQ(center.reloadCount(), 2);
}

#include "WidgetCenterTest.moc"
