/*
 * Builds the block editor's sheet models from a child device's editor and routes each sheet's
 * result back to it. A make function reads what the sheet shows once, when the sheet is made, and
 * gives the model callbacks that turn the user's choice into a request on the editor. The
 * callbacks hold the editor through a QPointer, so a choice made after the editor is destroyed
 * does nothing. ParentalSheetFactory only forwards to these functions, for QML.
 */
#include "parental/ParentalSheets.h"

#include "parental/ChildDeviceControlViewModel.h"
#include "parental/ParentalTabText.h"

#include <QPointer>
#include <QSet>
#include <QVariantList>

namespace {

// Absent texts are written as empty strings, so the map has the same five keys for any schedule;
// ParentalTabs::itemFromMap reads an empty text back as absent.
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

// The packages that a block of the application blocker holds at the editor's trusted time: every
// item that is not a limit, less the quick blocks that have ended (their removal may still be on its
// way). A time that cannot be read ends no block.
QSet<QString> packagesBlockedNow(const ChildDeviceControlViewModel& device)
{
    const QDateTime now = device.trustedNow();
    QSet<QString> names;
    for (const RestrictedItem& item : device.blockedApps()) {
        if (!item.isUsageLimit() && !ParentalTabs::isQuickBlockExpired(item, now))
            names.insert(item.value);
    }
    return names;
}

// A limit counts whether or not the package is also blocked. makeUsageLimitSheet unites this set
// with that of packagesBlockedNow, where a package found in both appears once.
QSet<QString> packagesWithALimit(const ChildDeviceControlViewModel& device)
{
    QSet<QString> names;
    for (const RestrictedItem& item : device.usageLimitItems())
        names.insert(item.value);
    return names;
}

} // namespace

namespace ParentalSheets {

AppSelectorSheetModel* makeAppSelector(ChildDeviceControlViewModel* device, QObject* owner)
{
    if (!device)
        return nullptr;
    QPointer<ChildDeviceControlViewModel> target(device);
    return new AppSelectorSheetModel(
        QStringLiteral("Block Apps"), device->userInstalledApps(), packagesBlockedNow(*device),
        [target](const InstalledApp& app, BlockingMode mode, std::optional<int> minutes) {
            // A choice without minutes is sent as -1; a quick block of 30 minutes is sent as 30.
            if (target)
                target->requestBlockApp(app.packageName, blockingModeRawValue(mode), minutes.value_or(-1));
        },
        [target](const InstalledApp& app, const BlockSchedule& schedule) {
            // The request takes a list of schedules and the sheet makes one, so the list holds a
            // single map.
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
    // Every application with a limit already or a block in force.
    return new UsageLimitSheetModel(
        device->userInstalledApps(), packagesBlockedNow(*device) + packagesWithALimit(*device),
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
    // The item is read once: the name, the starting minutes and the package that both requests act
    // on come from this copy, so a later change to the caller's map cannot point an open sheet at
    // another application.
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
