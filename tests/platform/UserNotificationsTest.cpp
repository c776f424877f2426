/*
 * Drives the notification centre and the push channel from request to delegate and checks what is
 * shown, held back, replaced, removed or tapped. The first tests use a recording centre with a
 * clock moved by hand, so dates fall due without waiting. The later ones put a real centre and a
 * fake desktop service on a private D-Bus, each with its own connection but both on the test's
 * thread. Waiting there has to run the event loop, since calls, replies and signals are handled as
 * events. The fake service hands out numbers from 41 upwards, and the expectations about
 * replacing, tapping and closing rest on that sequence.
 */
#include "platform/PushChannel.h"
#include "platform/UserNotifications.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using platform::NotificationAuthorization;
using platform::NotificationRequest;
using platform::NotificationResponse;
using platform::PresentationOptions;

namespace {

// Answers as told and records what the centre asked.
class RecordingDelegate : public platform::UserNotificationDelegate {
public:
    PresentationOptions willPresent(const NotificationRequest& request) override
    {
        // Being recorded here is the proof that the delegate was asked at all; a request shown in
        // the background must leave no entry.
        asked << request.identifier;
        return answer;
    }
    void didReceive(const NotificationResponse& response, std::function<void()> completion) override
    {
        taps.append(response);
        // Completed before returning, so a test never has to wait for the delegate to finish with
        // a tap.
        completion();
    }

