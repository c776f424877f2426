#include "blocking/BlockListManager.h"

#include "account/DeviceRoleState.h"
#include "account/ParentUnlock.h"
#include "account/TokenStorage.h"
#include "blocking/AppLimitManager.h"
#include "blocking/ChildBlockerLink.h"
#include "blocking/EmergencyPass.h"
#include "blocking/HostNormalization.h"
#include "blocking/InstalledApps.h"
#include "blocking/RedavPreferences.h"
#include "blocking/VpnTorGuard.h"
#include "support/QtPrinters.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>

using namespace platform;
using WebContentSettings::FilterPolicy;

namespace WebContentSettings {
void PrintTo(const FilterPolicy& policy, std::ostream* os)
{
    const auto texts = [](const QSet<WebDomain>& set) {
        QStringList list;
        for (const WebDomain& d : set)
            list << d.domain;
        list.sort();
        return list.join(',').toStdString();
    };
    *os << "{blocked [" << texts(policy.blocked) << "] except [" << texts(policy.except) << "] hard ["
        << texts(policy.hard) << "] pathRules " << policy.pathRules.size() << " allowOnly [";
    for (const QSet<WebDomain>& set : policy.allowOnly)
        *os << '[' << texts(set) << ']';
    *os << "]}";
}
} // namespace WebContentSettings

namespace {

using Set = QSet<QString>;

QSet<WebDomain> domains(const QStringList& texts)
{
    QSet<WebDomain> result;
    for (const QString& text : texts)
        result.insert(WebDomain{text});
    return result;
}

QList<WebsiteItem> items(const QStringList& texts)
{
    QList<WebsiteItem> result;
    for (const QString& text : texts)
        result << WebsiteItem::create(text);
    return result;
}

// An always-on session of websites.
PCSchedule websites(const QString& id, const QStringList& blocked, const QStringList& exempt = {})
{
    PCSchedule schedule;
    schedule.id = id;
    schedule.name = id;
    schedule.type = ScheduleType::alltime;
    schedule.startTime = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    schedule.endTime = schedule.startTime;
    schedule.kind = BlockKind::websites;
    schedule.targets.sites = items(blocked);
    schedule.targets.exemptSites = items(exempt);
    return schedule;
}

PCSchedule allowOnly(const QString& id, const QStringList& allowed)
{
    PCSchedule schedule = websites(id, {"ignored.example"}, {"ignored-too.example"});
    schedule.targets.allowOnly = true;
    schedule.targets.allowedSites = items(allowed);
    return schedule;
}

// An instant session that ended an hour before the test clock's start.
PCSchedule ended(PCSchedule schedule)
{
    schedule.type = ScheduleType::instant;
    schedule.startTime = QDateTime(QDate(2026, 1, 5), QTime(7, 0), QTimeZone::utc());
    schedule.endTime = QDateTime(QDate(2026, 1, 5), QTime(8, 0), QTimeZone::utc());
    return schedule;
}

PCSchedule ofKindApps(PCSchedule schedule)
{
    schedule.kind = BlockKind::apps;
    return schedule;
}

FilterPolicy policy(const QStringList& blocked, const QStringList& except = {}, const QStringList& hard = {},
                    QList<QSet<WebDomain>> allowOnlySets = {}, QList<URLPathRule> pathRules = {})
{
    return FilterPolicy{domains(blocked + hard), domains(except), std::move(pathRules), std::move(allowOnlySets),
                        domains(hard)};
}

// The whole graph the manager reads, over a private platform.
struct ManagerFixture {
    explicit ManagerFixture(DeviceRole role = DeviceRole::personal, bool signedIn = true)
    {
        EXPECT_TRUE(DeviceRoleStore(t->keychain()).write(role));
        if (signedIn)
            signIn();
        roleState = std::make_unique<DeviceRoleState>(DeviceRoleStore(t->keychain()), defaults(), t->defaultCenter(),
                                                      unlock);
        orgPolicy = std::make_unique<OrgPolicy>(defaults(), t.clock(), DeviceRoleStore(t->keychain()), *roleState,
                                                apps, t->defaultCenter());
        rules = std::make_unique<WebContentRules>(defaults(), t.clock(), *orgPolicy, preferences, vpn);
        manager = std::make_unique<BlockListManager>(defaults(), t->defaultCenter(), t.clock(), t->keychain(),
                                                     DeviceRoleStore(t->keychain()), link, limits, *rules, preferences,
                                                     vpn, pass);
        observer = t->defaultCenter().addObserver("veskBlockingPolicyChanged", [this](const Notification&) { ++posts; });
    }

