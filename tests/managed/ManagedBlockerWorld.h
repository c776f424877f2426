/*
 * Builds a blocker model over plain data that a test can change, and writes down what the model
 * asks for. The constructor wires the context and the store with callbacks that read the world's
 * fields when they are called, so a test changes a field, calls `rebuild()` and sees the result.
 * Saves and reloads go into one journal, which keeps their order visible.
 */
#pragma once

#include "managed/ManagedBlockerModel.h"

#include "account/AppIcons.h"
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"
#include "managed/ManagedScreenContext.h"
#include "platform/MemoryKeychain.h"
#include "support/TestPlatform.h"

#include <memory>

namespace managed_blocker_test {

inline const QString pin = QStringLiteral("24680");

inline RestrictedItem item(RestrictedItemType type, const QString& value, BlockingMode mode)
{
    RestrictedItem i;
    i.type = type;
    i.value = value;
    i.blockingMode = mode;
    return i;
}

// A phone's model in memory: its record, the saves asked of it (each answered at once with `answer`),
// and the restrictions' reloads, all in one journal.
struct BlockerWorld {
    explicit BlockerWorld(BlockKind kind = BlockKind::websites, bool withGate = true)
    {
        device.policy = ManagedDevice::Policy{};
        device.policy->sites = {"policy.com"};
        Restriction sites;
        sites.featureId = "custom_site_blocking";
        RestrictedItem quick = item(RestrictedItemType::web, "quick.com", BlockingMode::quick);
        quick.startTimestamp = "2026-01-05T08:50:00Z"; // ten minutes before the clock's 09:00
        // Ends at 09:20, so the pill starts at 20m left.
        quick.duration = 30;
        sites.restrictedItems = {quick};
        restrictions = {sites};

        ManagedScreenContext::Reach reach;
        reach.clock = &t.clock();
        reach.icons = &icons;
        // A null gate stands for a screen that has no way to ask for a PIN.
        reach.pinGate = withGate ? &gate : nullptr;
        reach.restrictions = [this] { return restrictions; };
        reach.reloadRestrictions = [this]() -> QCoro::Task<void> {
            journal << "reload";
            co_return;
        };
        context = std::make_unique<ManagedScreenContext>(reach);

        ManagedBlockerModel::Store store;
        // The callbacks hold `this`, so a world must stay where it was built.
        store.device = [this] { return hasDevice ? std::optional(device) : std::nullopt; };
        store.isSaving = [] { return false; };
        // Writes "save <new items> <- <old key>", with none for a missing side: a new rule has no
        // old one, a deletion no new one.
        store.saveRule = [this](std::optional<ManagedRule> newRule, std::optional<ManagedRule> oldRule,
                                BlockKind) -> QCoro::Task<bool> {
            journal << QStringLiteral("save %1 <- %2")
                           .arg(newRule ? newRule->items.join(',') : QStringLiteral("none"),
                                oldRule ? oldRule->key() : QStringLiteral("none"));
            co_return answer;
        };
        blocker = std::make_unique<ManagedBlockerModel>(context.get(), kind, store);
    }

    int rowIndex(const QString& key) const
    {
        const QList<ManagedRule>& rows = blocker->rules();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].key() == key)
                return i;
        }
        return -1;
    }
    // An unknown key gives row -1, for which `value` returns an empty variant, so the pill is an
    // empty string instead of a crash.
    QString pill(const QString& key) const
    {
        return blocker->rowValues().value(rowIndex(key)).toMap().value("pill").toString();
    }

    // The order matters: members are destroyed from the bottom up, so the blocker goes before its
    // context, and both before the gate, icons and clock they point to.
    TestPlatform t;
    AppIcons icons{t->standardDefaults()};
    platform::MemoryKeychain keychain;
    PinCodeManager pins{keychain};
    PinGate gate{&pins};
    ManagedDevice device;
    bool hasDevice = true;
    bool answer = true;
    QList<Restriction> restrictions;
    QStringList journal;
    std::unique_ptr<ManagedScreenContext> context;
    std::unique_ptr<ManagedBlockerModel> blocker;
};

} // namespace managed_blocker_test
