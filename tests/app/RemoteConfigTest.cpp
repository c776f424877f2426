/*
 * Checks how the configuration manager fetches, verifies, stores and publishes its values. A
 * fixture serves one answer at a time from a local server and makes managers over one set of
 * defaults, so that a second manager behaves like the next launch. fetchAndActivate publishes and
 * stores what it takes, while checkForUpdates applies a document at once just for a changed block
 * list. A test sets the answer first, then fetches, and has queued calls delivered before it reads
 * the block list.
 */
#include "app/RemoteConfigManager.h"

#include "blocking/RedavPreferences.h"
#include "blocking/VpnTorGuard.h"
#include "platform/CodeSignature.h"
#include "support/InstalledServicesConfiguration.h"
#include "support/Eventually.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"
#include "support/QmlWarningGuard.h"
#include "support/QtPrinters.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString running = QStringLiteral("2.4.0");

// A configuration service on 127.0.0.1 serving whatever document the test sets, signed with the fixture's
// configuration key, and the collaborators of one manager over the platform's standard defaults.
struct ConfigFixture {
    ConfigFixture()
    {
        server.route("GET", "/config.json", [this](const LocalHttpServer::Request&) {
            QMutexLocker lock(&mutex);
            return answer;
        });
        EXPECT_TRUE(server.start());
    }

    platform::Defaults& defaults() { return t->standardDefaults(); }

    // serve, serveSigned and serveBytes build on each other: an object becomes JSON, the JSON a
    // signed envelope, the envelope a body. A test enters lower down to sign something that is no
    // object, or to send a body without a valid signature.
    void serve(const QJsonObject& document) { serveSigned(QJsonDocument(document).toJson(QJsonDocument::Compact)); }
    void serveSigned(const QByteArray& document, const QByteArray& secretKey = {})
    {
        serveBytes(platform::CodeSignature::signedDocumentEnvelope(document, secretKey.isEmpty() ? key.secretKey : secretKey));
    }
    // The body exactly as given.
    void serveBytes(const QByteArray& body, int status = 200)
    {
        QMutexLocker lock(&mutex);
        answer = LocalHttpServer::Response{status, body, "application/json", {}, 0ms};
    }

    // A manager as the application makes it at launch (a restart makes another over the same defaults).
    std::unique_ptr<RemoteConfigManager> make(const QString& version = running)
    {
        // The profile is read through the fixture at each call, so a test can sign an account in
        // or out after the manager was made.
        auto manager = std::make_unique<RemoteConfigManager>(t.clock(), defaults(), vpn, version,
                                                             [this] { return signedInProfile; }, key.publicKey);
        manager->setAddress(server.url("/config.json"));
        return manager;
    }

    // One fetch, then the block list's queued change notification.
    void fetch(RemoteConfigManager& manager)
    {
        QCoro::waitFor(manager.fetchAndActivate());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }

    const platform::CodeSignature::KeyPair key = platform::CodeSignature::generateKeyPair();
    TestPlatform t;
    RedavPreferences preferences{t->standardDefaults(), DeviceRoleStore(t->keychain()), t->defaultCenter(),
                                 [] { return true; }};
    VpnTorList vpn{t->standardDefaults(), t->defaultCenter(), preferences};
    std::optional<QString> signedInProfile;
    LocalHttpServer server;
    QMutex mutex;
    LocalHttpServer::Response answer{404, {}, "text/plain", {}, 0ms};
};

// The host is written partly in capitals while the tests look for vpn.example.net, which also
// checks that hosts are put in lower case.
const QJsonObject blockList{{"bundleIDs", QJsonArray{"com.example.tunnel"}}, {"hosts", QJsonArray{"VPN.example.net"}}};

// Where the manager logs.
constexpr const char* remoteConfigLog = "vesk.app.remoteconfig";