    Defaults& defaults() { return t->standardDefaults(); }
    void signIn() { TokenStorage(t->keychain()).storeAccessToken("token"); }
    void storeSessions(const QList<PCSchedule>& sessions)
    {
        ASSERT_TRUE(defaults().set("schedules", PCSchedule::encodeList(sessions)));
    }
    // A time limit on `sites` whose block runs for another hour.
    void tripLimitOn(const QStringList& sites)
    {
        AppLimit limit;
        limit.id = "limit";
        limit.name = "limit";
        limit.sites = sites;
        limit.allowedMinutes = 30;
        limit.blockedUntilDate = t.clock().now().addSecs(3600);
        limits.limitStore().setLimits({limit});
        ASSERT_TRUE(limits.limitStore().save());
    }
    std::optional<FilterPolicy> evaluate(const QList<PCSchedule>& sessions, bool emergency = false) const
    {
        const EmergencyPassSkips skips(t->standardDefaults(), t.clock());
        return BlockListManager::evaluateFilterPolicy(sessions, {}, {}, {}, {}, std::nullopt, {}, true, emergency,
                                                      t.clock().now(), t.clock().timeZone(), skips);
    }

    mutable TestPlatform t;
    ParentUnlock unlock;
    std::unique_ptr<DeviceRoleState> roleState;
    InstalledApps apps{InstalledApps::searchRoots(t->paths()), t->simulatedWorkspace(), t.clock()};
    std::unique_ptr<OrgPolicy> orgPolicy;
    RedavPreferences preferences{t->standardDefaults(), DeviceRoleStore(t->keychain()), t->defaultCenter(),
                                 [this] { return manager->isBlockingActive(); }};
    VpnTorList vpn{t->standardDefaults(), t->defaultCenter(), preferences};
    ChildBlockerLink link{nullptr};
    AppLimitManager limits{t->standardDefaults(), t->defaultCenter(), t.clock(), link};
    EmergencyPass pass{t->standardDefaults(), t->keychain(), t.clock()};
    std::unique_ptr<WebContentRules> rules;
    std::unique_ptr<BlockListManager> manager;
    int posts = 0;
    ObserverToken observer;
};

} // namespace

TEST(BlockListManager, BlockingActiveIsWorkedOutByTheFirstReaderAndChangedOnlyByRefresh)
{
    ManagerFixture f(DeviceRole::personal, false);
    EXPECT_FALSE(f.manager->isBlockingActive());
    f.signIn();
    EXPECT_FALSE(f.manager->isBlockingActive()) << "sign-in reaches the flag only through refresh";
    EXPECT_EQ(f.posts, 0);
    f.manager->refreshBlockingActive();
    EXPECT_TRUE(f.manager->isBlockingActive());
    EXPECT_EQ(f.posts, 1);
    f.manager->refreshBlockingActive();
    EXPECT_EQ(f.posts, 1) << "no change, no post";

    // Before any reader, a refresh posts whatever it finds; a managed role counts without a token.
    ManagerFixture managed(DeviceRole::fleet, false);
    managed.manager->refreshBlockingActive();
    EXPECT_EQ(managed.posts, 1);
    EXPECT_TRUE(managed.manager->isBlockingActive());
    ManagerFixture signedOut(DeviceRole::personal, false);
    signedOut.manager->refreshBlockingActive();
    EXPECT_EQ(signedOut.posts, 1);
    EXPECT_FALSE(signedOut.manager->isBlockingActive());
}

