// The daemon's DNS control socket and the application's manager over it: a real server and real clients
// on a socket in a temporary folder, the daemon's filter backend recorded.
#include "DnsControlServer.h"

#include "platform/Clock.h"
#include "platform/DaemonDnsSettings.h"
#include "platform/DaemonDnsSettingsWire.h"
#include "platform/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "safe-internet/ResolverStore.h"
#include "safe-internet/SafeInternetStatus.h"
#include "support/Eventually.h"
#include "support/TestPlatform.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using platform::DnsOnDemandRule;
using platform::DnsOverHttpsSettings;
using platform::DnsOverTlsSettings;
using platform::DnsSettingsError;
using platform::OnDemandRuleAction;
namespace wire = platform::dnsWire;

// Stands in for the daemon's filter backend. Every call is appended to the list, also one that
// fails, so the tests can count attempts as well as successful switches.
struct RecordingBackend final : DnsFilterBackend {
    QStringList calls;
    // While this is set both switches return false and fill in the error text. The server holds on
    // to the same object, so a test can flip it while the server runs.
    bool failing = false;

    bool turnOn(const platform::DnsSettings& settings, QString* error) override
    {
        const auto* doh = std::get_if<DnsOverHttpsSettings>(&settings);
        calls << QStringLiteral("on %1").arg(doh && doh->serverURL ? doh->serverURL->toString() : QStringLiteral("dot"));
        if (failing && error)
            *error = QStringLiteral("resolver switch failed");
        return !failing;
    }
    bool turnOff(QString* error) override
    {
        calls << QStringLiteral("off");
        if (failing && error)
            *error = QStringLiteral("resolver switch failed");
        return !failing;
    }
};

// The server address is fixed, so two configurations built here differ in their URL alone and
// compare equal when the URLs are equal.
DnsOverHttpsSettings doh(const char* url)
{
    return {{QStringLiteral("9.9.9.9")}, QUrl(QString::fromLatin1(url))};
}

using Result = std::optional<std::optional<DnsSettingsError>>;

// Runs a real server on a socket in a temporary folder and gives the tests blocking forms of the
// manager's asynchronous operations. Time comes from a manual clock, so lock ends, deadlines and
// retries are reached by advancing it instead of waiting.
class DnsControlSocketTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The fixture does not create the "run" folder, so a successful start also shows that the
    // server makes the socket's folder itself.
    QString socketPath = dir.filePath(QStringLiteral("run/dns.sock"));
    QString statePath = dir.filePath(QStringLiteral("state/dns-state.json"));
    platform::ManualClock clock;
    RecordingBackend backend;
    platform::NotificationCenter center;
    // Every user id the server asks about, in order, so a test can check both who was asked about
    // and how often.
    QList<uid_t> askedAbout;
    // Read anew at each question, so changing it affects a server that is already running.
    bool allowSelf = true;
    // Where the resolvers stand, by URL; any other stands nowhere.
    QHash<QString, DnsResolverStanding> standings{
        {QStringLiteral("https://a.example/dns-query"), {platform::DnsFilterStrength::strong, false}},
        {QStringLiteral("https://b.example/dns-query"), {platform::DnsFilterStrength::moderate, false}},
        {QStringLiteral("https://c.example/dns-query"), {platform::DnsFilterStrength::weak, false}},
        {QStringLiteral("https://fallback.example/dns-query"), {std::nullopt, true}},
    };
    // Declared last and therefore destroyed first: the callbacks handed to the server use the
    // members above.
    std::unique_ptr<DnsControlServer> server;

    // Also serves as the daemon's restart: the paths stay the same, so a new server finds the
    // state file the previous one left. A failed ASSERT in here leaves only this function, not the
    // test that called it.
    void startServer()
    {
        DnsControlOptions options;
        options.socketPath = socketPath;
        options.statePath = statePath;
        options.isAllowedPeer = [this](uid_t uid) {
            askedAbout << uid;
            return allowSelf;
        };
        // DNS over TLS, HTTPS without a URL and a URL missing from the table all get a default
        // standing, which is how the tests describe a resolver the machine does not know.
        options.standingOf = [this](const platform::DnsSettings& settings) {
            const auto* https = std::get_if<DnsOverHttpsSettings>(&settings);
            return https && https->serverURL ? standings.value(https->serverURL->toString()) : DnsResolverStanding{};
        };
        // The new server is built before the assignment destroys an old one, so a test that
        // restarts the daemon resets the pointer first. Otherwise two servers would exist for the
        // same socket path at once.
        server = std::make_unique<DnsControlServer>(options, backend, clock);
        QString error;
        ASSERT_TRUE(server->start(&error)) << error.toStdString();
    }

    // Each test begins with a listening server; those that need the daemon absent reset it
    // themselves.
    void SetUp() override { startServer(); }

    // Runs one operation of a manager and waits for its completion, which must not come within the call.
    template<typename Operation>
    std::optional<DnsSettingsError> run(Operation operation)
    {
        // The outer optional tells whether the completion has come, the inner one whether it
        // brought an error. An engaged outer value holding an empty inner one therefore means
        // success.
        Result result;
        operation([&](std::optional<DnsSettingsError> error) { result = error; });
        EXPECT_FALSE(result.has_value()) << "completion within the call";
        EXPECT_TRUE(eventually([&] { return result.has_value(); }));
        // After a timeout this returns the same empty value as a success, but the expectation
        // above has already failed the test by then.
        return result.value_or(std::nullopt);
    }
    std::optional<DnsSettingsError> load(platform::DaemonDnsSettingsManager& m)
    {
        return run([&](auto done) { m.loadFromPreferences(done); });
    }
    std::optional<DnsSettingsError> save(platform::DaemonDnsSettingsManager& m)
    {
        return run([&](auto done) { m.saveToPreferences(done); });
    }
    std::optional<DnsSettingsError> remove(platform::DaemonDnsSettingsManager& m)
    {
        return run([&](auto done) { m.removeFromPreferences(done); });
    }
    std::optional<DnsSettingsError> setEnabled(platform::DaemonDnsSettingsManager& m, bool enabled)
    {
        return run([&](auto done) { m.setEnabledByUser(enabled, done); });
    }
    // The end is an absolute time, which the tests derive from the manual clock. The level
    // defaults to the strongest, for tests that are not about levels.
    std::optional<DnsSettingsError> lock(platform::DaemonDnsSettingsManager& m, const QString& reason, QDateTime until,
                                         platform::DnsFilterStrength level = platform::DnsFilterStrength::strong)
    {
        return run([&](auto done) { m.holdLock(reason, until, level, done); });
    }
};