    PresentationOptions answer = PresentationOptions::all();
    QStringList asked;
    QList<NotificationResponse> taps;
};

NotificationRequest request(const QString& identifier, QVariantMap userInfo = {})
{
    NotificationRequest r;
    r.identifier = identifier;
    // Title and identifier are tied together, so a test can tell from the title which request came
    // through: "update" becomes "Title update".
    r.title = QStringLiteral("Title ") + identifier;
    r.body = QStringLiteral("Body");
    r.userInfo = std::move(userInfo);
    return r;
}

TEST(UserNotifications, ForegroundAsksTheDelegateBackgroundShowsEverything)
{
    platform::ManualClock clock;
    bool active = false;
    // The lambda reads the local flag by reference, so each case below can switch between
    // foreground and background without building a new centre.
    platform::RecordingNotifications center(clock, [&] { return active; });
    RecordingDelegate delegate;
    center.setDelegate(&delegate);

    struct Case {
        bool active;
        PresentationOptions answer;
        bool shown;
        PresentationOptions used;
    };
    // The first row pairs an empty answer with the background: it is still shown with all options,
    // because the delegate has no say there. In the foreground the same empty answer suppresses
    // the notification, and a partial answer is passed on unchanged.
    const Case cases[] = {
        {false, {}, true, PresentationOptions::all()},
        {true, PresentationOptions::all(), true, PresentationOptions::all()},
        {true, {false, true, false, false}, true, {false, true, false, false}},
        {true, {}, false, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        active = c.active;
        delegate.answer = c.answer;
        // A fresh identifier per case keeps a new request from replacing an earlier one, so the
        // count of shown notifications grows by exactly one or stays.
        const QString id = QString::number(n++);
        const qsizetype before = center.shown().size();
        center.add(request(id));
        EXPECT_EQ(delegate.asked.contains(id), c.active);
        // Has to stop the test on failure, as last() below needs an entry and should be the one
        // from this case.
        ASSERT_EQ(center.shown().size(), before + (c.shown ? 1 : 0));
        EXPECT_EQ(center.deliveredIdentifiers().contains(id), c.shown);
        if (c.shown) {
            EXPECT_EQ(center.shown().last().options, c.used);
        }
    }
}

TEST(UserNotifications, PendingRequestsWaitForTheirDateAndCanBeRemoved)
{
    platform::ManualClock clock;
    platform::RecordingNotifications center(clock, {});
    NotificationRequest later = request(QStringLiteral("later"));
    later.deliverAt = clock.now().addSecs(60);
    NotificationRequest dropped = request(QStringLiteral("dropped"));
    dropped.deliverAt = clock.now().addSecs(30);
    NotificationRequest past = request(QStringLiteral("past"));
    // A date already gone by is delivered within add() and never appears among the pending ones.
    past.deliverAt = clock.now().addSecs(-5);
    center.add(later);
    center.add(dropped);
    center.add(past);
    // Pending requests are listed in the order they were added, not by date: "later" is due after
    // 60 seconds and still precedes "dropped", due after 30.
    EXPECT_EQ(center.pendingIdentifiers(), (QStringList{"later", "dropped"}));
    EXPECT_EQ(center.pendingRequests(), (QList<NotificationRequest>{later, dropped}));
    EXPECT_EQ(center.deliveredIdentifiers(), QStringList{"past"});

    center.removePending({QStringLiteral("dropped")});
    // Adding the same identifier again replaces the pending request and its date.
    later.title = QStringLiteral("Replaced");
    later.deliverAt = clock.now().addSecs(90);
    center.add(later);
    // This is the moment of the date that was replaced. Had the old timer survived, "later" would
    // appear now; it is due at 60 + 30 = 90 seconds. The removed request, due at 30, must stay
    // silent as well.
    clock.advance(60s);
    EXPECT_EQ(center.deliveredIdentifiers(), QStringList{"past"});
    clock.advance(30s);
    EXPECT_TRUE(center.pendingIdentifiers().isEmpty());
    EXPECT_EQ(center.deliveredIdentifiers(), (QStringList{"past", "later"}));
    // Two shown in total, "past" and the replaced "later", so the replacement did not lead to a
    // second delivery.
    ASSERT_EQ(center.shown().size(), 2);
    EXPECT_EQ(center.shown().last().request.title, "Replaced");

    center.removeDelivered({QStringLiteral("past")});
    EXPECT_EQ(center.deliveredIdentifiers(), QStringList{"later"});
    EXPECT_FALSE(center.tap(QStringLiteral("past"))) << "a removed notification is closed";
}

TEST(UserNotifications, TapsReachTheDelegateOnceAndNothingShowsWithoutAuthorisation)
{
    platform::ManualClock clock;
    platform::RecordingNotifications center(clock, {}, NotificationAuthorization::notDetermined);
    RecordingDelegate delegate;
    center.setDelegate(&delegate);
    // Added while the user has not been asked yet: the request is not shown.
    center.add(request(QStringLiteral("early")));
    EXPECT_TRUE(center.shown().isEmpty());

    center.setAnswer(false);
    // Starts as the opposite of the expected answer, so a callback that is not run fails the
    // check. The second request relies on the same trick, going from false to true, and both need
    // the callback to have run by the time the call returns.
    bool answer = true;
    center.requestAuthorization([&](bool granted) { answer = granted; });
    EXPECT_FALSE(answer);
    EXPECT_EQ(center.authorizationStatus(), NotificationAuthorization::denied);
    // An earlier refusal is not final for this centre: asking again with another answer set grants
    // it.
    center.setAnswer(true);
    center.requestAuthorization([&](bool granted) { answer = granted; });
    EXPECT_TRUE(answer);

    const QVariantMap info{{"action_type", "habit_reminder"}, {"count", 3}};
    center.add(request(QStringLiteral("habit_1"), info));
    // A tap finds its notification by identifier, hands the original request with its user info to
    // the delegate and takes it off the delivered list. The second tap therefore finds nothing,
    // returns false and leaves the delegate's count at 1.
    ASSERT_TRUE(center.tap(QStringLiteral("habit_1")));
    ASSERT_EQ(delegate.taps.size(), 1);
    EXPECT_EQ(delegate.taps[0].request.userInfo, info);
    EXPECT_EQ(delegate.taps[0].actionIdentifier, "default");
    EXPECT_TRUE(center.deliveredIdentifiers().isEmpty()) << "a tapped notification leaves the list";
    EXPECT_FALSE(center.tap(QStringLiteral("habit_1")));
    EXPECT_EQ(delegate.taps.size(), 1);
}

TEST(PushChannel, NothingReachesTheDelegateBeforeRegistration)
{
    struct Delegate : platform::PushChannelDelegate {
        void didReceiveRegistrationToken(const std::optional<QString>& token) override { tokens.append(token); }
        void didReceiveMessage(const QVariantMap& message) override { messages.append(message); }
        QList<std::optional<QString>> tokens;
        QList<QVariantMap> messages;
    } delegate;
    platform::PushChannel channel;
    channel.setDelegate(&delegate);
    // A token that arrives before registration is kept and handed over once registration happens,
    // while later tokens go straight through.
    channel.setRegistrationToken(QStringLiteral("t1"));
    // Unlike the token, an early message is refused and not stored: the final check finds just the
    // one delivered after registration.
    EXPECT_FALSE(channel.deliver({{"type", "dns_update"}}));
    EXPECT_TRUE(delegate.tokens.isEmpty());

    channel.registerForMessages();
    EXPECT_EQ(delegate.tokens, (QList<std::optional<QString>>{QStringLiteral("t1")}));
    channel.setRegistrationToken(QStringLiteral("t2"));
    EXPECT_TRUE(channel.deliver({{"type", "dns_update"}}));
    EXPECT_EQ(delegate.tokens.size(), 2);
    EXPECT_EQ(delegate.messages, (QList<QVariantMap>{{{"type", "dns_update"}}}));
}

// MARK: - On a real bus

// A desktop notification service: numbers what it is asked to show and remembers it.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Holds just the arguments of a Notify call that the tests look at.
    struct Call {
        QString summary;
        QString body;
        uint replaces;
        QStringList actions;
        QVariantMap hints;
    };

public slots:
    // The parameter types and their order form the D-Bus signature, so the unused ones have to
    // stay even without names.
    uint Notify(const QString&, uint replaces, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int)
    {
        calls.append({summary, body, replaces, actions, hints});
        // A replacement keeps its number and uses up none. Starting at 41, "update" gets 41, its
        // newer version 41 again, "other" 42 and "third" 43.
        return replaces != 0 ? replaces : next++;
    }
    void CloseNotification(uint number) { closedNumbers << number; }
    QStringList GetCapabilities() { return capabilities; }

signals:
    void ActionInvoked(uint number, const QString& action);
    void NotificationClosed(uint number, uint reason);

public:
    QList<Call> calls;
    QList<uint> closedNumbers;
    // Without "body-markup" by default, so bodies are expected as plain text unless a test changes
    // this list.
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    uint next = 41;
};

// Returns once every reply the connection had been sent before has been handed out: replies arrive in
// order, and each is delivered as an event on this thread.
void roundTrip(const QDBusConnection& connection)
{
    QDBusPendingCallWatcher watcher(connection.asyncCall(QDBusMessage::createMethodCall(
        QString::fromLatin1(platform::FreedesktopNotifications::service),
        QString::fromLatin1(platform::FreedesktopNotifications::path), QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("GetCapabilities"))));
    // Waiting runs the event loop, which the fake service needs too in order to answer from this
    // thread. The assertion ends just this helper, not the test that called it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.isFinished(); }));
    QCoreApplication::processEvents();
}

TEST(FreedesktopNotifications, ShowsReplacesClosesAndHearsTapsOverDBus)
{
    // Both ends get connections of their own, so calls and signals really travel over the bus.
    // Without a daemon there is no address and the test is skipped.
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    QDBusConnection serverBus = bus.connect(QStringLiteral("server"));
    QDBusConnection clientBus = bus.connect(QStringLiteral("client"));
    ASSERT_TRUE(serverBus.isConnected() && clientBus.isConnected());

    platform::ManualClock clock;
    // Nobody owns the service name yet, so the centre counts as denied and a request added now is
    // not listed as delivered.
    EXPECT_FALSE(platform::FreedesktopNotifications::isAvailable(clientBus));
    platform::FreedesktopNotifications center(clientBus, QStringLiteral("Vesk Redav"), clock, {});
    EXPECT_EQ(center.authorizationStatus(), NotificationAuthorization::denied);
    center.add(request(QStringLiteral("none")));
    EXPECT_TRUE(center.deliveredIdentifiers().isEmpty());

    FakeNotificationServer server;
    // The object goes up before the name is claimed, so whoever sees the name finds something
    // behind it that answers.
    ASSERT_TRUE(serverBus.registerObject(QString::fromLatin1(platform::FreedesktopNotifications::path), &server,
                                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(serverBus.registerService(QString::fromLatin1(platform::FreedesktopNotifications::service)));
    // The centre was built before the service appeared and still reports it, so the status is not
    // fixed at construction.
    EXPECT_EQ(center.authorizationStatus(), NotificationAuthorization::authorized);
    RecordingDelegate delegate;
    center.setDelegate(&delegate);

    const QVariantMap info{{"action_type", "app_update"}};
    center.add(request(QStringLiteral("update"), info));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.calls.size() == 1; }));
    // The recorded call shows that the service was reached, not that its answer has come back. The
    // centre must have handled the reply with number 41 before the next request can name it as the
    // one to replace.
    roundTrip(clientBus);
    EXPECT_EQ(server.calls[0].summary, "Title update");
    EXPECT_EQ(server.calls[0].replaces, 0u);
    EXPECT_EQ(server.calls[0].actions.value(0), "default") << "a click on the notification is reported";
    EXPECT_EQ(server.calls[0].hints.value("sound-name"), "message-new-instant");