TEST(RemoteConfig, AFetchPublishesItsValuesAndHandsOverTheBlockList)
{
    ConfigFixture f;
    auto manager = f.make();
    EXPECT_FALSE(manager->isUnderReview());
    EXPECT_EQ(manager->cooldownWhitelistIds(), QStringList());
    EXPECT_EQ(manager->whatsAppSupportNumber(), RemoteConfigManager::defaultSupportNumber);

    // Blanks and tabs around a value go, and so do empty list entries: " a ,,  b , " splits into
    // a, nothing, b and nothing, which leaves a and b.
    f.serve({{"review_version", " 2.4.0\t"},
             {"uninstall_cooldown_whitelist", " a ,,  b , "},
             {"ruzav_wa_support", "+44 (20) 7946-0958"},
             {"vpn_tor_list", blockList}});
    f.fetch(*manager);

    EXPECT_TRUE(manager->isUnderReview());
    EXPECT_EQ(manager->cooldownWhitelistIds(), (QStringList{"a", "b"}));
    EXPECT_EQ(manager->whatsAppSupportNumber(), "+44 (20) 7946-0958");
    // The link keeps the digits alone, so +44 (20) 7946-0958 becomes 442079460958, while the
    // number shown keeps its signs.
    EXPECT_EQ(manager->whatsAppSupportURL(), QUrl("https://wa.me/442079460958"));
    EXPECT_TRUE(f.vpn.allHosts().contains("vpn.example.net"));
    EXPECT_TRUE(f.vpn.allBundleIDs().contains("com.example.tunnel"));

    // Only a signed-in account whose profile id is listed may skip the cooldown.
    EXPECT_FALSE(manager->isCooldownWhitelisted());
    // The ids are a and b: b is listed and c is not, and having no account at all counts as not
    // listed.
    f.signedInProfile = "b";
    EXPECT_TRUE(manager->isCooldownWhitelisted());
    f.signedInProfile = "c";
    EXPECT_FALSE(manager->isCooldownWhitelisted());
}

TEST(RemoteConfig, EachValueIsReadAsItsKeySays)
{
    // Two rows need care. 2.4.0 with a line break stays different from 2.4.0, though the tab in
    // the test above is cut off; an empty review version equals an empty running version and still
    // must not count as under review.
    const struct {
        const char* name;
        QJsonObject document;
        QString version;
        bool underReview;
        QStringList whitelist;
        QString number;
    } cases[] = {
        {"nothing set: the defaults", {}, running, false, {}, RemoteConfigManager::defaultSupportNumber},
        {"another version", {{"review_version", "2.3.9"}}, running, false, {}, RemoteConfigManager::defaultSupportNumber},
        {"a line break is no blank", {{"review_version", "2.4.0\n"}}, running, false, {}, RemoteConfigManager::defaultSupportNumber},
        {"empty review version, no version", {{"review_version", ""}}, "", false, {}, RemoteConfigManager::defaultSupportNumber},
        {"blank ids only", {{"uninstall_cooldown_whitelist", " , ,\t"}}, running, false, {}, RemoteConfigManager::defaultSupportNumber},
        {"ids keep their order", {{"uninstall_cooldown_whitelist", "z,x,y"}}, running, false, {"z", "x", "y"}, RemoteConfigManager::defaultSupportNumber},
        {"an empty number keeps the current one", {{"ruzav_wa_support", ""}}, running, false, {}, RemoteConfigManager::defaultSupportNumber},
    };
    for (const auto& c : cases) {
        ConfigFixture f;
        auto manager = f.make(c.version);
        f.serve(c.document);
        f.fetch(*manager);
        EXPECT_EQ(manager->isUnderReview(), c.underReview) << c.name;
        EXPECT_EQ(manager->cooldownWhitelistIds(), c.whitelist) << c.name;
        EXPECT_EQ(manager->whatsAppSupportNumber(), c.number) << c.name;
    }
}

TEST(RemoteConfig, TheSupportLinkHoldsTheNumbersDigits)
{
    // Leading zeros stay, so 00 971-4-555 0100 gives 0097145550100. Arabic-Indic digits turn into
    // their ASCII counterparts. The sign for one half is a number character but no decimal digit,
    // so like plain words it gives no link.
    const struct {
        QString number;
        QString link; // empty: none
    } cases[] = {
        {"+1 (202) 555-0147", "https://wa.me/12025550147"},
        {"00 971-4-555 0100", "https://wa.me/0097145550100"},
        {QString::fromUtf8("+٩٧١ ٥٠ ١٢٣"), "https://wa.me/97150123"},
        {"call us", ""},
        {QString::fromUtf8("½"), ""},
    };
    for (const auto& c : cases) {
        ConfigFixture f;
        auto manager = f.make();
        f.serve({{"ruzav_wa_support", c.number}});
        f.fetch(*manager);
        const std::optional<QUrl> link = manager->whatsAppSupportURL();
        if (c.link.isEmpty())
            EXPECT_EQ(link, std::nullopt) << c.number.toStdString();
        else
            EXPECT_EQ(link, QUrl(c.link)) << c.number.toStdString();
    }
}

