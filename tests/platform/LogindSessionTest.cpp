#include "platform/LogindSession.h"
#include "platform/Workspace.h"

#include "support/FakeLoginManager.h"
#include "support/PrivateBus.h"

#include <QDBusMessage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace wn = platform::workspace_notification;
namespace dn = platform::distributed_notification;
using platform::LogindSessionNotices;

constexpr qint64 testProcess = 4242;

// Counts every signal of one member on the bus, whoever sends it: the mark that a forged signal has
// been delivered (and so refused) before the test looks.
class LogindSignalCounter : public QObject {
    Q_OBJECT
public slots:
    void heard(const QDBusMessage&) { ++count; }

public:
    int count = 0;
};

// A private bus with the fake login manager, a look-alike sender, and the notices under test with the
// two centres they post on; `posted` lists every notice as "<centre>:<name>".
struct LogindRig {
    explicit LogindRig(bool knowsProcesses = true)
    {
        if (bus.address.isEmpty())
            return;
        logindBus = bus.connect(QStringLiteral("logind"));
        appBus = bus.connect(QStringLiteral("application"));
        impostor = bus.connect(QStringLiteral("impostor"));
        logind = std::make_unique<FakeLoginManager>(logindBus, knowsProcesses);
        tokens.push_back(workspace.addObserver(QString(), [this](const platform::Notification& n) {
            posted << QStringLiteral("workspace:") + n.name;
        }));
        tokens.push_back(distributed.addObserver(QString(), [this](const platform::Notification& n) {
            posted << QStringLiteral("distributed:") + n.name;
        }));
        notices = std::make_unique<LogindSessionNotices>(appBus, workspace, distributed, testProcess);
    }
    bool ready() const { return logindBus.isConnected() && appBus.isConnected() && impostor.isConnected() && logind->isServing(); }

    // Sends a look-alike of logind's signal from another program and waits until the bus delivered it.
    void forge(const QString& path, const QString& interface, const QString& member, const QVariantList& arguments)
    {
        LogindSignalCounter counter;
        appBus.connect(QString(), path, interface, member, &counter, SLOT(heard(QDBusMessage)));
        QDBusMessage forged = QDBusMessage::createSignal(path, interface, member);
        forged.setArguments(arguments);
        ASSERT_TRUE(impostor.send(forged));
        ASSERT_TRUE(QTest::qWaitFor([&] { return counter.count == 1; }));
        appBus.disconnect(QString(), path, interface, member, &counter, SLOT(heard(QDBusMessage)));
        QCoreApplication::processEvents();
    }

    PrivateBus bus;
    QDBusConnection logindBus{QString()};
    QDBusConnection appBus{QString()};
    QDBusConnection impostor{QString()};
    std::unique_ptr<FakeLoginManager> logind;
    platform::NotificationCenter workspace;
    platform::NotificationCenter distributed;
    std::vector<platform::ObserverToken> tokens;
    QStringList posted;
    std::unique_ptr<LogindSessionNotices> notices;
};

QString ws(const char* name) { return QStringLiteral("workspace:") + QLatin1String(name); }
QString ds(const char* name) { return QStringLiteral("distributed:") + QLatin1String(name); }

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString sessionInterface = QString::fromLatin1(LogindSessionNotices::sessionInterface);

} // namespace

TEST(LogindSession, ThisProcesssSessionIsAskedOfTheLoginManager)
{
    struct Case {
        const char* name;
        bool knowsProcesses;
        QStringList lookups;
    };
    const Case cases[] = {
        {"a process of the session", true, {QStringLiteral("GetSessionByPID 4242")}},
        {"a process started outside any session", false,
         {QStringLiteral("GetSessionByPID 4242"), QStringLiteral("GetSession auto")}},
    };
    for (const Case& c : cases) {
        LogindRig rig(c.knowsProcesses);
        if (rig.bus.address.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not available";
        ASSERT_TRUE(rig.ready()) << c.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.notices->sessionPath().isEmpty(); })) << c.name;
        EXPECT_EQ(rig.notices->sessionPath(), FakeLoginManager::sessionPath) << c.name;
        EXPECT_EQ(rig.logind->lookups(), c.lookups) << c.name;
        EXPECT_TRUE(rig.posted.isEmpty()) << c.name << ": the state found is no change";
    }
}

