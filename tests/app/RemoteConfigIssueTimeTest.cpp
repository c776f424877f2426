/*
 * Checks that the issue time inside a signed configuration document keeps an older document from
 * replacing a newer one. A local server hands out the document last passed to serve, and a manager
 * fetches it and stores what it activates in the standard defaults. Making a second manager over
 * the same defaults plays the part of a relaunch. The outcome is read from the whitelist, the
 * block list and the log.
 */
#include "app/RemoteConfigManager.h"

#include "blocking/RedavPreferences.h"
#include "blocking/VpnTorGuard.h"
#include "platform/CodeSignature.h"
#include "support/LocalHttpServer.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"
#include "support/TestPlatform.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <gtest/gtest.h>

namespace {

// A configuration service on 127.0.0.1 that serves one signed document at a time, and the collaborators of
// the managers made over one set of standard defaults (a relaunch makes another).
struct IssuedConfigService {
    IssuedConfigService()
    {
        server.route("GET", "/config.json", [this](const LocalHttpServer::Request&) {
            QMutexLocker lock(&mutex);
            return answer;
        });
        EXPECT_TRUE(server.start());
    }

    // The whitelist `ids` and a block list holding `host`, issued at `issuedAt` (no issue time when empty).
    void serve(const QString& ids, const QString& host, const QString& issuedAt)
    {
        QJsonObject document{{"uninstall_cooldown_whitelist", ids},
                             {"vpn_tor_list", QJsonObject{{"bundleIDs", QJsonArray{}}, {"hosts", QJsonArray{host}}}}};
        // Without an issue time the key is left out of the document, not written as an empty text.
        if (!issuedAt.isEmpty())
            document.insert("issued_at", issuedAt);
        // Signed with the pair whose public key make passes on, so a refusal in these tests comes
        // from the issue time and not from the signature.
        const QByteArray envelope = platform::CodeSignature::signedDocumentEnvelope(
            QJsonDocument(document).toJson(QJsonDocument::Compact), key.secretKey);
        QMutexLocker lock(&mutex);
        answer = LocalHttpServer::Response{200, envelope, "application/json", {}, std::chrono::milliseconds(0)};
    }

    std::unique_ptr<RemoteConfigManager> make()
    {
        // Managers share one set of defaults, one block list and one key, so a later one starts
        // from what an earlier one stored.
        auto manager = std::make_unique<RemoteConfigManager>(t.clock(), t->standardDefaults(), vpn, QStringLiteral("2.4.0"),
                                                             [] { return std::optional<QString>(); }, key.publicKey);
        manager->setAddress(server.url("/config.json"));
        return manager;
    }

    // What the fetch logged.
    QString fetch(RemoteConfigManager& manager)
    {
        LogCapture console{"vesk.app.remoteconfig"};
        QCoro::waitFor(manager.fetchAndActivate());
        // Delivers the queued calls now; without it the block list could still show its old hosts
        // when the test reads it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        return console.finish();
    }
    QString checkForUpdates(RemoteConfigManager& manager)
    {
        LogCapture console{"vesk.app.remoteconfig"};
        QCoro::waitFor(manager.checkForUpdates());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        return console.finish();
    }

    const platform::CodeSignature::KeyPair key = platform::CodeSignature::generateKeyPair();
    // Has to be declared before preferences and vpn, whose initialisers take its defaults, since
    // members are built in the order of declaration.
    TestPlatform t;
    RedavPreferences preferences{t->standardDefaults(), DeviceRoleStore(t->keychain()), t->defaultCenter(),
                                 [] { return true; }};
    VpnTorList vpn{t->standardDefaults(), t->defaultCenter(), preferences};
    LocalHttpServer server;
    QMutex mutex;
    LocalHttpServer::Response answer{404, {}, "text/plain", {}, std::chrono::milliseconds(0)};
};

const QString activatedAt = QStringLiteral("2026-12-01T08:00:00Z");

} // namespace

