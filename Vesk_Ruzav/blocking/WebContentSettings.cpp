/*
 * Answers which sites, site sections and applications are blocked right now by joining the
 * built-in rule tables with identifiers from the defaults, the organisation's policy and the
 * user's guards. WebContentRules asks these sources anew on each call, so a changed setting shows
 * in the next answer. The host queries build on one another: the active application rules feed
 * orgRuleHosts, which feeds orgBlockedHosts together with the windows in force. The FilterPolicy
 * accessors at the end turn plain domain sets into host indexes through caches.
 */
#include "blocking/WebContentSettings.h"

#include "blocking/JsonFields.h"
#include "blocking/RedavPreferences.h"
#include "blocking/VpnTorGuard.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"

namespace {

// Returns the pointer by reference, so setShared can assign through the call and shared reads the
// same variable. The instance is not owned here: replacing it deletes nothing, and whoever
// destroys it has to install nullptr or another instance first.
WebContentRules*& sharedWebContentSettings()
{
    static WebContentRules* instance = nullptr;
    return instance;
}

// The hosts of the built-in rules, lower case and without a leading "www.".
namespace host {
// These strings are set up during static initialisation, while the rule tables copy them on the
// first call of all(). A static initialiser elsewhere that called all() could read them too early.
const QString youtube = QStringLiteral("youtube.com");
const QString youtubeShort = QStringLiteral("youtu.be");
const QString instagram = QStringLiteral("instagram.com");
const QString instagramShort = QStringLiteral("instagr.am");
const QString facebook = QStringLiteral("facebook.com");
const QString facebookShort = QStringLiteral("fb.com");
const QString facebookVideoShort = QStringLiteral("fb.watch");
const QString telegram = QStringLiteral("telegram.org");
const QString telegramShort = QStringLiteral("t.me");
const QString telegramSecondShort = QStringLiteral("telegram.me");
const QString whatsapp = QStringLiteral("whatsapp.com");
} // namespace host

} // namespace

// MARK: - WebDomain

QJsonObject WebDomain::toJson() const
{
    return QJsonObject{{QStringLiteral("domain"), domain}};
}

std::optional<WebDomain> WebDomain::fromJson(const QJsonValue& value, QString* error)
{
    JsonFields fields(value, "WebDomain", error);
    WebDomain result;
    // The checks run left to right, so the field is asked for only when the value is an object. If
    // either fails, the partly filled result is dropped.
    if (!fields.isObject() || !fields.required("domain", result.domain))
        return std::nullopt;
    return result;
}

// MARK: - Built-in rules

const QList<URLPathRule>& URLPathRule::all()
{
    // The ids are compared with stored text in activePathRules, so renaming one switches the rule
    // off wherever the old id is already stored.
    static const QList<URLPathRule> rules{
        {QStringLiteral("youtube_shorts"), host::youtube, {QStringLiteral("/shorts")}, QStringLiteral("YouTube Shorts")},
        {QStringLiteral("instagram_reels"), host::instagram, {QStringLiteral("/reels"), QStringLiteral("/reel")},
         QStringLiteral("Instagram Reels")},
        {QStringLiteral("facebook_reels"), host::facebook, {QStringLiteral("/reel"), QStringLiteral("/reels")},
         QStringLiteral("Facebook Reels")},
    };
    return rules;
}

const QList<AppBlockRule>& AppBlockRule::all()
{
    // Short-link domains stand beside the main host, so a youtu.be link is covered along with
    // youtube.com.
    static const QList<AppBlockRule> rules{
        {QStringLiteral("block_youtube_app"), {QStringLiteral("com.google.ios.youtube")},
         {host::youtube, host::youtubeShort}},
        {QStringLiteral("block_instagram_app"), {QStringLiteral("com.burbn.instagram")},
         {host::instagram, host::instagramShort}},
        {QStringLiteral("block_facebook_app"), {QStringLiteral("com.facebook.Facebook")},
         {host::facebook, host::facebookShort, host::facebookVideoShort}},
        {QStringLiteral("block_telegram_app"),
         {QStringLiteral("ru.keepcoder.Telegram"), QStringLiteral("com.tdesktop.Telegram")},
         {host::telegram, host::telegramShort, host::telegramSecondShort}},
        {QStringLiteral("block_whatsapp_app"), {QStringLiteral("net.whatsapp.WhatsApp"), QStringLiteral("desktop.WhatsApp")},
         {host::whatsapp}},
    };
    return rules;
}

// MARK: - WebContentRules

WebContentRules::WebContentRules(platform::Defaults& standardDefaults, const platform::Clock& clock,
                                 const OrgPolicy& orgPolicy, const RedavPreferences& preferences,
                                 const VpnTorList& vpnTorList)
    : m_defaults(standardDefaults)
    , m_clock(clock)
    , m_orgPolicy(orgPolicy)
    , m_preferences(preferences)
    , m_vpnTorList(vpnTorList)
{
}

WebContentRules* WebContentRules::shared()
{
    return sharedWebContentSettings();
}

void WebContentRules::setShared(WebContentRules* instance)
{
    sharedWebContentSettings() = instance;
}

