#include "parental/ParentalSheets.h"

#include "parental/ChildDeviceControlViewModel.h"
#include "parental/ParentalTabText.h"

#include <QPointer>
#include <QVariantList>

namespace {

QVariantMap scheduleInput(const BlockSchedule& schedule)
{
    QVariantList days;
    for (DayOfWeek day : schedule.daysOfWeek)
        days << dayOfWeekRawValue(day);
    return {{QStringLiteral("name"), schedule.name.value_or(QString())},
            {QStringLiteral("startTime"), schedule.startTime.value_or(QString())},
            {QStringLiteral("endTime"), schedule.endTime.value_or(QString())},
            {QStringLiteral("daysOfWeek"), days},
            {QStringLiteral("isEnabled"), schedule.isEnabled}};
}

} // namespace

namespace ParentalSheets {

AppSelectorSheetModel* makeAppSelector(ChildDeviceControlViewModel* device, QObject* owner)
{
    if (!device)
        return nullptr;
    QPointer<ChildDeviceControlViewModel> target(device);
    return new AppSelectorSheetModel(
        QStringLiteral("Block Apps"), device->userInstalledApps(), device->blockedPackageNames(),
        [target](const InstalledApp& app, BlockingMode mode, std::optional<int> minutes) {
            if (target)
                target->requestBlockApp(app.packageName, blockingModeRawValue(mode), minutes.value_or(-1));
        },
        [target](const InstalledApp& app, const BlockSchedule& schedule) {
            if (target)
                target->requestUpdateAppSchedules(app.packageName, {scheduleInput(schedule)});
        },
        owner);
}

UsageLimitSheetModel* makeUsageLimitSheet(ChildDeviceControlViewModel* device, QObject* owner)
{
    if (!device)
        return nullptr;
    QPointer<ChildDeviceControlViewModel> target(device);
    // Every application the blocker names already, limits included.
    return new UsageLimitSheetModel(
        device->userInstalledApps(), device->blockedPackageNames(),
        [target](const InstalledApp& app, int minutes) {
            if (target)
                target->requestSetUsageLimit(app.packageName, minutes);
        },
        owner);
}

EditUsageLimitSheetModel* makeEditUsageLimitSheet(ChildDeviceControlViewModel* device, const QVariantMap& itemMap,
                                                  QObject* owner)
{
    if (!device)
        return nullptr;
    const RestrictedItem item = ParentalTabs::itemFromMap(itemMap);
    QPointer<ChildDeviceControlViewModel> target(device);
    const QString packageName = item.value;
    return new EditUsageLimitSheetModel(
        ParentalTabs::usageLimitAppName(packageName, device->device().installedApps), packageName,
        ParentalTabs::editLimitMinutes(item),
        [target, packageName](int minutes) {
            if (target)
                target->requestUpdateUsageLimit(packageName, minutes);
        },
        [target, packageName] {
            if (target)
                target->requestRemoveUsageLimit(packageName);
        },
        owner);
}

} // namespace ParentalSheets

ParentalSheetFactory::ParentalSheetFactory(QObject* parent)
    : QObject(parent)
{
}

AppSelectorSheetModel* ParentalSheetFactory::appSelector(ChildDeviceControlViewModel* device, QObject* owner) const
{
    return ParentalSheets::makeAppSelector(device, owner);
}

UsageLimitSheetModel* ParentalSheetFactory::usageLimitSheet(ChildDeviceControlViewModel* device, QObject* owner) const
{
    return ParentalSheets::makeUsageLimitSheet(device, owner);
}

EditUsageLimitSheetModel* ParentalSheetFactory::editUsageLimitSheet(ChildDeviceControlViewModel* device,
                                                                    const QVariantMap& item, QObject* owner) const
{
    return ParentalSheets::makeEditUsageLimitSheet(device, item, owner);
}
