#include "parental/ManagedDeviceModel.h"

#include "ParentalControlTestDoubles.h"
#include "support/TestPlatform.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// Without a loader a selection only records the id: no record, nothing loading, nothing failed, and a
// refresh returns at once.
TEST(ManagedDeviceModel, WithoutALoaderASelectionLoadsNothing)
{
    ManagedDeviceModel model;
    QSignalSpy loading(&model, &ManagedDeviceModel::isLoadingChanged);
    model.select(QStringLiteral("ios-1"));
    EXPECT_EQ(model.deviceId(), std::optional<QString>("ios-1"));
    EXPECT_FALSE(model.hasDevice());
    EXPECT_FALSE(model.isLoading());
    EXPECT_FALSE(model.loadFailed());
    auto refresh = model.refresh();
    EXPECT_TRUE(refresh.isReady());
    model.select(std::nullopt);
    EXPECT_FALSE(model.deviceId());
    EXPECT_EQ(loading.count(), 0);
}

// With a loader: a selection loads its id's record (loading meanwhile), a failure is told, the same id
// again starts nothing, another id clears the record, and the answer for an id no longer followed is
// dropped.
TEST(ManagedDeviceModel, ALoaderFillsTheRecordOfTheFollowedIdOnly)
{
    TestPlatform t;
    QStringList loads;
    QSet<QString> failing;
    ManagedDeviceModel model;
    model.setLoader([&](QString id) -> QCoro::Task<std::optional<QVariant>> {
        loads << id;
        co_await ClockSleep(t.clock(), 1s);
        if (failing.contains(id))
            co_return std::nullopt;
        co_return QVariant(QVariantMap{{"id", id}});
    });

    model.select(QStringLiteral("ios-1"));
    EXPECT_TRUE(model.isLoading());
    model.select(QStringLiteral("ios-1"));
    t.clock().advance(1s);
    EXPECT_EQ(loads, QStringList({"ios-1"}));
    EXPECT_FALSE(model.isLoading());
    ASSERT_TRUE(model.hasDevice());
    EXPECT_EQ(model.device()->toMap().value("id"), "ios-1");

    // Another id before the first answer: only the second's answer counts.
    failing.insert("ios-2");
    model.select(QStringLiteral("ios-2"));
    EXPECT_FALSE(model.hasDevice());
    model.select(QStringLiteral("ios-3"));
    t.clock().advance(1s);
    EXPECT_EQ(loads, QStringList({"ios-1", "ios-2", "ios-3"}));
    EXPECT_FALSE(model.loadFailed());
    EXPECT_EQ(model.device()->toMap().value("id"), "ios-3");

    failing.insert("ios-3");
    auto refresh = model.refresh();
    t.clock().advance(1s);
    EXPECT_TRUE(refresh.isReady());
    EXPECT_TRUE(model.loadFailed());
    failing.clear();
    model.requestRefresh();
    t.clock().advance(1s);
    EXPECT_FALSE(model.loadFailed());
    EXPECT_TRUE(model.hasDevice());

    model.select(std::nullopt);
    EXPECT_FALSE(model.hasDevice());
    EXPECT_FALSE(model.isLoading());
    EXPECT_EQ(loads.size(), 5);
}
