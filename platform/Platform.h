#pragma once

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Keychain.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"

#include <QHash>
#include <QMutex>

#include <memory>

namespace platform {

// Owns one instance of each platform facility. The application's composition root creates the
// system one; a test creates its own with a manual clock, an in-memory keychain and a private root.
class Platform {
public:
    struct Parts {
        std::unique_ptr<Clock> clock;
        std::unique_ptr<Keychain> keychain;
        Paths paths;
        QString mainBundleIdentifier;
    };

    explicit Platform(Parts parts);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The real facilities: the system clock, the Secret Service keychain (or memory, with a warning,
    // when the desktop has none), the paths of the environment.
    static std::unique_ptr<Platform> createForApplication(const QString& mainBundleIdentifier);

    Clock& clock() { return *m_clock; }
    Keychain& keychain() { return *m_keychain; }
    const Paths& paths() const { return m_paths; }
    QString mainBundleIdentifier() const { return m_mainBundleIdentifier; }

    NotificationCenter& defaultCenter() { return m_defaultCenter; }
    NotificationCenter& workspaceCenter() { return m_workspaceCenter; }
    NotificationCenter& distributedCenter() { return m_distributedCenter; }

    // The preferences of a domain: one object per domain for the whole process.
    Defaults& defaults(const QString& domain);
    // The main bundle's own domain (standard user defaults).
    Defaults& standardDefaults() { return defaults(m_mainBundleIdentifier); }

private:
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Keychain> m_keychain;
    Paths m_paths;
    QString m_mainBundleIdentifier;
    NotificationCenter m_defaultCenter;
    NotificationCenter m_workspaceCenter;
    NotificationCenter m_distributedCenter;
    QMutex m_defaultsMutex;
    QHash<QString, std::shared_ptr<Defaults>> m_defaults;
};

} // namespace platform
