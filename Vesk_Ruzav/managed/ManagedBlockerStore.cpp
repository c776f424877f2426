/*
 * Binds the rule list's store to a phone model and provides the constructor that uses this
 * binding. The functions share a QPointer, so once the phone is gone they report no record, no
 * saving and no failure, and a save returns false.
 */
#include "managed/ManagedBlockerModel.h"

#include "managed/ManagedDeviceModel.h"
#include "managed/ManagedScreenContext.h"

#include <QPointer>

ManagedBlockerModel::Store ManagedBlockerModel::Store::of(ManagedDeviceModel* model)
{
    QPointer<ManagedDeviceModel> phone(model);
    Store store;
    store.device = [phone]() -> std::optional<ManagedDevice> {
        return phone ? phone->record() : std::nullopt;
    };
    store.isSaving = [phone] { return phone && phone->isSaving(); };
    store.failureText = [phone] { return phone ? phone->failureText() : QString(); };
    store.clearFailure = [phone] {
        if (phone)
            phone->clearFailure();
    };
    store.saveRule = [phone](std::optional<ManagedRule> newRule, std::optional<ManagedRule> oldRule,
                             BlockKind kind) -> QCoro::Task<bool> {
        // The frame's own copy: the lambda's captures may be gone while the save runs.
        const QPointer<ManagedDeviceModel> target = phone;
        if (!target)
            co_return false;
        co_return co_await target->saveRule(std::move(newRule), std::move(oldRule), kind);
    };
    // The receiver is the connection's context object, so Qt drops the connections when it is
    // destroyed. Three signals lead to the same callback, which is not told which of them fired.
    store.watch = [phone](QObject* receiver, std::function<void()> changed) {
        // With no phone at this moment nothing is connected, and nothing is retried later.
        if (!phone)
            return;
        QObject::connect(phone, &ManagedDeviceModel::deviceChanged, receiver, changed);
        QObject::connect(phone, &ManagedDeviceModel::isSavingChanged, receiver, changed);
        QObject::connect(phone, &ManagedDeviceModel::failureChanged, receiver, changed);
    };
    return store;
}

ManagedBlockerModel::ManagedBlockerModel(ManagedScreenContext* context, BlockKind kind, QObject* parent)
    : ManagedBlockerModel(context, kind, Store::of(context ? context->model() : nullptr), parent)
{
}