// Reduces an answer to its code, with success staying empty, so one comparison covers both the
// expected error and the expected success.
std::optional<int> codeOf(const std::optional<DnsSettingsError>& error)
{
    return error ? std::optional(error->code) : std::nullopt;
}

// Follows one configuration through its whole life with two managers, so that what one of them
// stores is seen by the other only by way of the daemon.
TEST_F(DnsControlSocketTest, SavedConfigurationIsStoredEnabledAndRemovedThroughTheBackend)
{
    // The last argument is the user the daemon is expected to run as. Server and clients share
    // this process, hence its own user id.
    platform::DaemonDnsSettingsManager app(center, clock, socketPath, ::getuid());
    // The rule mixes filled fields with an empty one, so the comparison after loading also shows
    // that an absent field comes back absent and not as an empty list.
    const QList<DnsOnDemandRule> rules{
        {OnDemandRuleAction::disconnect, platform::onDemandInterface::wiFi, QStringList{QStringLiteral("Cafe")},
         std::nullopt, QStringList{QStringLiteral("10.0.0.1")}, QUrl(QStringLiteral("https://probe.example/x"))}};
    app.setDnsSettings(doh("https://a.example/dns-query"));
    app.setOnDemandRules(rules);
    EXPECT_EQ(save(app), std::nullopt);
    EXPECT_TRUE(backend.calls.isEmpty()); // a new configuration starts disabled

    // This manager was never given any settings, so whatever it holds after the load came over the
    // socket.
    platform::DaemonDnsSettingsManager other(center, clock, socketPath, ::getuid());
    EXPECT_EQ(load(other), std::nullopt);
    EXPECT_EQ(other.dnsSettings(), std::optional<platform::DnsSettings>(doh("https://a.example/dns-query")));
    EXPECT_EQ(other.onDemandRules(), rules);
    EXPECT_FALSE(other.isEnabled());

    EXPECT_EQ(setEnabled(other, true), std::nullopt);
    EXPECT_TRUE(other.isEnabled());
    EXPECT_EQ(backend.calls, QStringList{QStringLiteral("on https://a.example/dns-query")});
    // The first manager still holds exactly what it saved. That the other one has enabled the
    // configuration since does not make the same settings count as a change.
    EXPECT_EQ(codeOf(save(app)), platform::dnsSettingsErrors::configurationUnchanged);

    // Saving over an enabled configuration keeps it on and moves filtering to the new settings.
    app.setDnsSettings(DnsOverTlsSettings{{QStringLiteral("1.1.1.1")}, QStringLiteral("dot.example")});
    app.setOnDemandRules({});
    EXPECT_EQ(save(app), std::nullopt);
    // This manager never asked for enabling; it is on because the other one switched the stored
    // configuration on.
    EXPECT_TRUE(app.isEnabled());
    EXPECT_EQ(backend.calls.last(), QStringLiteral("on dot"));

    // The daemon starts again from its state file and turns filtering back on.
    server.reset();
    // Cleared between the two servers, so the call checked next can only come from the restart.
    backend.calls.clear();
    startServer();
    // Checked without waiting: filtering is back by the time start returns, before any client has
    // connected.
    EXPECT_EQ(backend.calls, QStringList{QStringLiteral("on dot")});
    EXPECT_EQ(load(other), std::nullopt);
    EXPECT_EQ(other.dnsSettings(),
              std::optional<platform::DnsSettings>(
                  DnsOverTlsSettings{{QStringLiteral("1.1.1.1")}, QStringLiteral("dot.example")}));
    EXPECT_TRUE(other.isEnabled());

    EXPECT_EQ(setEnabled(other, false), std::nullopt);
    EXPECT_EQ(backend.calls.last(), QStringLiteral("off"));
    EXPECT_EQ(remove(app), std::nullopt);
    EXPECT_EQ(load(other), std::nullopt);
    EXPECT_EQ(other.dnsSettings(), std::nullopt);
    EXPECT_FALSE(other.isEnabled());
    // The two calls are "on dot" from the restart and "off" from disabling. Removing a
    // configuration that is already disabled does not call the backend again.
    EXPECT_EQ(backend.calls.size(), 2);
}

