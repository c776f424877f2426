/*
 * Drives the models behind the questions, loading and report screens directly, with no QML. Each
 * test makes a world that records the events sent and owns the clock, then a model, and counts the
 * model's signals with a spy. The questions model turns two answers into one completion, the
 * loading model completes after a fixed time, and the report model computes its numbers from the
 * two answers. Taking the event names also empties the record, so later checks see only what came
 * after.
 */
#include "IntroTestSupport.h"

#include "onboarding/ScreenTimeLoadingModel.h"
#include "onboarding/ScreenTimeQuestionsModel.h"
#include "onboarding/ScreenTimeReportModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(ScreenTimeQuestionsModel, ContinueNeedsBothAnswersAndActsOnce)
{
    IntroWorld w;
    ScreenTimeQuestionsModel model;
    QSignalSpy completed(&model, &ScreenTimeQuestionsModel::completed);
    model.appear();
    EXPECT_EQ(w.takeNames(), QStringList({"onboard_daily_average_viewed", "onboard_age_group_viewed"}));

    // The rows run in order on one model and each builds on the last. The third row, for instance,
    // still has the range from the second and fails only for want of a known age.
    const struct {
        const char* what;
        std::function<void()> act;
        bool canContinue;
    } steps[] = {
        {"nothing answered", [] {}, false},
        {"a range alone", [&] { model.selectRange("sixToNine"); }, false},
        {"an unknown age", [&] { model.selectAge("Over 60"); }, false},
        {"both", [&] { model.selectAge("age25to40"); }, true},
        {"a range changed", [&] { model.selectRange("threeToSix"); }, true},
        {"an unknown range keeps the answer", [&] { model.selectRange("ThreeToSix"); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(model.canContinue(), step.canContinue);
        // While an answer is missing, submitting must neither complete nor send an event.
        if (!step.canContinue) {
            model.submit();
            EXPECT_EQ(completed.count(), 0);
            EXPECT_TRUE(w.takeNames().isEmpty());
        }
    }
    model.submit();
    model.submit();
    ASSERT_EQ(completed.count(), 1);
    // The signal carries raw values and the events carry labels: "threeToSix" goes out as "3-6
    // hours". The range is the one chosen last, as "ThreeToSix" differs in case and was ignored.
    EXPECT_EQ(completed.first(), (QVariantList{"threeToSix", "age25to40"}));
    // Submitting closes the model for good, which is why the second call above did nothing.
    EXPECT_FALSE(model.canContinue());
    const auto events = w.events();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].name, "onboard_daily_average_selected");
    EXPECT_EQ(events[0].properties.value("range"), "3-6 hours");
    EXPECT_EQ(events[1].name, "onboard_age_group_selected");
    EXPECT_EQ(events[1].properties.value("age"), "25 - 40");
}

// The answers go out as their English labels whatever the interface language.
TEST(ScreenTimeQuestionsModel, EventsCarryTheEnglishLabels)
{
    IntroWorld w;
    w.kit.defaults.set("language", "ar");
    ScreenTimeQuestionsModel model;
    model.selectRange("moreThanNine");
    model.selectAge("over60");
    model.submit();
    const auto events = w.events();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].properties.value("range"), "More than 9 hours");
    EXPECT_EQ(events[1].properties.value("age"), "Over 60");
    // The language travels as a property of its own, so the labels need not be translated to tell
    // it.
    EXPECT_EQ(events[1].properties.value("language"), "ar");
}

