#include "blocking/PCSchedule.h"

#include "RecordJsonHelpers.h"

#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

const QByteArray minimal = R"({"id":"S1","name":"Focus","type":"daily","startTime":0,"endTime":3600.5})";

QByteArray withMember(const QByteArray& member)
{
    QByteArray json = minimal;
    json.chop(1);
    return json + "," + member + "}";
}

} // namespace

TEST(PCSchedule, MinimalObjectDecodesWithDefaultsAndReencodesWithIsStrict)
{
    const auto schedule = PCSchedule::fromJson(parse(minimal));
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->type, ScheduleType::daily);
    EXPECT_EQ(schedule->startTime, QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(schedule->endTime, QDateTime(QDate(2001, 1, 1), QTime(1, 0, 0, 500), QTimeZone::utc()));
    EXPECT_FALSE(schedule->isStrict);
    EXPECT_EQ(schedule->kind, BlockKind::apps);
    EXPECT_EQ(schedule->targets, BlockList::empty());
    EXPECT_FALSE(schedule->blockListId);
    EXPECT_FALSE(schedule->selectedDays);
    EXPECT_FALSE(schedule->templateImageName);

    QJsonObject expected = parse(minimal);
    expected.insert("isStrict", false);
    EXPECT_EQ(schedule->toJson(), expected);
}

TEST(PCSchedule, FullRecordRoundTripsAndOptionalKeysAppearOnlyWhenSet)
{
    PCSchedule schedule;
    schedule.id = "S2";
    schedule.name = "Evenings";
    schedule.type = ScheduleType::instant;
    schedule.startTime = QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9, 250), QTimeZone::utc());
    schedule.endTime = schedule.startTime.addSecs(3600);
    schedule.blockListId = QUuid::createUuid();
    schedule.selectedDays = QSet<Day>{Day::saturday, Day::sunday, Day::wednesday};
    schedule.templateImageName = "moon";
    schedule.isStrict = true;
    schedule.kind = BlockKind::websites;
    schedule.targets.id = QUuid::createUuid(); // a non-zero id alone makes the targets worth writing

    const QJsonObject json = schedule.toJson();
    EXPECT_EQ(json.value("kind").toString(), "websites");
    EXPECT_EQ(json.value("selectedDays").toArray(), (QJsonArray{1, 4, 7}));
    EXPECT_EQ(json.value("blockListId").toString(), schedule.blockListId->toString(QUuid::WithoutBraces).toUpper());
    EXPECT_TRUE(json.value("targets").isObject());
    EXPECT_EQ(PCSchedule::fromJson(json), schedule);

    schedule.kind = BlockKind::apps;
    schedule.targets = BlockList::empty();
    schedule.blockListId.reset();
    schedule.selectedDays.reset();
    schedule.templateImageName.reset();
    const QJsonObject bare = schedule.toJson();
    for (const char* key : {"kind", "targets", "blockListId", "selectedDays", "templateImageName"})
        EXPECT_FALSE(bare.contains(key)) << key;
    EXPECT_EQ(PCSchedule::fromJson(bare), schedule);
}

