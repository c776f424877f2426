#pragma once

#include <QString>

#include <optional>

namespace platform {

// Where the application's folders are. The user's folders (Application Support, Caches, the
// preferences of every domain, app-group containers) and the machine's fixed folders (/Applications,
// /Library/...) all map under one root:
//  - under a root (a test, a trial run): <root>/home/Library/{Application Support,Caches,Preferences,
//    Group Containers} and the fixed folders under <root> itself, so that nothing touches the real system;
//  - for the application itself: the XDG folders of the user (data, cache, config), and the fixed
//    folders under <data>/VeskRedav/System.
class Paths {
public:
    // Names a root for trial runs, tests and the programs they start; a production start ignores it.
    static constexpr const char* rootVariable = "VESK_ROOT";

    // The application's own folders, whatever the environment says.
    static Paths forApplication();
    // Under the root VESK_ROOT names when it is set, else forApplication(). Only for trial runs, tests and
    // the programs whose environment is their starter's (the relaunch helper, the root daemon).
    static Paths fromEnvironment();
    // Everything under `root`.
    static Paths underRoot(const QString& root);

    QString applicationSupport() const { return m_applicationSupport; }
    QString caches() const { return m_caches; }
    // The user's Library folder for the per-user items that have no folder above (HTTP storage,
    // containers): <root>/home/Library with a root, else <data>/VeskRedav/Library.
    QString library() const { return m_library; }
    QString preferences() const { return m_preferences; }
    // The property-list file of a preferences domain.
    QString preferencesFile(const QString& domain) const;
    // The container of an app group, created on first use; nothing when it cannot be created.
    std::optional<QString> appGroupContainer(const QString& groupId) const;
    // A fixed folder or file of the machine, such as "/Applications/Vesk Redav.app" or
    // "/Library/LaunchDaemons/x.plist". The path is cleaned and can never climb out of the root.
    QString fixed(const QString& absolutePath) const;
    QString systemRoot() const { return m_systemRoot; }

private:
    QString m_applicationSupport;
    QString m_caches;
    QString m_library;
    QString m_preferences;
    QString m_groupContainers;
    QString m_systemRoot;
};

// True when `path`, once cleaned, lies inside `folder` (or is the folder itself).
bool isPathInside(const QString& path, const QString& folder);

} // namespace platform
