// Putting the shield page into a browser tab, as a user would type an address, and acting on what the
// page answers through its own address.
#include "watchers/BrowserWatcher.h"

#include "blocking/BlockerEngine.h"
#include "blocking/BlockingServices.h"
#include "blocking/HostNormalization.h"
#include "blocking/ShieldPresenter.h"
#include "blocking/SiteRequestService.h"
#include "platform/Platform.h"
#include "watchers/AXHelpers.h"
#include "watchers/BrowserAddress.h"
#include "watchers/ShieldOverlay.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <utility>

using platform::AXElement;

// MARK: - Pages

WatcherPages::WatcherPages(QString mainBundlePath, QUrl remoteShieldPageURL, QStringList ownServiceHosts)
    : m_mainBundlePath(std::move(mainBundlePath))
    , m_remoteShieldPageURL(std::move(remoteShieldPageURL))
{
    for (const QString& host : ownServiceHosts) {
        const QString normalized = normalizeHost(host);
        if (!normalized.isEmpty())
            m_ownServiceHosts << normalized;
    }
}

WatcherPages WatcherPages::fromDefaults(const platform::Defaults& standardDefaults, const QString& mainBundlePath)
{
    // Only an address the shield page can be recognised by again is taken: anything else would have
    // the watcher steer the tab to a page it then judges as an ordinary one.
    QUrl remote(QString::fromLatin1(defaultBlockedPageAddress));
    if (const std::optional<QString> stored = standardDefaults.string(QString::fromLatin1(blockedPageAddressKey))) {
        const QUrl candidate(*stored, QUrl::StrictMode);
        const QString scheme = candidate.scheme().toLower();
        if (candidate.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
            && !candidate.host().isEmpty() && candidate.path().startsWith(QLatin1String("/blocked")))
            remote = candidate;
    }
    QString staging = standardDefaults.string(QString::fromLatin1(fleetStagingHostKey)).value_or(QString()).trimmed();
    if (staging.isEmpty())
        staging = QString::fromLatin1(defaultFleetStagingHost);
    return WatcherPages(mainBundlePath, remote, {staging, remote.host()});
}

std::optional<QUrl> WatcherPages::resourcePage(const QString& name) const
{
    if (m_mainBundlePath.isEmpty())
        return std::nullopt;
    const QString path = QDir(m_mainBundlePath).filePath(QStringLiteral("Contents/Resources/") + name + QStringLiteral(".html"));
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return QUrl::fromLocalFile(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

bool WatcherPages::isResourcePage(const QUrl& url, const QString& name) const
{
    if (!url.isLocalFile())
        return false;
    const std::optional<QUrl> resource = resourcePage(name);
    if (!resource)
        return false;
    return QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath()) == resource->toLocalFile();
}

bool WatcherPages::isShieldPage(const QUrl& url) const
{
    if (url.scheme().toLower() == QLatin1String("file"))
        return isResourcePage(url, QStringLiteral("shield"));
    // A served shield page (on loopback, with a port) is told by its port too.
    return !url.host().isEmpty() && normalizeHost(url.host()) == normalizeHost(m_remoteShieldPageURL.host())
        && (m_remoteShieldPageURL.port() <= 0 || url.port(80) == m_remoteShieldPageURL.port())
        && url.path().startsWith(QLatin1String("/blocked"));
}

bool WatcherPages::isServedPage(const QUrl& url) const
{
    const auto sameOrigin = [&url](const QUrl& served) {
        return served.port() > 0 && served.scheme().toLower() == QLatin1String("http")
            && url.scheme().toLower() == QLatin1String("http") && !url.host().isEmpty()
            && normalizeHost(url.host()) == normalizeHost(served.host()) && url.port(80) == served.port();
    };
    return sameOrigin(m_servedPausePage) || sameOrigin(m_remoteShieldPageURL);
}

bool WatcherPages::shieldPageHasItem(const QUrl& url, const QString& name) const
{
    return isShieldPage(url) && BrowserAddress::firstQueryItem(url, name).has_value();
}

bool WatcherPages::isOwnServiceHost(const QString& host) const
{
    const QString h = normalizeHost(host);
    for (const QString& own : m_ownServiceHosts) {
        if (h == own || h.endsWith(QLatin1Char('.') + own))
            return true;
    }
    return false;
}

void WatcherPages::setServedPausePage(const QUrl& address)
{
    const bool usable = address.isValid() && address.scheme().toLower() == QLatin1String("http")
        && !address.host().isEmpty() && address.port() > 0;
    m_servedPausePage = usable ? address.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) : QUrl();
}

