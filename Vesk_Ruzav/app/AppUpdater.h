#pragma once

#include "platform/Clock.h"
#include "platform/ServiceDefaults.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class MacRelaunchRuzav;
class QNetworkAccessManager;

namespace platform {
class Platform;
}

// One version an update feed offers.
struct UpdateItem {
    QString version;        // the bundle version ("CFBundleVersion"), compared numerically
    QString displayVersion; // shown to the user
    QUrl archiveUrl;        // a gzip tar of the bundle folder, resolved against the feed's address
    QByteArray signature;   // Ed25519 signature of the archive's bytes (64 bytes)

    // Reads a feed: {"items": [{"version", "displayVersion", "url", "signature" (base64)}, ...]}. Items
    // without a version, an address or a signature, or with an address other than https (http on the loopback address
    // when `allowsLoopbackHttp`), are left out (a missing display version is the version); an item whose
    // signature does not decode to 64 bytes is kept with an empty signature. Nothing when the document
    // is not a feed.
    static std::optional<QList<UpdateItem>> parseFeed(const QByteArray& json, const QUrl& feedUrl,
                                                      bool allowsLoopbackHttp = false);
};

// The local notification that tells the user an update is ready.
struct UpdateNotification {
    QString identifier;  // "app_update"
    QString title;
    QString body;
    QVariantMap userInfo; // {"action_type": "app_update"}
    bool defaultSound = true;
};

// Keeps the application up to date, and installs an offered update within 24 hours.
//
// The updater reads a feed at the machine's configured address ("update-feed" in
// /etc/vesk-redav/services.conf, else the build's address; the user's own settings cannot move it), picks the newest version above the running bundle's, and records it as offered
// ("update.offeredVersion", "update.offeredAt"), telling the user once per version. A check the user
// asked for, or any check while automatic downloads are on, downloads the archive, checks its signature
// with the key compiled into the application before anything is unpacked, unpacks it beside the
// running bundle, checks the unpacked bundle's code signature and version, and then replaces the bundle
// (BundleReplacement: the old copy stays until the new one is in place), starts the new copy and asks
// the application to quit. A version the user skipped ("update.skippedVersion") is left out of
// background checks. Once 24 hours have passed since a version was first offered, enforcement forgets
// the skipped version, turns automatic downloads on and checks in the background.
//
// Before an install the updater unregisters the uninstall-protection launch agent and suspends the
// relaunch guard; the quit it then asks for is recognised by isQuitFromUpdater. When the bundle cannot be
// replaced, the agent is registered again (if it was) and the guard resumed at once.
//
// GUI thread.
class AppUpdater : public QObject {
    Q_OBJECT
    // Whether a check may start now: false until start() and while a check or an install runs.
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY canCheckChanged)

