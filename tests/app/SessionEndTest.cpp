#include "app/LogindSessionEnd.h"
#include "app/SystemQuitRequests.h"

#include "support/PrivateBus.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString ownSession = QStringLiteral("/org/freedesktop/login1/session/_37");

// The login manager as far as the application asks and hears it.
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public slots:
    QDBusObjectPath GetSessionByPID(uint) { return QDBusObjectPath(ownSession); }
signals:
    void PrepareForShutdown(bool starts);
    void SessionRemoved(const QString& id, const QDBusObjectPath& session);
};

// Counts the login manager's kind of signals on the bus, whoever sends them.
class Listener : public QObject {
    Q_OBJECT
public slots:
    void heard(bool) { ++count; }
    void heardRemoval(const QString&, const QDBusObjectPath&) { ++count; }

public:
    int count = 0;
};

} // namespace

TEST(SessionEnd, OnlyTheLoginManagersShutdownOrRemovalOfThisSessionEndsIt)
{
    const QString owner = QStringLiteral(":1.5");
    const QString other = QStringLiteral("/org/freedesktop/login1/session/_12");
    struct Case {
        const char* name;
        QString sender, owner, member;
        bool starts;
        QString removed, own;
        bool ends;
    };
    const Case cases[] = {
        {"the login manager's shutdown", owner, owner, "PrepareForShutdown", true, {}, ownSession, true},
        {"a shutdown called off", owner, owner, "PrepareForShutdown", false, {}, ownSession, false},
        {"a shutdown from another program", ":1.9", owner, "PrepareForShutdown", true, {}, ownSession, false},
        {"nobody owns the login manager", ":1.9", {}, "PrepareForShutdown", true, {}, ownSession, false},
        {"this session removed", owner, owner, "SessionRemoved", false, ownSession, ownSession, true},
        {"another session removed", owner, owner, "SessionRemoved", false, other, ownSession, false},
        {"this session not known yet", owner, owner, "SessionRemoved", false, ownSession, {}, false},
        {"this session removed by another program", ":1.9", owner, "SessionRemoved", false, ownSession, ownSession, false},
        {"another signal", owner, owner, "SessionNew", true, ownSession, ownSession, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogindSessionEnd::endsSession(c.sender, c.owner, c.member, c.starts, c.removed, c.own), c.ends) << c.name;
}

TEST(SessionEnd, TheSystemBusDecidesAndASaveRequestIsNoEndOfSession)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    QDBusConnection logindBus = bus.connect(QStringLiteral("logind"));
    QDBusConnection appBus = bus.connect(QStringLiteral("application"));
    QDBusConnection impostor = bus.connect(QStringLiteral("impostor"));
    ASSERT_TRUE(logindBus.isConnected() && appBus.isConnected() && impostor.isConnected());
    FakeLogind logind;
    ASSERT_TRUE(logindBus.registerObject(QString::fromLatin1(LogindSessionEnd::path), &logind,
                                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(logindBus.registerService(QString::fromLatin1(LogindSessionEnd::service)));

    SystemQuitRequests requests(appBus);
    QSignalSpy quits(&requests, &SystemQuitRequests::quitRequested);
    LogindSessionEnd sessionEnd(appBus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sessionEnd.ownSession() == ownSession; }));
    QSignalSpy ends(&sessionEnd, &LogindSessionEnd::sessionEnding);
    Listener listener;
    appBus.connect(QString(), QString::fromLatin1(LogindSessionEnd::path),
                   QString::fromLatin1(LogindSessionEnd::managerInterface), QStringLiteral("PrepareForShutdown"),
                   &listener, SLOT(heard(bool)));
    appBus.connect(QString(), QString::fromLatin1(LogindSessionEnd::path),
                   QString::fromLatin1(LogindSessionEnd::managerInterface), QStringLiteral("SessionRemoved"),
                   &listener, SLOT(heardRemoval(QString, QDBusObjectPath)));

    // The session manager's save request (any program may cause one) asks nothing of the quit policy.
    EXPECT_FALSE(QObject::disconnect(qGuiApp, &QGuiApplication::commitDataRequest, &requests, nullptr));
    EXPECT_FALSE(QObject::disconnect(qGuiApp, &QGuiApplication::saveStateRequest, &requests, nullptr));

    // Another program's look-alike signals are heard on the bus and refused.
    QDBusMessage forged = QDBusMessage::createSignal(QString::fromLatin1(LogindSessionEnd::path),
                                                     QString::fromLatin1(LogindSessionEnd::managerInterface),
                                                     QStringLiteral("PrepareForShutdown"));
    forged << true;
    ASSERT_TRUE(impostor.send(forged));
    QDBusMessage forgedRemoval = QDBusMessage::createSignal(QString::fromLatin1(LogindSessionEnd::path),
                                                            QString::fromLatin1(LogindSessionEnd::managerInterface),
                                                            QStringLiteral("SessionRemoved"));
    forgedRemoval << QStringLiteral("37") << QVariant::fromValue(QDBusObjectPath(ownSession));
    ASSERT_TRUE(impostor.send(forgedRemoval));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.count == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(quits.count(), 0);

    // The login manager's own: another session's removal is no end of this one; a shutdown is.
    emit logind.SessionRemoved(QStringLiteral("12"), QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/_12")));
    emit logind.PrepareForShutdown(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return quits.count() == 1; }));
    EXPECT_EQ(quits.first().first().value<QuitReason>(), QuitReason::sessionEnding);
    EXPECT_EQ(ends.count(), 1) << "only the shutdown";

    emit logind.SessionRemoved(QStringLiteral("37"), QDBusObjectPath(ownSession));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends.count() == 2 && quits.count() == 2; }));
    EXPECT_EQ(quits.last().first().value<QuitReason>(), QuitReason::sessionEnding);

    // The login manager restarts under another unique name: its signals count, the old name's no longer.
    ASSERT_TRUE(logindBus.unregisterService(QString::fromLatin1(LogindSessionEnd::service)));
    QDBusConnection restartedBus = bus.connect(QStringLiteral("logind-restarted"));
    FakeLogind restarted;
    ASSERT_TRUE(restartedBus.registerObject(QString::fromLatin1(LogindSessionEnd::path), &restarted,
                                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(restartedBus.registerService(QString::fromLatin1(LogindSessionEnd::service)));
    listener.count = 0;
    emit logind.PrepareForShutdown(true);
    emit restarted.PrepareForShutdown(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.count == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ends.count(), 3) << "only the restarted login manager's shutdown counts";
}

#include "SessionEndTest.moc"