std::optional<QUrl> WatcherPages::pausePage() const
{
    if (!m_servedPausePage.isEmpty())
        return m_servedPausePage;
    return resourcePage(QStringLiteral("pause"));
}

bool WatcherPages::isPausePage(const QUrl& url) const
{
    if (url.isLocalFile())
        return isResourcePage(url, QStringLiteral("pause"));
    if (m_servedPausePage.isEmpty() || url.scheme().toLower() != QLatin1String("http"))
        return false;
    // The browser may show the route with or without its closing slash.
    const auto route = [](const QString& path) { return path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path; };
    return normalizeHost(url.host()) == normalizeHost(m_servedPausePage.host())
        && url.port(80) == m_servedPausePage.port(80) && route(url.path()) == route(m_servedPausePage.path());
}

// MARK: - Access requests

ShieldAskActions::Action ShieldAskActions::handleShieldURL(const QUrl&, const QDateTime&,
                                                          const std::optional<WebContentSettings::FilterPolicy>&)
{
    return {};
}

std::optional<QString> ShieldAskActions::requestHost(const QString&) const
{
    return std::nullopt;
}

// MARK: - Steering

void BrowserWatcher::steerTab(const AXElement& field, qint64 processIdentifier, const QUrl& url, SteerEnd ended)
{
    // Every shield page written into a tab carries a token of its own: only such a page is listened to.
    const bool shield = m_pages.isShieldPage(url);
    const QUrl written = shield ? issueTabToken(url, processIdentifier) : url;
    const QString token =
        shield ? BrowserAddress::queryValue(written, QString::fromLatin1(ShieldPage::tabItem)).value_or(QString()) : QString();
    SteerEnd end = [this, token, ended = std::move(ended)](SteerOutcome outcome) {
        if (outcome != SteerOutcome::steered && !token.isEmpty())
            forgetTabToken(token);
        if (ended)
            ended(outcome);
    };
    const QString address = written.toString(QUrl::FullyEncoded);
    platform::Accessibility& accessibility = m_platform.accessibility();
    accessibility.setAttributeValue(field, QString::fromLatin1(platform::ax_attribute::focused), true);
    if (!keyboardSteeredBrowsers().contains(m_scannedBundles.value(processIdentifier))) {
        const QString valueAttribute = QString::fromLatin1(platform::ax_attribute::value);
        // A field may answer the write and keep its text: only one that shows the address took it.
        if (accessibility.setAttributeValue(field, valueAttribute, address) == platform::AXError::success
            && axStringAttribute(field, valueAttribute) == address) {
            const QString confirm = QStringLiteral("AXConfirm");
            const bool confirmed = accessibility.actionNames(field).contains(confirm)
                ? accessibility.performAction(field, confirm) == platform::AXError::success
                : m_platform.syntheticEvents().postKey(processIdentifier, platform::keys::returnKey);
            end(confirmed ? SteerOutcome::steered : SteerOutcome::failed);
            return;
        }
    }
    typeAddress(field, processIdentifier, address, std::move(end));
}

