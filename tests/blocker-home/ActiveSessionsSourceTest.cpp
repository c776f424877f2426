// What blocks now and next: the rows' order, their times and counts, and the caption.
#include "BlockerHomeWorld.h"

#include "blocking/CalendarMath.h"

#include <QStringList>

using namespace std::chrono_literals;

namespace {

QStringList ids(const QList<ActiveSession>& rows)
{
    QStringList list;
    for (const ActiveSession& row : rows)
        list << row.id;
    return list;
}

ActiveSession row(const QList<ActiveSession>& rows, const QString& id)
{
    for (const ActiveSession& r : rows) {
        if (r.id == id)
            return r;
    }
    ADD_FAILURE() << "no row " << id.toStdString();
    return {};
}

} // namespace

// Rows that end soonest come first, rows without an end last; equal times keep the order sessions,
// limits, organisation limits, summary, windows. Nothing stored: no rows at all.
TEST(ActiveSessionsSource, OrdersRowsByTimeLeftKeepingKindOrderOnTies)
{
    BlockerHomeWorld w;
    ActiveSessionsSource source(w.sourceServices);
    source.reload();
    EXPECT_TRUE(source.active(w.now()).isEmpty());
    EXPECT_TRUE(source.upcoming(w.now()).isEmpty());

    PCSchedule always = schedule("always", ScheduleType::alltime, w.at(-10), w.at(-10));
    PCSchedule soon = schedule("instant-20", ScheduleType::instant, w.at(-10), w.at(20));
    PCSchedule tie = schedule("instant-30", ScheduleType::instant, w.at(-10), w.at(30));
    PCSchedule daily = schedule("daily", ScheduleType::daily, w.wall(8, 0), w.wall(10, 0)); // 60 min left
    w.storeSchedules({always, daily, tie, soon});
    w.storeLimits({limit("limit-30", 30)}); // nothing used: 30 min left
    w.set(OrgPolicy::usageLimitsKey, QVariantMap{{"com.example.chat", 30}, {"com.example.gone", 5}});
    w.set(OrgPolicy::customBlockedSitesKey, QStringList{"blocked.example"});
    PCSchedule windowSchedule = schedule("org-window", ScheduleType::daily, w.wall(8, 30), w.wall(9, 30));
    windowSchedule.name.clear();
    windowSchedule.targets = BlockList::empty();
    w.set(OrgPolicy::customScheduleWindowsKey,
          OrgAppBlocks::encodeWindows({{windowSchedule, {"com.example.game"}, {"a.example", "b.example"}}}));
    w.set(ActiveSessionsSource::orgNameKey, QStringLiteral("Acme <b>School</b>"));

    source.reload();
    const QList<ActiveSession> rows = source.active(w.now());
    EXPECT_EQ(ids(rows), QStringList({"instant-20", "instant-30", "limit-30", "org-limit-com.example.chat",
                                      "org-window", "daily", "always", "org"}));
    const ActiveSession window = row(rows, "org-window");
    EXPECT_EQ(window.name, "Acme <b>School</b>");
    EXPECT_EQ(window.kind, SessionKind::daily);
    EXPECT_EQ(window.apps, 1);
    EXPECT_EQ(window.sites, 2);
    EXPECT_TRUE(window.isLocked);
    EXPECT_EQ(row(rows, "org-limit-com.example.chat").name, "Chat");
    const ActiveSession org = row(rows, "org");
    EXPECT_EQ(org.name, "Acme <b>School</b>");
    EXPECT_EQ(org.sites, 1);
    EXPECT_EQ(org.allowed, std::nullopt);
    EXPECT_EQ(org.timeline, (SessionTimeline{SessionTimeline::Phase::always, 1.0, std::nullopt}));
    EXPECT_EQ(row(rows, "always").kind, SessionKind::always);
    EXPECT_EQ(row(rows, "always").timeline.phase, SessionTimeline::Phase::always);
}

