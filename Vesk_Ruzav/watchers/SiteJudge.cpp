// Whether the page a browser shows may be shown: the filter policy's judge, the path rules, and the
// in-page guards in the order one scan applies them.
#include "watchers/BrowserWatcher.h"

#include "blocking/BlockCounts.h"
#include "blocking/BlockingServices.h"
#include "blocking/HostNormalization.h"
#include "blocking/RiskyWords.h"
#include "blocking/ScheduleStore.h"
#include "platform/Platform.h"
#include "watchers/AXHelpers.h"
#include "watchers/BrowserAddress.h"
#include "watchers/RiskyWordGuard.h"
#include "watchers/TelegramSearchGuard.h"
#include "watchers/WhatsAppUpdatesGuard.h"

#include <algorithm>

using platform::AXElement;
using WebContentSettings::FilterPolicy;

namespace {

// The search engine's host serves the browser's own new-tab page on this path.
const QString googleHost = QStringLiteral("google.com");
const QString googleNewTabPath = QStringLiteral("/_/chrome/newtab");

// The first host of a built-in application rule.
QString ruleHost(const char* ruleID)
{
    // An unknown rule, or one without hosts, gives an empty string, which isUnder treats as
    // matching no host.
    for (const AppBlockRule& rule : AppBlockRule::all()) {
        if (rule.id == QLatin1String(ruleID) && !rule.hosts.isEmpty())
            return rule.hosts.first();
    }
    return {};
}

const QString& whatsAppHost()
{
    static const QString host = ruleHost("block_whatsapp_app");
    return host;
}

const QString& telegramHost()
{
    static const QString host = ruleHost("block_telegram_app");
    return host;
}

// The path rules by their normalised host: for each host the positions of its rules, in list order.
using PathRuleHosts = QHash<QString, QList<qsizetype>>;

PathRuleHosts pathRuleHosts(const QList<URLPathRule>& rules)
{
    PathRuleHosts hosts;
    // Rules that share a host share one entry: rules 0 and 3 for the same host give the list 0, 3.
    for (qsizetype i = 0; i < rules.size(); ++i)
        hosts[normalizeHost(rules.at(i).host)] << i;
    return hosts;
}

// The positions of the rules whose host `host` is or lies under, ascending.
QList<qsizetype> rulesFor(const PathRuleHosts& hosts, const QString& host)
{
    QList<qsizetype> positions;
    // Returning false keeps the search going, so rules for the host itself and for its parent
    // domains are all gathered.
    HostIndex::anyDomainOf(host, [&](const QString& domain) {
        if (const auto it = hosts.constFind(domain); it != hosts.cend())
            positions << it.value();
        return false;
    });
    // Gathering goes by domain, so positions may come as 4, 1. Sorting restores list order, on
    // which matchingPathRule relies to let the earliest rule win.
    std::sort(positions.begin(), positions.end());
    return positions;
}

bool isUnder(const QString& host, const QString& siteHost)
{
    // The added dot keeps the match on whole labels: "web.example.com" lies under "example.com",
    // "notexample.com" does not.
    return !siteHost.isEmpty() && (host == siteHost || host.endsWith(QLatin1Char('.') + siteHost));
}

} // namespace

// Schemes that isBlocked refuses while an allow-only list is in force. They are compared with a
// lower-cased scheme, so entries must be lower case.
const QSet<QString>& BrowserWatcher::allowOnlyLocalSchemes()
{
    static const QSet<QString> schemes{
        QStringLiteral("data"),          QStringLiteral("file"),           QStringLiteral("filesystem"),
        QStringLiteral("jar"),           QStringLiteral("wyciwyg"),        QStringLiteral("moz-extension"),
        QStringLiteral("chrome-extension"), QStringLiteral("safari-web-extension"),
    };
    return schemes;
}