TEST(RemoteConfigIssueTime, ADocumentIssuedBeforeTheActivatedOneIsRefusedAlsoAfterARelaunch)
{
    // The first document was issued at 08:00:00Z. 09:59:59+02:00 is 07:59:59Z and so a second too
    // early, though compared as text it would sort later; equal times are taken, missing or
    // unreadable ones are not.
    const struct {
        const char* what;
        QString issuedAt;
        bool taken;
    } cases[] = {
        {"a second earlier", "2026-12-01T07:59:59Z", false},
        {"earlier, written in another zone", "2026-12-01T09:59:59+02:00", false},
        {"without an issue time", "", false},
        {"an issue time that does not read", "yesterday", false},
        {"the same time", activatedAt, true},
        {"later", "2026-12-01T08:00:01Z", true},
    };
    for (const auto& c : cases) {
        // In the second round the time to compare with has to come from the defaults, as the
        // manager that fetched it is gone.
        for (const bool relaunch : {false, true}) {
            const std::string what = std::string(c.what) + (relaunch ? " (relaunched)" : "");
            IssuedConfigService service;
            auto manager = service.make();
            service.serve("current", "current.example.net", activatedAt);
            service.fetch(*manager);
            ASSERT_EQ(manager->cooldownWhitelistIds(), QStringList{"current"}) << what;
            if (relaunch)
                manager = service.make();

            service.serve("replayed", "replayed.example.net", c.issuedAt);
            const QString logged = service.fetch(*manager);
            // The ids and the hosts have to change together or not at all, so a refused document
            // leaves no part behind.
            EXPECT_EQ(manager->cooldownWhitelistIds(), QStringList{c.taken ? "replayed" : "current"}) << what;
            EXPECT_EQ(service.vpn.allHosts().contains("replayed.example.net"), c.taken) << what;
            EXPECT_EQ(logged.startsWith("Remote Config fetch error: "), !c.taken) << what << ": " << logged.toStdString();
            // What the next launch publishes.
            EXPECT_EQ(service.make()->cooldownWhitelistIds(), QStringList{c.taken ? "replayed" : "current"}) << what;
        }
    }
}

TEST(RemoteConfigIssueTime, AnUpdateCheckRefusesAnOlderDocumentThanTheNewestFetched)
{
    IssuedConfigService service;
    auto manager = service.make();
    service.serve("first", "first.example.net", "2026-12-01T08:00:00Z");
    service.fetch(*manager);
    // A newer document with the same block list: fetched, its other values wait for the next launch.
    service.serve("second", "first.example.net", "2026-12-02T08:00:00Z");
    // The empty log shows that the document was taken, which moves the newest fetched time to 2
    // December while the activated one stays at 1 December.
    EXPECT_TRUE(service.checkForUpdates(*manager).isEmpty());

    // The first document again, now with another block list than the newest: refused.
    service.serve("first", "other.example.net", "2026-12-01T08:00:00Z");
    // Its time equals that of the activated document, which alone would let it pass; the refusal
    // comes from the newest fetched one.
    EXPECT_TRUE(service.checkForUpdates(*manager).startsWith("Remote Config fetch error: "));
    EXPECT_FALSE(service.vpn.allHosts().contains("other.example.net"));
    EXPECT_EQ(service.make()->cooldownWhitelistIds(), QStringList{"first"});
}

TEST(RemoteConfigIssueTime, DocumentsWithoutAnIssueTimeFollowEachOtherUntilADatedOneCame)
{
    IssuedConfigService service;
    auto manager = service.make();
    service.serve("old", "old.example.net", "");
    service.fetch(*manager);
    service.serve("older", "older.example.net", "");
    service.fetch(*manager);
    EXPECT_EQ(manager->cooldownWhitelistIds(), QStringList{"older"});
    // Taken despite its early year, because no dated document came before it to compare with.
    service.serve("dated", "dated.example.net", "2020-01-01T00:00:00Z");
    service.fetch(*manager);
    EXPECT_EQ(manager->cooldownWhitelistIds(), QStringList{"dated"});
}
