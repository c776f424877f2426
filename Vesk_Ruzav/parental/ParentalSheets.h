#pragma once

#include "block-editor/AppSelectorSheet.h"
#include "block-editor/UsageLimitSheets.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ChildDeviceControlViewModel;

// The block editor's sheets made for one child device: each sheet offers the device's applications
// and hands its result to the device editor's request operations. The made model belongs to `owner`
// (the card that shows it) and goes with it; a sheet whose device editor has gone reports nothing.
namespace ParentalSheets {

// "Block Apps": the child's own applications (no system ones) without a block in force (an application
// with only a limit is offered, and a quick block that has ended at the editor's trusted time hides
// nothing); a quick or always block requests blockApp, a schedule requests updateAppSchedules.
AppSelectorSheetModel* makeAppSelector(ChildDeviceControlViewModel* device, QObject* owner);
// "Add Time Limit": the child's own applications that have neither a limit nor a block in force (a
// limit never takes the place of a block); the choice requests setUsageLimit.
UsageLimitSheetModel* makeUsageLimitSheet(ChildDeviceControlViewModel* device, QObject* owner);
// "Edit Time Limit" for one limit item (an item map of the editor): the application's name, the
// limit (60 for an item that is not a limit); update requests updateUsageLimit, remove
// removeUsageLimit.
EditUsageLimitSheetModel* makeEditUsageLimitSheet(ChildDeviceControlViewModel* device, const QVariantMap& item,
                                                  QObject* owner);

} // namespace ParentalSheets

// The same for QML (a singleton): `ParentalSheets.appSelector(viewModel, card)`.
class ParentalSheetFactory : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ParentalSheets)
    QML_SINGLETON

public:
    explicit ParentalSheetFactory(QObject* parent = nullptr);

    Q_INVOKABLE AppSelectorSheetModel* appSelector(ChildDeviceControlViewModel* device, QObject* owner) const;
    Q_INVOKABLE UsageLimitSheetModel* usageLimitSheet(ChildDeviceControlViewModel* device, QObject* owner) const;
    Q_INVOKABLE EditUsageLimitSheetModel* editUsageLimitSheet(ChildDeviceControlViewModel* device,
                                                              const QVariantMap& item, QObject* owner) const;
};