// The time line of each kind of row at one moment.
TEST(ActiveSessionsSource, GivesEachKindItsTimeLine)
{
    BlockerHomeWorld w;
    // 23:00 on Monday 5 January.
    w.t.clock().setNow(QDateTime(QDate(2026, 1, 5), QTime(23, 0), QTimeZone::utc()));
    const QTimeZone zone = w.t.clock().timeZone();

    AppLimit fiveMinutes = limit("tripped-5", 5);
    fiveMinutes.blockUntil = BlockUntil::duration(5);
    fiveMinutes.blockedUntilDate = fiveMinutes.blockUntil.blockEnd(w.at(-2), zone); // tripped 2 minutes ago
    AppLimit tomorrow = limit("until-tomorrow", 10);
    tomorrow.blockedUntilDate = calendar::startOfNextDay(w.now(), zone);
    AppLimit zero = limit("zero", 0);
    AppLimit counting = limit("counting", 60);
    counting.startedCounting = UsageBaseline{w.usage.day, 600};
    AppLimit trippedToday = limit("over-for-today", 60);
    AppLimit otherDay = limit("not-today", 60);
    otherDay.selectedDays = QSet<Day>{Day::sunday};
    AppLimit disabled = limit("disabled", 60);
    disabled.isEnabled = false;
    w.storeLimits({fiveMinutes, tomorrow, zero, counting, trippedToday, otherDay, disabled});
    w.usage.seconds.insert("com.example.video", 1500); // 900 s above the counting limit's baseline
    w.usage.trippedToday.insert("over-for-today");
    w.usage.running.insert("com.example.chat", 2400);
    w.set(OrgPolicy::usageLimitsKey, QVariantMap{{"com.example.chat", 30}});

    w.storeSchedules({schedule("overnight", ScheduleType::daily, w.wall(22, 0), w.wall(2, 0)),
                      schedule("instant", ScheduleType::instant, w.at(-30), w.at(30))});
    ActiveSessionsSource source(w.sourceServices);
    source.reload();
    const QList<ActiveSession> rows = source.active(w.now());

    using P = SessionTimeline::Phase;
    const struct {
        const char* id;
        SessionTimeline timeline;
    } cases[] = {
        // The engine's block: max(5, 15) minutes from the trip, 2 of them gone.
        {"tripped-5", {P::running, 2.0 / 15, 13 * 60.0}},
        {"until-tomorrow", {P::running, 23.0 / 24, 3600.0}},
        {"zero", {P::running, 1.0, 0.0}},
        {"counting", {P::running, 0.25, 45 * 60.0}},
        // 40 of 30 minutes used: blocked until midnight.
        {"org-limit-com.example.chat", {P::running, 23.0 / 24, 3600.0}},
        {"overnight", {P::running, 1.0 / 4, 3 * 3600.0}},
        {"instant", {P::running, 0.5, 1800.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const ActiveSession r = row(rows, c.id);
        EXPECT_EQ(r.timeline.phase, c.timeline.phase);
        EXPECT_NEAR(r.timeline.progress, c.timeline.progress, 1e-9);
        ASSERT_TRUE(r.timeline.remaining);
        EXPECT_NEAR(*r.timeline.remaining, *c.timeline.remaining, 1e-6);
    }
    for (const char* hidden : {"over-for-today", "not-today", "disabled"})
        EXPECT_FALSE(ids(rows).contains(hidden)) << hidden;
    EXPECT_EQ(row(rows, "counting").kind, SessionKind::limit);
    EXPECT_FALSE(row(rows, "counting").isLocked);
    EXPECT_TRUE(row(rows, "org-limit-com.example.chat").isLocked);

    // Past its end the instant session is no longer listed; its 1.0 / 0 ended form is the timeline's.
    w.t.clock().advance(31min);
    EXPECT_FALSE(ids(source.active(w.now())).contains("instant"));
}

// A block the engine cut at midnight: its real length is from the stored trip to the end; an older
// record without the trip can only be measured from the block's nominal length.
TEST(ActiveSessionsSource, ABlockCutAtMidnightIsMeasuredFromItsTrip)
{
    const QTimeZone zone("Europe/Berlin");
    AppLimit limit;
    limit.blockUntil = BlockUntil::duration(60);
    const QDateTime tripped(QDate(2026, 12, 16), QTime(23, 30), zone);
    limit.blockedUntilDate = QDateTime(QDate(2026, 12, 17), QTime(0, 0), zone);
    EXPECT_EQ(ActiveSessionsSource::blockLengthSeconds(limit, zone), 3600.0);
    limit.blockedSinceDate = tripped;
    EXPECT_EQ(ActiveSessionsSource::blockLengthSeconds(limit, zone), 1800.0);

    // The record keeps the trip through its JSON form.
    const std::optional<AppLimit> read = AppLimit::fromJson(limit.toJson());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->blockedSinceDate, tripped);
}

// What starts later: instant sessions at their stored times, daily ones at their next start with the end
// of that start (an overnight one the next day, equal times at the start), the wall-clock end on a night
// the clocks change, in start order; organisation windows in their own order.
TEST(ActiveSessionsSource, ListsUpcomingSessionsWithTheirEnds)
{
    BlockerHomeWorld w;
    const QTimeZone berlin("Europe/Berlin");
    w.t.clock().setTimeZone(berlin);
    // Saturday 28 March 2026, 12:00 in Berlin; the clocks go forward at 02:00 the next night.
    w.t.clock().setNow(QDateTime(QDate(2026, 3, 28), QTime(12, 0), berlin));
    const auto wallOn = [&](QDate date, int hour, int minute) { return QDateTime(date, QTime(hour, minute), berlin); };
    const QDate saturday(2026, 3, 28), sunday(2026, 3, 29);

    PCSchedule later = schedule("instant", ScheduleType::instant, w.at(120), w.at(180));
    PCSchedule overnight = schedule("overnight", ScheduleType::daily, wallOn(saturday, 22, 0), wallOn(saturday, 1, 30));
    PCSchedule dstNight = schedule("dst-night", ScheduleType::daily, wallOn(saturday, 1, 0), wallOn(saturday, 4, 0));
    PCSchedule same = schedule("equal", ScheduleType::daily, wallOn(saturday, 18, 0), wallOn(saturday, 18, 0));
    PCSchedule running = schedule("running", ScheduleType::instant, w.at(-5), w.at(5));
    PCSchedule gone = schedule("uninstalled", ScheduleType::instant, w.at(60), w.at(90));
    gone.targets.apps = {"com.example.gone"};
    PCSchedule sites = schedule("allow-only", ScheduleType::instant, w.at(30), w.at(90));
    sites.kind = BlockKind::websites;
    sites.targets.allowOnly = true;
    sites.targets.allowedSites = {WebsiteItem::create("a.example"), WebsiteItem::create("b.example")};
    PCSchedule partly = schedule("partly", ScheduleType::alltime, w.at(0), w.at(0));
    partly.targets.apps = {"com.example.game", "com.example.gone"};
    w.storeSchedules({overnight, later, dstNight, same, running, gone, sites, partly});

    ActiveSessionsSource source(w.sourceServices);
    source.reload();
    const QList<UpcomingSession> rows = source.upcoming(w.now());
    QStringList order;
    for (const UpcomingSession& r : rows)
        order << r.id;
    EXPECT_EQ(order, QStringList({"allow-only", "instant", "equal", "overnight", "dst-night"}));
    const struct {
        const char* id;
        QDateTime start, end;
        SessionKind kind;
    } cases[] = {
        {"allow-only", w.at(30), w.at(90), SessionKind::instant},
        {"instant", w.at(120), w.at(180), SessionKind::instant},
        {"equal", wallOn(saturday, 18, 0), wallOn(saturday, 18, 0), SessionKind::daily},
        {"overnight", wallOn(saturday, 22, 0), wallOn(sunday, 1, 30), SessionKind::daily},
        // 01:00 to 04:00 on the night of 23 hours: two real hours, ending at 04:00 on the wall.
        {"dst-night", wallOn(sunday, 1, 0), wallOn(sunday, 4, 0), SessionKind::daily},
    };
    for (int i = 0; i < rows.size() && i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(rows[i].start, cases[i].start);
        EXPECT_EQ(rows[i].end, cases[i].end);
        EXPECT_EQ(rows[i].kind, cases[i].kind);
    }
    EXPECT_EQ(wallOn(sunday, 1, 0).secsTo(rows.last().end), 2 * 3600);
    EXPECT_EQ(rows[0].apps, 0);
    EXPECT_EQ(rows[0].sites, 2);
    EXPECT_EQ(row(source.active(w.now()), "partly").apps, 1);

    PCSchedule windowSchedule = schedule("org-w", ScheduleType::daily, wallOn(saturday, 20, 0), wallOn(saturday, 21, 0));
    windowSchedule.name.clear();
    const QList<UpcomingSession> windows =
        source.upcomingOrgWindows({{windowSchedule, {"a", "b"}, {"c.example"}}}, "Family", w.now());
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].name, "Family");
    EXPECT_EQ(windows[0].apps, 2);
    EXPECT_EQ(windows[0].sites, 1);
    EXPECT_TRUE(windows[0].isLocked);
    EXPECT_EQ(windows[0].end, wallOn(saturday, 21, 0));
}

