/*
 * Binds the callbacks to one store by reference, so that store must outlive the returned access
 * and every copy; only the reachability answer comes from the caller.
 */
#include "mindful-pause/GuardedItemsAccess.h"

#include "watchers/WebMindfulPause.h"

GuardedItemsAccess GuardedItemsAccess::over(GuardedItemsStore& store, std::function<bool()> childSyncInstalled)
{
    GuardedItemsAccess access;
    access.items = [&store] { return store.items(); };
    access.add = [&store](const QString& key) { return store.add(key); };
    access.remove = [&store](const QString& key) { store.remove(key); };
    access.isFamilyChild = [&store] { return store.isFamilyChild(); };
    access.canReachParent = std::move(childSyncInstalled);
    return access;
}