// Counts the change notifications at an application that only watches while another one makes the
// changes.
TEST_F(DnsControlSocketTest, EveryChangeIsPostedToEveryConnectedApplication)
{
    // A center of its own keeps the notifications of the changing application, which posts to the
    // fixture's center, out of the count.
    platform::NotificationCenter otherCenter;
    int posted = 0;
    const auto token = otherCenter.addObserver(
        QString::fromLatin1(platform::DnsSettingsManager::configurationDidChangeNotification), [&](const auto&) { ++posted; });
    platform::DaemonDnsSettingsManager app(center, clock, socketPath, ::getuid());
    platform::DaemonDnsSettingsManager watcher(otherCenter, clock, socketPath, ::getuid());
    EXPECT_EQ(load(watcher), std::nullopt); // connects

    app.setDnsSettings(doh("https://a.example/dns-query"));
    EXPECT_EQ(save(app), std::nullopt);
    // Each change is waited for before the next one is made, so a notification that is missing or
    // doubled shows up at the step that caused it.
    EXPECT_TRUE(eventually([&] { return posted == 1; }));
    EXPECT_EQ(setEnabled(app, true), std::nullopt);
    EXPECT_TRUE(eventually([&] { return posted == 2; }));
    // Neither a load, an unchanged save nor a refused request is a change.
    EXPECT_EQ(load(app), std::nullopt);
    EXPECT_TRUE(save(app).has_value());
    EXPECT_EQ(setEnabled(app, true), std::nullopt);
    // This answer travels over the watcher's own connection. An event the daemon had written there
    // earlier would arrive before it, so the count is not read too early.
    EXPECT_EQ(load(watcher), std::nullopt);
    EXPECT_EQ(posted, 2);
}

TEST_F(DnsControlSocketTest, PeerThatIsNotAllowedIsRefusedAndDisconnected)
{
    allowSelf = false;
    platform::DaemonDnsSettingsManager app(center, clock, socketPath, ::getuid());
    // The connection itself succeeds, since the socket is open to everyone. The refusal arrives as
    // an error of the service and not as a failure to connect.
    const auto error = load(app);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->domain, QString::fromLatin1(wire::serviceDomain));
    EXPECT_EQ(error->code, wire::peerRefused);
    EXPECT_FALSE(app.isEnabled());
    // The credential asked about is the kernel's word for this process's user.
    EXPECT_EQ(askedAbout, QList<uid_t>{::getuid()});
    // The server notices the closed connection through the event loop, so the count is waited for.
    EXPECT_TRUE(eventually([&] { return server->clientCount() == 0; }));
    EXPECT_TRUE(backend.calls.isEmpty());

    // A user that loses the right (another user's session became active) is refused at its next request.
    allowSelf = true;
    // The refused connection is gone, so this load has to open a new one with the same manager.
    EXPECT_EQ(load(app), std::nullopt);
    allowSelf = false;
    // This time the connection was accepted while the user still had the right, so the refusal
    // shows that the right is checked per request and not just at connecting.
    EXPECT_EQ(codeOf(load(app)), wire::peerRefused);
}