TEST(ScreenTimeLoadingModel, RunsOnFixedTimingsAndCompletesOnce)
{
    IntroWorld w;
    ScreenTimeLoadingModel model;
    QSignalSpy completed(&model, &ScreenTimeLoadingModel::completed);
    model.appear();
    EXPECT_EQ(w.takeNames(), QStringList{"onboard_loading_report_viewed"});
    // Each time is a step from the row before, so the rows stand at 0, 499, 500, 999, 1000 and
    // 6000 ms. The phase changes at exactly 500, completion comes at exactly 1000, and five more
    // seconds add nothing.
    const struct {
        std::chrono::milliseconds by;
        double progress;
        int phase;
        int completions;
    } steps[] = {
        {0ms, 0.4, 0, 0}, {499ms, 0.4, 0, 0}, {1ms, 1.0, 1, 0}, {499ms, 1.0, 1, 0}, {1ms, 1.0, 1, 1}, {5s, 1.0, 1, 1},
    };
    std::chrono::milliseconds at{0};
    for (const auto& step : steps) {
        at += step.by;
        SCOPED_TRACE(at.count());
        w.t.clock().advance(step.by);
        EXPECT_DOUBLE_EQ(model.progress(), step.progress);
        EXPECT_EQ(model.phase(), step.phase);
        EXPECT_EQ(completed.count(), step.completions);
    }
    EXPECT_EQ(w.t.clock().activeTimerCount(), 0);
}

// A loading screen that goes away before its time never completes; shown again, it starts over.
TEST(ScreenTimeLoadingModel, HidingStopsWhatIsStillDue)
{
    // Two of the times fall before the change of phase at 500 ms and two after it, the last a
    // single millisecond before completion.
    for (const auto hiddenAt : {0ms, 300ms, 700ms, 999ms}) {
        SCOPED_TRACE(hiddenAt.count());
        IntroWorld w;
        auto model = std::make_unique<ScreenTimeLoadingModel>();
        QSignalSpy completed(model.get(), &ScreenTimeLoadingModel::completed);
        model->appear();
        w.t.clock().advance(hiddenAt);
        model->disappear();
        // Read after hiding, so the check below asks only that the phase stays where hiding left
        // it.
        const int phase = model->phase();
        w.t.clock().advance(2s);
        EXPECT_EQ(completed.count(), 0);
        EXPECT_EQ(model->phase(), phase);
        EXPECT_EQ(w.t.clock().activeTimerCount(), 0);

        model->appear();
        EXPECT_EQ(model->phase(), 0);
        EXPECT_DOUBLE_EQ(model->progress(), 0.4);
        // A full second is needed again: the time spent before hiding does not count.
        w.t.clock().advance(1s);
        EXPECT_EQ(completed.count(), 1);

        // Destroying a running screen cancels it as well.
        model->appear();
        model.reset();
        EXPECT_EQ(w.t.clock().activeTimerCount(), 0);
    }
}

TEST(ScreenTimeReportModel, NumbersEventsAndOneContinue)
{
    const struct {
        const char* screen;
        const char* viewed;
        const char* tapped;
    } screens[] = {
        {"report", "onboard_analysis_report_viewed", "onboard_report_continue_tapped"},
        {"goodNews", "onboard_good_news_viewed", "onboard_good_news_continue_tapped"},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen);
        IntroWorld w;
        ScreenTimeReportModel model;
        model.setScreen(QString::fromLatin1(s.screen));
        QSignalSpy next(&model, &ScreenTimeReportModel::continueRequested);
        // With no answers this appearance is not recorded, so the later one, with both answers
        // set, is the first to send the viewed event.
        model.appear();
        model.continueTapped(); // no answers: nothing shown, viewed or continued from
        EXPECT_FALSE(model.valid());
        EXPECT_EQ(next.count(), 0);
        EXPECT_TRUE(w.takeNames().isEmpty());
        model.setScreenTime("underThree");
        model.setAgeGroup("under25");
        EXPECT_TRUE(model.valid());
        EXPECT_EQ(model.daysThisYear(), 34);
        EXPECT_EQ(model.yearsOnPhoneLifetime(), 5);
        EXPECT_EQ(model.yearsSavedWithVesk(), 3);
        // Only the range changes here, the age group stays, and all three numbers must follow: the
        // days go from 34 to 228.
        model.setScreenTime("moreThanNine");
        EXPECT_EQ(model.daysThisYear(), 228);
        EXPECT_EQ(model.yearsOnPhoneLifetime(), 38);
        EXPECT_EQ(model.yearsSavedWithVesk(), 31);
        model.appear();
        model.continueTapped();
        model.continueTapped();
        EXPECT_EQ(next.count(), 1);
        // One viewed and one tapped event, in that order, although continue was tapped twice.
        EXPECT_EQ(w.takeNames(), QStringList({s.viewed, s.tapped}));
    }
}