void BrowserWatcher::typeAddress(const AXElement& field, qint64 processIdentifier, const QString& address,
                                 SteerEnd ended)
{
    platform::SyntheticEvents& events = m_platform.syntheticEvents();
    // The typing still to come for an earlier steer is dropped: that steer ends here, so that what it
    // left (a tab token, a shield to write again, a block to count) is settled.
    m_pendingTyping.reset();
    if (SteerEnd replaced = std::exchange(m_pendingTypingEnd, {}))
        replaced(SteerOutcome::superseded);
    // Control-L takes the address field and selects its text, so the address typed replaces it.
    if (!events.postKey(processIdentifier, platform::keys::l, platform::commandFlag)) {
        ended(SteerOutcome::failed);
        return;
    }
    m_pendingTypingEnd = std::move(ended);
    m_pendingTyping = m_platform.clock().singleShot(typingDelay, [this, field, processIdentifier, address] {
        // What follows may steer again and so replace this timer: nothing of it is read afterwards.
        const SteerEnd end = std::exchange(m_pendingTypingEnd, {});
        const AXElement target = field;
        const qint64 pid = processIdentifier;
        const QString text = address;
        // Whatever holds the focus gets the keys: only the address field is typed into.
        const bool focused =
            axBoolAttribute(target, QString::fromLatin1(platform::ax_attribute::focused)).value_or(false);
        platform::SyntheticEvents& later = m_platform.syntheticEvents();
        // Typing is refused when another application came to the front meanwhile; an address typed
        // without its Return is not steered either.
        const bool typed = focused && later.postText(pid, text) && later.postKey(pid, platform::keys::returnKey);
        if (end)
            end(typed ? SteerOutcome::steered : SteerOutcome::failed);
    });
}

void BrowserWatcher::sendCloseTab(qint64 processIdentifier)
{
    m_platform.syntheticEvents().postKey(processIdentifier, platform::keys::w, platform::commandFlag);
}

QUrl BrowserWatcher::shieldTabURL(const QString& subject, BlockReason reason, bool preferResource,
                                  const std::optional<QString>& secondName, const std::optional<ShieldPage::Ask>& ask,
                                  const std::optional<QString>& requestId) const
{
    QUrl base = m_pages.remoteShieldPageURL();
    if (preferResource) {
        if (const std::optional<QUrl> resource = m_pages.resourcePage(QStringLiteral("shield")))
            base = *resource;
    }
    ShieldPage::Items items;
    items.reason = reason;
    items.lang = ShieldOverlay::languageCode(m_platform.standardDefaults());
    items.ask = ask;
    items.requestId = requestId;
    items.subject = subject;
    items.secondName = secondName;
    return ShieldPage::address(base, items);
}

void BrowserWatcher::enforce(const QString& host, BlockReason reason, const Page& page, qint64 processIdentifier,
                             const std::optional<QString>& throttleKey, const std::optional<QUrl>& address)
{
    closeWebsiteSpan();

    const QDateTime at = now();
    const QString key = throttleKey.value_or(host);
    if (throttled(key, at))
        return;
    m_lastEnforced.insert(key, at);

    m_engine.rollDayIfNeeded(at);
    m_engine.usage().recordSiteBlock(host, at, m_platform.clock().timeZone());
    m_engine.saveUsage();

    const int attempts = m_inTabAttempts.value(host, 0);
    if (page.addressBar && attempts < maxInTabSteers) {
        m_inTabAttempts.insert(host, attempts + 1);

        SiteRequestService::AskState state;
        if (address) {
            SiteRequestService& requests = m_siteRequests ? *m_siteRequests : SiteRequestService::shared();
            state = requests.shieldAskState(host, reason, *address, at);
        }
        const std::optional<ShieldPage::Ask> ask = state.requestId ? state.ask : std::nullopt;
        m_steeredShield = SteeredShield{host, reason, at, ask, state.requestId};

        // The web copy loads in every browser; the resource page needs file access some browsers refuse.
        ShieldPage::Items items;
        items.reason = reason;
        items.lang = ShieldOverlay::languageCode(m_platform.standardDefaults());
        items.ask = ask;
        items.requestId = state.requestId;
        items.subject = host;
        // The block is counted once: by the steer that went in, or by the shield that covers the tab.
        steerTab(*page.addressBar, processIdentifier, ShieldPage::address(m_pages.remoteShieldPageURL(), items),
                 [this, host, reason, processIdentifier, at](SteerOutcome outcome) {
                     switch (outcome) {
                     case SteerOutcome::steered:
                         m_services.blockCounts.recordOrgBlock(host, reason);
                         break;
                     case SteerOutcome::failed:
                         coverUnsteeredTab(host, reason, processIdentifier, at);
                         break;
                     case SteerOutcome::superseded:
                         forgetSupersededShield(host, reason, at);
                         break;
                     }
                 });
        return;
    }

    // The tab cannot be steered, or two steers did not take it away: close it and cover the window.
    const std::optional<QRectF> frame = focusedWindowFrame(processIdentifier);
    sendCloseTab(processIdentifier);
    m_shield.show(host, reason, frame, false);
}