TEST(RemoteConfig, AFailedFetchKeepsTheLastActivatedValuesAlsoAcrossARestart)
{
    ConfigFixture f;
    auto manager = f.make();
    // The review flag and the whitelist differ from what a manager starts with, so falling back to
    // the built-in values would show in the checks below.
    const QJsonObject values{{"review_version", "2.4.0"}, {"uninstall_cooldown_whitelist", "a"},
                             {"ruzav_wa_support", "+1 555 0100"}, {"vpn_tor_list", blockList}};
    f.serve(values);
    f.fetch(*manager);

    const struct {
        const char* name;
        QByteArray body;
        int status;
        const char* printed;
        // True signs the body, so that the fetch gets past the signature and fails over the
        // content; the server error is sent as it is, because the status already decides.
        bool sign;
    } failures[] = {
        {"server error", "{}", 503, "HTTP status 503", false},
        {"no JSON object", "[1, 2]", 200, "no JSON object", true},
        {"not JSON", "<html>", 200, "no JSON object", true},
        {"a value that is no text", R"({"review_version": 2.4})", 200, "\"review_version\" is no text", true},
    };
    for (const auto& failure : failures) {
        // Each failure follows a success, so that it is the one logged.
        f.serve(values);
        f.fetch(*manager);
        if (failure.sign)
            f.serveSigned(failure.body);
        else
            f.serveBytes(failure.body, failure.status);
        LogCapture console{remoteConfigLog};
        f.fetch(*manager);
        const QString printed = console.finish();
        EXPECT_TRUE(printed.startsWith("Remote Config fetch error: ")) << failure.name << ": " << printed.toStdString();
        EXPECT_TRUE(printed.contains(failure.printed)) << failure.name << ": " << printed.toStdString();
        // Looks at the flag, the ids, the number and the hosts, as a document that fails in one
        // value must not be taken in part.
        EXPECT_TRUE(manager->isUnderReview()) << failure.name;
        EXPECT_EQ(manager->cooldownWhitelistIds(), QStringList{"a"}) << failure.name;
        EXPECT_EQ(manager->whatsAppSupportNumber(), "+1 555 0100") << failure.name;
        EXPECT_TRUE(f.vpn.allHosts().contains("vpn.example.net")) << failure.name;
    }

    // The next launch publishes what was activated before its own fetch, and keeps it when that fails.
    manager.reset();
    // With the server gone, what the next manager publishes can come from the defaults alone.
    f.server.stop();
    auto relaunched = f.make();
    EXPECT_TRUE(relaunched->isUnderReview());
    EXPECT_EQ(relaunched->cooldownWhitelistIds(), QStringList{"a"});
    EXPECT_EQ(relaunched->whatsAppSupportNumber(), "+1 555 0100");
    LogCapture console{remoteConfigLog};
    f.fetch(*relaunched);
    EXPECT_TRUE(console.finish().startsWith("Remote Config fetch error: "));
    EXPECT_EQ(relaunched->cooldownWhitelistIds(), QStringList{"a"});
    // After an update the review flag follows the running version.
    EXPECT_FALSE(f.make("2.5.0")->isUnderReview());
}