// Judges an address in three stages: a wrapped address is unwrapped and judged instead, a web
// address goes by its host, and what is left is judged by its "url" item or its scheme. Within the
// host stage the order of the tests sets the precedence of the lists.
bool BrowserWatcher::isBlocked(const QUrl& url, const FilterPolicy& policy)
{
    const QString scheme = url.scheme().toLower();

    // A page's source or a blob made by a page is judged by the page's own address.
    if (scheme == QLatin1String("blob") || scheme == QLatin1String("view-source")) {
        const QString rest = url.toString(QUrl::FullyEncoded).mid(scheme.size() + 1);
        const QUrl inner(rest, QUrl::StrictMode);
        if (inner.isValid() && !inner.isEmpty())
            return isBlocked(inner, policy);
    }

    const QString host = url.host();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !host.isEmpty()) {
        const QString h = normalizeHost(host);
        // Tested before the lists, so the new-tab page opens even when its host is blocked or not
        // on an allow-only list.
        if (h == googleHost && url.path() == googleNewTabPath)
            return false;
        // Comes before the exceptions, which therefore cannot lift a hard block.
        if (policy.hardIndex().contains(h))
            return true;
        if (policy.blockedIndex().contains(h) && !policy.exceptIndex().contains(h))
            return true;
        // A host must be on every allow-only list. With one list of a.com and b.com and another of
        // b.com alone, a.com is blocked and b.com passes.
        for (const HostIndex& allowed : policy.allowOnlyIndexes()) {
            if (!allowed.contains(h))
                return true;
        }
        return false;
    }

    // Browser pages that show another address carry it in a "url" item.
    if (const auto item = BrowserAddress::firstQueryItem(url, QStringLiteral("url")); item && *item) {
        // While an allow-only list is in force, the carried address is not looked at: having one
        // is enough to block the page.
        if (!policy.allowOnly.isEmpty())
            return true;
        const QUrl inner(**item, QUrl::StrictMode);
        if (inner.isValid() && inner.scheme().toLower().startsWith(QLatin1String("http")))
            return isBlocked(inner, policy);
    }

    // Without allow-only lists the remaining pages pass. With them the listed schemes are blocked,
    // so a "file" page is refused while an "about" page still opens.
    if (policy.allowOnly.isEmpty())
        return false;
    return allowOnlyLocalSchemes().contains(scheme);
}

// No policy blocks nothing.
bool BrowserWatcher::isBlockedIfPolicy(const QUrl& url, const std::optional<FilterPolicy>& policy)
{
    return policy && isBlocked(url, *policy);
}

std::optional<URLPathRule> BrowserWatcher::matchingPathRule(const QUrl& url, const QList<URLPathRule>& rules)
{
    if (rules.isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    const QString host = url.host();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || host.isEmpty())
        return std::nullopt;
    // The rules are indexed by host once per list; a policy hands the same list on every scan.
    thread_local const DerivedCache<QList<URLPathRule>, PathRuleHosts> index;
    // Candidates come in list order and the first match is returned, so an earlier rule for a
    // parent domain wins over a later one for the exact host.
    const QList<qsizetype> candidates = rulesFor(index.get(rules, pathRuleHosts), normalizeHost(host));
    if (candidates.isEmpty())
        return std::nullopt;
    const QString path = url.path().toLower();
    for (const qsizetype position : candidates) {
        const URLPathRule& rule = rules.at(position);
        for (const QString& prefix : rule.pathPrefixes) {
            // A prefix matches whole path segments, whatever the case: "/shorts" covers "/shorts"
            // and "/Shorts/abc" but not "/shortstory". The query is not part of the path compared.
            const QString p = prefix.toLower();
            if (path == p || path.startsWith(p + QLatin1Char('/')))
                return rule;
        }
    }
    return std::nullopt;
}

std::optional<QString> BrowserWatcher::guardedSiteMatch(const QString& host, const HostIndex& guarded,
                                                        const std::optional<QString>& previous)
{
    // The result is the guarded entry, not the visited host. Going from one guarded site to
    // another gives a different entry and so counts as entering; moving between two hosts of the
    // same entry does not.
    const std::optional<QString> match = guarded.firstMatch(normalizeHost(host));
    if (!match)
        return std::nullopt;
    // Moving within the guarded site is not entering it.
    if (previous && guarded.firstMatch(normalizeHost(*previous)) == match)
        return std::nullopt;
    return match;
}

QList<BlockList> BrowserWatcher::activeWebsiteBlockLists() const
{
    // Read once, so that all schedules are judged at the same moment.
    const QDateTime at = now();
    QList<BlockList> lists;
    for (const PCSchedule& schedule : m_services.blockListManager.scheduleStore().schedules()) {
        if (schedule.kind == BlockKind::websites
            && schedule.isActive(at, m_platform.clock().timeZone(), m_services.emergencyPassSkips))
            lists << schedule.targets;
    }
    return lists;
}

// Answers whether a scan is due and, if so, records it, so call it only when the scan will follow.
// Only the last address is remembered: a new address is due at once, and going from A to B and
// back makes A due again. A refused call leaves the recorded time alone, so frequent calls do not
// put off the next scan.
bool BrowserWatcher::shouldScanPage(const QUrl& url, const QDateTime& now)
{
    const QString absolute = url.toString(QUrl::FullyEncoded);
    if (m_lastScanned && m_lastScanned->url == absolute
        && m_lastScanned->at.msecsTo(now) < std::chrono::milliseconds(pageScanInterval).count())
        return false;
    m_lastScanned = Scanned{absolute, now};
    return true;
}

// True only while the guard of that very site is in force; a WhatsApp host does not count when
// just the Telegram guard is on.
bool BrowserWatcher::isGuardedMessagingHost(const QString& host) const
{
    const QString h = normalizeHost(host);
    const QSet<QString> guards = effectiveGuards();
    if (guards.contains(QLatin1String(WhatsAppUpdatesRuzav::guard)) && isUnder(h, whatsAppHost()))
        return true;
    return guards.contains(QLatin1String(TelegramSearchRuzav::guard)) && isUnder(h, telegramHost());
}

