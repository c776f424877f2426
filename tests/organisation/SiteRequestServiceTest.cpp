/*
 * Runs OrgSiteRequests through the life of a request: a block mints an entry with a rid, a click
 * on the shield page opens a panel, sending creates the request on a server, polling learns the
 * decision, and a forced check-in fetches the policy that lets the tab return. The first fixture
 * scripts the server, the panels and the check-in by hand and moves a test clock, so that single
 * steps and time limits can be checked. The decision table needs no fixture, since decideAction
 * gets its whole input as arguments. The second fixture puts the real watcher and a fake
 * organisation service around the same class. In both, the request service holds plain pointers to
 * the client and the check-in, which must therefore outlive it.
 */
#include "organisation/OrgSiteRequests.h"

#include "account/OrgCheckInLink.h"
#include "backend/GraphQLClient.h"

#include "support/Eventually.h"
#include "support/FakeAccountService.h"
#include "support/FakeAccountServiceTasks.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QJsonArray>
#include <QMutex>
#include <QWaitCondition>
#include <QRegularExpression>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Answer = FakeAccountService::Answer;
using Ask = ShieldPage::Ask;
using Decision = OrgSiteRequests::Decision;
using Entry = OrgSiteRequests::Entry;
using Failure = SiteRequestRules::Failure;
using State = OrgSiteRequests::State;
using WebContentSettings::FilterPolicy;

namespace {

const QString shieldPage = QStringLiteral("https://veskredav.quorle.com/blocked/");

// Fills the blocked list alone, without allow-only lists or path rules, so a block by this policy
// can be asked about unless `bare` blocks the page as well.
FilterPolicy blocking(const QStringList& hosts)
{
    FilterPolicy policy;
    for (const QString& host : hosts)
        policy.blocked.insert(WebDomain{host});
    return policy;
}

// The shield page of a request as a tab shows it; `askGo` in milliseconds since 1970 when the user clicked.
QUrl page(const QString& rid, std::optional<qint64> askGo = std::nullopt, std::optional<QString> ask = QStringLiteral("on"))
{
    // Leaving out `askGo` stands for a tab that merely shows the page; with it, the address is a
    // click. `ask` is what the page displays at the moment, and the service steers the tab when
    // that differs from the state of the request.
    QString query = QStringLiteral("reason=org_site&lang=en");
    if (ask)
        query += QStringLiteral("&ask=") + *ask;
    query += QStringLiteral("&rid=") + rid;
    if (askGo)
        query += QStringLiteral("&askgo=%1").arg(*askGo);
    return QUrl(shieldPage + QLatin1Char('?') + query);
}

struct FakeContext final : GraphQLAccountContext {
    // A fixed token with no refresh token and a refresh that ends as transient: the tests with
    // this context run on one session from start to end.
    std::optional<QString> accessToken() override { return QStringLiteral("org-session"); }
    std::optional<QString> parentUnlockToken() override { return std::nullopt; }
    void endParentUnlock() override {}
    DeviceRole deviceRole() override { return DeviceRole::fleet; }
    bool hasRefreshToken() override { return false; }
    QCoro::Task<RefreshTokenFlow::Outcome> refreshSession() override { co_return RefreshTokenFlow::Outcome::transient; }
    QString deviceId() override { return QStringLiteral("MAC-1"); }
};

// Records the check-ins asked for; `ticking` stands for a check-in under way.
struct RecordingCheckIn final : OrgCheckInLink {
    bool isTicking() const override { return ticking; }
    // Counts and does nothing else. No policy is downloaded, so a test plays the download itself
    // by changing `pulls` and `full`.
    void requestForcedTick() override { ++forcedTicks; }
    void reportStatus(bool) override {}
    bool ticking = false;
    int forcedTicks = 0;
};

// Panels without windows: what the service asked of them, and their callbacks for the test to drive.
struct Panels {
    struct Panel final : SiteRequestPanelHandle {
        Panel(Panels& owner, std::function<void()> onClose)
            : owner(owner)
            , onClose(std::move(onClose))
        {
        }
        ~Panel() override
        {
            // The factory may have pointed `current` at a newer panel before this one is
            // destroyed; clearing it without the comparison would lose the newer one.
            if (owner.current == this)
                owner.current = nullptr;
        }
        void show() override { owner.log << QStringLiteral("show ") + owner.host; }
        void bringForward() override { owner.log << QStringLiteral("forward"); }
        void close() override
        {
            // Logged first, because the callback may destroy this panel. The exchange moves the
            // callback into a local, so the function being run survives that, and a second close()
            // finds it empty and does not report the closing twice.
            owner.log << QStringLiteral("close");
            if (std::function<void()> run = std::exchange(onClose, nullptr))
                run();
        }
        Panels& owner;
        std::function<void()> onClose;
    };

    OrgSiteRequests::PanelFactory factory()
    {
        // The caller owns the panel, while `current` only observes it until its destructor clears
        // it. `send` stays here after the panel is gone, which lets a test send once more from a
        // panel that has closed.
        return [this](const QString& h, OrgSiteRequests::SendCallback s, std::function<void()> close) {
            host = h;
            send = std::move(s);
            auto panel = std::make_unique<Panel>(*this, std::move(close));
            current = panel.get();
            return panel;
        };
    }
    // The user closes the open panel (Cancel or Escape).
    void cancel()
    {
        // ASSERT_NE returns from this function on failure, so the call below is not made through a
        // null pointer. The calling test goes on.
        ASSERT_NE(current, nullptr) << "no panel is open";
        current->close();
    }
    // The user sends: like the panel, it closes itself when the request went out.
    std::optional<Failure> submit(const QString& text)
    {
        const auto result = awaitTask(send(text));
        EXPECT_TRUE(result.ok()) << result.what();
        // There are two optionals here. The outer one is empty when the task gave no result, and
        // that becomes generic; an inner empty one means the request went out, and value_or passes
        // it on unchanged.
        const std::optional<Failure> failure = result.value.value_or(Failure::generic);
        // After a failure the panel stays open, so a test can submit again without another click.
        if (!failure && current)
            current->close();
        return failure;
    }

    QStringList log;
    QString host;
    OrgSiteRequests::SendCallback send;
    Panel* current = nullptr;
};

// The account service's side of the two operations: the requests it holds, as a test scripts them.
struct ServerRequests {
    void answerOn(FakeAccountService& service)
    {
        // The handlers run on another thread than the test: one of them can sit in the wait below
        // while the test goes on and calls release(). This is why the lists and the scripted
        // failures are guarded by the mutex.
        service.answer(OrgSiteRequests::deviceAccessRequestsQuery(), [this](const FakeAccountService::Request&) {
            QMutexLocker lock(&mutex);
            // The exchange takes the held list out before the wait, so it serves one query. wait()
            // gives the mutex up meanwhile: decide() can change the live list, and a second query
            // is answered from it. Without a release() the answer goes after 5000 ms.
            if (std::optional<QJsonArray> held = std::exchange(heldList, std::nullopt)) {
                // A slow answer, made before what happens meanwhile: it goes once the test lets it.
                released.wait(&mutex, 5000);
                return Answer::data(QJsonObject{{"deviceAccessRequests", *held}});
            }
            if (listFailure)
                return *listFailure;
            return Answer::data(QJsonObject{{"deviceAccessRequests", list}});
        });
        service.answer(OrgSiteRequests::createAccessRequestQuery(), [this](const FakeAccountService::Request& request) {
            QMutexLocker lock(&mutex);
            // Checked before anything is appended, so a refused request does not turn up in the
            // next list.
            if (createFailure)
                return *createFailure;
            const QJsonObject input = FakeAccountService::bodyOf(request)["variables"].toObject()["input"].toObject();
            // The ids follow the length of the list: the first request is AR-1, and with that one
            // still held, decided or not, the next is AR-2. Entries put in by add() count too.
            const QString id = QStringLiteral("AR-%1").arg(list.size() + 1);
            const QJsonObject created{{"id", id}, {"deviceId", "REC-1"}, {"kind", "SITE"}, {"host", input["host"]},
                                      {"blockReason", input["blockReason"]}, {"reason", input["reason"]},
                                      {"state", "PENDING"}};
            // From here on the list query returns the request as PENDING until decide() changes
            // it, which is what a poll gets to see.
            list.append(created);
            return Answer::data(QJsonObject{{"createAccessRequest", created}});
        });
    }
    void decide(const QString& id, const QString& state)
    {
        QMutexLocker lock(&mutex);
        for (qsizetype i = 0; i < list.size(); ++i) {
            // toObject() gives a copy, so the changed item has to be written back into the array.
            // An id that is not in the list changes nothing.
            QJsonObject item = list[i].toObject();
            if (item["id"].toString() == id) {
                item["state"] = state;
                list[i] = item;
            }
        }
    }
    void add(const QJsonObject& item)
    {
        QMutexLocker lock(&mutex);
        list.append(item);
    }
    // The next list asked for answers `stale` and only after release().
    void holdNextList(const QJsonArray& stale)
    {
        QMutexLocker lock(&mutex);
        heldList = stale;
    }
    void release()
    {
        QMutexLocker lock(&mutex);
        // Wakes a handler that is already waiting. A release before the query has arrived is not
        // remembered, and that answer would then wait out its full time.
        released.wakeAll();
    }