TEST(RemoteConfig, OnlyADocumentSignedWithTheConfigurationKeyIsActivated)
{
    ConfigFixture f;
    auto manager = f.make();
    f.serve({{"uninstall_cooldown_whitelist", "a"}, {"vpn_tor_list", blockList}});
    f.fetch(*manager);
    ASSERT_EQ(manager->cooldownWhitelistIds(), QStringList{"a"});

    // The empty host list would leave out vpn.example.net if it were applied, so the block list
    // shows a wrongly taken document as well as the ids do.
    const QByteArray mine = R"({"uninstall_cooldown_whitelist":"mine","vpn_tor_list":{"hosts":[]}})";
    const QByteArray good = platform::CodeSignature::signedDocumentEnvelope(R"({"uninstall_cooldown_whitelist":"b"})",
                                                                            f.key.secretKey);
    QJsonObject tampered = QJsonDocument::fromJson(good).object();
    tampered["document"] = QString::fromLatin1(mine.toBase64());
    const QByteArray otherKey = platform::CodeSignature::generateKeyPair().secretKey;
    // The last row puts four base64 characters, three bytes once decoded, in front of a signature
    // that is otherwise right. Its document would publish b, so the check for a catches it too.
    const struct {
        const char* name;
        QByteArray body;
    } refused[] = {
        {"unsigned", mine},
        {"no signature", QJsonDocument(QJsonObject{{"document", QString::fromLatin1(mine.toBase64())}}).toJson()},
        {"tampered document", QJsonDocument(tampered).toJson()},
        {"signed with another key", platform::CodeSignature::signedDocumentEnvelope(mine, otherKey)},
        {"signature lengthened", QByteArray(good).replace("\"signature\":\"", "\"signature\":\"AAAA")},
    };
    for (const auto& c : refused) {
        // Each refusal follows a success, so that it is the one logged.
        f.serve({{"uninstall_cooldown_whitelist", "a"}, {"vpn_tor_list", blockList}});
        f.fetch(*manager);
        f.serveBytes(c.body);
        LogCapture console{remoteConfigLog};
        f.fetch(*manager);
        EXPECT_TRUE(console.finish().startsWith("Remote Config fetch error: ")) << c.name;
        EXPECT_EQ(manager->cooldownWhitelistIds(), QStringList{"a"}) << c.name;
        EXPECT_TRUE(f.vpn.allHosts().contains("vpn.example.net")) << c.name;
        f.serveBytes(c.body);
        // The check while running is a second way in for a document and must verify it as strictly
        // as the fetch does.
        QCoro::waitFor(manager->checkForUpdates());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        EXPECT_TRUE(f.vpn.allHosts().contains("vpn.example.net")) << c.name;
        // A new manager reads the stored copy, which proves that the refused body did not
        // overwrite it.
        EXPECT_EQ(f.make()->cooldownWhitelistIds(), QStringList{"a"}) << c.name;
    }
}

TEST(RemoteConfig, AStoredCopyThatNoLongerVerifiesFallsBackToTheBuiltInValues)
{
    const QByteArray mine = R"({"uninstall_cooldown_whitelist":"mine","review_version":"2.4.0"})";
    const struct {
        const char* name;
        std::function<QVariant(const QVariant& stored, const platform::CodeSignature::KeyPair& key)> tamper;
    } cases[] = {
        {"the values written in plain",
         [](const QVariant&, const auto&) { return QVariantMap{{"uninstall_cooldown_whitelist", "mine"}}; }},
        {"the document changed, the signature kept",
         [&](const QVariant& stored, const auto&) {
             // The stored copy is the envelope as text, signature included, which is why a launch
             // can verify it again without the server.
             QJsonObject envelope = QJsonDocument::fromJson(stored.toString().toUtf8()).object();
             envelope["document"] = QString::fromLatin1(mine.toBase64());
             return QString::fromUtf8(QJsonDocument(envelope).toJson());
         }},
        {"signed with another key",
         [&](const QVariant&, const auto&) {
             return QString::fromUtf8(platform::CodeSignature::signedDocumentEnvelope(
                 mine, platform::CodeSignature::generateKeyPair().secretKey));
         }},
        {"not an envelope", [](const QVariant&, const auto&) { return QString("{"); }},
    };
    for (const auto& c : cases) {
        ConfigFixture f;
        auto manager = f.make();
        f.serve({{"uninstall_cooldown_whitelist", "a"}, {"review_version", "2.4.0"}});
        f.fetch(*manager);
        // Shows that an untouched copy is used at launch, so the empty list further down comes
        // from the change alone.
        ASSERT_EQ(f.make()->cooldownWhitelistIds(), QStringList{"a"}) << c.name;

        const QString key = RemoteConfigManager::activatedValuesKey;
        ASSERT_TRUE(f.defaults().set(key, c.tamper(f.defaults().value(key), f.key))) << c.name;
        // Opened before the manager is made, because a launch reads and verifies the stored copy
        // without a fetch. A copy that fails is dropped whole, so both the ids and the review flag
        // return to their built-in values.
        StdoutCapture console;
        auto relaunched = f.make();
        EXPECT_EQ(relaunched->cooldownWhitelistIds(), QStringList()) << c.name;
        EXPECT_FALSE(relaunched->isUnderReview()) << c.name;
        EXPECT_TRUE(console.finish().contains("Remote Config")) << c.name;
    }
}

