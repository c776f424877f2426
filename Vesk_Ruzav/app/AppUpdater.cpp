/*
 * Finds a newer version in a JSON feed, downloads and verifies its archive, unpacks it beside the
 * running bundle and swaps the two. check() drives this and goes past the recorded offer when the
 * user asked or automatic downloads are on. The first offer of a version is stored with its date,
 * and once its grace has passed enforceUpdate() turns automatic downloads on. A background copy
 * staged while the application is active waits for applicationWillTerminate(). prepareForUpdate()
 * lifts the relaunch protection before a swap, and resumeAfterFailedInstall() restores it if the
 * swap fails.
 */
#include "app/AppUpdater.h"

#include "app/BundleReplacement.h"
#include "app/ReplyRelease.h"
#include "platform/CodeSignature.h"
#include "platform/Console.h"
#include "platform/Platform.h"
#include "platform/ServicesConfiguration.h"
#include "protection/MacRelaunchRuzav.h"
#include "ui-kit/Localization.h"

#include <QCoro/QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

// Owns nothing. The destructor clears it if it still points at the dying updater, so shared() then
// gives null.
AppUpdater* sharedAppUpdater = nullptr;

// Updates come over https; plain http only from this machine, and only where that was allowed (tests
// and trial runs serve their feed on the loopback address).
bool isAllowedAddress(const QUrl& url, bool allowsLoopbackHttp)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // QHostAddress parses literal addresses and looks up no names, so plain http to the host name
    // "localhost" is refused even where loopback is allowed.
    return allowsLoopbackHttp && url.scheme() == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

// Ends the reply on a later turn of the event loop: never from inside one of its own signals.
void abortLater(QNetworkReply* reply)
{
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

bool succeeded(const QNetworkReply& reply)
{
    // With no HTTP answer the attribute is absent and toInt() gives 0, which fails the range test.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply.error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

} // namespace

// Gives nothing when the text is not an object with an "items" array, which check() reports as a
// feed problem. An empty array gives an empty list, which means up to date. A single bad item is
// left out without spoiling the others; a version written as a number reads as empty text and is
// left out too.
std::optional<QList<UpdateItem>> UpdateItem::parseFeed(const QByteArray& json, const QUrl& feedUrl,
                                                       bool allowsLoopbackHttp)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonValue items = document.object().value(QStringLiteral("items"));
    if (!document.isObject() || !items.isArray())
        return std::nullopt;
    QList<UpdateItem> result;
    for (const QJsonValue& value : items.toArray()) {
        const QJsonObject o = value.toObject();
        UpdateItem item;
        item.version = o.value(QStringLiteral("version")).toString().trimmed();
        item.displayVersion = o.value(QStringLiteral("displayVersion")).toString();
        const QUrl url(o.value(QStringLiteral("url")).toString());
        // A signature that does not decode to one stays empty: the item is kept, and checking it reports a
        // bad signature rather than no update at all.
        const auto signature = QByteArray::fromBase64Encoding(o.value(QStringLiteral("signature")).toString().toLatin1(),
                                                              QByteArray::AbortOnBase64DecodingErrors);
        if (signature && signature.decoded.size() == platform::CodeSignature::signatureSize)
            item.signature = signature.decoded;
        if (item.version.isEmpty() || !url.isValid() || url.isEmpty()
            || !o.value(QStringLiteral("signature")).isString())
            continue;
        // A relative address is resolved against the feed's own: "files/a.tar.gz" in a feed at
        // "/updates/feed.json" becomes "/updates/files/a.tar.gz". The scheme is tested afterwards,
        // on the full address.
        item.archiveUrl = feedUrl.resolved(url);
        // Only downloads: an address in the feed never makes the updater read a local file.
        if (!isAllowedAddress(item.archiveUrl, allowsLoopbackHttp))
            continue;
        if (item.displayVersion.isEmpty())
            item.displayVersion = item.version;
        result.append(item);
    }
    return result;
}