void BrowserWatcher::coverUnsteeredTab(const QString& host, BlockReason reason, qint64 processIdentifier,
                                       const QDateTime& steeredAt)
{
    if (!m_steeredShield || m_steeredShield->host != host || m_steeredShield->at != steeredAt)
        return;
    // Neither the field nor the keyboard took the address. The shield is not written again into
    // whatever tab comes to the front once this one is closed.
    m_steeredShield.reset();
    const std::optional<QRectF> frame = focusedWindowFrame(processIdentifier);
    sendCloseTab(processIdentifier);
    m_shield.show(host, reason, frame, false);
}

void BrowserWatcher::forgetSupersededShield(const QString& host, BlockReason reason, const QDateTime& steeredAt)
{
    // The site was taken from the tab all the same (the later steer's Control-L and address replace
    // it), and neither a steer that went in nor a shield will count this block.
    m_services.blockCounts.recordOrgBlock(host, reason);
    // The tab now goes where the later steer sends it: this shield is not written into it again.
    if (m_steeredShield && m_steeredShield->host == host && m_steeredShield->at == steeredAt)
        m_steeredShield.reset();
}

// MARK: - Talk-back

std::optional<BrowserWatcher::AccessTarget> BrowserWatcher::accessRequestTarget(const QUrl& address)
{
    const ShieldAskActions::Action action = m_askActions->handleShieldURL(address, now(), m_policy);
    switch (action.kind) {
    case ShieldAskActions::Action::Kind::steer: {
        if (!action.ask || action.requestId.isEmpty())
            return std::nullopt;
        const QString host = m_askActions->requestHost(action.requestId).value_or(QString());
        QUrl base = m_pages.remoteShieldPageURL();
        if (address.isLocalFile()) {
            if (const std::optional<QUrl> resource = m_pages.resourcePage(QStringLiteral("shield")))
                base = *resource;
        }
        ShieldPage::Items items;
        items.reason = BlockReason::orgSite;
        items.lang = ShieldOverlay::languageCode(m_platform.standardDefaults());
        items.ask = action.ask;
        items.requestId = action.requestId;
        if (!host.isEmpty())
            items.subject = host;
        return AccessTarget{host, action.ask, ShieldPage::address(base, items)};
    }
    case ShieldAskActions::Action::Kind::release:
        return AccessTarget{action.address.host(), std::nullopt, action.address};
    case ShieldAskActions::Action::Kind::none:
        break;
    }
    return std::nullopt;
}

// MARK: - Tab tokens

QUrl BrowserWatcher::issueTabToken(const QUrl& shieldAddress, qint64 processIdentifier)
{
    QString token;
    for (int i = 0; i < tabTokenBits / 64; ++i)
        token += QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));

    QUrl url = shieldAddress;
    const QString query = url.query(QUrl::FullyEncoded);
    const QString item = QLatin1String(ShieldPage::tabItem) + QLatin1Char('=') + token;
    url.setQuery(query.isEmpty() ? item : query + QLatin1Char('&') + item, QUrl::StrictMode);

    m_steeredTabs.append(SteeredTab{token, processIdentifier,
                                    url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment), {}});
    while (m_steeredTabs.size() > maxSteeredTabs)
        m_steeredTabs.removeFirst();
    return url;
}

