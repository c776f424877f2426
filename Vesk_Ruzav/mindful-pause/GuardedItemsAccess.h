#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class GuardedItemsStore;

// What the setup screen edits: the guarded items as GuardedItemsStore keeps them, and whether a family
// child's change can reach the parent's list. The application builds it over its store (over); tests
// give a list of their own.
struct GuardedItemsAccess {
    // GuardedItemsStore::items: the parent's applications on a family child's Mac, else the stored keys.
    std::function<QStringList()> items;
    std::function<bool(const QString& key)> add;
    std::function<void(const QString& key)> remove;
    // True on a family child's Mac.
    std::function<bool()> isFamilyChild;
    // True when the child-side sync that carries a family child's change to the parent's list is
    // installed. None: never.
    std::function<bool()> canReachParent;

    // Over the application's store; `childSyncInstalled` answers whether the store was given the
    // child side's sync.
    static GuardedItemsAccess over(GuardedItemsStore& store, std::function<bool()> childSyncInstalled);
};