public:
    static constexpr const char* offeredVersionKey = "update.offeredVersion";
    static constexpr const char* offeredAtKey = "update.offeredAt";
    static constexpr const char* skippedVersionKey = "update.skippedVersion";
    // The build's feed address (the machine's configuration moves it).
    static constexpr const char* defaultFeedUrl = platform::serviceDefaults::updateFeed;
    static constexpr const char* notificationIdentifier = "app_update";
    static constexpr const char* launchAgentName = "com.quorle.veskruzav.mac.agent.plist";
    static constexpr const char* bundleIdentifier = "com.quorle.veskruzav.mac";
    static constexpr std::chrono::seconds grace{86400};
    static constexpr std::chrono::seconds unpackTimeout{120};

    enum class CheckOutcome {
        busy,            // another check or install runs
        notInBundle,     // the application does not run from a bundle with a version
        feedUnavailable, // the feed could not be fetched or read, or is above its size
        upToDate,        // nothing newer (or only a skipped version, in the background)
        offered,         // recorded and announced; automatic downloads are off
        downloadFailed,  // the archive could not be fetched or stored, or is above its size
        badSignature,    // the newest version's signature does not decode, or the archive's does not
                         // check: nothing was unpacked
        badBundle,       // the unpacked bundle is not a valid, newer copy: it was removed
        installDeferred, // staged; installed when the application terminates
        installFailed,
        installed,       // the bundle was replaced, the new copy started and the quit asked for
    };

    // Why the last check could not read the feed (feedUnavailable).
    enum class FeedProblem {
        none,
        unreachable, // no answer from the server (no connection, no such host, refused, timed out)
        refused,     // the server answered with an error status
        unreadable,  // the answer is not a feed, is above its size, or came from an address not allowed
    };

    // How the feed and the archives are fetched: over https, plain http only on the loopback address and
    // only where allowed (tests and trial runs, which serve their feed there, or a machine whose
    // configuration names a feed on its own loopback address); a feed or an archive above its size is
    // abandoned.
    struct Transport {
        bool allowsLoopbackHttp = false;
        qint64 maxFeedBytes = qint64(1) << 20;
        qint64 maxArchiveBytes = qint64(1) << 30;
    };

    struct Hooks {
        // Delivers the update notification (the application's local notifications).
        std::function<void(const UpdateNotification&)> postNotification;
        // Whether the user is working in the application now.
        std::function<bool()> applicationIsActive;
        // Asks the application to quit through its quit policy.
        std::function<void()> requestQuit;
    };

    // `relaunchGuard` may be null. `publicKey`: the signing key's public half
    // (platform::builtInSigningPublicKey() in the application).
    AppUpdater(platform::Platform& platform, MacRelaunchRuzav* relaunchGuard, QByteArray publicKey, Hooks hooks,
               QObject* parent = nullptr);
    ~AppUpdater() override;

    // The composition root's instance.
    static AppUpdater* shared();
    static void setShared(AppUpdater* instance);

    // Starts the updater: clears the copies an interrupted update left beside the bundle (and puts the
    // old bundle back when the swap stopped half-way); checks may run from now on.
    void start();
    bool automaticallyDownloadsUpdates() const { return m_automaticDownloads; }
    void setAutomaticallyDownloadsUpdates(bool on) { m_automaticDownloads = on; }

    // Production keeps the default; tests and trial runs allow their loopback feed.
    void setTransport(const Transport& transport) { m_transport = transport; }

    bool canCheck() const { return m_canCheck; }
    bool isEnforcing() const { return m_enforcing; }
    FeedProblem lastFeedProblem() const { return m_lastFeedProblem; }
    // The feed's address in effect: the one set for a test or a trial run, else the machine's configured
    // one, else the build's.
    QUrl feedUrl() const;
    // Tests and trial runs: the feed read from now on (nothing: the machine's or the build's again).
    void setFeedUrl(std::optional<QUrl> address) { m_feedUrl = std::move(address); }

    // The background check ("Check for Updates…" and the notification's tap go through
    // UpdateCheckReport, which shows how the check ended).
    void checkForUpdatesInBackground();
    // One check; `userInitiated` installs what it finds.
    QCoro::Task<CheckOutcome> check(bool userInitiated);

    // At launch: forgets an offer that the running version has caught up with.
    void clearStaleOffer();
    // Arms the deadline 24 hours after the first offer (at once when it has passed).
    void scheduleEnforcement();
    void enforceUpdate();
    // A valid update was found.
    void recordOffer(const UpdateItem& item);
    // Before the bundle is replaced and the application quits.
    void prepareForUpdate();
    // A downloaded update is ready while the application runs: true when it is installed now (`installNow`
    // is run), false when it waits for the application to terminate.
    bool updaterWillInstallOnQuit(const UpdateItem& item, const std::function<void()>& installNow);
    // The application terminates: installs an update that waited for it (without starting it).
    void applicationWillTerminate();
    // Whether the quit being asked for is the updater's own (after preparing for the install).
    bool isQuitFromUpdater();

    // The pending enforcement deadline, if any.
    std::optional<QDateTime> enforcementDate() const;

signals:
    void canCheckChanged();
    // A check the user asked for found `displayVersion` and goes on to download and install it.
    void updateFound(const QString& displayVersion);

private:
    void setCanCheck(bool value);
    // Whether plain http on the loopback address is taken now: where the transport allows it, or when
    // the feed in effect is itself served there.
    bool allowsLoopbackHttp() const;
    std::optional<QString> runningVersion() const;
    void postUpdateNotification(const UpdateItem& item);
    QCoro::Task<CheckOutcome> downloadAndStage(UpdateItem item, QString archivePath);
    CheckOutcome install();
    void resumeAfterFailedInstall();

    platform::Platform& m_platform;
    MacRelaunchRuzav* m_relaunchGuard;
    QByteArray m_publicKey;
    Hooks m_hooks;
    Transport m_transport;
    std::optional<QUrl> m_feedUrl;
    QNetworkAccessManager* m_network;
    bool m_started = false;
    bool m_canCheck = false;
    bool m_busy = false;
    bool m_automaticDownloads = false;
    bool m_enforcing = false;
    bool m_stagedForQuit = false;
    bool m_quitRequested = false;
    FeedProblem m_lastFeedProblem = FeedProblem::none;
    // The launch agent was registered when an install was prepared.
    bool m_agentWasRegistered = false;
    std::unique_ptr<platform::Timer> m_deadline;
};