    QMutex mutex;
    QWaitCondition released;
    std::optional<QJsonArray> heldList;
    QJsonArray list;
    // The two failures stay in force for each further call until the test resets them, unlike the
    // held list, which is used up by one query.
    std::optional<Answer> createFailure;
    std::optional<Answer> listFailure;
};

class SiteRequests : public ::testing::Test {
protected:
    SiteRequests()
    {
        // EXPECT, because ASSERT returns from the function and cannot be used in a constructor.
        // The service has to be started before the client is made, as the client is given its
        // address.
        EXPECT_TRUE(service.start());
        server.answerOn(service);
        client = std::make_unique<GraphQLClient>(context, t.clock(), nullptr, service.rootAddress());
        requests = std::make_unique<OrgSiteRequests>(t.clock(), sources(), panels.factory(), client.get(), &checkIn);
    }

    OrgSiteRequests::Sources sources()
    {
        // The lambdas read the fixture's members at the time of the call. A test can thus change
        // the role, the switch or a policy in the middle of a request, and the same service object
        // sees it at its next look.
        OrgSiteRequests::Sources s;
        s.role = [this] { return role; };
        s.deviceRecordId = [this] { return record; };
        s.requestsEnabled = [this] { return enabled; };
        s.filterPolicy = [this](bool includeOrgSites) { return includeOrgSites ? full : bare; };
        s.orgBlockedSites = [this] { return orgSites; };
        s.restrictionPulls = [this] { return pulls; };
        return s;
    }

    QDateTime now() { return t.clock().now(); }
    qint64 nowMs() { return now().toMSecsSinceEpoch(); }
    // The rid the shield page gets for a block of `url`.
    QString ridFor(const QString& url)
    {
        // This does more than look: the first block of a host mints its entry, and the first one
        // after a start or a reset also begins the rebuild from the server's list. An empty string
        // means that the page gets no request.
        const auto state = requests->shieldAskState(QUrl(url).host(), BlockReason::orgSite, QUrl(url), now());
        return state.requestId.value_or(QString());
    }
    OrgSiteRequests::Action click(const QString& rid, qint64 offsetMs = 0)
    {
        // The offset moves the time of the click against the clock, ahead when positive. The
        // policy goes in as an argument here, while the service reads its own through the sources.
        return requests->handleShieldURL(page(rid, nowMs() + offsetMs), now(), full);
    }
    // Null once the entry has expired, been evicted or been forgotten. The pointer leads into the
    // live table, so fetch it anew after a step that may change the table.
    const Entry* entry(const QString& rid) { return requests->table().entry(rid); }
    // Runs the poll the timer starts `by` from now, to its end.
    void advanceAndSettle(std::chrono::milliseconds by)
    {
        // The timer's poll runs at once up to its query.
        t.clock().advance(by);
        // Waiting for "not running" works because the advance has already begun the poll; a poll
        // that started later would let this pass too early.
        EXPECT_TRUE(eventually([&] { return !requests->isPollRunning(); }));
    }

    KitTestEnvironment kit;
    TestPlatform t;
    FakeAccountService service;
    ServerRequests server;
    FakeContext context;
    std::unique_ptr<GraphQLClient> client;
    RecordingCheckIn checkIn;
    Panels panels;

    DeviceRole role = DeviceRole::fleet;
    std::optional<QString> record = QStringLiteral("REC-1");
    bool enabled = true;
    std::optional<FilterPolicy> full = blocking({"news.example.com", "games.net"});
    std::optional<FilterPolicy> bare;
    // Of the two sites in `full`, the organisation's list names games.net alone. A block of
    // news.example.com is therefore reported as NOT_ON_ALLOW_LIST and one of games.net as
    // BLOCKED_SITE.
    QStringList orgSites{"games.net"};
    quint64 pulls = 0;
    // Declared last and so destroyed first, while the client, the check-in and the panels it uses
    // still exist. A panel that is still open also writes into `panels` from its destructor.
    std::unique_ptr<OrgSiteRequests> requests;
};

} // namespace

TEST_F(SiteRequests, OnlyAnOrganisationsSiteBlockOnAFleetMacGetsARequest)
{
    const QUrl news(QStringLiteral("https://news.example.com/today"));
    // The first row meets each condition, and the others break one of them. The last breaks it
    // through `bare`: the user's own session blocks example.com, which covers the page.
    const struct {
        const char* what;
        DeviceRole role;
        std::optional<QString> record;
        bool enabled;
        BlockReason reason;
        std::optional<FilterPolicy> bare;
        bool expected;
    } cases[] = {
        {"a fleet Mac", DeviceRole::fleet, "REC-1", true, BlockReason::orgSite, std::nullopt, true},
        {"personal", DeviceRole::personal, "REC-1", true, BlockReason::orgSite, std::nullopt, false},
        {"family child", DeviceRole::familyChild, "REC-1", true, BlockReason::orgSite, std::nullopt, false},
        {"no record", DeviceRole::fleet, std::nullopt, true, BlockReason::orgSite, std::nullopt, false},
        {"empty record", DeviceRole::fleet, "", true, BlockReason::orgSite, std::nullopt, false},
        {"requests off", DeviceRole::fleet, "REC-1", false, BlockReason::orgSite, std::nullopt, false},
        {"another reason", DeviceRole::fleet, "REC-1", true, BlockReason::site, std::nullopt, false},
        {"the user's own session too", DeviceRole::fleet, "REC-1", true, BlockReason::orgSite,
         blocking({"example.com"}), false},
    };
    for (const auto& c : cases) {
        role = c.role;
        record = c.record;
        enabled = c.enabled;
        bare = c.bare;
        // Forgets the entry of the row before. Without it a refused row could be answered from a
        // rid minted earlier.
        requests->reset();
        const auto state = requests->shieldAskState("news.example.com", c.reason, news, now());
        EXPECT_EQ(state.requestId.has_value(), c.expected) << c.what;
        if (c.expected) {
            EXPECT_EQ(state.ask, Ask::on) << c.what;
            // The rid is 16 lower-case hexadecimal digits, and the tests rely on that form when
            // they make up unknown ones.
            EXPECT_TRUE(QRegularExpression("^[0-9a-f]{16}$").match(*state.requestId).hasMatch()) << c.what;
        }
    }

    // A reserved or unusable host gets none, whatever blocks it.
    full = blocking({"localhost", "printer.local", "10.0.0.1"});
    // Role, record and switch still hold the values of the last row, which allow a request, and
    // its `bare` policy does not cover these hosts. The host alone is what refuses them.
    for (const char* host : {"localhost", "printer.local", "10.0.0.1"})
        EXPECT_FALSE(ridFor(QStringLiteral("http://%1/").arg(host)).size()) << host;
}

TEST_F(SiteRequests, ASecondBlockOfAHostReusesItsRequestWithTheBlockReasonOfItsList)
{
    const QString rid = ridFor("https://news.example.com/today");
    ASSERT_FALSE(rid.isEmpty());
    EXPECT_EQ(ridFor("https://www.NEWS.example.com/other"), rid);
    EXPECT_EQ(entry(rid)->blockReason, "NOT_ON_ALLOW_LIST");
    EXPECT_EQ(entry(rid)->originalURL, QUrl("https://news.example.com/today"));
    const QString games = ridFor("https://play.games.net/");
    EXPECT_NE(games, rid);
    EXPECT_EQ(entry(games)->blockReason, "BLOCKED_SITE");
    EXPECT_EQ(requests->requestHost(games), QStringLiteral("play.games.net"));
    // A rid that is not in the table gives no host, rather than an empty one.
    EXPECT_EQ(requests->requestHost("0000000000000000"), std::nullopt);

    // A minted entry lives 30 minutes.
    t.clock().advance(1799s);
    EXPECT_EQ(ridFor("https://news.example.com/today"), rid);
    // 1800 seconds from here are the full 30 minutes even when counted from the look just above,
    // and 3599 when counted from the minting. The entry is gone either way.
    t.clock().advance(1s + 1799s);
    const QString later = ridFor("https://news.example.com/today");
    EXPECT_NE(later, rid);
    EXPECT_EQ(entry(rid), nullptr);
}

