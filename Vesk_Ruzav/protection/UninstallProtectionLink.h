#pragma once

#include <QString>

// What the account side asks of the uninstall-protection manager: recording the signed-in account as the
// owner of protection that was armed without one, and releasing protection when a managed Mac leaves its
// organisation or its parent. The uninstall-protection manager implements it; until the composition root
// installs one, callers hold a null link and skip these steps (no owner is recorded, nothing is
// disarmed). GUI thread only.
class UninstallProtectionLink {
public:
    virtual ~UninstallProtectionLink() = default;

    // Records `profileId` as the owner when protection is armed without one on a personal Mac; otherwise
    // nothing.
    virtual void adoptOwner(const QString& profileId) = 0;
    // Switches protection off. No checks of its own: callers ask the two questions below first.
    virtual void disarm() = 0;
    // Whether this Mac's organisation or parent requires protection to stay on.
    virtual bool orgRequiresUninstallProtection() const = 0;
    // Whether protection may be released now.
    virtual bool canReleaseUninstallProtection() const = 0;
};