BrowserWatcher::SteeredTab* BrowserWatcher::steeredTab(const QUrl& address, qint64 processIdentifier)
{
    const std::optional<QString> token = BrowserAddress::queryValue(address, QString::fromLatin1(ShieldPage::tabItem));
    if (!token || token->isEmpty())
        return nullptr;
    const QUrl page = address.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    for (SteeredTab& tab : m_steeredTabs) {
        if (tab.token == *token && tab.processIdentifier == processIdentifier && tab.page == page)
            return &tab;
    }
    return nullptr;
}

void BrowserWatcher::forgetTabToken(const QString& token)
{
    m_steeredTabs.removeIf([&token](const SteeredTab& tab) { return tab.token == token; });
}

// MARK: - Talk-back

namespace {

// The answer `name` as the address carries it ("close=1767603600000"); nothing when absent.
std::optional<QString> answerOf(const QUrl& address, const char* name)
{
    const auto item = BrowserAddress::firstQueryItem(address, QString::fromLatin1(name));
    if (!item)
        return std::nullopt;
    return QString::fromLatin1(name) + QLatin1Char('=') + item->value_or(QString());
}

// `address` without its `askgo` answer, for an answer already handed on.
QUrl withoutAskGo(const QUrl& address)
{
    QStringList kept;
    for (const QString& part : address.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        if (part.section(QLatin1Char('='), 0, 0) != QLatin1String(ShieldPage::askGoItem))
            kept << part;
    }
    QUrl url = address;
    url.setQuery(kept.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

} // namespace

void BrowserWatcher::talkBack(const QUrl& address, const Page& page, const platform::RunningApplication& app,
                              const QString& bundleID, SteeredTab& tab)
{
    const qint64 pid = app.processIdentifier;
    // `tab` is gone once its token is forgotten, and steering remembers new tabs: keep what is needed.
    const QString token = tab.token;
    m_inTabAttempts.clear();
    m_steeredShield.reset();

    // Every answer is acted on once: the page writes a new time into an answer each time it is given.
    const auto firstTime = [&tab](const std::optional<QString>& answer) {
        if (!answer || tab.answered.contains(*answer))
            return false;
        tab.answered.insert(*answer);
        return true;
    };

    const std::optional<QString> close = answerOf(address, ShieldPage::closeItem);
    if (close && firstTime(close))
        sendCloseTab(pid);

    const std::optional<QString> ext = answerOf(address, ShieldPage::extItem);
    if (ext && vpnGuardApplies() && firstTime(ext)) {
        const QDateTime at = now();
        std::optional<QString> name;
        if (const auto scan = m_vpnExtension.constFind(bundleID); scan != m_vpnExtension.constEnd() && scan->found)
            name = scan->found->name;
        else
            name = recentVpnSighting(bundleID, at);
        const QString key = QStringLiteral("ext-request");
        if (name && page.addressBar && !throttled(key, at)) {
            m_lastEnforced.insert(key, at);
            const QUrl extensions(isGeckoBrowser(bundleID) ? QStringLiteral("about:addons")
                                                           : QStringLiteral("chrome://extensions"));
            steerTab(*page.addressBar, pid, extensions);
            forgetTabToken(token); // the tab leaves the page
            return;
        }
    }

    if (close || !page.addressBar)
        return;
    const std::optional<QString> requestId = BrowserAddress::queryValue(address, QString::fromLatin1(ShieldPage::ridItem));
    if (!requestId)
        return;
    // A request already asked for is not asked again; the page's request is still followed.
    const std::optional<QString> askGo = answerOf(address, ShieldPage::askGoItem);
    const QUrl handedOn = askGo && !firstTime(askGo) ? withoutAskGo(address) : address;
    const std::optional<AccessTarget> target = accessRequestTarget(handedOn);
    if (!target)
        return;
    if (target->ask)
        m_steeredShield = SteeredShield{target->host, BlockReason::orgSite, now(), target->ask, requestId};
    forgetTabToken(token);
    steerTab(*page.addressBar, pid, target->address);
}
