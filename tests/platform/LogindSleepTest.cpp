#include "platform/LogindSleep.h"
#include "platform/Workspace.h"

#include "support/PrivateBus.h"

#include <QDBusMessage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The login manager as far as its sleep signal goes.
class FakeSleepingLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
signals:
    void PrepareForSleep(bool sleeps);
};

// Counts every PrepareForSleep on the bus, whoever sends it.
class SleepSignalCounter : public QObject {
    Q_OBJECT
public slots:
    void heard(bool) { ++count; }

public:
    int count = 0;
};

} // namespace

TEST(LogindSleep, TheLoginManagersSleepAndWakeArePostedOnTheWorkspaceCentre)
{
    using platform::LogindSleepNotices;
    namespace wn = platform::workspace_notification;
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    QDBusConnection logindBus = bus.connect(QStringLiteral("logind"));
    QDBusConnection appBus = bus.connect(QStringLiteral("application"));
    QDBusConnection impostor = bus.connect(QStringLiteral("impostor"));
    ASSERT_TRUE(logindBus.isConnected() && appBus.isConnected() && impostor.isConnected());
    FakeSleepingLogind logind;
    ASSERT_TRUE(logindBus.registerObject(QString::fromLatin1(LogindSleepNotices::path), &logind,
                                         QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(logindBus.registerService(QString::fromLatin1(LogindSleepNotices::service)));

    platform::NotificationCenter center;
    QStringList posted;
    const platform::ObserverToken token =
        center.addObserver(QString(), [&](const platform::Notification& n) { posted << n.name; });
    LogindSleepNotices notices(appBus, center);
    SleepSignalCounter counter;
    appBus.connect(QString(), QString::fromLatin1(LogindSleepNotices::path),
                   QString::fromLatin1(LogindSleepNotices::managerInterface), QStringLiteral("PrepareForSleep"),
                   &counter, SLOT(heard(bool)));

    // Another program's look-alike wake is heard on the bus and refused.
    QDBusMessage forged = QDBusMessage::createSignal(QString::fromLatin1(LogindSleepNotices::path),
                                                     QString::fromLatin1(LogindSleepNotices::managerInterface),
                                                     QStringLiteral("PrepareForSleep"));
    forged << false;
    ASSERT_TRUE(impostor.send(forged));
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.count == 1; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(posted.isEmpty());

    emit logind.PrepareForSleep(true);
    emit logind.PrepareForSleep(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return posted.size() == 2; }));
    EXPECT_EQ(posted, (QStringList{QString::fromLatin1(wn::willSleep), QString::fromLatin1(wn::didWake)}));
}

#include "LogindSleepTest.moc"
