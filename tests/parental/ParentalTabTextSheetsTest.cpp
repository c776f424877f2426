/*
 * Checks which of a child's installed applications the add sheets still offer, given the blocks
 * and limits already stored for the device. Each test fills a device and a canned repository, lets
 * ChildDeviceControlViewModel load the restrictions, and then compares the package names in the
 * sheets that ParentalSheets makes from that editor. The load has to finish before a sheet is
 * made, because the sheet's list depends on the restrictions the editor holds.
 */
#include "parental/ChildDeviceControlViewModel.h"
#include "parental/ParentalSheets.h"

#include "backend/RestrictionRepository.h"
#include "platform/Clock.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace {

// Answers a fetch with whatever list the test has put in it and reports false for every change,
// storing nothing. No method suspends, so waiting for a load ends without outside events.
class Restrictions : public RestrictionRepositoryProtocol {
public:
    QList<Restriction> restrictions;
    QCoro::Task<QList<Restriction>> fetchRestrictions(QString) override { co_return restrictions; }
    QCoro::Task<bool> toggleFeature(QStringList, QString, bool) override { co_return false; }
    QCoro::Task<bool> toggleAppBlocking(QStringList, FeatureConfig, bool) override { co_return false; }
    QCoro::Task<bool> setFeatureEnabled(QStringList, QString, bool, std::optional<QList<RestrictedItemInput>>) override
    {
        co_return false;
    }
    QCoro::Task<bool> addBlockedUrl(QStringList, QString) override { co_return false; }
    QCoro::Task<bool> updateRestrictionItems(QStringList, QString, std::optional<bool>, RestrictionEdit) override
    {
        co_return false;
    }
};

// With minutes, an ALWAYS item is a daily limit; without them it is a block. So app("com.limited",
// always, 30) limits the application to 30 minutes, and app("com.blocked", always) blocks it.
RestrictedItem app(const QString& package, BlockingMode mode, std::optional<qint64> minutes = std::nullopt)
{
    RestrictedItem item;
    item.id = package;
    item.value = package;
    item.blockingMode = mode;
    item.duration = minutes;
    return item;
}

// Keeps the order of the list, so the comparisons below also check that applications are offered
// in the device's order.
QStringList packages(const QList<InstalledApp>& apps)
{
    QStringList names;
    for (const InstalledApp& app : apps)
        names << app.packageName;
    return names;
}

} // namespace

TEST(ParentalSheets, EachSheetOffersTheChildsOwnAppsThatItMayStillTake)
{
    ChildDevice device;
    device.id = QStringLiteral("d");
    // The last value marks a system application: "com.system" has no restriction and still appears
    // in neither sheet. "com.chat" has no name, yet it is offered.
    device.installedApps = {{"com.blocked", "Blocked", false},
                            {"com.limited", "Limited", false},
                            {"com.free", "Free", false},
                            {"com.system", "System", true},
                            {"com.chat", "", false}};
    Restrictions repository;
    Restriction blocker;
    blocker.id = QStringLiteral("r");
    blocker.featureId = QStringLiteral("custom_app_blocker");
    blocker.isEnable = true;
    blocker.restrictedItems = {app("com.blocked", BlockingMode::always), app("com.limited", BlockingMode::always, 30)};
    repository.restrictions = {blocker};
    ChildDeviceControlViewModel viewModel(device, repository);
    QCoro::waitFor(viewModel.loadRestrictions());

    // Declared after the editor, so the sheets, being its children, are deleted while the editor
    // still exists.
    QObject owner;
    AppSelectorSheetModel* block = ParentalSheets::makeAppSelector(&viewModel, &owner);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->parent(), &owner);
    EXPECT_EQ(block->title(), "Block Apps");
    // A limit-only application may still be blocked: the block goes beside its limit.
    EXPECT_EQ(packages(block->pane()->apps()), QStringList({"com.limited", "com.free", "com.chat"}));

    // A limit never takes the place of a block: blocked applications are not offered either.
    UsageLimitSheetModel* limit = ParentalSheets::makeUsageLimitSheet(&viewModel, &owner);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(packages(limit->pane()->apps()), QStringList({"com.free", "com.chat"}));

    // Written as QML would hand it over: the mode as a string and the duration as a double, which
    // the model must turn back into 30 whole minutes.
    const QVariantMap limitItem{{"id", "com.limited"}, {"value", "com.limited"}, {"blockingMode", "ALWAYS"},
                                {"duration", 30.0}};
    EditUsageLimitSheetModel* edit = ParentalSheets::makeEditUsageLimitSheet(&viewModel, limitItem, &owner);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->appName(), "Limited");
    EXPECT_EQ(edit->packageName(), "com.limited");
    EXPECT_EQ(edit->currentLimitMinutes(), 30);
    // A quick block with a duration is not a limit, so its 30 minutes are ignored and the sheet
    // starts at 60. The name comes from the last part of the package, as the device stores none
    // for it.
    const QVariantMap chat{{"id", "c"}, {"value", "com.chat"}, {"blockingMode", "QUICK"}, {"duration", 30.0}};
    EditUsageLimitSheetModel* notALimit = ParentalSheets::makeEditUsageLimitSheet(&viewModel, chat, &owner);
    EXPECT_EQ(notALimit->appName(), "Chat");
    EXPECT_EQ(notALimit->currentLimitMinutes(), 60);

    // Without a device editor nothing is made.
    EXPECT_EQ(ParentalSheets::makeAppSelector(nullptr, &owner), nullptr);
    EXPECT_EQ(ParentalSheets::makeUsageLimitSheet(nullptr, &owner), nullptr);
}