    // The same identifier replaces the shown notification; another one gets a number of its own.
    NotificationRequest again = request(QStringLiteral("update"), info);
    again.title = QStringLiteral("Newer");
    center.add(again);
    center.add(request(QStringLiteral("other")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.calls.size() == 3; }));
    EXPECT_EQ(server.calls[1].replaces, 41u);
    EXPECT_EQ(server.calls[2].replaces, 0u);
    EXPECT_EQ(center.deliveredIdentifiers(), (QStringList{"update", "other"}));

    // A click on the notification reaches the delegate with what was shown; the desktop's close after it
    // and a close of another one take them off the list.
    // Only the notification service's own signals count: another program on the bus cannot tap.
    QDBusConnection intruder = bus.connect(QStringLiteral("intruder"));
    // Path, interface, signal name and the number 41 all match a notification on show, so the
    // sender is the one thing that tells this signal from a real one.
    QDBusMessage forged = QDBusMessage::createSignal(QString::fromLatin1(platform::FreedesktopNotifications::path),
                                                     QStringLiteral("org.freedesktop.Notifications"),
                                                     QStringLiteral("ActionInvoked"));
    forged << 41u << QStringLiteral("default");
    ASSERT_TRUE(intruder.send(forged));
    // The order of the two round trips matters. The first makes sure the bus has taken the signal
    // from its sender, the second that whatever the bus passed on to the client has been handled.
    // Without them the empty list of taps could just mean that the signal was still on its way.
    roundTrip(intruder);
    roundTrip(clientBus);
    EXPECT_TRUE(delegate.taps.isEmpty());

    emit server.ActionInvoked(41, QStringLiteral("default"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.taps.size() == 1; }));
    EXPECT_EQ(delegate.taps[0].request.title, "Newer");
    EXPECT_EQ(delegate.taps[0].request.userInfo, info);
    // The unknown number is sent ahead of the close on purpose: signals of one sender arrive in
    // order, so once the close of 42 has emptied the list, 999 has been dealt with too. The tap
    // had already taken 41 off.
    emit server.ActionInvoked(999, QStringLiteral("default"));
    emit server.NotificationClosed(42, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return center.deliveredIdentifiers().isEmpty(); }));
    EXPECT_EQ(delegate.taps.size(), 1) << "an unknown number is nobody's tap";

    // Removed before the desktop has answered with its number: closed as soon as the number arrives.
    center.add(request(QStringLiteral("third")));
    // No event loop runs between adding and removing, so the number cannot be known yet. The
    // centre has to remember the removal and send the close when 43 arrives. The exact comparison
    // also shows that no close was sent for 41 or 42.
    center.removeDelivered({QStringLiteral("third")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.closedNumbers == QList<uint>{43}; }));
}