TEST_F(DnsControlSocketTest, LockKeepsFilteringOnUntilItsEnd)
{
    platform::DaemonDnsSettingsManager app(center, clock, socketPath, ::getuid());
    app.setDnsSettings(doh("https://a.example/dns-query"));
    ASSERT_EQ(save(app), std::nullopt);
    ASSERT_EQ(setEnabled(app, true), std::nullopt);
    // Taken once, before the clock moves. All lock ends below are offsets from this moment.
    const QDateTime now = clock.now();

    struct Case {
        const char* name;
        std::chrono::minutes lockFor;
        std::optional<int> lockAnswer;
    };
    // The second case is 24 * 60 * 7 + 1 = 10081 minutes, one minute more than seven days.
    const Case invalidLocks[] = {
        {"in the past", std::chrono::minutes(-1), wire::requestInvalid},
        {"beyond the longest span", std::chrono::minutes(24 * 60 * 7 + 1), wire::requestInvalid},
    };
    for (const Case& c : invalidLocks) {
        // Minutes become seconds here: -1 gives an end 60 seconds ago, 10081 gives one 604860
        // seconds ahead.
        EXPECT_EQ(codeOf(lock(app, QStringLiteral("strictSession"), now.addSecs(c.lockFor.count() * 60))), c.lockAnswer)
            << c.name;
    }
    // The end, one minute ahead, is acceptable, so the refusal can only be about the reason's
    // text.
    EXPECT_EQ(codeOf(lock(app, QStringLiteral("../x"), now.addSecs(60))), wire::requestInvalid);

    EXPECT_EQ(lock(app, QStringLiteral("strictSession"), now.addSecs(2 * 3600)), std::nullopt);
    // A shorter lock of the same reason does not shorten it.
    EXPECT_EQ(lock(app, QStringLiteral("strictSession"), now.addSecs(3600)), std::nullopt);
    // At 90 minutes the shorter lock of 60 would be over and the longer one of 120 still holds, so
    // the refusals below prove that the longer end was kept.
    clock.advance(std::chrono::minutes(90));
    EXPECT_EQ(codeOf(setEnabled(app, false)), wire::levelLocked);
    EXPECT_EQ(codeOf(remove(app)), wire::levelLocked);
    EXPECT_TRUE(app.isEnabled());
    // Moving between the application's own resolvers stays possible.
    app.setDnsSettings(doh("https://fallback.example/dns-query"));
    EXPECT_EQ(save(app), std::nullopt);
    // One call comes from enabling and one from the save. The refused disable and remove never
    // reached the backend.
    EXPECT_EQ(backend.calls, (QStringList{QStringLiteral("on https://a.example/dns-query"),
                                          QStringLiteral("on https://fallback.example/dns-query")}));

    // The lock outlives a restart of the daemon, and ends on the daemon's clock.
    server.reset();
    startServer();
    EXPECT_EQ(codeOf(setEnabled(app, false)), wire::levelLocked);
    // 90 + 31 = 121 minutes, one minute past the end of the two-hour lock.
    clock.advance(std::chrono::minutes(31));
    EXPECT_EQ(setEnabled(app, false), std::nullopt);
    EXPECT_FALSE(app.isEnabled());
}