AppUpdater::AppUpdater(platform::Platform& platform, MacRelaunchRuzav* relaunchGuard, QByteArray publicKey, Hooks hooks,
                       QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_relaunchGuard(relaunchGuard)
    , m_publicKey(std::move(publicKey))
    , m_hooks(std::move(hooks))
    , m_network(new QNetworkAccessManager(this))
{
}

AppUpdater::~AppUpdater()
{
    if (sharedAppUpdater == this)
        sharedAppUpdater = nullptr;
}

AppUpdater* AppUpdater::shared() { return sharedAppUpdater; }

void AppUpdater::setShared(AppUpdater* instance) { sharedAppUpdater = instance; }

// Until this has run, check() answers busy and canCheck stays false.
void AppUpdater::start()
{
    // What an interrupted update left beside the bundle (a half-unpacked copy) goes first.
    if (!m_platform.mainBundlePath().isEmpty())
        BundleReplacement(m_platform.mainBundlePath()).recover();
    m_started = true;
    setCanCheck(!m_busy && !m_quitRequested);
}

void AppUpdater::setCanCheck(bool value)
{
    // Listeners get the signal on a real change only, so callers may set the same value
    // repeatedly.
    if (m_canCheck == value)
        return;
    m_canCheck = value;
    emit canCheckChanged();
}

QUrl AppUpdater::feedUrl() const
{
    if (m_feedUrl)
        return *m_feedUrl;
    return platform::ServicesConfiguration::installed().address(platform::OutsideService::updateFeed);
}

// A feed that is itself plain http on a loopback address also allows its archives to come that
// way.
bool AppUpdater::allowsLoopbackHttp() const
{
    if (m_transport.allowsLoopbackHttp)
        return true;
    const QUrl feed = feedUrl();
    return feed.scheme() == QLatin1String("http") && isAllowedAddress(feed, true);
}

// Read from the bundle on each call. Nothing comes back outside a bundle, and check() then ends
// with notInBundle.
std::optional<QString> AppUpdater::runningVersion() const
{
    const QString bundle = m_platform.mainBundlePath();
    if (bundle.isEmpty())
        return std::nullopt;
    return BundleReplacement::bundleVersion(bundle);
}

void AppUpdater::checkForUpdatesInBackground()
{
    check(false);
}

// A coroutine that may outlive the updater, so `self` is tested after each wait before a member is
// touched. A background check stops at a skipped version, and at the offer while automatic
// downloads are off; a user's check passes both and installs at once.
QCoro::Task<AppUpdater::CheckOutcome> AppUpdater::check(bool userInitiated)
{
    if (!m_started || m_busy || m_quitRequested)
        co_return CheckOutcome::busy;
    const std::optional<QString> running = runningVersion();
    if (!running)
        co_return CheckOutcome::notInBundle;

    // No wait lies between the test of m_busy and this line, so two checks cannot overlap. Every
    // exit below with the updater still alive has to go through finish(), or m_busy would stay
    // set.
    m_busy = true;
    m_lastFeedProblem = FeedProblem::none;
    setCanCheck(false);
    QPointer<AppUpdater> self(this);
    const auto finish = [self](CheckOutcome outcome) {
        if (self) {
            self->m_busy = false;
            self->setCanCheck(self->m_started && !self->m_quitRequested);
        }
        return outcome;
    };

    QNetworkReply* reply = m_network->get(QNetworkRequest(feedUrl()));
    ReplyRelease release{reply};
    // The feed is read up to its cap, never further.
    const qint64 feedCap = m_transport.maxFeedBytes;
    QByteArray feed;
    // Asks for one byte beyond the cap so that an excess shows. With a cap of 100 and 90 bytes
    // held it reads at most 11; reaching 101 means too large, and later calls read no more.
    const auto readFeed = [reply, &feed, feedCap] {
        if (feed.size() <= feedCap)
            feed += reply->read(feedCap + 1 - feed.size());
        return feed.size() <= feedCap;
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, readFeed] {
        if (!readFeed())
            abortLater(reply);
    });
    co_await reply;
    if (!self || !release.reply)
        co_return finish(CheckOutcome::busy);
    // Takes what was still buffered when the reply ended, since the last bytes need not have come
    // with a readyRead of their own.
    const bool withinCap = readFeed();
    const bool loopbackHttp = allowsLoopbackHttp();
    // After redirects reply->url() is the address that really answered, so that one is tested and
    // used as the base for relative archive addresses.
    const bool allowed = isAllowedAddress(reply->url(), loopbackHttp);
    const auto items = withinCap && allowed && succeeded(*reply)
        ? UpdateItem::parseFeed(feed, reply->url(), loopbackHttp)
        : std::nullopt;
    if (!withinCap)
        platform::consoleLine(QStringLiteral("Updater: the feed is larger than %1 bytes").arg(feedCap));
    if (!items) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Order matters: an oversized feed is aborted and a forbidden address may answer 200, so
        // both are settled before the status is looked at. Status 0 means no HTTP answer; a 2xx
        // that still gave no items is unreadable.
        if (!withinCap || !allowed)
            m_lastFeedProblem = FeedProblem::unreadable;
        else if (status == 0)
            m_lastFeedProblem = FeedProblem::unreachable;
        else if (status < 200 || status >= 300)
            m_lastFeedProblem = FeedProblem::refused;
        else
            m_lastFeedProblem = FeedProblem::unreadable;
        platform::consoleLine(QStringLiteral("Updater: the feed could not be read"));
        co_return finish(CheckOutcome::feedUnavailable);
    }

    std::optional<UpdateItem> best;
    // With 1.2 running and 1.1, 1.4 and 1.3 in the feed, 1.4 is left. Of two equal versions the
    // earlier item stays.
    for (const UpdateItem& item : *items) {
        if (BundleReplacement::compareVersions(item.version, *running) > 0
            && (!best || BundleReplacement::compareVersions(item.version, best->version) > 0))
            best = item;
    }
    const std::optional<QString> skipped = m_platform.standardDefaults().string(QString::fromLatin1(skippedVersionKey));
    // A skip covers exactly the version stored; a higher one is offered again.
    if (!best || (!userInitiated && skipped == best->version))
        co_return finish(CheckOutcome::upToDate);
    // Tested before recordOffer(), so an item that could not be installed starts no grace period.
    if (best->signature.size() != platform::CodeSignature::signatureSize) {
        platform::consoleLine(QStringLiteral("Updater: version %1 in the feed has no readable signature").arg(best->version));
        co_return finish(CheckOutcome::badSignature);
    }

    // This may find the grace already over and call enforceUpdate(). The check started there
    // returns busy because this one is running, but m_automaticDownloads is then true, so the next
    // line lets this one go on to the download.
    recordOffer(*best);
    if (!userInitiated && !m_automaticDownloads)
        co_return finish(CheckOutcome::offered);
    if (userInitiated)
        emit updateFound(best->displayVersion);

    // A fixed name: nothing from the feed builds a path.
    const QString updates = m_platform.paths().caches() + QLatin1Char('/') + QLatin1String(bundleIdentifier)
        + QStringLiteral("/Updates");
    QDir().mkpath(updates);
    const CheckOutcome staged = co_await downloadAndStage(*best, updates + QStringLiteral("/update.tar.gz"));
    if (!self)
        co_return CheckOutcome::busy;
    if (staged != CheckOutcome::installed)
        co_return finish(staged);

    if (userInitiated) {
        prepareForUpdate();
        // install() runs before finish(), so after a successful swap m_quitRequested is already
        // set and finish() leaves canCheck false.
        co_return finish(install());
    }
    CheckOutcome outcome = CheckOutcome::installDeferred;
    // The callback is called before updaterWillInstallOnQuit() returns, if at all, so capturing
    // the local outcome by reference holds. A false result leaves installDeferred and keeps the
    // staged copy for the quit.
    if (!updaterWillInstallOnQuit(*best, [this, &outcome] { outcome = install(); }))
        m_stagedForQuit = true;
    co_return finish(outcome);
}