TEST(FreedesktopNotifications, BodiesAreEscapedForAServiceThatTakesMarkup)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    QDBusConnection serverBus = bus.connect(QStringLiteral("server"));
    QDBusConnection clientBus = bus.connect(QStringLiteral("client"));
    FakeNotificationServer server;
    ASSERT_TRUE(serverBus.registerObject(QString::fromLatin1(platform::FreedesktopNotifications::path), &server,
                                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(serverBus.registerService(QString::fromLatin1(platform::FreedesktopNotifications::service)));
    platform::ManualClock clock;
    platform::FreedesktopNotifications center(clientBus, QStringLiteral("Vesk Redav"), clock, {});

    // Holds tags, quotes and an ampersand, so each kind of character that needs escaping turns up
    // in the second case.
    const QString body = QStringLiteral("<a href=\"https://x.example\">Tom</a> & <b>Jerry</b>");
    const struct {
        QStringList capabilities;
        QString shown;
    } cases[] = {
        {{"actions", "body"}, body},
        {{"actions", "body", "body-markup"}, "&lt;a href=&quot;https://x.example&quot;&gt;Tom&lt;/a&gt; &amp; &lt;b&gt;Jerry&lt;/b&gt;"},
    };
    for (const auto& c : cases) {
        // Changed while the centre already exists, so what the service can do must not be
        // remembered from the case before.
        server.capabilities = c.capabilities;
        // Emptied so that a size of 1 means this case's call has arrived, not the previous one.
        server.calls.clear();
        NotificationRequest r = request(QStringLiteral("org"));
        r.title = QStringLiteral("<b>Acme</b>");
        r.body = body;
        center.add(r);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.calls.size() == 1; }));
        EXPECT_EQ(server.calls[0].body, c.shown) << c.capabilities.join(' ').toStdString();
        EXPECT_EQ(server.calls[0].summary, "<b>Acme</b>") << "the summary is plain text by definition";
    }
}