TEST_F(SiteRequests, TheTableHoldsAtMost32RequestsAndEvictsTheOldestUnsentOne)
{
    QStringList hosts;
    for (int i = 0; i < 33; ++i)
        hosts << QStringLiteral("site%1.example.com").arg(i);
    full = blocking(hosts);
    QStringList rids;
    for (int i = 0; i < 32; ++i) {
        rids << ridFor(QStringLiteral("https://%1/").arg(hosts[i]));
        // One second between the blocks gives the entries different ages, so there is one clear
        // oldest.
        t.clock().advance(1s);
    }
    ASSERT_EQ(requests->table().byHost.size(), 32);
    // The oldest two are in flight: the third oldest, still only minted, makes room.
    requests->handleShieldURL(page(rids[0], nowMs()), now(), full); // opens the panel
    panels.cancel();
    // Writes the states straight into the live table, with nothing sent to the server. Entries 0
    // and 1 now count as in flight, which is the state that protects them from eviction.
    OrgSiteRequests::Table& table = const_cast<OrgSiteRequests::Table&>(requests->table());
    table.entry(rids[0])->state = State::sent;
    table.entry(rids[1])->state = State::approved;
    // The 33rd host needs a place. Entries 0 and 1 are passed over, so entry 2 goes although it is
    // not the oldest, and the size stays at 32.
    const QString newcomer = ridFor(QStringLiteral("https://%1/").arg(hosts[32]));
    EXPECT_FALSE(newcomer.isEmpty());
    EXPECT_EQ(requests->table().byHost.size(), 32);
    EXPECT_NE(entry(rids[0]), nullptr);
    EXPECT_NE(entry(rids[1]), nullptr);
    EXPECT_EQ(entry(rids[2]), nullptr);

    // Full of requests in flight: a further host gets none.
    for (Entry& e : table.byHost)
        e.state = State::sent;
    // site2 lost its entry above, so this block needs a new place and is not a reuse. With 32
    // requests in flight nothing may be evicted, and the page is left without a request.
    EXPECT_TRUE(ridFor("https://site2.example.com/").isEmpty());
    EXPECT_EQ(requests->table().byHost.size(), 32);
}

TEST(SiteRequestDecisions, WhatAShieldAddressAsksFor)
{
    const QDateTime now(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());
    const qint64 ms = now.toMSecsSinceEpoch();
    const QUrl original("https://news.example.com/today");
    // Builds a table with one entry. The three steer values record the last rewriting of the tab:
    // which `ask` it was sent to, how often, and when.
    const auto entry = [&](State state, std::optional<Ask> steerAsk = std::nullopt, int tries = 0,
                           std::optional<QDateTime> steerAt = std::nullopt) {
        OrgSiteRequests::Table table;
        Entry e;
        e.rid = "aaaaaaaaaaaaaaaa";
        e.host = "news.example.com";
        e.originalURL = original;
        e.state = state;
        e.mintedAt = now;
        e.steerAsk = steerAsk;
        e.steerTries = tries;
        e.steerAt = steerAt;
        table.byHost.insert(e.host, e);
        return table;
    };
    const QString rid = "aaaaaaaaaaaaaaaa";
    using K = Decision::Kind;
    // These stand in for the current policy. An open address lets a sent or approved request
    // release its tab.
    const auto blocked = [](const QUrl&) { return true; };
    const auto open = [](const QUrl&) { return false; };
    // An empty Decision means that nothing is done. A click is fresh when it lies less than 5
    // seconds from now on either side: 4999 ms passes, 5000 does not, nor does 5000 ahead. The
    // limit of three steers belongs to one `ask`: three for "sent" stop a fourth, but not the
    // first for "approved". A steer time after now is ignored, or a clock set back would silence
    // the page for an hour. An open panel holds back even a release.
    const struct {
        const char* what;
        QUrl address;
        bool panelOpen;
        bool stillBlocked;
        OrgSiteRequests::Table table;
        Decision expected;
    } cases[] = {
        {"no rid", QUrl(shieldPage + "?reason=org_site&askgo=" + QString::number(ms)), false, true, entry(State::minted), {}},
        {"unknown rid, fresh click", page("bbbbbbbbbbbbbbbb", ms), false, true, entry(State::minted),
         {K::steer, "bbbbbbbbbbbbbbbb", Ask::expired, {}}},
        {"unknown rid, no click", page("bbbbbbbbbbbbbbbb"), false, true, entry(State::minted), {}},
        {"fresh click", page(rid, ms - 4999), false, true, entry(State::minted), {K::openPanel, rid, {}, {}}},
        {"click 5 s old", page(rid, ms - 5000), false, true, entry(State::minted), {}},
        {"click 5 s ahead", page(rid, ms + 5000), false, true, entry(State::minted), {}},
        {"askgo with blanks", QUrl(page(rid).toString() + "&askgo=%20" + QString::number(ms)), false, true,
         entry(State::minted), {}},
        {"declined, fresh click", page(rid, ms), false, true, entry(State::declined), {K::openPanel, rid, {}, {}}},
        {"another panel open", page(rid, ms), true, true, entry(State::minted), {K::bringPanelForward, rid, {}, {}}},
        {"its panel open", page(rid, ms), true, true, entry(State::panelOpen), {K::bringPanelForward, rid, {}, {}}},
        {"sent, fresh click", page(rid, ms), false, true, entry(State::sent), {K::steer, rid, Ask::sent, {}}},
        {"sent, steered 1 s ago", page(rid, ms), false, true, entry(State::sent, Ask::sent, 1, now.addSecs(-1)), {}},
        {"sent, steered after now (the clock was set back)", page(rid, ms), false, true,
         entry(State::sent, Ask::sent, 1, now.addSecs(3600)), {K::steer, rid, Ask::sent, {}}},
        {"approved, fresh click", page(rid, ms), false, true, entry(State::approved), {K::steer, rid, Ask::approved, {}}},
        {"done, fresh click", page(rid, ms), false, true, entry(State::done), {}},
        {"panel open, no click", page(rid), true, false, entry(State::sent), {}},
        {"sent and open now", page(rid, std::nullopt, "sent"), false, false, entry(State::sent),
         {K::release, rid, {}, original}},
        {"approved and open now", page(rid, std::nullopt, "approved"), false, false, entry(State::approved),
         {K::release, rid, {}, original}},
        {"sent, page says on", page(rid), false, true, entry(State::sent), {K::steer, rid, Ask::sent, {}}},
        {"sent, page says sent", page(rid, std::nullopt, "sent"), false, true, entry(State::sent), {}},
        {"declined, page says on", page(rid), false, true, entry(State::declined), {K::steer, rid, Ask::declined, {}}},
        {"steered three times", page(rid), false, true, entry(State::sent, Ask::sent, 3, now.addSecs(-10)), {}},
        {"three times, another state", page(rid), false, true, entry(State::approved, Ask::sent, 3, now.addSecs(-10)),
         {K::steer, rid, Ask::approved, {}}},
        {"minted, no click", page(rid), false, true, entry(State::minted), {}},
    };
    for (const auto& c : cases) {
        const Decision decision = OrgSiteRequests::decideAction(c.address, now, c.panelOpen,
                                                                c.stillBlocked ? std::function<bool(const QUrl&)>(blocked)
                                                                               : std::function<bool(const QUrl&)>(open),
                                                                c.table);
        EXPECT_EQ(decision, c.expected) << c.what;
    }
}

TEST_F(SiteRequests, ATabThatCannotBeRewrittenIsSteeredAtMostThreeTimes)
{
    const QString rid = ridFor("https://news.example.com/today");
    // With the state set to sent while the page keeps saying "on", each look finds a difference
    // and would like to steer.
    const_cast<OrgSiteRequests::Table&>(requests->table()).entry(rid)->state = State::sent;
    QList<int> steers;
    for (int i = 0; i < 5; ++i) {
        const auto action = requests->handleShieldURL(page(rid), now(), full);
        steers << int(action.kind == OrgSiteRequests::Action::Kind::steer);
        // Halfway through the 2 seconds nothing may happen; the second advance below completes
        // them. Without this pause a slow tab could use up its three tries before it had loaded
        // the first.
        t.clock().advance(1s);
        const auto early = requests->handleShieldURL(page(rid), now(), full);
        EXPECT_EQ(early.kind, OrgSiteRequests::Action::Kind::none) << "within 2 seconds of the last";
        t.clock().advance(1s);
    }
    // The first three rounds steer and the last two do not, although the page still shows the
    // wrong state.
    EXPECT_EQ(steers, (QList<int>{1, 1, 1, 0, 0}));
}