// Returns installed when the copy is staged and checked; nothing has been swapped yet. Parameters
// are taken by value because the coroutine goes on after its first wait. The archive file is
// removed on every path once the download has begun, whatever the result.
QCoro::Task<AppUpdater::CheckOutcome> AppUpdater::downloadAndStage(UpdateItem item, QString archivePath)
{
    QPointer<AppUpdater> self(this);
    QFile archive(archivePath);
    if (!archive.open(QIODevice::WriteOnly | QIODevice::Truncate))
        co_return CheckOutcome::downloadFailed;
    QNetworkReply* reply = m_network->get(QNetworkRequest(item.archiveUrl));
    ReplyRelease release{reply};
    // The archive is written up to its cap, never further.
    const qint64 archiveCap = m_transport.maxArchiveBytes;
    qint64 received = 0;
    bool writeFailed = false;
    // Counts a chunk before writing it, so the one that crosses the cap is not written. A failed
    // write is remembered and judged after the download, where it counts as downloadFailed.
    const auto store = [reply, &archive, &writeFailed, &received, archiveCap] {
        if (received > archiveCap)
            return false;
        const QByteArray chunk = reply->read(archiveCap + 1 - received);
        received += chunk.size();
        if (received > archiveCap)
            return false;
        writeFailed |= archive.write(chunk) != chunk.size();
        return true;
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, store] {
        if (!store())
            abortLater(reply);
    });
    co_await reply;
    // The reply belongs to m_network and so to the updater; either may be gone after the wait, and
    // only locals are used here.
    if (!self || !release.reply) {
        QFile::remove(archivePath);
        co_return CheckOutcome::busy;
    }
    const bool withinCap = store();
    // Closing flushes QFile's buffer; verifyFile() opens the archive by path and needs the whole
    // of it on disk.
    archive.close();
    if (!withinCap)
        platform::consoleLine(QStringLiteral("Updater: the archive is larger than %1 bytes").arg(archiveCap));
    if (!succeeded(*reply) || writeFailed || !withinCap) {
        QFile::remove(archivePath);
        co_return CheckOutcome::downloadFailed;
    }

    // Nothing is unpacked from an archive whose signature does not check.
    if (!platform::CodeSignature::verifyFile(archivePath, item.signature, m_publicKey)) {
        platform::consoleLine(QStringLiteral("Updater: the archive of version %1 has no valid signature").arg(item.version));
        QFile::remove(archivePath);
        co_return CheckOutcome::badSignature;
    }

    const BundleReplacement replacement(m_platform.mainBundlePath());
    replacement.recover();
    const QString staging = replacement.newCopyPath();
    bool ok = QDir().mkpath(staging);
    if (ok) {
        // Dropping the first path component puts the content of the archive's top folder straight
        // into the staging directory: "Top/Contents/x" lands as "Contents/x". Not launching and a
        // nonzero exit code both count as failure.
        const platform::ProcessResult unpacked = m_platform.processRunner().run(
            QStringLiteral("tar"),
            {QStringLiteral("-xzf"), archivePath, QStringLiteral("-C"), staging, QStringLiteral("--strip-components=1"),
             QStringLiteral("--no-same-owner")},
            unpackTimeout);
        ok = unpacked.launched && unpacked.exitCode == 0;
    }
    QFile::remove(archivePath);
    QString detail;
    const auto status = ok ? platform::CodeSignature::verifyBundle(staging, QString::fromLatin1(bundleIdentifier),
                                                                   m_publicKey, &detail)
                           : platform::CodeSignature::Status::notFound;
    // The version is read from the unpacked copy, because the archive's signature does not cover
    // the number in the feed. If the feed says 2.0 but the copy says 1.3 while 1.4 runs, the
    // result is badBundle.
    const std::optional<QString> stagedVersion = BundleReplacement::bundleVersion(staging);
    const std::optional<QString> running = runningVersion();
    if (status != platform::CodeSignature::Status::valid || !stagedVersion || !running
        || BundleReplacement::compareVersions(*stagedVersion, *running) <= 0) {
        platform::consoleLine(QStringLiteral("Updater: the unpacked version %1 is not a valid newer copy%2")
                                  .arg(item.version, detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail)));
        replacement.discardNewCopy();
        co_return CheckOutcome::badBundle;
    }
    co_return CheckOutcome::installed; // staged and ready
}