TEST(FreedesktopNotifications, SoundChoiceAndInterruptionLevelBecomeHints)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    QDBusConnection serverBus = bus.connect(QStringLiteral("server"));
    QDBusConnection clientBus = bus.connect(QStringLiteral("client"));
    FakeNotificationServer server;
    ASSERT_TRUE(serverBus.registerObject(QString::fromLatin1(platform::FreedesktopNotifications::path), &server,
                                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(serverBus.registerService(QString::fromLatin1(platform::FreedesktopNotifications::service)));
    platform::ManualClock clock;
    platform::FreedesktopNotifications center(clientBus, QStringLiteral("Vesk Redav"), clock, {});

    using Level = platform::NotificationInterruptionLevel;
    struct Case {
        bool sound;
        std::optional<QString> soundFile;
        Level level;
        QVariantMap hints; // what is expected beyond nothing else
    };
    // Switching the sound off wins over a chosen file, and a file takes the place of the named
    // default sound. The active level adds no urgency hint, passive gives 0, and time-sensitive
    // and critical both give 2.
    const Case cases[] = {
        {true, std::nullopt, Level::active, {{"sound-name", "message-new-instant"}}},
        {false, std::nullopt, Level::active, {{"suppress-sound", true}}},
        {true, QStringLiteral("/bundle/PrayerBeep.wav"), Level::timeSensitive,
         {{"sound-file", "/bundle/PrayerBeep.wav"}, {"urgency", 2}}},
        {false, QStringLiteral("/bundle/PrayerBeep.wav"), Level::critical, {{"suppress-sound", true}, {"urgency", 2}}},
        {true, std::nullopt, Level::passive, {{"sound-name", "message-new-instant"}, {"urgency", 0}}},
    };
    for (const Case& c : cases) {
        // Numbered by the calls so far, n0 to n4, so each case is a notification of its own.
        NotificationRequest r = request(QStringLiteral("n%1").arg(server.calls.size()));
        r.sound = c.sound;
        r.soundFile = c.soundFile;
        r.interruptionLevel = c.level;
        const qsizetype before = server.calls.size();
        center.add(r);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.calls.size() == before + 1; }));
        QVariantMap hints = server.calls.last().hints;
        // Brought to int so that the value is compared and not the integer type it had on the bus.
        // The check for presence matters: inserting regardless would add an urgency of 0 to the
        // cases that expect none.
        if (hints.contains("urgency"))
            hints.insert("urgency", hints.value("urgency").toInt());
        // The whole map is compared, so a surplus hint fails as surely as a missing one.
        EXPECT_EQ(hints, c.hints) << r.identifier.toStdString();
    }
}

} // namespace

#include "UserNotificationsTest.moc"