TEST(LogindSession, SleepLockAndUserSwitchesBecomeTheApplicationsNotices)
{
    LogindRig rig;
    if (rig.bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    ASSERT_TRUE(rig.ready());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !rig.notices->sessionPath().isEmpty() && rig.notices->loginManagerOwner() == rig.logindBus.baseService();
    }));
    FakeLoginManager& logind = *rig.logind;

    // Another program's look-alikes are heard on the bus and refused.
    rig.forge(QString::fromLatin1(LogindSessionNotices::path), QString::fromLatin1(LogindSessionNotices::managerInterface),
              QStringLiteral("PrepareForSleep"), {true});
    rig.forge(FakeLoginManager::sessionPath, sessionInterface, QStringLiteral("Lock"), {});
    rig.forge(FakeLoginManager::sessionPath, propertiesInterface, QStringLiteral("PropertiesChanged"),
              {sessionInterface, QVariantMap{{QStringLiteral("Active"), false}}, QStringList()});
    EXPECT_TRUE(rig.posted.isEmpty());

    // The login manager's own, in order: each change of state once, every lock request.
    struct Step {
        std::function<void()> act;
        QStringList posts;
    };
    const Step steps[] = {
        {[&] { logind.prepareForSleep(true); }, {ws(wn::willSleep)}},
        {[&] { logind.prepareForSleep(false); }, {ws(wn::didWake)}},
        {[&] { logind.requestLock(); }, {ds(dn::screenIsLocked)}},
        {[&] { logind.setLockedHint(true); }, {}}, // the locker carried the request out
        {[&] { logind.setLockedHint(false); }, {ds(dn::screenIsUnlocked)}},
        {[&] { logind.requestUnlock(); }, {}},
        {[&] { logind.requestLock(); }, {ds(dn::screenIsLocked)}},
        {[&] { logind.requestLock(); }, {ds(dn::screenIsLocked)}}, // no locker answered the first
        {[&] { logind.requestUnlock(); }, {ds(dn::screenIsUnlocked)}},
        {[&] { logind.setLockedHint(true); }, {ds(dn::screenIsLocked)}}, // locked by the locker itself
        {[&] { logind.requestUnlock(); }, {ds(dn::screenIsUnlocked)}},
        {[&] { logind.setActive(false); }, {ws(wn::sessionDidResignActive)}},
        {[&] { logind.setActive(false); }, {}},
        {[&] { logind.setActive(true); }, {ws(wn::sessionDidBecomeActive)}},
    };
    QStringList expected;
    for (const Step& step : steps) {
        step.act();
        expected << step.posts;
    }
    // The signals of one sender arrive in order: the last expected notice comes after every other.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.posted.size() >= expected.size(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.posted, expected);
}

TEST(LogindSession, ANewOwnerOfTheLoginManagerIsFollowed)
{
    LogindRig rig;
    if (rig.bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    ASSERT_TRUE(rig.ready());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.notices->loginManagerOwner() == rig.logindBus.baseService(); }));

    // logind restarts: the name goes, then comes back on another connection.
    rig.logind.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.notices->loginManagerOwner().isEmpty(); }));
    QDBusConnection restarted = rig.bus.connect(QStringLiteral("logind-restarted"));
    FakeLoginManager logind(restarted);
    ASSERT_TRUE(logind.isServing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.notices->loginManagerOwner() == restarted.baseService(); }));

    // The old connection is now any other program.
    QDBusMessage stale = QDBusMessage::createSignal(QString::fromLatin1(LogindSessionNotices::path),
                                                    QString::fromLatin1(LogindSessionNotices::managerInterface),
                                                    QStringLiteral("PrepareForSleep"));
    stale << true;
    ASSERT_TRUE(rig.logindBus.send(stale));
    logind.prepareForSleep(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.posted.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.posted, QStringList{ws(wn::didWake)});
}

#include "LogindSessionTest.moc"
