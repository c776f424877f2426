/*
 * Checks how sessions are started, replaced and stopped, and what is reported to analytics on the
 * way. SessionControl works on a ScheduleStore passed to each call, and the tests then compare
 * three traces: the stored sessions, the recorded events and the fixture's post counter. A call
 * that is refused must leave all three unchanged. Strictness decides most outcomes, and the stored
 * session's own flag is the one that counts.
 */
#include "EngineTestSupport.h"

#include "backend/AnalyticsManager.h"
#include "blocking/ScheduleStore.h"
#include "blocking/SessionControl.h"

#include <gtest/gtest.h>

namespace {

struct ControlFixture : EngineFixture {
    // control starts empty and is filled here, once the analytics manager it uses exists.
    ControlFixture() { control.emplace(t->defaultCenter(), analytics); }
    ScheduleStore store() { return ScheduleStore(defaults(), t->defaultCenter(), t.clock(), services->childBlocker); }
    QList<platform::RecordingAnalytics::Event> events() { return t->analytics().events(); }

    AnalyticsManager analytics{t->analytics()};
    std::optional<SessionControl> control;
};

TEST(SessionControl, StartedPropertiesDescribeTheSession)
{
    ControlFixture f;
    PCSchedule instant = f.appSession("i", {"a", "b"});
    instant.startTime = f.at(14, 0);
    instant.endTime = f.at(14, 45);
    PCSchedule short_ = instant;
    // 59 seconds are less than a whole minute, so duration_minutes is rounded down to 0.
    short_.endTime = f.at(14, 0, 59);
    PCSchedule daily = f.dailySession("d", QTime(9, 0), QTime(10, 0));
    PCSchedule someDays = daily;
    someDays.selectedDays = QSet<Day>{Day::monday, Day::friday};
    PCSchedule always = f.appSession("a", {});
    always.type = ScheduleType::alltime;
    always.isStrict = true;

    using P = QVariantMap;
    EXPECT_EQ(SessionControl::startedProperties(instant),
              (P{{"block_type", "instant"}, {"schedule_id", "i"}, {"strict_mode", false}, {"app_count", 2},
                 {"duration_minutes", 45}}));
    EXPECT_EQ(SessionControl::startedProperties(short_).value("duration_minutes"), 0);
    EXPECT_EQ(SessionControl::startedProperties(daily).value("days_count"), 7);
    EXPECT_EQ(SessionControl::startedProperties(someDays).value("days_count"), 2);
    // The whole map is compared, so an all-time session must carry neither duration_minutes nor
    // days_count.
    EXPECT_EQ(SessionControl::startedProperties(always),
              (P{{"block_type", "alltime"}, {"schedule_id", "a"}, {"strict_mode", true}, {"app_count", 0}}));
}

TEST(SessionControl, AStrictSessionCannotBeReplacedButAnOtherOneMovesToTheEnd)
{
    ControlFixture f;
    auto store = f.store();
    ASSERT_TRUE(f.control->startSession(f.appSession("strict", {"a"}, true), store));
    ASSERT_TRUE(f.control->startSession(f.appSession("plain", {"b"}), store));
    ASSERT_TRUE(f.control->startSession(f.appSession("other", {"c"}), store));
    f.posts = 0;
    // Taken after the three starts, so only the refused call below can change the count.
    const int sent = f.events().size();

    // The replacement is not strict itself; the strict session already stored under that id blocks
    // it.
    EXPECT_FALSE(f.control->startSession(f.appSession("strict", {"x"}), store));
    EXPECT_EQ(f.events().size(), sent);
    EXPECT_EQ(f.posts, 0);
    EXPECT_EQ(f.storedSessions().first().targets.apps, QSet<QString>{"a"});

    // Replacing removes the old entry and appends the new one, which changes the order, but it
    // causes a single post.
    EXPECT_TRUE(f.control->startSession(f.appSession("plain", {"y"}), store));
    EXPECT_EQ(idsOf(f.storedSessions()), (QStringList{"strict", "other", "plain"}));
    EXPECT_EQ(f.posts, 1);
    EXPECT_EQ(f.events().last().name, "block_started");
}

TEST(SessionControl, StoppingRespectsStrictnessUnlessTheSessionIsStoppedAsLoaded)
{
    ControlFixture f;
    auto store = f.store();
    const PCSchedule strict = f.appSession("strict", {"a"}, true);
    f.control->startSession(strict, store);
    f.control->startSession(f.appSession("plain", {"b"}), store);
    f.t->analytics().clear();
    f.posts = 0;

    // A strict session and an unknown id are both ignored silently.
    f.control->stopSession("strict", store);
    f.control->stopSession("unknown", store);
    EXPECT_TRUE(f.events().isEmpty());
    EXPECT_EQ(f.posts, 0);

    f.control->stopSession("plain", store);
    EXPECT_EQ(idsOf(f.storedSessions()), QStringList{"strict"});
    // Given the session itself instead of an id, the stop goes through even though it is strict.
    f.control->stopLoadedSession(strict, store);
    EXPECT_TRUE(f.storedSessions().isEmpty());
    EXPECT_EQ(f.posts, 2);

    using P = QVariantMap;
    EXPECT_EQ(f.events(), (QList<platform::RecordingAnalytics::Event>{
                              {"block_stopped", P{{"block_type", "instant"}, {"schedule_id", "plain"}, {"strict_mode", false}}},
                              {"block_stopped", P{{"block_type", "instant"}, {"schedule_id", "strict"}, {"strict_mode", true}}},
                          }));
}

} // namespace