// Needs a staged copy and a preceding prepareForUpdate(). If the swap fails, the copy is dropped
// and the protection restored, and the application keeps running.
AppUpdater::CheckOutcome AppUpdater::install()
{
    const QString bundle = m_platform.mainBundlePath();
    const BundleReplacement replacement(bundle);
    if (!replacement.commit()) {
        replacement.discardNewCopy();
        platform::consoleLine(QStringLiteral("Updater: the bundle could not be replaced"));
        resumeAfterFailedInstall();
        return CheckOutcome::installFailed;
    }
    m_agentWasRegistered = false;
    // Cleared so that the quit requested below does not make applicationWillTerminate() commit a
    // second time.
    m_stagedForQuit = false;
    if (!m_platform.processLauncher().startDetached(BundleReplacement::executablePath(bundle), {}))
        platform::consoleLine(QStringLiteral("Updater: the new version could not be started"));
    // Set before the quit is requested, because isQuitFromUpdater() answers from it.
    m_quitRequested = true;
    setCanCheck(false);
    if (m_hooks.requestQuit)
        m_hooks.requestQuit();
    return CheckOutcome::installed;
}

void AppUpdater::clearStaleOffer()
{
    auto& defaults = m_platform.standardDefaults();
    const std::optional<QString> offered = defaults.string(QString::fromLatin1(offeredVersionKey));
    if (!offered)
        return;
    const std::optional<QString> running = runningVersion();
    if (!running)
        return;
    if (BundleReplacement::compareVersions(*offered, *running) > 0)
        return;
    defaults.remove(QString::fromLatin1(offeredVersionKey));
    defaults.remove(QString::fromLatin1(offeredAtKey));
}

