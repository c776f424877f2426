#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

namespace platform {
class Defaults;
}

// The icon cache of the managed applications: each application's icon address and display name by
// bundle identifier, kept in memory and under two standard-defaults keys. GUI thread only.
class AppIcons {
public:
    static constexpr const char* iconsKey = "managedAppIcons";
    static constexpr const char* namesKey = "managedAppIconsNames";

    // Loads the stored caches (dictionaries of text by bundle identifier; other values are skipped).
    explicit AppIcons(platform::Defaults& standardDefaults);
    AppIcons(const AppIcons&) = delete;
    AppIcons& operator=(const AppIcons&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static AppIcons* shared();
    static void setShared(AppIcons* instance);

    // The cached icon address and name of an application; empty when none is cached.
    QUrl iconUrl(const QString& bundleId) const { return m_iconUrls.value(bundleId); }
    QString name(const QString& bundleId) const { return m_names.value(bundleId); }
    const QHash<QString, QUrl>& iconUrls() const { return m_iconUrls; }
    const QHash<QString, QString>& names() const { return m_names; }

    // Caches an application's icon address and name, in memory and in the defaults.
    void store(const QString& bundleId, const QUrl& iconUrl, const QString& name);

    // Empties both caches and removes the two defaults keys.
    void clear();

private:
    platform::Defaults& m_defaults;
    QHash<QString, QUrl> m_iconUrls;
    QHash<QString, QString> m_names;
};