// Having no list stays distinct from having an empty one: the first gives nullopt, the second an
// empty set. orgAllowOnlySites depends on that difference, while the other callers flatten it with
// value_or. Duplicates and the stored order are lost in the set.
std::optional<QSet<QString>> WebContentRules::stringSet(const char* key) const
{
    const std::optional<QStringList> strings = m_defaults.stringArray(QLatin1String(key));
    if (!strings)
        return std::nullopt;
    return QSet<QString>(strings->begin(), strings->end());
}

QList<URLPathRule> WebContentRules::activePathRules() const
{
    // One source is enough to switch a rule on. If the organisation stores "instagram_reels" and
    // the user enabled "youtube_shorts", both rules are returned, YouTube first, because the loop
    // walks the table and not the set. An id without a table entry matches nothing.
    const QSet<QString> switchedOn =
        stringSet(OrgPolicy::enabledContentRulesKey).value_or(QSet<QString>()) | m_preferences.enabledGuards();
    QList<URLPathRule> rules;
    for (const URLPathRule& rule : URLPathRule::all()) {
        if (switchedOn.contains(rule.id))
            rules << rule;
    }
    return rules;
}

QList<AppBlockRule> WebContentRules::activeAppBlockRules() const
{
    const QSet<QString> ids = m_orgPolicy.orgBlockedAppGuards();
    // The group stands for the whole table, so a rule added there joins the group by itself. An id
    // listed along with the group still yields its rule once.
    const bool allSocial = ids.contains(QLatin1String(socialMediaGroup));
    QList<AppBlockRule> rules;
    for (const AppBlockRule& rule : AppBlockRule::all()) {
        if (allSocial || ids.contains(rule.id))
            rules << rule;
    }
    // Tested apart from the loop because this rule is not in the table; the social media group
    // does not switch it on.
    if (ids.contains(QLatin1String(RedavPreferences::vpnTorGuard)))
        rules << m_vpnTorList.rule();
    return rules;
}

// Hosts are united as exact text, so "YouTube.com" from the custom list would stay a separate
// entry beside the built-in "youtube.com".
QSet<QString> WebContentRules::orgRuleHosts() const
{
    QSet<QString> hosts;
    for (const AppBlockRule& rule : activeAppBlockRules())
        hosts.unite(QSet<QString>(rule.hosts.begin(), rule.hosts.end()));
    return hosts.unite(stringSet(OrgPolicy::customBlockedAppHostsKey).value_or(QSet<QString>()));
}

QSet<QString> WebContentRules::orgBlockedHosts() const
{
    QSet<QString> hosts = orgRuleHosts();
    // The windows are judged at the moment of the call, so one that opens or ends later changes
    // the result only when the caller asks again.
    for (const OrgAppBlocks::Window& window : m_orgPolicy.activeWindows(m_clock.now()))
        hosts.unite(QSet<QString>(window.hosts.begin(), window.hosts.end()));
    return hosts;
}

QSet<QString> WebContentRules::orgCustomBlockedSites() const
{
    return stringSet(OrgPolicy::customBlockedSitesKey).value_or(QSet<QString>());
}

std::optional<QSet<QString>> WebContentRules::orgAllowOnlySites() const
{
    // No fallback to an empty set here: that would turn "mode off" into "mode on with no site
    // listed".
    return stringSet(OrgPolicy::customAllowOnlyKey);
}

// The rule's id is not carried over, so a target can be traced back to its rule only by position.
QList<OrgPolicy::AppRuleTargets> WebContentRules::ruleTargets(const QList<AppBlockRule>& rules)
{
    QList<OrgPolicy::AppRuleTargets> targets;
    targets.reserve(rules.size());
    for (const AppBlockRule& rule : rules)
        targets << OrgPolicy::AppRuleTargets{rule.bundleIDs, rule.hosts};
    return targets;
}

QString appLabelTitle(const std::optional<QString>& name, const QString& bundleID)
{
    // A name that is present but empty counts as missing, which avoids a blank row.
    return name && !name->isEmpty() ? *name : bundleID;
}

// MARK: - The filter policy's indexes

namespace WebContentSettings {

namespace {

HostIndex indexOf(const QSet<WebDomain>& domains)
{
    return HostIndex::ofDomainEntries(domains, HostIndex::EmptyEntries::keep);
}

// An empty set gets its index too. A host has to match each allow-only set, so skipping an empty
// one would lift a restriction that lets nothing through.
QList<HostIndex> indexesOf(const QList<QSet<WebDomain>>& sets)
{
    QList<HostIndex> indexes;
    indexes.reserve(sets.size());
    for (const QSet<WebDomain>& set : sets)
        indexes << indexOf(set);
    return indexes;
}

} // namespace

// The accessors hand the cache the current set and the function that builds from it. The reference
// belongs to the cache, so finish with it before changing the set and asking again.
const HostIndex& FilterPolicy::blockedIndex() const { return blockedCache.get(blocked, indexOf); }

const HostIndex& FilterPolicy::exceptIndex() const { return exceptCache.get(except, indexOf); }

const HostIndex& FilterPolicy::hardIndex() const { return hardCache.get(hard, indexOf); }

const QList<HostIndex>& FilterPolicy::allowOnlyIndexes() const { return allowOnlyCache.get(allowOnly, indexesOf); }

} // namespace WebContentSettings