TEST_F(SiteRequests, ARequestIsSentApprovedCheckedInForAndTheTabReleased)
{
    const QString rid = ridFor("https://news.example.com/today");
    ASSERT_FALSE(rid.isEmpty());
    // The click opens the panel as a side effect. The action returned concerns the tab, which
    // stays as it is.
    EXPECT_EQ(click(rid).kind, OrgSiteRequests::Action::Kind::none);
    EXPECT_EQ(panels.log, QStringList{"show news.example.com"});
    EXPECT_EQ(entry(rid)->state, State::panelOpen);
    EXPECT_EQ(requests->panelRid(), rid);
    // A second click within 5 seconds only brings the panel forward.
    EXPECT_EQ(click(rid, 1000).kind, OrgSiteRequests::Action::Kind::none);
    EXPECT_EQ(panels.log.last(), "forward");

    // The zero-width space and the line end go, and the outer blanks are trimmed, so the server
    // gets "Homework for class". The variables checked below hold this prepared text, not the
    // typed one.
    EXPECT_EQ(panels.submit(QString::fromUtf8(" Homework\xE2\x80\x8B for class\n")), std::nullopt);
    EXPECT_FALSE(requests->hasPanel());
    QJsonObject body;
    // The list queries of the rebuild arrive at the same service, so the create call has to be
    // picked out by its query.
    for (const FakeAccountService::Request& request : service.graphQLRequests()) {
        if (FakeAccountService::bodyOf(request)["query"] == OrgSiteRequests::createAccessRequestQuery())
            body = FakeAccountService::bodyOf(request);
    }
    EXPECT_EQ(body["query"].toString(), OrgSiteRequests::createAccessRequestQuery());
    EXPECT_EQ(body["variables"].toObject(),
              (QJsonObject{{"deviceId", "REC-1"},
                           {"input", QJsonObject{{"kind", "SITE"}, {"host", "news.example.com"}, {"relatedHosts", QJsonArray()},
                                                 {"blockReason", "NOT_ON_ALLOW_LIST"}, {"reason", "Homework for class"}}}}));
    EXPECT_EQ(entry(rid)->state, State::sent);
    EXPECT_EQ(entry(rid)->requestId, QStringLiteral("AR-1"));
    EXPECT_TRUE(requests->isPolling());
    // A second send from the same panel is refused: the request is no longer open.
    EXPECT_EQ(*awaitTask(panels.send("again")).value, Failure::generic);

    // The tab shows "sent"; the organisation approves at the next poll.
    auto shown = requests->handleShieldURL(page(rid), now(), full);
    EXPECT_EQ(shown.kind, OrgSiteRequests::Action::Kind::steer);
    EXPECT_EQ(shown.ask, Ask::sent);
    server.decide("AR-1", "APPROVED");
    // The count at the time of the approval becomes the mark to beat. At 7 the next poll still
    // waits; at 8 a download has come through since.
    pulls = 7;
    advanceAndSettle(30s);
    EXPECT_EQ(entry(rid)->state, State::approved);
    EXPECT_EQ(entry(rid)->approvedAt, now());
    EXPECT_EQ(checkIn.forcedTicks, 1);
    // Nothing is waiting for a decision any more, but an approved request keeps the polling alive
    // until its policy has arrived.
    EXPECT_TRUE(requests->isPolling());

    // The check-in's download has not come through: the next poll asks again.
    advanceAndSettle(30s);
    EXPECT_EQ(checkIn.forcedTicks, 2);
    // It came through with the site open: no more forced check-ins, and with nothing sent the polling stops.
    pulls = 8;
    // Both changes are needed for the request to count as synced: a higher count, and a policy in
    // which the organisation no longer blocks the site.
    full = blocking({"games.net"});
    advanceAndSettle(30s);
    EXPECT_EQ(checkIn.forcedTicks, 2);
    EXPECT_TRUE(entry(rid)->policySynced);
    EXPECT_FALSE(requests->isPolling());

    // The site is open in the new policy: the tab goes back to where it was.
    const FilterPolicy opened = blocking({"games.net"});
    // The release follows from the policy passed in here. The entry then moves to done, a state in
    // which even a fresh click does nothing.
    const auto released = requests->handleShieldURL(page(rid, std::nullopt, "approved"), now(), opened);
    EXPECT_EQ(released.kind, OrgSiteRequests::Action::Kind::release);
    EXPECT_EQ(released.address, QUrl("https://news.example.com/today"));
    EXPECT_EQ(entry(rid)->state, State::done);
}

TEST_F(SiteRequests, ApprovalCheckInsWaitForARunningCheckInAndEndAfter600SecondsWithoutACount)
{
    const QString rid = ridFor("https://news.example.com/today");
    click(rid);
    ASSERT_EQ(panels.submit(""), std::nullopt);
    server.decide("AR-1", "APPROVED");
    // A check-in under way may have fetched the policy before the approval: its download does not count.
    checkIn.ticking = true;
    advanceAndSettle(30s);
    // A check-in is asked for even while another one runs. What waits is the noting of the count,
    // so the download under way cannot be taken for the one after the approval.
    EXPECT_EQ(checkIn.forcedTicks, 1);
    EXPECT_EQ(entry(rid)->pullsAtApproval, std::nullopt);
    pulls = 1; // the running check-in ended
    checkIn.ticking = false;
    advanceAndSettle(30s);
    EXPECT_EQ(checkIn.forcedTicks, 2);
    // Noted at the first poll with no check-in under way. The mark is 1, so the download that
    // makes it 2 is the one that ends the check-ins.
    EXPECT_EQ(entry(rid)->pullsAtApproval, 1u);
    pulls = 2;
    full = blocking({"games.net"});
    advanceAndSettle(30s);
    EXPECT_EQ(checkIn.forcedTicks, 2);
    // Blocked again, as the second half needs a new request for the same site.
    full = blocking({"news.example.com", "games.net"});

    // Without a download count, every poll of the 600 seconds after an approval asks for a check-in.
    OrgSiteRequests::Sources uncounted = sources();
    // An empty function says that no download count exists, so the service cannot tell when the
    // policy arrived and falls back on the time since the approval.
    uncounted.restrictionPulls = nullptr;
    requests = std::make_unique<OrgSiteRequests>(t.clock(), uncounted, panels.factory(), client.get(), &checkIn);
    // The new service starts with an empty table. The server still lists AR-1, but as approved, so
    // it is not rebuilt and this block mints a new entry; its request becomes AR-2.
    const QString second = ridFor("https://news.example.com/today");
    click(second);
    ASSERT_EQ(panels.submit(""), std::nullopt);
    server.decide("AR-2", "APPROVED");
    checkIn.forcedTicks = 0;
    // The poll that sees the approval, then one every 30 seconds up to 600 seconds after it.
    for (int i = 0; i < 22; ++i)
        advanceAndSettle(30s);
    // The first poll sees the approval and asks for a check-in. The polls 30 to 600 seconds later
    // add 20, which makes 21, and the 22nd comes at 630 seconds and adds none.
    EXPECT_EQ(checkIn.forcedTicks, 21);
    EXPECT_FALSE(requests->isPolling());
}

TEST_F(SiteRequests, ApprovalCheckInsGoOnWhileTheDownloadedPolicyStillBlocksTheSite)
{
    const QString rid = ridFor("https://news.example.com/today");
    click(rid);
    ASSERT_EQ(panels.submit(""), std::nullopt);
    server.decide("AR-1", "APPROVED");
    advanceAndSettle(30s);
    ASSERT_EQ(checkIn.forcedTicks, 1);

    // Downloads come through, but the organisation's list in them still holds the site.
    for (quint64 download : {1u, 2u}) {
        // Both counts are above the 0 noted at the approval, so the count alone would end the
        // check-ins. Since `full` still blocks the site and `bare` does not, each of the two polls
        // asks again: 1 + 2 = 3.
        pulls = download;
        advanceAndSettle(30s);
        EXPECT_FALSE(entry(rid)->policySynced) << download;
    }
    EXPECT_EQ(checkIn.forcedTicks, 3);
    EXPECT_TRUE(requests->isPolling());

    // A policy that only the user's own rules block is open as far as the organisation goes.
    pulls = 3;
    full = blocking({"news.example.com", "games.net"});
    // `full` still holds the site, but now `bare` does too. A further check-in could not open the
    // page, so the request counts as synced and the polling ends.
    bare = blocking({"news.example.com"});
    advanceAndSettle(30s);
    EXPECT_EQ(checkIn.forcedTicks, 3);
    EXPECT_TRUE(entry(rid)->policySynced);
    EXPECT_FALSE(requests->isPolling());
}