TEST(ParentalSheets, AnEndedQuickBlockHidesNoAppFromTheAddSheets)
{
    const QDateTime now(QDate(2025, 1, 1), QTime(10, 0), QTimeZone::utc());
    // Writes the start time relative to the fixed moment: minutes is the block's length and
    // startedSecondsAgo how long it has been running. The block is over when the second reaches
    // the first, as with 10 minutes and 600 seconds.
    const auto quick = [&](const QString& package, qint64 minutes, qint64 startedSecondsAgo) {
        RestrictedItem item = app(package, BlockingMode::quick, minutes);
        item.startTimestamp = now.addSecs(-startedSecondsAgo).toString(Qt::ISODate);
        return item;
    };
    ChildDevice device;
    device.id = QStringLiteral("d");
    device.installedApps = {{"com.ended", "Ended", false},     {"com.endsNow", "Ends now", false},
                            {"com.running", "Running", false}, {"com.unreadable", "Unreadable", false},
                            {"com.limitEnded", "Limit", false}, {"com.free", "Free", false}};
    // A start that cannot be read gives no end to compare with, so the block counts as still
    // running and its application stays out of both sheets.
    RestrictedItem unreadable = app("com.unreadable", BlockingMode::quick, 5);
    unreadable.startTimestamp = QStringLiteral("yesterday");
    Restrictions repository;
    Restriction blocker;
    blocker.id = QStringLiteral("r");
    blocker.featureId = QStringLiteral("custom_app_blocker");
    blocker.isEnable = true;
    blocker.restrictedItems = {quick("com.ended", 10, 3600),       // over an hour ago
                               quick("com.endsNow", 10, 600),      // ends this very moment
                               quick("com.running", 60, 600),      // 50 minutes left
                               unreadable,                         // never ends
                               app("com.limitEnded", BlockingMode::always, 30),
                               quick("com.limitEnded", 1, 120)};
    repository.restrictions = {blocker};
    platform::ManualClock clock(now);
    ChildDeviceControlViewModel viewModel(device, repository, &clock);
    QCoro::waitFor(viewModel.loadRestrictions());

    QObject owner;
    // "com.limitEnded" has two entries: a limit, and a one-minute block that ended a minute ago.
    // The ended block no longer hides it here, while its limit still keeps it out of the limit
    // sheet below.
    EXPECT_EQ(packages(ParentalSheets::makeAppSelector(&viewModel, &owner)->pane()->apps()),
              QStringList({"com.ended", "com.endsNow", "com.limitEnded", "com.free"}));
    EXPECT_EQ(packages(ParentalSheets::makeUsageLimitSheet(&viewModel, &owner)->pane()->apps()),
              QStringList({"com.ended", "com.endsNow", "com.free"}));

    // Judged with the editor's trusted time, not the clock.
    viewModel.setTrustedNow([&] { return now.addSecs(3600); });
    // By the trusted time it is 11:00, ten minutes after the running block's end at 10:50, so
    // "com.running" joins the list. The restrictions are not loaded again: expiry is judged when
    // the sheet is made.
    EXPECT_EQ(packages(ParentalSheets::makeAppSelector(&viewModel, &owner)->pane()->apps()),
              QStringList({"com.ended", "com.endsNow", "com.running", "com.limitEnded", "com.free"}));
}
