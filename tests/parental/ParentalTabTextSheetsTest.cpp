#include "parental/ChildDeviceControlViewModel.h"
#include "parental/ParentalSheets.h"

#include "backend/RestrictionRepository.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace {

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

RestrictedItem app(const QString& package, BlockingMode mode, std::optional<qint64> minutes = std::nullopt)
{
    RestrictedItem item;
    item.id = package;
    item.value = package;
    item.blockingMode = mode;
    item.duration = minutes;
    return item;
}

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

    QObject owner;
    AppSelectorSheetModel* block = ParentalSheets::makeAppSelector(&viewModel, &owner);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->parent(), &owner);
    EXPECT_EQ(block->title(), "Block Apps");
    EXPECT_EQ(packages(block->pane()->apps()), QStringList({"com.free", "com.chat"}));

    // A limit never takes the place of a block: blocked applications are not offered either.
    UsageLimitSheetModel* limit = ParentalSheets::makeUsageLimitSheet(&viewModel, &owner);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(packages(limit->pane()->apps()), QStringList({"com.free", "com.chat"}));

    const QVariantMap limitItem{{"id", "com.limited"}, {"value", "com.limited"}, {"blockingMode", "ALWAYS"},
                                {"duration", 30.0}};
    EditUsageLimitSheetModel* edit = ParentalSheets::makeEditUsageLimitSheet(&viewModel, limitItem, &owner);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->appName(), "Limited");
    EXPECT_EQ(edit->packageName(), "com.limited");
    EXPECT_EQ(edit->currentLimitMinutes(), 30);
    const QVariantMap chat{{"id", "c"}, {"value", "com.chat"}, {"blockingMode", "QUICK"}, {"duration", 30.0}};
    EditUsageLimitSheetModel* notALimit = ParentalSheets::makeEditUsageLimitSheet(&viewModel, chat, &owner);
    EXPECT_EQ(notALimit->appName(), "Chat");
    EXPECT_EQ(notALimit->currentLimitMinutes(), 60);

    // Without a device editor nothing is made.
    EXPECT_EQ(ParentalSheets::makeAppSelector(nullptr, &owner), nullptr);
    EXPECT_EQ(ParentalSheets::makeUsageLimitSheet(nullptr, &owner), nullptr);
}
