#include "blocker-home/ActiveSessionsOverlayModel.h"
#include "blocker-home/BlockerRows.h"
#include "BlockerHomeWorld.h"

#include <QSignalSpy>

using namespace std::chrono_literals;

// Today and tomorrow by name, the next six days by weekday, anything further (or past) with its date.
// The clock stands on Monday 5 January 2026, 09:00.
TEST(BlockerRows, StartTextNamesTheDayWeekdayOrDate)
{
    BlockerHomeWorld w;
    const QTimeZone zone = w.t.clock().timeZone();
    const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const auto on = [&](int day, int hour, int minute) { return QDateTime(QDate(2026, 1, day), QTime(hour, minute), zone); };
    const struct {
        QDateTime start;
        QLocale locale;
        QString text;
    } cases[] = {
        {on(5, 23, 59), gb, "Today, 23:59"},
        {on(6, 0, 0), gb, "Tomorrow, 00:00"},
        {on(6, 8, 5), us, "Tomorrow, 8:05 AM"},
        {on(7, 0, 0), gb, "Wed 00:00"},
        {on(11, 21, 15), gb, "Sun 21:15"},
        {on(11, 21, 15), us, "Sun 9:15 PM"},
        {on(12, 9, 0), gb, "Mon 12/01/2026, 09:00"},
        {on(19, 9, 30), gb, "Mon 19/01/2026, 09:30"},
        {on(4, 9, 0), gb, "Sun 04/01/2026, 09:00"},
    };
    for (const auto& c : cases) {
        QString text = sessionStartText(c.start, w.now(), zone, c.locale);
        // Locale data may put a narrow space before AM/PM.
        EXPECT_EQ(text.replace(QChar(0x202F), ' '), c.text)
            << c.start.toString(Qt::ISODate).toStdString();
    }
    // The end is its time alone, even on the next day.
    EXPECT_EQ(sessionEndTimeText(on(6, 2, 0), zone, gb), "02:00");
}

namespace {

void storeOrgPolicy(BlockerHomeWorld& w)
{
    PCSchedule unnamed = schedule("org-unnamed", ScheduleType::daily, w.wall(20, 0), w.wall(21, 0));
    unnamed.name.clear();
    PCSchedule named = schedule("org-named", ScheduleType::daily, w.wall(20, 0), w.wall(21, 0));
    named.name = QStringLiteral("Homework <i>hour</i>");
    w.set(OrgPolicy::customScheduleWindowsKey,
          OrgAppBlocks::encodeWindows({{unnamed, {"com.example.chat", "com.example.gone"}, {"z.example", "a.example"}},
                                       {named, {}, {}}}));
    w.set(OrgPolicy::customBlockedSitesKey, QStringList{"zeta.example", "alpha.example"});
    w.set(OrgPolicy::customAllowOnlyKey, QStringList());
    w.set(ActiveSessionsSource::orgNameKey, QStringLiteral("Acme School"));
}

} // namespace

// A window is titled by its name or, without one, by the organisation's name, and keeps its installed
// applications and its hosts in stored order; the summary is "Always Blocked" with sorted hosts and the
// allow-only list, which a family child's Mac never shows (nor any window).
TEST(BlockerRows, OrganisationDetailTitlesAndLists)
{
    BlockerHomeWorld w;
    storeOrgPolicy(w);
    EXPECT_EQ(orgBlockDetail("org-unnamed", w.sourceServices),
              (OrgBlockDetail{"org-unnamed", "Acme School", {"com.example.chat"}, {"z.example", "a.example"}, std::nullopt}));
    EXPECT_EQ(orgBlockDetail("org-named", w.sourceServices).title, "Homework <i>hour</i>");
    const OrgBlockDetail summary = orgBlockDetail("org", w.sourceServices);
    EXPECT_EQ(summary.title, "Always Blocked");
    EXPECT_EQ(summary.hosts, (QStringList{"alpha.example", "zeta.example"}));
    EXPECT_EQ(summary.allowed, QStringList());
    OrgBlockDetailModel model("org", w.sourceServices);
    EXPECT_EQ(model.subtitle(), "Set by your organisation");
    EXPECT_TRUE(model.hasAllowed());

    BlockerHomeWorld child(DeviceRole::familyChild);
    storeOrgPolicy(child);
    const OrgBlockDetail childDetail = orgBlockDetail("org-unnamed", child.sourceServices);
    EXPECT_EQ(childDetail.title, "Always Blocked");
    EXPECT_EQ(childDetail.allowed, std::nullopt);
    EXPECT_EQ(OrgBlockDetailModel("org", child.sourceServices).subtitle(), "Family protected");
}

// Shown, the overlay reloads and ticks every second; every ten seconds it re-reads the limits alone;
// a policy change reloads it all; hidden it keeps no timer. The folded flag outlives the model.
TEST(BlockerRows, OverlayFollowsTheClockAndFoldsForGood)
{
    BlockerHomeWorld w;
    w.storeSchedules({schedule("instant", ScheduleType::instant, w.at(-10), w.at(20))});
    w.storeLimits({limit("limit", 60)});
    const int timersBefore = w.t.clock().activeTimerCount();
    {
        ActiveSessionsOverlayModel model(w.sourceServices, w.t.clock());
        EXPECT_TRUE(model.rows().isEmpty());
        model.setShown(true);
        EXPECT_EQ(rowIds(model.rows()), (QStringList{"instant", "limit"}));
        EXPECT_EQ(model.rows().first().toMap().value("remainingText"), "20m");

        QSignalSpy changed(&model, &ActiveSessionsOverlayModel::rowsChanged);
        w.t.clock().advance(1s);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(model.rows().first().toMap().value("remaining").toDouble(), 20 * 60 - 1);

        // A limit deleted elsewhere leaves within ten seconds; a new session waits for the policy change.
        w.storeLimits({});
        w.storeSchedules({schedule("instant", ScheduleType::instant, w.at(-10), w.at(20)),
                          schedule("later", ScheduleType::alltime, w.at(-1), w.at(600))});
        w.t.clock().advance(9s);
        EXPECT_EQ(rowIds(model.rows()), (QStringList{"instant"}));
        w.t->defaultCenter().post(ActiveSessionsOverlayModel::policyChangedNotification);
        EXPECT_EQ(rowIds(model.rows()), (QStringList{"instant", "later"}));

        QSignalSpy opened(&model, &ActiveSessionsOverlayModel::openSessionDetail);
        QSignalSpy blockerTab(&model, &ActiveSessionsOverlayModel::openBlockerTab);
        model.open("instant");
        model.open("org-limit-com.example.chat");
        EXPECT_EQ(opened.count(), 1);
        EXPECT_EQ(opened.first().first(), "instant");
        EXPECT_EQ(blockerTab.count(), 1);

        EXPECT_FALSE(model.collapsed());
        model.setCollapsed(true);
        model.setShown(false);
        EXPECT_EQ(w.t.clock().activeTimerCount(), timersBefore);
        changed.clear();
        w.t.clock().advance(30s);
        EXPECT_EQ(changed.count(), 0);
    }
    ActiveSessionsOverlayModel again(w.sourceServices, w.t.clock());
    EXPECT_TRUE(again.collapsed());
}