TEST(PCSchedule, SelectedDaysAreASetOfWeekdayNumbers)
{
    const struct {
        const char* days;
        std::optional<QSet<Day>> expected; // nullopt: the record fails
    } cases[] = {
        {"[2,3,4,5,6]", Day::weekdays()},
        {"[1,7]", Day::weekend()},
        {"[7,1,7]", Day::weekend()},
        {"[]", QSet<Day>{}},
        {"[0]", std::nullopt},
        {"[8]", std::nullopt},
        {"[2.5]", std::nullopt},
        {"[\"monday\"]", std::nullopt},
        {"2", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto schedule = PCSchedule::fromJson(parse(withMember(QByteArray("\"selectedDays\":") + c.days)));
        EXPECT_EQ(schedule.has_value(), c.expected.has_value()) << c.days;
        if (schedule && c.expected) {
            EXPECT_EQ(schedule->selectedDays, c.expected) << c.days;
        }
    }
}

TEST(PCSchedule, ABadValueFailsTheRecordAndTheWholeStoredList)
{
    const QByteArray bad[] = {
        R"({"id":"S","name":"n","type":"weekly","startTime":0,"endTime":0})",
        R"({"id":"S","name":"n","type":"daily","startTime":"2026-01-01T00:00:00Z","endTime":0})",
        R"({"id":"S","name":"n","type":"daily","startTime":0})",
        R"({"id":1,"name":"n","type":"daily","startTime":0,"endTime":0})",
        withMember(R"("kind":"both")"),
        withMember(R"("isStrict":1)"),
        withMember(R"("blockListId":"123")"),
        withMember(R"("templateImageName":null)"),
        withMember(R"("targets":{"name":"no id"})"),
    };
    for (const QByteArray& record : bad) {
        EXPECT_FALSE(PCSchedule::fromJson(parse(record))) << record.constData();
        QString error;
        EXPECT_FALSE(PCSchedule::decodeList("[" + minimal + "," + record + "]", &error)) << record.constData();
        EXPECT_TRUE(error.contains("PCSchedule")) << error.toStdString();
    }

    const auto list = PCSchedule::decodeList("[" + minimal + "," + withMember(R"("kind":"websites","extra":[1])") + "]");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(list->at(1).kind, BlockKind::websites);
    EXPECT_EQ(PCSchedule::decodeList(PCSchedule::encodeList(*list)), list);
}

TEST(PCSchedule, DayFromWeekdayAndConstantSets)
{
    for (int weekday = -1; weekday <= 8; ++weekday) {
        const std::optional<Day> day = Day::fromWeekday(weekday);
        EXPECT_EQ(day.has_value(), weekday >= 1 && weekday <= 7) << weekday;
        if (day) {
            EXPECT_EQ(day->rawValue(), weekday);
        }
    }
    EXPECT_EQ(Day::allCases().first(), Day::sunday);
    EXPECT_EQ(Day::allCases().last(), Day::saturday);
    EXPECT_EQ(Day::weekdays().size(), 5);
    EXPECT_FALSE(Day::weekdays().contains(Day::sunday));
    EXPECT_EQ(Day::weekend(), (QSet<Day>{Day::saturday, Day::sunday}));
    // 5 January 2026 is a Monday in Berlin, and still Sunday in New York just before midnight there.
    const QDateTime instant(QDate(2026, 1, 5), QTime(3, 0), QTimeZone::utc());
    EXPECT_EQ(Day::of(instant, QTimeZone("Europe/Berlin")), Day::monday);
    EXPECT_EQ(Day::of(instant, QTimeZone("America/New_York")), Day::sunday);
}

TEST(PCSchedule, DisplayNameShowsBothAlwaysSpellingsAlike)
{
    PCSchedule schedule;
    const auto shown = [&](const char* name) {
        schedule.name = name;
        return schedule.displayName();
    };
    EXPECT_EQ(shown("Always Blocked"), shown("Always Block"));
    EXPECT_EQ(shown("Always Block"), "Always Block");
    EXPECT_EQ(shown("Instant Block"), "Instant Block");
    EXPECT_EQ(shown("always block"), "always block");
    EXPECT_EQ(shown("Homework"), "Homework");
}

TEST(PCSchedule, QuarantineKeepsTheBytesUnderATimeStampedKeyAndNeverOverwritesAnEarlierCopy)
{
    TestPlatform t;
    t.clock().setNow(QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9), QTimeZone::utc()));
    auto& defaults = t->standardDefaults();

    defaults.set("app_limits", QByteArray("first"));
    StdoutCapture out;
    const QString key = quarantineCorruptValue(defaults, t.clock(), "app_limits", "broken");
    const QString printed = out.finish();
    EXPECT_EQ(key, "app_limits.corrupt.2026-03-05T070809Z");
    EXPECT_EQ(printed, "⚠️ DECODE FAILED [app_limits] starting empty; original bytes kept at "
                       "[app_limits.corrupt.2026-03-05T070809Z]: broken\n");
    EXPECT_FALSE(defaults.contains("app_limits"));

    // A second failure within the same second keeps both copies.
    defaults.set("app_limits", QByteArray("second"));
    StdoutCapture again;
    const QString second = quarantineCorruptValue(defaults, t.clock(), "app_limits", "broken");
    again.finish();
    EXPECT_NE(second, key);
    EXPECT_EQ(defaults.value(key).toByteArray(), "first");
    EXPECT_EQ(defaults.value(second).toByteArray(), "second");
}