TEST(RemoteConfig, AFetchThatNeverAnswersTimesOut)
{
    ConfigFixture f;
    auto manager = f.make();
    {
        // Set by hand, as serveBytes takes no delay. The body is unsigned, which does not matter
        // because the time runs out before it arrives.
        QMutexLocker lock(&f.mutex);
        f.answer = LocalHttpServer::Response{200, "{}", "application/json", {}, 10s};
    }
    LogCapture console{remoteConfigLog};
    bool done = false;
    // Runs on its own so that the test can move the clock meanwhile; waitFor would block here.
    // Manager and flag are passed as arguments because the lambda object is gone after this
    // statement, and captures read later in the coroutine would go with it.
    [](RemoteConfigManager& m, bool& finished) -> QCoro::Task<> {
        co_await m.fetchAndActivate();
        finished = true;
    }(*manager, done);
    // The limit is measured on the test clock, so it passes at once.
    f.t.clock().advance(RemoteConfigManager::fetchTimeout);
    // Three real seconds are less than the 10 seconds the server holds its answer, so it is the
    // time limit that ended the fetch.
    EXPECT_TRUE(eventually([&] { return done; }, 3s));
    EXPECT_TRUE(console.finish().contains("Remote Config fetch error: The request timed out."));
    f.server.stop();
}

TEST(RemoteConfig, AnUnreachableHostIsOneWarningUntilAFetchSucceeds)
{
    ConfigFixture f;
    // A port on this machine where nothing listens any more.
    LocalHttpServer gone;
    ASSERT_TRUE(gone.start());
    const QUrl unreachable = gone.url("/config.json");
    gone.stop();
    auto manager = f.make();
    manager->setAddress(unreachable);
    // start makes a fetch of its own, and each of the three rounds adds a fetch and a check: seven
    // failures that together may log one line.
    const auto failAFewTimes = [&] {
        manager->start();
        for (int i = 0; i < 3; ++i) {
            f.fetch(*manager);
            QCoro::waitFor(manager->checkForUpdates());
        }
    };
    StdoutCapture console;
    LogCapture log{remoteConfigLog};
    failAFewTimes();
    // Nothing waits for the fetch begun by start, so the log is polled before its lines are
    // counted.
    ASSERT_TRUE(eventually([&] { return !log.lines().isEmpty(); }));
    f.fetch(*manager);
    QList<LogCapture::Line> lines = log.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].type, QtWarningMsg);
    EXPECT_TRUE(lines[0].message.startsWith("Remote Config fetch error: ")) << lines[0].message.toStdString();

    // Once a fetch succeeds, the next failure is said again, once.
    manager->setAddress(f.server.url("/config.json"));
    f.serve({{"ruzav_wa_support", "+1 555 0100"}});
    f.fetch(*manager);
    ASSERT_EQ(manager->whatsAppSupportNumber(), "+1 555 0100");
    EXPECT_EQ(log.lines().size(), 1);
    f.serveBytes("{}", 503);
    // Three failures add one line to the one already there, as the success in between allowed a
    // new warning.
    for (int i = 0; i < 3; ++i)
        f.fetch(*manager);
    lines = log.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].type, QtWarningMsg);
    EXPECT_TRUE(lines[1].message.contains("HTTP status 503")) << lines[1].message.toStdString();
    log.finish();
    EXPECT_EQ(console.finish(), "");
}

TEST(RemoteConfig, WhileRunningOnlyAChangedBlockListIsApplied)
{
    ConfigFixture f;
    auto manager = f.make();
    f.serve({{"ruzav_wa_support", "+1 555 0100"}});
    manager->start();
    ASSERT_TRUE(eventually([&] { return manager->whatsAppSupportNumber() == "+1 555 0100"; }));

    // A new number alone waits for the next launch.
    f.serve({{"ruzav_wa_support", "+1 555 0199"}});
    QCoro::waitFor(manager->checkForUpdates());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // Two requests, the one of start and the one of the check, prove that the new number did
    // arrive and was held back.
    EXPECT_EQ(f.server.requests().size(), 2);
    EXPECT_EQ(manager->whatsAppSupportNumber(), "+1 555 0100");
    // Not even a new manager shows the new number: it was fetched but not activated, and the
    // stored copy holds activated values.
    EXPECT_EQ(f.make()->whatsAppSupportNumber(), "+1 555 0100");

    // A new block list applies at once, on the next check the clock brings, and activates what came with it.
    f.serve({{"ruzav_wa_support", "+1 555 0199"}, {"vpn_tor_list", blockList}});
    // Sets off the periodic check that start arranged, so no call is made here.
    f.t.clock().advance(RemoteConfigManager::updateCheckInterval);
    ASSERT_TRUE(eventually([&] {
        // Delivered inside the poll, since the notification is posted at a moment that depends on
        // the server's reply.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        return f.vpn.allHosts().contains("vpn.example.net");
    }));
    // Activating stores the whole document, but the running manager goes on showing the number it
    // published, so the old and the new manager differ.
    EXPECT_EQ(manager->whatsAppSupportNumber(), "+1 555 0100");
    EXPECT_EQ(f.make()->whatsAppSupportNumber(), "+1 555 0199");

    // A failed check changes nothing.
    f.serveBytes("{}", 500);
    QCoro::waitFor(manager->checkForUpdates());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_TRUE(f.vpn.allHosts().contains("vpn.example.net"));
    EXPECT_EQ(f.make()->whatsAppSupportNumber(), "+1 555 0199");
}