TEST_F(SiteRequests, SendingFailuresComeBackWithTheirCases)
{
    // All rows go through one panel, which a failure leaves usable. The last three are answers
    // with status 200 but a missing id or a member of the wrong type; they must not be taken for a
    // request that went out.
    const struct {
        const char* what;
        std::optional<Answer> answer;
        Failure expected;
    } cases[] = {
        {"requests off", Answer::errors({FakeAccountService::errorEntry("off", std::nullopt, "REQUESTS_DISABLED")}),
         Failure::disabled},
        {"daily limit", Answer::errors({FakeAccountService::errorEntry("limit", std::nullopt, "DAILY_LIMIT_REACHED")}),
         Failure::dailyLimit},
        {"pending limit",
         Answer::errors({FakeAccountService::errorEntry("wait", std::nullopt, "PENDING_LIMIT_REACHED")}),
         Failure::pendingLimit},
        {"server error", Answer::raw(500, "{}"), Failure::generic},
        {"no id", Answer::data(QJsonObject{{"createAccessRequest", QJsonObject{{"state", "PENDING"}}}}), Failure::generic},
        {"host not a text",
         Answer::data(QJsonObject{{"createAccessRequest", QJsonObject{{"id", "AR-1"}, {"state", "PENDING"}, {"host", 5}}}}),
         Failure::generic},
        {"block reason not a text",
         Answer::data(QJsonObject{
             {"createAccessRequest", QJsonObject{{"id", "AR-1"}, {"state", "PENDING"}, {"blockReason", QJsonArray{}}}}}),
         Failure::generic},
    };
    const QString rid = ridFor("https://news.example.com/today");
    click(rid);
    for (const auto& c : cases) {
        {
            // The lock ends with this block, before the send. The handler on the service's thread
            // needs the same mutex, and holding it while waiting for the answer would keep that
            // answer from coming.
            QMutexLocker lock(&server.mutex);
            server.createFailure = c.answer;
        }
        const auto result = awaitTask(panels.send("please"));
        ASSERT_TRUE(result.ok()) << c.what;
        EXPECT_EQ(*result.value, c.expected) << c.what;
        // The entry falls back to panelOpen rather than sent, which is what makes the next attempt
        // from the same panel possible.
        EXPECT_EQ(entry(rid)->state, State::panelOpen) << c.what;
        EXPECT_FALSE(requests->isPolling()) << c.what;
    }

    // The site was opened meanwhile.
    server.createFailure.reset();
    // The server would accept the request now, so the failure below comes from the check of the
    // policy at sending and not from an answer.
    full = blocking({"games.net"});
    EXPECT_EQ(*awaitTask(panels.send("please")).value, Failure::notBlocked);
    // The Mac left the organisation meanwhile.
    full = blocking({"news.example.com"});
    role = DeviceRole::personal;
    EXPECT_EQ(*awaitTask(panels.send("please")).value, Failure::generic);

    // No connection at all: nothing listens where the service was.
    role = DeviceRole::fleet;
    QUrl gone;
    {
        // Started to get a real local address and destroyed at the end of the block, which leaves
        // that address with nothing listening on it.
        FakeAccountService closed;
        ASSERT_TRUE(closed.start());
        gone = closed.rootAddress();
    }
    client = std::make_unique<GraphQLClient>(context, t.clock(), nullptr, gone);
    requests = std::make_unique<OrgSiteRequests>(t.clock(), sources(), panels.factory(), client.get(), &checkIn);
    // The new service has an empty table and no panel, so the site has to be blocked and clicked
    // again first.
    click(ridFor("https://news.example.com/today"));
    EXPECT_EQ(*awaitTask(panels.send("please")).value, Failure::offline);
}

TEST_F(SiteRequests, ADeclinedRequestIsShownAndMayBeAskedForAgainFor30Minutes)
{
    const QString rid = ridFor("https://news.example.com/today");
    click(rid);
    ASSERT_EQ(panels.submit(""), std::nullopt);
    server.decide("AR-1", "DECLINED");
    advanceAndSettle(30s);
    EXPECT_EQ(entry(rid)->state, State::declined);
    // The decline starts the 30 minutes anew. Counted from the first block, the entry would run
    // out 30 seconds earlier.
    EXPECT_EQ(entry(rid)->mintedAt, now());
    EXPECT_FALSE(requests->isPolling());
    // A block of the host finds the declined entry and keeps its rid, so a tab that already shows
    // the page stays connected to it.
    EXPECT_EQ(ridFor("https://news.example.com/today"), rid);
    const auto shown = requests->handleShieldURL(page(rid, std::nullopt, "sent"), now(), full);
    EXPECT_EQ(shown.ask, Ask::declined);

    t.clock().advance(1799s);
    click(rid);
    EXPECT_EQ(entry(rid)->state, State::panelOpen) << "asked again";
    panels.cancel();
    // A cancelled panel leads back to minted, not to declined: the earlier answer is no longer
    // shown once the user has begun to ask again.
    EXPECT_EQ(entry(rid)->state, State::minted);
    EXPECT_FALSE(requests->hasPanel());
    t.clock().advance(1801s);
    const auto expired = click(rid);
    EXPECT_EQ(expired.kind, OrgSiteRequests::Action::Kind::steer);
    // The rid has left the table by now, so the click cannot open a panel and the page is told
    // that the request expired.
    EXPECT_EQ(expired.ask, Ask::expired);
}

TEST_F(SiteRequests, ALaunchListThatArrivesAfterADecisionDoesNotUndoIt)
{
    // The rebuild's list leaves the server while the request is still pending, and arrives after the
    // poll that saw it declined.
    server.holdNextList(QJsonArray{QJsonObject{{"id", "AR-1"}, {"host", "news.example.com"},
                                               {"blockReason", "BLOCKED_SITE"}, {"state", "PENDING"}}});
    const QString rid = ridFor("https://news.example.com/today");
    click(rid);
    ASSERT_EQ(panels.submit(""), std::nullopt);
    // Makes sure that the rebuild is still waiting for its answer when the decision falls;
    // otherwise the two lists would arrive in the harmless order.
    ASSERT_TRUE(eventually([&] { return requests->isRestoreRunning(); }));
    server.decide("AR-1", "DECLINED");
    // The rebuild's query has taken the held list, so the poll gets the live one, with AR-1
    // declined.
    advanceAndSettle(30s);
    ASSERT_EQ(entry(rid)->state, State::declined);

    server.release();
    ASSERT_TRUE(eventually([&] { return !requests->isRestoreRunning(); }));
    // The late list still calls AR-1 pending. Taken over as it is, it would bring the request back
    // to sent and start the polling for an answer that has already come.
    EXPECT_EQ(entry(rid)->state, State::declined);
    EXPECT_FALSE(requests->isPolling());
}