TEST(BlockListManager, WithoutBlockingOnlyVpnHostsMakeAPolicy)
{
    ManagerFixture f(DeviceRole::personal, false);
    f.storeSessions({websites("s", {"example.com"})});
    f.tripLimitOn({"limited.example"});
    f.defaults().set(RedavPreferences::enabledGuardsKey, QVariantList{"group_block_vpn_tor", "youtube_shorts"});
    EXPECT_EQ(f.manager->currentFilterPolicy(true), std::nullopt);

    const EmergencyPassSkips skips(f.defaults(), f.t.clock());
    const auto evaluated = BlockListManager::evaluateFilterPolicy(
        {websites("s", {"example.com"})}, {"limited.example"}, {"org.example"}, {"vpn.example", "tor.example"},
        {"site.example"}, Set{"allowed.example"}, URLPathRule::all(), false, false, f.t.clock().now(),
        f.t.clock().timeZone(), skips);
    EXPECT_EQ(evaluated, policy({}, {}, {"vpn.example", "tor.example"}));
}

TEST(BlockListManager, AnExemptionHoldsOnlyWhereNoOtherActiveSessionBlocksItsDomain)
{
    const PCSchedule first = websites("first", {"example.com"}, {"mail.example.com"});
    const struct {
        const char* label;
        QList<PCSchedule> others;
        QStringList except;
    } cases[] = {
        {"alone", {}, {"mail.example.com"}},
        {"another session blocks the domain", {websites("b", {"example.com"})}, {}},
        {"it makes the same exemption", {websites("b", {"example.com"}, {"mail.example.com"})}, {"mail.example.com"}},
        {"its exemption differs in case", {websites("b", {"example.com"}, {"Mail.example.com"})}, {}},
        {"it blocks the exempt site itself", {websites("b", {"mail.example.com"})}, {}},
        {"it blocks a site under the exemption", {websites("b", {"inbox.mail.example.com"})}, {}},
        {"it blocks the domain as another text", {websites("b", {"HTTPS://WWW.Example.COM./inbox"})}, {}},
        {"it blocks an unrelated site", {websites("b", {"other.com", "myexample.com"})}, {"mail.example.com"}},
        {"it has ended", {ended(websites("b", {"example.com"}))}, {"mail.example.com"}},
        {"it blocks applications", {ofKindApps(websites("b", {"example.com"}))}, {"mail.example.com"}},
        {"it allows only some sites", {allowOnly("b", {"example.com"})}, {"mail.example.com"}},
    };
    ManagerFixture f;
    for (const auto& c : cases) {
        const std::optional<FilterPolicy> result = f.evaluate(QList<PCSchedule>{first} + c.others);
        ASSERT_TRUE(result) << c.label;
        EXPECT_EQ(result->except, domains(c.except)) << c.label;
        EXPECT_TRUE(result->blocked.contains(WebDomain{"example.com"})) << c.label;
    }

    // Both sessions keep their exemptions when neither blocks the other's.
    const auto both = f.evaluate({first, websites("b", {"news.example"}, {"sport.news.example"})});
    EXPECT_EQ(both, policy({"example.com", "news.example"}, {"mail.example.com", "sport.news.example"}));
}