void AppUpdater::recordOffer(const UpdateItem& item)
{
    auto& defaults = m_platform.standardDefaults();
    // The date and the notification belong to the first sight of a version. Finding the same one
    // again leaves the date alone, so repeated checks do not extend the grace; a different version
    // starts it afresh.
    if (defaults.string(QString::fromLatin1(offeredVersionKey)) != item.version) {
        defaults.set(QString::fromLatin1(offeredVersionKey), item.version);
        defaults.set(QString::fromLatin1(offeredAtKey), m_platform.clock().now());
        postUpdateNotification(item);
    }
    scheduleEnforcement();
}

// May be called repeatedly: the old timer is dropped and the rest worked out again from the stored
// date. With a grace of 24 hours and an offer 20 hours old, the timer gets 4 hours; at 24 or more,
// enforcement starts inside this call.
void AppUpdater::scheduleEnforcement()
{
    m_deadline.reset();
    if (m_enforcing)
        return;
    const std::optional<QDateTime> offeredAt = m_platform.standardDefaults().date(QString::fromLatin1(offeredAtKey));
    if (!offeredAt)
        return;
    const auto elapsed = std::chrono::milliseconds(offeredAt->msecsTo(m_platform.clock().now()));
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(grace) - elapsed;
    if (remaining <= std::chrono::milliseconds::zero()) {
        enforceUpdate();
        return;
    }
    // The timer belongs to this object and ends with it.
    // Counted from a stored date: the grace runs on while the computer sleeps.
    m_deadline = m_platform.clock().continuousSingleShot(remaining, [this] { enforceUpdate(); });
}