// On a family child's Mac the summary is "Family protected" without an allow-only count, and no
// organisation windows or limits appear; elsewhere an empty allow-only list alone makes the summary.
TEST(ActiveSessionsSource, SummaryFollowsTheRole)
{
    for (const DeviceRole role : {DeviceRole::familyChild, DeviceRole::fleet}) {
        SCOPED_TRACE(deviceRoleRawValue(role).toStdString());
        BlockerHomeWorld w(role);
        w.set(OrgPolicy::customAllowOnlyKey, QStringList());
        w.set(OrgPolicy::usageLimitsKey, QVariantMap{{"com.example.chat", 30}});
        PCSchedule windowSchedule = schedule("org-w", ScheduleType::alltime, w.at(0), w.at(0));
        w.set(OrgPolicy::customScheduleWindowsKey, OrgAppBlocks::encodeWindows({{windowSchedule, {"a"}, {}}}));
        if (role == DeviceRole::familyChild)
            w.set(OrgPolicy::customBlockedSitesKey, QStringList{"x.example"}); // not the child's
        ActiveSessionsSource source(w.sourceServices);
        source.reload();
        const QStringList rows = ids(source.active(w.now()));
        if (role == DeviceRole::familyChild) {
            EXPECT_EQ(rows, QStringList());
            EXPECT_EQ(source.organisationName(), "Family protected");
            EXPECT_TRUE(source.orgWindows().isEmpty());
            EXPECT_TRUE(source.orgLimits().isEmpty());
        } else {
            EXPECT_EQ(rows, QStringList({"org-limit-com.example.chat", "org", "org-w"}));
            EXPECT_EQ(source.organisation()->allowed, 0);
            EXPECT_EQ(source.organisationName(), "Managed by an organisation");
        }
    }
}

TEST(SessionMeta, CaptionPieces)
{
    using Pieces = QList<SessionMetaPiece>;
    const struct {
        int apps, sites;
        std::optional<int> allowed;
        Pieces pieces;
    } cases[] = {
        {3, 2, 4, {{"Only %lld websites open", 4}}},
        {3, 2, 0, {{"Every website blocked", -1}}},
        {0, 5, std::nullopt, {{"%lld sites", 5}}},
        {0, 0, std::nullopt, {{"No list", -1}}},
        {2, 0, std::nullopt, {{"%lld apps", 2}}},
        {1, 1, std::nullopt, {{"%lld app", 1}, {"%lld site", 1}}},
        {0, 1, std::nullopt, {{"%lld site", 1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sessionMetaPieces(c.apps, c.sites, c.allowed), c.pieces) << c.apps << " " << c.sites;
}