TEST(BlockListManager, TheExemptionRuleHoldsOnGeneratedSessions)
{
    // The rule as it read before the sessions' domains were indexed: every pair compared both ways.
    const auto within = [](const QString& host, const QString& domain) {
        return host == domain
            || (host.size() > domain.size() && host.endsWith(domain)
                && host.at(host.size() - domain.size() - 1) == QLatin1Char('.'));
    };
    const auto expectedExcept = [&](const QList<PCSchedule>& sessions) {
        QSet<WebDomain> except;
        for (qsizetype i = 0; i < sessions.size(); ++i) {
            for (const QString& exempt : sessions[i].targets.exemptDomains()) {
                const QString host = normalizeHost(exempt);
                bool overruled = false;
                for (qsizetype j = 0; j < sessions.size() && !overruled; ++j) {
                    if (j == i || sessions[j].targets.exemptDomains().contains(exempt))
                        continue;
                    for (const QString& text : sessions[j].targets.blockedDomains()) {
                        const QString blocked = normalizeHost(text);
                        overruled = overruled || within(host, blocked) || within(blocked, host);
                    }
                }
                if (!overruled)
                    except.insert(WebDomain{exempt});
            }
        }
        return except;
    };

    std::mt19937 random(42);
    const auto pick = [&random](int high) { return std::uniform_int_distribution<int>(0, high)(random); };
    const QStringList texts{"example.com", "mail.example.com", "a.mail.example.com", "Mail.Example.com",
                            "www.example.com", "notexample.com", "com", "other.org", "x.other.org", "",
                            "https://example.com/x", "example.com.", ".com", "xn--bcher-kva.example"};
    const auto some = [&](int most) {
        QStringList list;
        for (int i = pick(most); i > 0; --i)
            list << texts.at(pick(int(texts.size()) - 1));
        return list;
    };
    ManagerFixture f;
    int kept = 0;
    for (int round = 0; round < 600; ++round) {
        QList<PCSchedule> sessions;
        for (int i = pick(3); i >= 0; --i)
            sessions << websites(QString::number(i), some(3), some(2));
        const std::optional<FilterPolicy> result = f.evaluate(sessions);
        const bool blocksSomething = std::any_of(sessions.cbegin(), sessions.cend(), [](const PCSchedule& session) {
            return !session.targets.blockedDomains().isEmpty();
        });
        // Without a blocked domain there is no policy at all.
        const QSet<WebDomain> expected = blocksSomething ? expectedExcept(sessions) : QSet<WebDomain>();
        kept += expected.size();
        EXPECT_EQ(result ? result->except : QSet<WebDomain>(), expected) << round;
    }
    EXPECT_GT(kept, 100) << "the generated sessions keep some exemptions";
}

TEST(BlockListManager, SessionsThatBlockNoWebsiteNowGiveNoPolicyButAnAllowOnlySetAlwaysDoes)
{
    ManagerFixture f;
    EXPECT_EQ(f.evaluate({}), std::nullopt);
    EXPECT_EQ(f.evaluate({ofKindApps(websites("apps", {"example.com"})), ended(websites("old", {"example.com"}))}),
              std::nullopt);
    EXPECT_EQ(f.evaluate({allowOnly("a", {})}), policy({}, {}, {}, {QSet<WebDomain>()}));
    EXPECT_EQ(f.evaluate({allowOnly("a", {"school.example", "School.example"}), allowOnly("b", {"lib.example"})}),
              policy({}, {}, {}, {domains({"school.example", "School.example"}), domains({"lib.example"})}));

    const EmergencyPassSkips skips(f.defaults(), f.t.clock());
    EXPECT_EQ(BlockListManager::evaluateFilterPolicy({}, {}, {}, {}, {}, Set(), {}, true, false, f.t.clock().now(),
                                                     f.t.clock().timeZone(), skips),
              policy({}, {}, {}, {QSet<WebDomain>()}))
        << "a configured but empty organisation allow-only list";
}

TEST(BlockListManager, AnEmergencyPassDropsOnlySessionsAndLimitSites)
{
    ManagerFixture f;
    const EmergencyPassSkips skips(f.defaults(), f.t.clock());
    const QList<PCSchedule> sessions{websites("s", {"example.com"}), allowOnly("a", {"school.example"})};
    const QList<URLPathRule> pathRules{URLPathRule::all().first()};
    const auto evaluate = [&](bool emergency) {
        return BlockListManager::evaluateFilterPolicy(sessions, {"limited.example"}, {"org.example"},
                                                      {"vpn.example"}, {"site.example"}, Set{"allowed.example"},
                                                      pathRules, true, emergency, f.t.clock().now(),
                                                      f.t.clock().timeZone(), skips);
    };
    EXPECT_EQ(evaluate(false),
              policy({"example.com"}, {}, {"limited.example", "org.example", "vpn.example", "site.example"},
                     {domains({"allowed.example"}), domains({"school.example"})}, pathRules));
    EXPECT_EQ(evaluate(true), policy({}, {}, {"org.example", "vpn.example", "site.example"},
                                     {domains({"allowed.example"})}, pathRules));
}