// Applies the rules in order and stops at the first that holds, so one call enforces at most once.
// The address rules come first because they need no accessibility reads; the guards after them
// inspect the browser's window. True means that something was enforced.
bool BrowserWatcher::judgeHost(const QUrl& address, const QString& host, const Page& page, qint64 processIdentifier)
{
    if (m_policy && isBlocked(address, *m_policy)) {
        // isBlocked tells only that the page is blocked. The reason is worked out separately from
        // the sources that can block a site, such as the schedules active now and the app limits.
        const BlockReason reason = BlockCounts::siteBlockReason(
            host, activeWebsiteBlockLists(), m_services.appLimits.blockedSiteHosts(), m_services.rules.orgBlockedHosts(),
            m_services.rules.orgCustomBlockedSites(), m_services.rules.orgAllowOnlySites());
        enforce(host, reason, page, processIdentifier, std::nullopt, address);
        return true;
    }
    if (m_policy) {
        if (const std::optional<URLPathRule> rule = matchingPathRule(address, m_policy->pathRules)) {
            // Joins host and rule, as in "example.com#rule", so that two path rules on one host
            // stay distinct.
            enforce(host, BlockReason::pathRule, page, processIdentifier, host + QLatin1Char('#') + rule->id,
                    std::nullopt);
            return true;
        }
    }

    const QSet<QString> guards = effectiveGuards();
    platform::Accessibility& accessibility = m_platform.accessibility();

    // The guard is tested first, so shouldScanPage records nothing while the guard is off.
    if (guards.contains(QLatin1String(RiskyWords::guardId)) && shouldScanPage(address, now())) {
        // Asked once per browser process here, unlike RiskyWordAppRuzav::check, which repeats the
        // request until the tree has filled.
        if (!m_wokenForScan.contains(processIdentifier)) {
            m_wokenForScan.insert(processIdentifier);
            wakeAccessibility(accessibility, processIdentifier);
        }
        if (const std::optional<AXElement> window = focusedWindow(processIdentifier)) {
            int budget = riskyWordBudget;
            // Only the presence of a word matters; the word itself is dropped and the block is
            // reported under the host.
            if (scanForRiskyWord(*window, 0, RiskyWords::activeWords(m_services.riskyWordSettings), budget,
                                riskyWordLongestText)) {
                enforce(host, BlockReason::riskyWord, page, processIdentifier, std::nullopt, std::nullopt);
                return true;
            }
        }
    }

    // The web applications build their accessibility tree fully only while asked for it.
    if (isGuardedMessagingHost(host))
        wakeAccessibility(accessibility, processIdentifier);

    if (guards.contains(QLatin1String(WhatsAppUpdatesRuzav::guard)) && isUnder(host, whatsAppHost())) {
        if (const std::optional<AXElement> window = focusedWindow(processIdentifier)) {
            const std::optional<QString> tab = selectedToggleDescription(*window);
            // The selected tab's description must equal one of the known labels in full; a missing
            // or empty description leaves the page alone.
            if (tab && !tab->isEmpty() && whatsAppStatusTabLabels().contains(*tab)) {
                enforce(host, BlockReason::whatsappStatus, page, processIdentifier, std::nullopt, std::nullopt);
                return true;
            }
        }
    }

    // Three things must hold together: the focus is in a text input, that input belongs to a web
    // page, and it sits in the search area of the window.
    if (guards.contains(QLatin1String(TelegramSearchRuzav::guard)) && isUnder(host, telegramHost())) {
        const AXElement application = accessibility.applicationElement(processIdentifier);
        const std::optional<AXElement> focused =
            axElementAttribute(application, QString::fromLatin1(platform::ax_attribute::focusedUIElement));
        if (focused) {
            const std::optional<QString> role = axStringAttribute(*focused, QString::fromLatin1(platform::ax_attribute::role));
            const bool textInput = role && (*role == QLatin1String("AXTextField") || *role == QLatin1String("AXTextArea"));
            // The browser's own address bar is a text field too; requiring a web area around the
            // field keeps it from counting as a search.
            if (textInput && isInWebArea(*focused)) {
                const std::optional<QRectF> fieldFrame = axFrame(*focused);
                const std::optional<QRectF> windowFrame = focusedWindowFrame(processIdentifier);
                // The position is judged relative to the window, so both frames are needed; if
                // either cannot be read, the page stays.
                if (fieldFrame && windowFrame && inTelegramWebSearchArea(*fieldFrame, *windowFrame)) {
                    enforce(host, BlockReason::telegramSearch, page, processIdentifier, std::nullopt, std::nullopt);
                    return true;
                }
            }
        }
    }
    // Nothing applied on this pass. The guards depend on what the window shows at the moment, so a
    // later call for the same address can still return true.
    return false;
}