// A lock protects a level: while it holds, a save moves only to a resolver that filters as much or more,
// or to the fallback resolver; the monitor's own moves (portal rule on and off, fallback and back) pass.
TEST_F(DnsControlSocketTest, LockedLevelRefusesWeakerResolvers)
{
    platform::DaemonDnsSettingsManager app(center, clock, socketPath, ::getuid());
    // The starting resolver is of moderate strength, which leaves the table both a weaker and a
    // stronger one to move to.
    app.setDnsSettings(doh("https://b.example/dns-query"));
    ASSERT_EQ(save(app), std::nullopt);
    ASSERT_EQ(setEnabled(app, true), std::nullopt);
    const QDateTime now = clock.now();
    ASSERT_EQ(lock(app, QStringLiteral("strict"), now.addSecs(30 * 60), platform::DnsFilterStrength::moderate),
              std::nullopt);

    // Every matching field is left empty and the interface is any, so the rule depends on no
    // particular network.
    const QList<DnsOnDemandRule> portalRule{{OnDemandRuleAction::disconnect, platform::onDemandInterface::any,
                                             std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
    struct Case {
        const char* name;
        platform::DnsSettings settings;
        QList<DnsOnDemandRule> rules;
        std::optional<int> answer;
    };
    // The order matters, as each case starts from the configuration the previous one left. "Back
    // from the fallback" needs the fallback before it, and "equal again" shows that a move to a
    // stronger resolver does not raise the locked level.
    const Case cases[] = {
        {"weaker", doh("https://c.example/dns-query"), {}, wire::levelLocked},
        {"unknown to the machine", doh("https://x.example/dns-query"), {}, wire::levelLocked},
        {"DNS over TLS", DnsOverTlsSettings{{QStringLiteral("1.1.1.1")}, QStringLiteral("dot.example")}, {},
         wire::levelLocked},
        {"portal rule on the locked resolver", doh("https://b.example/dns-query"), portalRule, std::nullopt},
        {"portal rule taken off", doh("https://b.example/dns-query"), {}, std::nullopt},
        {"fallback", doh("https://fallback.example/dns-query"), {}, std::nullopt},
        {"back from the fallback", doh("https://b.example/dns-query"), {}, std::nullopt},
        {"stronger", doh("https://a.example/dns-query"), {}, std::nullopt},
        {"equal again", doh("https://b.example/dns-query"), {}, std::nullopt},
    };
    for (const Case& c : cases) {
        backend.calls.clear();
        app.setDnsSettings(c.settings);
        app.setOnDemandRules(c.rules);
        EXPECT_EQ(codeOf(save(app)), c.answer) << c.name;
        // An accepted save calls the backend exactly once, also when the rules alone have changed.
        EXPECT_EQ(backend.calls.size(), c.answer ? 0 : 1) << c.name; // a refused save switches nothing
        // The manager still holds the settings it tried to save. Loading replaces them with what
        // the daemon kept, which after a refusal is the moderate resolver.
        EXPECT_EQ(load(app), std::nullopt);
        EXPECT_EQ(app.dnsSettings(), std::optional<platform::DnsSettings>(
                                         c.answer ? doh("https://b.example/dns-query") : c.settings))
            << c.name;
    }

    // A lower level of the same reason does not lower the lock: it takes over once the stronger one ends.
    ASSERT_EQ(lock(app, QStringLiteral("strict"), now.addSecs(60 * 60), platform::DnsFilterStrength::weak),
              std::nullopt);
    app.setDnsSettings(doh("https://c.example/dns-query"));
    // The clock has not moved yet, so the moderate lock is still in force next to the weak one
    // that ends later.
    EXPECT_EQ(codeOf(save(app)), wire::levelLocked);
    // At 30 minutes the moderate lock is over and the weak one, held until 60, remains. The weak
    // resolver refused a moment ago now meets the level.
    clock.advance(std::chrono::minutes(30));
    EXPECT_EQ(save(app), std::nullopt);
    // Even the weakest level forbids turning filtering off altogether.
    EXPECT_EQ(codeOf(setEnabled(app, false)), wire::levelLocked);
    app.setDnsSettings(doh("https://x.example/dns-query"));
    // A resolver without a known strength does not satisfy even a weak lock.
    EXPECT_EQ(codeOf(save(app)), wire::levelLocked);
    // Without a lock any configuration is saved.
    clock.advance(std::chrono::minutes(30));
    // At 60 minutes the weak lock is over too, and the unknown resolver just refused is accepted
    // unchanged.
    EXPECT_EQ(save(app), std::nullopt);
}

// The state file keeps each lock's level; a lock written before locks had one protects the strongest.
TEST(DnsControlStateRecord, LocksKeepTheirLevel)
{
    // The lock in this record has no level, as in the older form.
    const auto old = DnsControlState::fromJson(R"({"enabled":false,"locks":[{"reason":"strict","until":1000}]})");
    ASSERT_TRUE(old.has_value());
    ASSERT_EQ(old->locks.size(), 1);
    EXPECT_EQ(old->locks[0].level, platform::DnsFilterStrength::strong);

    DnsControlState state;
    // The level is weak on purpose. With the strongest one, a level lost on the way would go
    // unnoticed, because a missing level is read as strong.
    state.locks = {{QStringLiteral("strict"), platform::json::toDate(QJsonValue(1000.0)).value(),
                    platform::DnsFilterStrength::weak}};
    EXPECT_EQ(DnsControlState::fromJson(state.toJson()), std::optional(state));
    // A level that is present but unknown makes the whole record invalid; it does not fall back to
    // the strongest as a missing one does.
    EXPECT_FALSE(DnsControlState::fromJson(R"({"enabled":false,"locks":[{"reason":"s","until":1,"level":"max"}]})"));
}

// Talks to the socket without the manager, which would not send such lines, and checks that
// neither the stored state nor other clients suffer.
TEST_F(DnsControlSocketTest, GarbageAndOverLongLinesAreRefusedWithoutHarm)
{
    platform::DaemonDnsSettingsManager app(center, clock, socketPath, ::getuid());
    app.setDnsSettings(doh("https://a.example/dns-query"));
    ASSERT_EQ(save(app), std::nullopt);
    // Taken after the save and compared byte for byte at the end, so even a rewrite with different
    // formatting would be noticed.
    const QByteArray stateBefore = [&] {
        QFile f(statePath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    QLocalSocket raw;
    raw.connectToServer(socketPath);
    ASSERT_TRUE(raw.waitForConnected(5000));
    QByteArray received;
    // Takes one line from the stream and keeps the rest for the next call: if two lines arrive
    // together, the first call returns the first and the second call finds the other already
    // buffered. Empty when no line comes in time or the line cannot be read as an object.
    auto answer = [&]() -> std::optional<QJsonObject> {
        if (!eventually([&] {
                received += raw.readAll();
                return received.contains('\n');
            }))
            return std::nullopt;
        const qsizetype newline = received.indexOf('\n');
        const auto object = wire::fromLine(received.left(newline));
        received.remove(0, newline + 1);
        return object;
    };
    // The greeting is sent unasked on connecting. It has to be taken off first, or it would pass
    // for the answer to the first bad line.
    const auto greeting = answer();
    ASSERT_TRUE(greeting.has_value());
    EXPECT_EQ(greeting->value(QLatin1String("event")).toString(), QStringLiteral("ready"));

    // The lines go from text that is not JSON, through an array and an unknown request, to known
    // requests with an extra key, a value of the wrong type, a plain http URL, an unknown action
    // or a missing level.
    const char* garbage[] = {
        "not json at all",
        "[1,2,3]",
        R"({"request":"explode"})",
        R"({"request":"load","also":1})",
        R"({"request":"save","settings":{"doh":{"servers":"9.9.9.9"}},"onDemandRules":[]})",
        R"({"request":"save","settings":{"doh":{"servers":[],"serverURL":"http://plain.example/q"}},"onDemandRules":[]})",
        R"({"request":"save","settings":{"doh":{"servers":[]}},"onDemandRules":[{"action":7,"interfaceTypeMatch":0}]})",
        R"({"request":"remove","now":true})",
        R"({"request":"lock","reason":"strict","until":1000})",
    };
    for (const char* line : garbage) {
        raw.write(QByteArray(line) + '\n');
        const auto object = answer();
        ASSERT_TRUE(object.has_value()) << line;
        // The default of true makes an answer without the "ok" key fail here as well.
        EXPECT_FALSE(object->value(QLatin1String("ok")).toBool(true)) << line;
        EXPECT_TRUE(wire::errorFromJson(object->value(QLatin1String("error"))).has_value()) << line;
    }
    // The same connection still works.
    raw.write(R"({"request":"load"})" "\n");
    const auto loaded = answer();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(loaded->value(QLatin1String("ok")).toBool());

    // A line longer than the bound is answered and the connection closed.
    raw.write(QByteArray(wire::maxLineLength + 10, 'x'));
    // No newline was sent, so the answer shows that the bound applies to what has already arrived
    // and does not wait for the line to end.
    const auto tooLong = answer();
    ASSERT_TRUE(tooLong.has_value());
    EXPECT_EQ(wire::errorFromJson(tooLong->value(QLatin1String("error"))).value_or(DnsSettingsError{}).code,
              wire::requestInvalid);
    EXPECT_TRUE(eventually([&] { return raw.state() == QLocalSocket::UnconnectedState; }));

    QFile after(statePath);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), stateBefore);
    // The configuration was saved but never enabled, so any backend call would come from one of
    // the bad lines.
    EXPECT_TRUE(backend.calls.isEmpty());
    EXPECT_EQ(load(app), std::nullopt);
}

TEST_F(DnsControlSocketTest, WithoutTheDaemonNothingIsConfigured)
{
    platform::DaemonDnsSettingsManager app(center, clock, socketPath, ::getuid());
    app.setDnsSettings(doh("https://a.example/dns-query"));
    ASSERT_EQ(save(app), std::nullopt);
    ASSERT_EQ(setEnabled(app, true), std::nullopt);
    ASSERT_TRUE(app.isEnabled());

    server.reset();
    const auto error = load(app);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->domain, QString::fromLatin1(wire::serviceDomain));
    EXPECT_EQ(error->code, wire::serviceUnavailable);
    // The manager knew filtering as on before the daemon went. A failed load drops that knowledge,
    // so it does not go on claiming protection nobody confirms.
    EXPECT_FALSE(app.isEnabled());

    platform::DaemonDnsSettingsManager absent(center, clock, dir.filePath(QStringLiteral("nothing/here.sock")), ::getuid());
    EXPECT_EQ(codeOf(load(absent)), wire::serviceUnavailable);
    EXPECT_EQ(codeOf(setEnabled(absent, true)), wire::serviceUnavailable);
    EXPECT_FALSE(absent.isEnabled());

    // A socket served by another user than the daemon's is not used.
    startServer();
    // The manager expects a daemon of another user than the one this process serves as. The server
    // is running and would answer, yet the manager reports it just like a missing one.
    platform::DaemonDnsSettingsManager impostor(center, clock, socketPath, ::getuid() + 1);
    EXPECT_EQ(codeOf(load(impostor)), wire::serviceUnavailable);
    EXPECT_FALSE(impostor.isEnabled());
    server.reset();

    // Back again, the daemon answers the next request.
    startServer();
    // The same manager that failed before connects anew by itself, and the enabled configuration
    // comes from the state file.
    EXPECT_EQ(load(app), std::nullopt);
    EXPECT_TRUE(app.isEnabled());
}

TEST_F(DnsControlSocketTest, DaemonThatDoesNotAnswerIsGivenUpAfterTheDeadline)
{
    // Frees the path for the silent server below.
    server.reset();
    // Once the server sends nothing at all, once it greets and then ignores the request. The
    // deadline must cover both waits.
    const char* greetings[] = {"", "{\"event\":\"ready\"}\n"};
    for (const char* greeting : greetings) {
        QLocalServer silent;
        // Listening fails while a socket file of that name is left over, for example from the
        // previous round.
        QLocalServer::removeServer(socketPath);
        ASSERT_TRUE(silent.listen(socketPath));
        QList<QLocalSocket*> accepted;
        QObject::connect(&silent, &QLocalServer::newConnection, [&] {
            while (QLocalSocket* s = silent.nextPendingConnection()) {
                s->write(greeting);
                accepted << s;
            }
        });
        platform::DaemonDnsSettingsManager app(center, clock, socketPath, ::getuid());
        Result result;
        // Called directly because the fixture's blocking form would wait for a completion that
        // cannot come while the manual clock stands still.
        app.loadFromPreferences([&](std::optional<DnsSettingsError> error) { result = error; });
        ASSERT_TRUE(eventually([&] { return !accepted.isEmpty(); })) << greeting;
        // Stops one millisecond short of the deadline; the next step reaches it exactly. This pins
        // the deadline from both sides.
        clock.advance(platform::DaemonDnsSettingsManager::answerDeadline - std::chrono::milliseconds(1));
        // Gives a completion that came too early the chance to be delivered before it is ruled
        // out.
        QCoreApplication::processEvents();
        EXPECT_FALSE(result.has_value()) << greeting;
        clock.advance(std::chrono::milliseconds(1));
        ASSERT_TRUE(eventually([&] { return result.has_value(); })) << greeting;
        EXPECT_EQ(codeOf(*result), wire::serviceUnavailable) << greeting;
        EXPECT_FALSE(app.isEnabled()) << greeting;
    }
}

TEST_F(DnsControlSocketTest, SocketIsOpenToEveryoneInAFolderOnlyTheDaemonWrites)
{
    const QFileInfo socket(socketPath);
    // Connecting to a socket needs write permission on it. Who may actually use it is decided by
    // the peer check, not by the file mode.
    EXPECT_TRUE(socket.permissions().testFlag(QFile::WriteOther));
    // Write permission on the folder would let another user remove the socket and put one of their
    // own in its place.
    EXPECT_FALSE(QFileInfo(socket.absolutePath()).permissions().testFlag(QFile::WriteOther));

    server.reset();
    ASSERT_TRUE(QFile::setPermissions(socket.absolutePath(), QFile::permissions(socket.absolutePath())
                                                                | QFile::WriteGroup | QFile::WriteOther));
    // The callbacks stay unset, since this server is expected to refuse to start and so never sees
    // a client.
    DnsControlOptions options;
    options.socketPath = socketPath;
    options.statePath = statePath;
    DnsControlServer exposed(options, backend, clock);
    QString error;
    EXPECT_FALSE(exposed.start(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(DnsControlSocketTest, UnreadableStateRefusesEveryRequestAndIsNotOverwritten)
{
    // Produces a valid, enabled state first, whose bytes later serve to mend each spoiled file.
    platform::DaemonDnsSettingsManager app(center, clock, socketPath, ::getuid());
    app.setDnsSettings(doh("https://a.example/dns-query"));
    ASSERT_EQ(save(app), std::nullopt);
    ASSERT_EQ(setEnabled(app, true), std::nullopt);
    QFile good(statePath);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = good.readAll();
    good.close();
    // The target of the link case is a perfectly valid state, so that case can only be refused for
    // being a link.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.json"));
    ASSERT_TRUE(QFile::copy(statePath, elsewhere));

    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    // The second case is well-formed JSON that contradicts itself, so parsing alone is not enough
    // to accept a state.
    const Case cases[] = {
        {"not JSON", [&] { QFile f(statePath); f.open(QIODevice::WriteOnly); f.write("{\"enabled\":tru"); }},
        {"enabled without a configuration",
         [&] { QFile f(statePath); f.open(QIODevice::WriteOnly); f.write(R"({"enabled":true,"locks":[]})"); }},
        {"a link", [&] { QFile::remove(statePath); QFile::link(elsewhere, statePath); }},
    };
    for (const Case& c : cases) {
        // The server is gone before the file is spoiled, so the new one meets the bad state at its
        // start.
        server.reset();
        backend.calls.clear();
        c.spoil();
        // Left empty for the link, which is checked by still being a link. For the other two it
        // holds the exact bytes that must survive the requests.
        const QByteArray spoiled = QFile::symLinkTarget(statePath).isEmpty() ? [&] {
            QFile f(statePath);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }() : QByteArray();
        // An unreadable state does not keep the server from starting; the clients get an answer
        // that names the failure instead of finding no daemon.
        startServer();
        EXPECT_EQ(codeOf(load(app)), wire::serviceFailed) << c.name;
        EXPECT_FALSE(app.isEnabled()) << c.name;
        EXPECT_EQ(codeOf(setEnabled(app, false)), wire::serviceFailed) << c.name;
        EXPECT_EQ(codeOf(remove(app)), wire::serviceFailed) << c.name;
        EXPECT_TRUE(backend.calls.isEmpty()) << c.name; // filtering is left as it is
        if (!spoiled.isEmpty()) {
            QFile f(statePath);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), spoiled) << c.name;
        } else {
            EXPECT_FALSE(QFile::symLinkTarget(statePath).isEmpty()) << c.name;
        }
        // Mended, the state is read again at the next request.
        QFile::remove(statePath);
        // The old entry was removed first, because opening a link for writing would write through
        // it into its target.
        QFile f(statePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(goodBytes);
        f.close();
        // No restart in between: the running server recovers as soon as the file is good.
        EXPECT_EQ(load(app), std::nullopt) << c.name;
        EXPECT_TRUE(app.isEnabled()) << c.name;
    }
}

TEST_F(DnsControlSocketTest, FailedSwitchLeavesTheStateAsItWas)
{
    platform::DaemonDnsSettingsManager app(center, clock, socketPath, ::getuid());
    app.setDnsSettings(doh("https://a.example/dns-query"));
    ASSERT_EQ(save(app), std::nullopt);

    backend.failing = true;
    const auto error = setEnabled(app, true);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, wire::serviceFailed);
    // The backend's own text reaches the application unchanged.
    EXPECT_EQ(error->localizedDescription, QStringLiteral("resolver switch failed"));
    EXPECT_EQ(load(app), std::nullopt);
    EXPECT_FALSE(app.isEnabled());

    backend.failing = false;
    ASSERT_EQ(setEnabled(app, true), std::nullopt);
    backend.failing = true;
    // All three requests need the backend while filtering is on: disabling, moving to another
    // resolver and removing. Each fails, and the load below finds the old configuration still
    // enabled.
    EXPECT_EQ(codeOf(setEnabled(app, false)), wire::serviceFailed);
    app.setDnsSettings(doh("https://b.example/dns-query"));
    EXPECT_EQ(codeOf(save(app)), wire::serviceFailed);
    EXPECT_EQ(codeOf(remove(app)), wire::serviceFailed);
    EXPECT_EQ(load(app), std::nullopt);
    EXPECT_TRUE(app.isEnabled());
    EXPECT_EQ(app.dnsSettings(), std::optional<platform::DnsSettings>(doh("https://a.example/dns-query")));

    // Filtering that failed to come back at start is tried again at the next request.
    server.reset();
    backend.calls.clear();
    startServer();
    // The backend is still failing, so this is a failed attempt, and the server started all the
    // same.
    EXPECT_EQ(backend.calls.size(), 1);
    backend.failing = false;
    EXPECT_EQ(load(app), std::nullopt);
    EXPECT_EQ(load(app), std::nullopt);
    // The first load made the second attempt, which succeeded. The second load found filtering on
    // and added none.
    EXPECT_EQ(backend.calls, (QStringList{QStringLiteral("on https://a.example/dns-query"),
                                          QStringLiteral("on https://a.example/dns-query")}));

    // ... and every half minute while nobody asks (the application may not run), until it is on.
    server.reset();
    backend.calls.clear();
    backend.failing = true;
    startServer();
    clock.advance(DnsControlServer::filterRetryInterval);
    // One attempt at the start and one after the first interval, both failed.
    EXPECT_EQ(backend.calls.size(), 2);
    backend.failing = false;
    clock.advance(DnsControlServer::filterRetryInterval);
    clock.advance(DnsControlServer::filterRetryInterval);
    // The second interval brings the third attempt, which succeeds; the third interval adds none,
    // so the retry stops once filtering is on.
    EXPECT_EQ(backend.calls, QStringList(3, QStringLiteral("on https://a.example/dns-query")));
}

// The application's Safe Internet status over the daemon: in force only while the daemon says so.
TEST_F(DnsControlSocketTest, StatusFollowsTheDaemonAndReadsOffWithoutIt)
{
    TestPlatform t;
    ResolverStore store(t->standardDefaults(), t.clock());
    store.setServers(resolverPresets());
    // The store's used resolver and the configuration saved below are both taken from the strong
    // level.
    for (const Resolver& resolver : resolverPresets()) {
        if (resolver.level == ProtectionLevel::strong)
            store.setUsedID(resolver.id);
    }
    // Plays another application on the fixture's notification center, so the manager under the
    // status hears of these changes through the daemon alone.
    platform::DaemonDnsSettingsManager user(center, clock, socketPath, ::getuid());
    user.setDnsSettings(DnsOverHttpsSettings{{}, resolverEndpoint(ProtectionLevel::strong)});
    ASSERT_EQ(save(user), std::nullopt);
    ASSERT_EQ(setEnabled(user, true), std::nullopt);

    platform::DaemonDnsSettingsManager manager(t->defaultCenter(), t.clock(), socketPath, ::getuid());
    SafeInternetStatus status(t.clock(), t->standardDefaults(), manager, t->defaultCenter());
    status.setPauseSource([] { return false; });
    status.setGuardEvaluation([] {});
    status.setStatusReport([](bool) {});
    status.start();
    EXPECT_TRUE(eventually([&] { return status.state() == SafeInternetStatus::State::on; }));

    // The user switches it off: the daemon's event makes the status look again at once.
    ASSERT_EQ(setEnabled(user, false), std::nullopt);
    // Reached without a refresh. The state also differs from the one without a daemon: here the
    // configuration exists but is disabled.
    EXPECT_TRUE(eventually([&] { return status.state() == SafeInternetStatus::State::pendingSetup; }));
    ASSERT_EQ(setEnabled(user, true), std::nullopt);
    EXPECT_TRUE(eventually([&] { return status.state() == SafeInternetStatus::State::on; }));

    // Without the daemon nothing is in force; back, it is again.
    server.reset();
    // Asks explicitly, and the lost daemon reads as off although its state file still says
    // enabled.
    status.refresh();
    EXPECT_TRUE(eventually([&] { return status.state() == SafeInternetStatus::State::off; }));
    startServer();
    status.refresh();
    // The new server took the enabled configuration from its state file, so nobody has to enable
    // it again.
    EXPECT_TRUE(eventually([&] { return status.state() == SafeInternetStatus::State::on; }));
}

} // namespace