TEST(BlockListManager, CurrentPolicyGathersEveryStoredSource)
{
    ManagerFixture f(DeviceRole::fleet);
    f.storeSessions({websites("s", {"example.com"}, {"mail.example.com"})});
    f.tripLimitOn({"limited.example"});
    f.defaults().set(OrgPolicy::blockedAppsKey, QVariantList{"block_whatsapp_app"});
    f.defaults().set(OrgPolicy::enabledContentRulesKey, QVariantList{"instagram_reels"});
    f.defaults().set(OrgPolicy::customBlockedSitesKey, QVariantList{"site.example"});
    f.defaults().set(OrgPolicy::customAllowOnlyKey, QVariantList{"allowed.example"});
    const QList<URLPathRule> reels{URLPathRule::all().at(1)};

    EXPECT_EQ(f.manager->currentFilterPolicy(true),
              policy({"example.com"}, {"mail.example.com"}, {"limited.example", "whatsapp.com", "site.example"},
                     {domains({"allowed.example"})}, reels));
    EXPECT_EQ(f.manager->currentFilterPolicy(false),
              policy({"example.com"}, {"mail.example.com"}, {"limited.example", "whatsapp.com"}, {}, reels));

    f.pass.setActive(true);
    EXPECT_EQ(f.manager->currentFilterPolicy(false), policy({}, {}, {"whatsapp.com"}, {}, reels));
}

TEST(BlockListManager, OnAChildsMacLocalSessionsAndLimitsNeverEnterThePolicy)
{
    ManagerFixture f(DeviceRole::familyChild, false);
    f.storeSessions({websites("s", {"example.com"})});
    f.tripLimitOn({"limited.example"});
    EXPECT_EQ(f.manager->currentFilterPolicy(true), std::nullopt);

    f.defaults().set(OrgPolicy::customBlockedAppHostsKey, QVariantList{"parent.example"});
    EXPECT_EQ(f.manager->currentFilterPolicy(true), policy({}, {}, {"parent.example"}));
}

TEST(BlockListManager, TheUsersVpnGuardMakesItsHostsHard)
{
    ManagerFixture f;
    f.storeSessions({websites("s", {"example.com"}, {"nordvpn.com"})});
    f.defaults().set(RedavPreferences::enabledGuardsKey, QVariantList{"group_block_vpn_tor"});
    const std::optional<FilterPolicy> result = f.manager->currentFilterPolicy(true);
    ASSERT_TRUE(result);
    const QStringList vpnHosts = f.vpn.rule().hosts;
    EXPECT_EQ(result->hard, domains(vpnHosts));
    EXPECT_EQ(result->blocked, domains(vpnHosts + QStringList{"example.com"}));
    EXPECT_EQ(result->except, domains({"nordvpn.com"})) << "the judge lets hard hosts win over exemptions";
}

TEST(BlockListManager, ThePolicyIsMadeAgainOnlyWhenWhatItIsMadeFromChanges)
{
    using namespace std::chrono_literals;
    ManagerFixture f(DeviceRole::fleet);
    PCSchedule session = websites("s", {"example.com", "other.example"});
    session.type = ScheduleType::instant;
    session.startTime = f.t.clock().now().addSecs(-3600);
    session.endTime = f.t.clock().now().addSecs(3600);
    f.storeSessions({session});

    const std::optional<FilterPolicy> first = f.manager->currentFilterPolicy(true);
    const std::optional<FilterPolicy> again = f.manager->currentFilterPolicy(true);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(*first, policy({"example.com", "other.example"}));
    EXPECT_EQ(&*first->blocked.cbegin(), &*again->blocked.cbegin()) << "the same inputs made a new policy";

    // Each change is in the next policy: a tripped limit, an organisation site, the session's end.
    f.tripLimitOn({"limited.example"});
    EXPECT_EQ(f.manager->currentFilterPolicy(true), policy({"example.com", "other.example"}, {}, {"limited.example"}));
    f.defaults().set(OrgPolicy::customBlockedSitesKey, QVariantList{"site.example"});
    EXPECT_EQ(f.manager->currentFilterPolicy(true),
              policy({"example.com", "other.example"}, {}, {"limited.example", "site.example"}));
    f.t.clock().advance(2h);
    EXPECT_EQ(f.manager->currentFilterPolicy(true), policy({}, {}, {"site.example"}));
}