TEST_F(SiteRequests, AskAgainOnAnExpiredRequestsPageMakesANewRequestForTheSameAddress)
{
    const QString rid = ridFor("https://news.example.com/today");
    // One second past the 30 minutes.
    t.clock().advance(1801s);
    // A click on the page of a request that is gone: the page says it expired.
    auto action = requests->handleShieldURL(page(rid, nowMs()), now(), full);
    EXPECT_EQ(action.kind, OrgSiteRequests::Action::Kind::steer);
    EXPECT_EQ(action.ask, Ask::expired);
    EXPECT_TRUE(panels.log.isEmpty());

    // Its "Ask again": a new request for the same address, its panel open, the tab showing it.
    action = requests->handleShieldURL(page(rid, nowMs(), "expired"), now(), full);
    // The steer carries the new rid to the tab, which still has the old one in its address.
    // Without it the tab would stay with a request that no longer exists.
    EXPECT_EQ(action.kind, OrgSiteRequests::Action::Kind::steer);
    EXPECT_EQ(action.ask, Ask::on);
    ASSERT_NE(action.requestId, rid);
    ASSERT_NE(entry(action.requestId), nullptr);
    EXPECT_EQ(entry(action.requestId)->state, State::panelOpen);
    // The address outlives its entry: it is remembered by the old rid after the pruning, or "Ask
    // again" would not know which page was meant.
    EXPECT_EQ(entry(action.requestId)->originalURL, QUrl("https://news.example.com/today"));
    EXPECT_EQ(panels.log, QStringList{"show news.example.com"});
    EXPECT_EQ(panels.submit("again"), std::nullopt);
    EXPECT_EQ(entry(action.requestId)->state, State::sent);

    // Opened meanwhile: the tab goes to the site. Never ours, or forgotten with the organisation: expired.
    const QString gone = ridFor("https://games.net/");
    t.clock().advance(1801s);
    requests->handleShieldURL(page(gone), now(), full); // prunes
    // The policy passed here no longer holds games.net, so there is nothing left to ask for and
    // the remembered address is opened at once.
    action = requests->handleShieldURL(page(gone, nowMs(), "expired"), now(), blocking({"news.example.com"}));
    EXPECT_EQ(action.kind, OrgSiteRequests::Action::Kind::release);
    EXPECT_EQ(action.address, QUrl("https://games.net/"));
    // This rid was not minted here, so no address is remembered for it and no panel opens.
    action = requests->handleShieldURL(page("0123456789abcdef", nowMs(), "expired"), now(), full);
    EXPECT_EQ(action.ask, Ask::expired);
    // The reset drops the remembered addresses along with the table. The same rid led to a new
    // request above and gets "expired" now.
    requests->reset();
    action = requests->handleShieldURL(page(rid, nowMs(), "expired"), now(), full);
    EXPECT_EQ(action.ask, Ask::expired);
}

TEST_F(SiteRequests, ARelaunchRebuildsPendingRequestsWithUsableHostsOnly)
{
    // Of these entries two can be rebuilt. This host comes back normalised as library.example.org;
    // the next one has an unknown block reason, which becomes NOT_ON_ALLOW_LIST; the third is
    // already decided, and the fourth has no host.
    server.add({{"id", "AR-9"}, {"host", "WWW.Library.example.org"}, {"blockReason", "BLOCKED_SITE"}, {"state", "PENDING"}});
    server.add({{"id", "AR-10"}, {"host", "maps.example.org"}, {"blockReason", "SOMETHING_ELSE"}, {"state", "PENDING"}});
    server.add({{"id", "AR-11"}, {"host", "done.example.org"}, {"state", "APPROVED"}});
    server.add({{"id", "AR-12"}, {"state", "PENDING"}});
    for (const char* bad : {"localhost", "nas.local", "192.168.1.20", "under_score.com", "-x.com", "a..b"})
        server.add({{"id", QStringLiteral("BAD-%1").arg(bad)}, {"host", bad}, {"state", "PENDING"}});
    // 250 letters and ".com" make 254 bytes in one overlong label, so the host breaks both length
    // limits.
    server.add({{"id", "AR-13"}, {"host", QString(250, 'a') + ".com"}, {"state", "PENDING"}});

    // The first organisation block after the launch starts the rebuild.
    const QString rid = ridFor("https://news.example.com/today");
    // Already true when the rebuild has merely begun, so a second block does not start another
    // one. A failure sets it back to false.
    EXPECT_TRUE(requests->isRestored());
    // The freshly blocked site and the two usable entries from the server.
    ASSERT_TRUE(eventually([&] { return requests->table().byHost.size() == 3; }));
    const OrgSiteRequests::Table& table = requests->table();
    EXPECT_EQ(table.byHost.keys(), (QStringList{"library.example.org", "maps.example.org", "news.example.com"}));
    const Entry& library = table.byHost["library.example.org"];
    EXPECT_EQ(library.state, State::sent);
    EXPECT_EQ(library.requestId, QStringLiteral("AR-9"));
    // The server knows the host but not the page, so the address is made up as https with the root
    // path.
    EXPECT_EQ(library.originalURL, QUrl("https://library.example.org/"));
    EXPECT_EQ(library.blockReason, "BLOCKED_SITE");
    EXPECT_EQ(table.byHost["maps.example.org"].blockReason, "NOT_ON_ALLOW_LIST");
    EXPECT_EQ(entry(rid)->state, State::minted);
    EXPECT_TRUE(requests->isPolling());
    EXPECT_EQ(service.count(OrgSiteRequests::deviceAccessRequestsQuery()), 1);
    ridFor("https://games.net/");
    // Gives a second query, had one been started, the chance to go out before the count is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(service.count(OrgSiteRequests::deviceAccessRequestsQuery()), 1) << "rebuilt once";

    // A failed rebuild is tried again at the next block.
    requests->reset();
    {
        QMutexLocker lock(&server.mutex);
        server.listFailure = Answer::raw(500, "{}");
    }
    ridFor("https://news.example.com/today");
    // The flag became true with the block above, so seeing it false means that the failed answer
    // has arrived.
    ASSERT_TRUE(eventually([&] { return !requests->isRestored(); }));
    server.listFailure.reset();
    ridFor("https://news.example.com/today");
    ASSERT_TRUE(eventually([&] { return requests->table().byHost.size() == 3; }));
}

TEST_F(SiteRequests, AListWithAMistypedHostOrBlockReasonIsNoListAtAll)
{
    // One faulty entry fails the whole answer: nothing of it is rebuilt (not even the good entry), and
    // the rebuild is tried again at the next block.
    const QJsonObject good{{"id", "AR-1"}, {"host", "library.example.org"}, {"state", "PENDING"}};
    const struct {
        const char* what;
        QJsonObject faulty;
    } cases[] = {
        {"host a number", {{"id", "AR-2"}, {"host", 42}, {"state", "PENDING"}}},
        {"host an object", {{"id", "AR-2"}, {"host", QJsonObject{}}, {"state", "PENDING"}}},
        {"block reason a boolean", {{"id", "AR-2"}, {"host", "maps.example.org"}, {"blockReason", true}, {"state", "PENDING"}}},
    };
    for (const auto& c : cases) {
        // Also clears the restored flag, which lets the block in this row start a rebuild of its
        // own.
        requests->reset();
        {
            QMutexLocker lock(&server.mutex);
            server.list = QJsonArray{good, c.faulty};
        }
        const int asked = service.count(OrgSiteRequests::deviceAccessRequestsQuery());
        const QString rid = ridFor("https://news.example.com/today");
        // Waits for the query itself first, so that the flag checked next reflects this row's
        // answer.
        ASSERT_TRUE(eventually([&] { return service.count(OrgSiteRequests::deviceAccessRequestsQuery()) > asked; }))
            << c.what;
        ASSERT_TRUE(eventually([&] { return !requests->isRestored(); })) << c.what;
        // The good entry stands first in the list, so this also shows that nothing is taken over
        // before the whole answer has been read.
        EXPECT_FALSE(requests->table().byHost.contains("library.example.org")) << c.what;
        EXPECT_EQ(entry(rid)->state, State::minted) << c.what;
    }
    // A null member is an absent one.
    requests->reset();
    {
        QMutexLocker lock(&server.mutex);
        server.list = QJsonArray{good, QJsonObject{{"id", "AR-3"}, {"host", "maps.example.org"},
                                                   {"blockReason", QJsonValue::Null}, {"state", "PENDING"}}};
    }
    ridFor("https://news.example.com/today");
    ASSERT_TRUE(eventually([&] { return requests->table().byHost.size() == 3; }));
    EXPECT_EQ(requests->table().byHost["maps.example.org"].blockReason, "NOT_ON_ALLOW_LIST");
}

TEST_F(SiteRequests, LeavingTheOrganisationClosesThePanelStopsPollingAndForgets)
{
    // One request is sent and another has its panel open, so the reset meets a running poll timer
    // and a panel at the same time.
    const QString sent = ridFor("https://games.net/");
    click(sent);
    ASSERT_EQ(panels.submit(""), std::nullopt);
    const QString open = ridFor("https://news.example.com/today");
    click(open);
    ASSERT_TRUE(requests->hasPanel());
    ASSERT_TRUE(requests->isPolling());

    requests->reset();
    EXPECT_EQ(panels.log.last(), "close");
    EXPECT_FALSE(requests->hasPanel());
    EXPECT_FALSE(requests->isPolling());
    EXPECT_TRUE(requests->table().byHost.isEmpty());
    // With the flag cleared, the next organisation block asks the server for its list again.
    EXPECT_FALSE(requests->isRestored());

    // Without the organisation's switch, the next poll does the same.
    ridFor("https://games.net/");
    QCoreApplication::processEvents();
    const QString again = ridFor("https://news.example.com/today");
    click(again);
    ASSERT_EQ(panels.submit(""), std::nullopt);
    ASSERT_TRUE(requests->isPolling());
    // The switch is read through the sources, so nothing happens at this line; the poll 30 seconds
    // later finds it off and clears up.
    enabled = false;
    t.clock().advance(30s);
    QCoreApplication::processEvents();
    EXPECT_FALSE(requests->isPolling());
    EXPECT_TRUE(requests->table().byHost.isEmpty());
    // The watcher learns within 5 seconds.
    EXPECT_EQ(requests->handleShieldURL(page(again, nowMs()), now(), full).kind, OrgSiteRequests::Action::Kind::none);
}