std::optional<QDateTime> AppUpdater::enforcementDate() const
{
    return m_deadline ? m_deadline->fireDate() : std::nullopt;
}

// Takes effect once; later calls return at the first test. The skipped version has to be removed
// before the check, which would otherwise end as up to date.
void AppUpdater::enforceUpdate()
{
    if (m_enforcing)
        return;
    m_enforcing = true;
    m_deadline.reset();
    m_platform.standardDefaults().remove(QString::fromLatin1(skippedVersionKey));
    m_automaticDownloads = true;
    checkForUpdatesInBackground();
}

void AppUpdater::postUpdateNotification(const UpdateItem& item)
{
    if (!m_hooks.postNotification)
        return;
    UpdateNotification notification;
    notification.identifier = QString::fromLatin1(notificationIdentifier);
    notification.title = appLocalized(QStringLiteral("Update available"));
    notification.body = appLocalized(QStringLiteral("Vesk Redav %@ is ready to install."))
                            .replace(QLatin1String("%@"), item.displayVersion);
    // AppMessageDelegate::didReceive() looks for this very entry and answers a tap with a
    // user-initiated check.
    notification.userInfo = {{QStringLiteral("action_type"), QStringLiteral("app_update")}};
    m_hooks.postNotification(notification);
}

// The status is read before unregistering, as it would be lost afterwards. The |= lets this run
// twice in one update: the second call finds the agent gone but keeps what the first one saw.
void AppUpdater::prepareForUpdate()
{
    auto& services = m_platform.serviceManager();
    const QString agent = QString::fromLatin1(launchAgentName);
    const platform::ServiceStatus status = services.status(platform::ServiceKind::agent, agent);
    m_agentWasRegistered |= status == platform::ServiceStatus::enabled || status == platform::ServiceStatus::requiresApproval;
    // Unregistering fails harmlessly when the agent was never registered.
    services.unregisterService(platform::ServiceKind::agent, agent);
    if (m_relaunchGuard)
        m_relaunchGuard->suspendForUpdate();
}

void AppUpdater::resumeAfterFailedInstall()
{
    // The running bundle stays: protection holds again at once, as it did before the preparation.
    if (m_agentWasRegistered)
        m_platform.serviceManager().registerService(platform::ServiceKind::agent, QString::fromLatin1(launchAgentName));
    // Cleared after use, so a later attempt starts from the agent's state at that time.
    m_agentWasRegistered = false;
    if (m_relaunchGuard)
        m_relaunchGuard->resumeAfterUpdate();
}

// Returns true when the installation was tried here, even if it failed, and false when the staged
// copy has to wait. An active application is left alone unless the update is being enforced;
// without an applicationIsActive hook it counts as inactive.
bool AppUpdater::updaterWillInstallOnQuit(const UpdateItem&, const std::function<void()>& installNow)
{
    const bool active = m_hooks.applicationIsActive && m_hooks.applicationIsActive();
    if (!m_enforcing && active)
        return false;
    prepareForUpdate();
    installNow();
    return true;
}

// Swaps in a copy that was left waiting, without starting the new version or asking for another
// quit. The flag is cleared first, so a second call does nothing.
void AppUpdater::applicationWillTerminate()
{
    if (!m_stagedForQuit)
        return;
    m_stagedForQuit = false;
    prepareForUpdate();
    const BundleReplacement replacement(m_platform.mainBundlePath());
    if (!replacement.commit()) {
        replacement.discardNewCopy();
        resumeAfterFailedInstall();
    }
}

// More than a question: for a quit the updater asked for, it also lifts the protection again, so
// that nothing brings the old process back. Any other quit leaves the protection as it is.
bool AppUpdater::isQuitFromUpdater()
{
    if (!m_quitRequested)
        return false;
    prepareForUpdate();
    return true;
}