TEST(RemoteConfig, SettingsTakeOnlySafeValues)
{
    // The address is the machine's configuration; one in the user's own settings moves nothing.
    const struct {
        QByteArray configured; // services.conf
        QString address;
    } addresses[] = {
        {{}, RemoteConfigManager::defaultAddress},
        {"remote-values = https://config.example.org/app.json?v=2", "https://config.example.org/app.json?v=2"},
        {"remote-values = http://127.0.0.1:8080/c.json", "http://127.0.0.1:8080/c.json"},
        {"remote-values = http://config.example.org/app.json", RemoteConfigManager::defaultAddress},
        {"remote-values = file:///etc/passwd", RemoteConfigManager::defaultAddress},
    };
    for (const auto& c : addresses) {
        ConfigFixture f;
        const InstalledServicesConfiguration machine(c.configured);
        // Present in each row, so a row that expects the default also proves that this setting is
        // ignored.
        f.defaults().set(QStringLiteral("remote_config_address"), QStringLiteral("https://elsewhere.example.org/c.json"));
        // Not made with the fixture's make, which calls setAddress and would replace the address
        // under test.
        const auto manager = std::make_unique<RemoteConfigManager>(f.t.clock(), f.defaults(), f.vpn, running,
                                                                   [] { return std::optional<QString>(); }, f.key.publicKey);
        EXPECT_EQ(manager->address().toString(), c.address) << c.configured.toStdString();
    }

    // The setting may hold a bare host name. With a slash, an @ or a colon it could bring in a
    // path, an account or a port of its own, so such a value is passed over for wa.me.
    const struct {
        QVariant stored;
        QString host;
    } hosts[] = {
        {{}, "wa.me"},
        {"chat.example.org", "chat.example.org"},
        {"evil.example/redirect?to=", "wa.me"},
        {"user@evil.example", "wa.me"},
        {"evil.example:8443", "wa.me"},
    };
    for (const auto& c : hosts) {
        ConfigFixture f;
        f.defaults().set(RemoteConfigManager::chatHostSettingKey, c.stored);
        EXPECT_EQ(f.make()->chatHost(), c.host) << c.stored.toString().toStdString();
    }

    ConfigFixture f;
    // A stored number is used without a fetch, in place of the built-in one.
    f.defaults().set(RemoteConfigManager::supportNumberSettingKey, "+49 30 5550");
    EXPECT_EQ(f.make()->whatsAppSupportNumber(), "+49 30 5550");
}

TEST(RemoteConfig, ScreensObserveThePublishedValues)
{
    ConfigFixture f;
    auto manager = f.make();
    // Has to come before the component is created, since its bindings read the shared manager. The
    // raw pointer does not own it: the unique_ptr above does.
    RemoteConfigManager::setShared(manager.get());
    QmlWarningGuard guard;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport VeskRuzav.App\nQtObject { property var ids: "
                      "RemoteConfigManager.cooldownWhitelistIds; property bool review: RemoteConfigManager.isUnderReview }",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("ids").toStringList(), QStringList());

    f.serve({{"review_version", "2.4.0"}, {"uninstall_cooldown_whitelist", "p1,p2"}});
    // The object is not made again, so its properties have to follow through the change signals of
    // the manager.
    f.fetch(*manager);
    EXPECT_EQ(object->property("ids").toStringList(), (QStringList{"p1", "p2"}));
    EXPECT_TRUE(object->property("review").toBool());
    EXPECT_EQ(guard.warnings(), QStringList());
    // The object goes first, so no binding is left to read a cleared manager; the shared pointer
    // is then cleared while the manager still exists, which is destroyed at the end of the test.
    object.reset();
    RemoteConfigManager::setShared(nullptr);
}

} // namespace