TEST_F(SiteRequests, TheAnswerForTheWatcherIsKeptFiveSecondsAndNotAcrossAClockSetBack)
{
    const QString rid = ridFor("https://news.example.com/today");
    const auto clickKind = [&] { return click(rid).kind; };
    EXPECT_EQ(clickKind(), OrgSiteRequests::Action::Kind::none); // opens the panel
    // The log holds "show" and "close" now, which are the 2 entries counted below.
    panels.cancel();
    enabled = false;
    t.clock().advance(5s);
    requests->handleShieldURL(page(rid), now(), full);
    EXPECT_EQ(panels.log.size(), 2) << "the answer of 5 seconds ago still holds";
    // The switch is off, yet the panel opens: at exactly 5 seconds the earlier answer still
    // counts. The new "show" is the third entry in the log.
    EXPECT_EQ(clickKind(), OrgSiteRequests::Action::Kind::none);
    EXPECT_EQ(panels.log.size(), 3) << "a click within those 5 seconds still opens the panel";
    panels.cancel();
    // The clock set back an hour: the switch is read again at once.
    t.clock().setNow(now().addSecs(-3600));
    EXPECT_EQ(clickKind(), OrgSiteRequests::Action::Kind::none);
    // Show, close, show, close. The kept answer now lies an hour in the future and is not used, so
    // the switch is read as off and no fifth entry appears.
    EXPECT_EQ(panels.log.size(), 4) << panels.log.join(", ").toStdString();
}

// MARK: - Against the organisation service, with the browser watcher

#include "account/OrgSyncService.h"
#include "support/FakeOrgService.h"
#include "watchers/BrowserWorld.h"

namespace {

// Gives site rules the shape in which the fake organisation service hands them out: one enabled
// restriction with a web item for each host.
Restriction siteBlocking(const QStringList& hosts)
{
    Restriction restriction;
    restriction.featureId = QStringLiteral("custom_site_blocking");
    restriction.isEnable = true;
    for (const QString& host : hosts) {
        RestrictedItem item;
        item.type = RestrictedItemType::web;
        item.value = host;
        restriction.restrictedItems << item;
    }
    return restriction;
}

struct SessionContext final : GraphQLAccountContext {
    std::optional<QString> accessToken() override { return token; }
    std::optional<QString> parentUnlockToken() override { return std::nullopt; }
    void endParentUnlock() override {}
    DeviceRole deviceRole() override { return DeviceRole::fleet; }
    bool hasRefreshToken() override { return false; }
    QCoro::Task<RefreshTokenFlow::Outcome> refreshSession() override { co_return RefreshTokenFlow::Outcome::transient; }
    QString deviceId() override { return QStringLiteral("MAC-1"); }
    // Empty until the fixture has enrolled the device and copied the session's token here.
    QString token;
};

// The check-in as the site requests see it: each forced check-in is recorded and, like the organisation
// cycle, downloads the device's restrictions, applies the organisation's site rules and hands the engine's
// new policy to the watcher; each download that reached the policy is counted.
struct CheckInStandIn final : OrgCheckInLink {
    CheckInStandIn(browsertest::World& world, FakeOrgService& fake, QString recordId)
        : world(world)
        , fake(fake)
        , recordId(std::move(recordId))
    {
    }
    // pull() runs to its end inside requestForcedTick(), so there is no moment at which a check-in
    // could be seen under way.
    bool isTicking() const override { return false; }
    void requestForcedTick() override
    {
        ++forcedTicks;
        pull();
    }
    void reportStatus(bool) override {}
    void pull()
    {
        // The order matters: the rules are applied first, the policy made from them is read next
        // and given to the watcher, and the count rises last. A count that rose earlier would
        // announce a policy the watcher does not have yet.
        world.services->orgAppliers.applyOrgSiteRules(fake.restrictions(recordId));
        // As the blocking engine does on every policy change.
        world.watcher->setPolicy(world.services->blockListManager.currentFilterPolicy(true));
        world.watcher->rearm();
        ++pulls;
    }

    browsertest::World& world;
    FakeOrgService& fake;
    QString recordId;
    int forcedTicks = 0;
    quint64 pulls = 0;
};

class SiteRequestsWithTheService : public ::testing::Test {
protected:
    SiteRequestsWithTheService()
    {
        EXPECT_TRUE(fake.start());
        fake.addOrganisation(QStringLiteral("Trial School"), QStringLiteral("TRIAL"));
        fake.setOrganisationRestrictions(QStringLiteral("TRIAL"), {siteBlocking({"news.example.com", "games.net"})});
        // The organisation and its restrictions exist before the device is enrolled. The enrolment
        // returns the record id and the token, which the context, the record store and the
        // check-in all need.
        session = fake.addFleetDevice(QStringLiteral("TRIAL"), QStringLiteral("MAC-1"));
        context.token = session.accessToken;
        client = std::make_unique<GraphQLClient>(context, w.t.clock(), nullptr, fake.rootAddress());
        // launch() builds its sources from this stored role, so it has to be written before that
        // call.
        DeviceRoleStore(w.t->keychain()).write(DeviceRole::fleet);
        records.setDeviceRecordId(session.recordId);
        checkIn.recordId = session.recordId;
        // Brings the organisation's sites into the policy before a test starts, and so the
        // download count begins at 1.
        checkIn.pull(); // the enrolment's check-in
        launch();
    }
    ~SiteRequestsWithTheService() override
    {
        // The watcher keeps plain pointers to the request service and is destroyed after it,
        // because `w` is declared earlier. They are taken out here while both exist.
        w.watcher->setSiteRequests(nullptr);
        w.watcher->setShieldAskActions(nullptr);
    }

    // The application starts (again): a request service of its own, installed in the watcher.
    void launch()
    {
        // The assignment below destroys the old service, so the watcher has to let go of it first.
        w.watcher->setSiteRequests(nullptr);
        w.watcher->setShieldAskActions(nullptr);
        OrgSiteRequests::Sources sources =
            OrgSiteRequests::sourcesFrom(DeviceRoleStore(w.t->keychain()), records, w.services->orgPolicy,
                                         w.services->blockListManager, w.defaults());
        sources.restrictionPulls = [this] { return checkIn.pulls; };
        requests = std::make_unique<OrgSiteRequests>(w.t.clock(), sources, panels.factory(), client.get(), &checkIn);
        w.watcher->setSiteRequests(requests.get());
        w.watcher->setShieldAskActions(requests.get());
    }
    // The browser loads what the watcher wrote into its address field.
    void follow(const browsertest::Browser& b) { w.show(b, QUrl(w.rawSteers(b).last(), QUrl::StrictMode)); }
    void settle()
    {
        // The poll ends first and what it set off is drained afterwards, so a test then sees the
        // tab as the decision left it.
        EXPECT_TRUE(eventually([&] { return !requests->isPollRunning(); }));
        w.drain();
    }
    QString lastSteer(const browsertest::Browser& b)
    {
        const QStringList steers = w.steers(b);
        return steers.isEmpty() ? QString() : steers.last();
    }

    KitTestEnvironment kit;
    browsertest::World w;
    FakeOrgService fake;
    FakeOrgService::Session session;
    SessionContext context;
    std::unique_ptr<GraphQLClient> client;
    OrgSyncService records{w.t->keychain(), w.defaults()};
    // The record id is filled in by the constructor after the enrolment; a pull before that would
    // ask for an empty one.
    CheckInStandIn checkIn{w, fake, QString()};
    Panels panels;
    // Last again, so that it goes before the client, the panels and the check-in. The destructor
    // above has already taken it out of the watcher.
    std::unique_ptr<OrgSiteRequests> requests;
};

} // namespace

TEST_F(SiteRequestsWithTheService, ARequestIsSentApprovedAndTheTabReturnsToTheSite)
{
    const browsertest::Browser b = w.launch();
    w.show(b, "https://news.example.com/today");
    w.start(w.services->blockListManager.currentFilterPolicy(true));
    w.advance(BrowserWatcher::scanInterval);

    // The tab shows the shield page with the ask link of a new request.
    QString shield = lastSteer(b);
    ASSERT_TRUE(shield.contains("reason=org_site")) << shield.toStdString();
    const QString rid = QUrlQuery(QUrl(shield)).queryItemValue("rid");
    ASSERT_EQ(rid.size(), 16) << shield.toStdString();
    EXPECT_EQ(QUrlQuery(QUrl(shield)).queryItemValue("ask"), "on");

    // The page's ask link: its address gains askgo, and the panel opens.
    follow(b);
    QString asked = w.rawSteers(b).last();
    // The parameter has to stand before the "#": behind it, it would belong to the fragment and
    // not be found in the query.
    asked.insert(asked.indexOf(QLatin1Char('#')), QStringLiteral("&askgo=%1").arg(w.now().toMSecsSinceEpoch()));
    w.show(b, QUrl(asked, QUrl::StrictMode));
    w.advance(BrowserWatcher::scanInterval);
    ASSERT_EQ(panels.log, QStringList{"show news.example.com"});

    EXPECT_EQ(panels.submit("Homework"), std::nullopt);
    const QList<FakeOrgService::AccessRequest> made = fake.accessRequests(session.recordId);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].host, "news.example.com");
    // Here the site comes from the organisation's own block list, so the reason differs from the
    // NOT_ON_ALLOW_LIST that the first fixture gives for the same host.
    EXPECT_EQ(made[0].blockReason, "BLOCKED_SITE");
    EXPECT_EQ(made[0].reason, "Homework");
    EXPECT_EQ(fake.acceptedCount("CreateAccessRequest"), 1);

    // The watcher's next look shows "sent" on the page.
    w.advance(3s);
    EXPECT_EQ(QUrlQuery(QUrl(lastSteer(b))).queryItemValue("ask"), "sent") << lastSteer(b).toStdString();
    follow(b);

    // The organisation approves at the first poll; the check-in that follows opens the site, and the tab
    // goes back to where it was.
    fake.autoApproveAccessRequestsAfter(1);
    // With the 3 seconds above this makes 30 since the sending, which is when the first poll is
    // due.
    w.advance(27s);
    settle();
    // The check-in's policy change had the watcher read the tab at once: the request is done.
    ASSERT_NE(requests->table().entry(rid), nullptr);
    EXPECT_EQ(requests->table().entry(rid)->state, State::done);
    EXPECT_EQ(checkIn.forcedTicks, 1);
    EXPECT_FALSE(fake.restrictions(session.recordId).isEmpty());
    w.advance(BrowserWatcher::scanInterval);
    // The tab returns to the full address with its path, not just to the host.
    EXPECT_EQ(lastSteer(b), "https://news.example.com/today");

    // The download after the approval came through: no more forced check-ins, no more polling.
    w.advance(30s);
    settle();
    EXPECT_EQ(checkIn.forcedTicks, 1);
    EXPECT_FALSE(requests->isPolling());
}

// The approval may open the only site that was blocked: with nothing left to block, the watcher still
// reads the tab until the request's page has gone back to the site.
TEST_F(SiteRequestsWithTheService, TheTabReturnsAlsoWhenTheApprovedSiteWasTheOnlyBlockedOne)
{
    // Replaces the two sites given to the organisation by a single one for this device; the pull
    // below brings that into the policy.
    fake.setRestrictions(session.recordId, {siteBlocking({"news.example.com"})});
    checkIn.pull();
    const browsertest::Browser b = w.launch();
    w.show(b, "https://news.example.com/today");
    w.start(w.services->blockListManager.currentFilterPolicy(true));
    w.advance(BrowserWatcher::scanInterval);
    follow(b);
    QString asked = w.rawSteers(b).last();
    asked.insert(asked.indexOf(QLatin1Char('#')), QStringLiteral("&askgo=%1").arg(w.now().toMSecsSinceEpoch()));
    w.show(b, QUrl(asked, QUrl::StrictMode));
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(panels.submit("Homework"), std::nullopt);
    w.advance(3s);
    follow(b);

    fake.autoApproveAccessRequestsAfter(1);
    w.advance(27s);
    settle();
    EXPECT_FALSE(w.services->blockListManager.currentFilterPolicy(true)); // nothing is blocked any more
    // The watcher has no policy to enforce at this point. It still has to look at the tab, or the
    // user would be left on the shield page of an open site.
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(lastSteer(b), "https://news.example.com/today");
}

TEST_F(SiteRequestsWithTheService, APendingRequestIsRebuiltAfterARelaunch)
{
    const QUrl games("https://play.games.net/");
    const auto first = requests->shieldAskState("play.games.net", BlockReason::orgSite, games, w.now());
    ASSERT_TRUE(first.requestId);
    // Goes to the service directly, without a browser tab. The fresh click opens the panel that
    // the next line submits from.
    requests->handleShieldURL(page(*first.requestId, w.now().toMSecsSinceEpoch()), w.now(), w.watcher->policy());
    EXPECT_EQ(panels.submit(""), std::nullopt);
    ASSERT_EQ(fake.accessRequests(session.recordId).size(), 1);

    launch();
    // A block of another host starts the rebuild, so the entry for play.games.net can come from
    // nowhere but the server's list.
    const auto other = requests->shieldAskState("news.example.com", BlockReason::orgSite,
                                                QUrl("https://news.example.com/"), w.now());
    ASSERT_TRUE(other.requestId);
    ASSERT_TRUE(eventually([&] { return requests->table().byHost.size() == 2; }));
    const Entry& rebuilt = requests->table().byHost["play.games.net"];
    EXPECT_EQ(rebuilt.state, State::sent);
    EXPECT_EQ(rebuilt.requestId, fake.accessRequests(session.recordId)[0].id);
    EXPECT_EQ(rebuilt.originalURL, QUrl("https://play.games.net/"));
    // The rid is not part of what the server stores, so the rebuilt entry gets a new one and a
    // page with the old rid no longer finds it.
    EXPECT_NE(rebuilt.rid, *first.requestId);
    EXPECT_TRUE(requests->isPolling());
    // The page of that block now reads "sent".
    EXPECT_EQ(requests->shieldAskState("play.games.net", BlockReason::orgSite, games, w.now()).ask, Ask::sent);
}

TEST_F(SiteRequestsWithTheService, TheServicesRefusalsReachThePanelAsTheirTexts)
{
    // A limit of 0 is reached before the first request, so the refusal comes without filling up a
    // quota first.
    const struct {
        const char* what;
        bool enabled;
        std::optional<int> daily;
        std::optional<int> pending;
        Failure expected;
        const char* text;
    } cases[] = {
        {"requests off", false, std::nullopt, std::nullopt, Failure::disabled,
         "Your organisation has turned off site requests."},
        {"daily limit", true, 0, std::nullopt, Failure::dailyLimit,
         "You have sent as many requests as you can today. Try again tomorrow."},
        {"pending limit", true, std::nullopt, 0, Failure::pendingLimit,
         "Too many requests are still waiting for an answer. Try again later."},
    };
    const QUrl news("https://news.example.com/today");
    const QString rid = *requests->shieldAskState("news.example.com", BlockReason::orgSite, news, w.now()).requestId;
    requests->handleShieldURL(page(rid, w.now().toMSecsSinceEpoch()), w.now(), w.watcher->policy());
    // One click before the loop is enough, since a refused submit leaves the panel open for the
    // next row.
    for (const auto& c : cases) {
        fake.setAccessRequestRules(QStringLiteral("TRIAL"), c.enabled, c.daily, c.pending);
        const std::optional<Failure> failure = panels.submit("please");
        EXPECT_EQ(failure, c.expected) << c.what;
        EXPECT_EQ(SiteRequestRules::userText(failure.value_or(Failure::generic)), QString::fromUtf8(c.text)) << c.what;
    }
    EXPECT_EQ(fake.accessRequests(session.recordId).size(), 0);
    fake.setAccessRequestRules(QStringLiteral("TRIAL"), true);
    // Fails one call with status 500. The first submit below is used up by it, the second goes
    // through, and one request is stored, so the failed call left nothing behind.
    fake.failNext(QStringLiteral("CreateAccessRequest"), 1, 500);
    EXPECT_EQ(panels.submit("please"), Failure::generic);
    EXPECT_EQ(panels.submit("please"), std::nullopt);
    EXPECT_EQ(fake.accessRequests(session.recordId).size(), 1);
}
