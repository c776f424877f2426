#pragma once

// What the uninstall protection tests share: the names of the two service files, a way to lay one down,
// and a service manager that asks for the daemon's approval by registering it.

#include "protection/UninstallProtectionManager.h"

#include "platform/ServiceManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

inline const QString agentName = QString::fromLatin1(UninstallProtectionManager::agentPlistName);
inline const QString daemonName = QString::fromLatin1(UninstallProtectionManager::daemonPlistName);

inline void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("<plist/>");
}

// The simulated service manager as a machine whose daemon waits for an approval that its registration
// asks (the administrator's consent to its units where systemd runs): registering it again asks again.
// With the simulation holding the daemon for approval, each registration counts as one consent asked.
class ConsentAskingServices final : public platform::ServiceManager {
public:
    explicit ConsentAskingServices(platform::ServiceManager& inner) : m_inner(inner) {}

    platform::ServiceStatus status(platform::ServiceKind kind, const QString& name) const override
    {
        return m_inner.status(kind, name);
    }
    bool registerService(platform::ServiceKind kind, const QString& name, QString* error = nullptr) override
    {
        return m_inner.registerService(kind, name, error);
    }
    bool unregisterService(platform::ServiceKind kind, const QString& name, QString* error = nullptr) override
    {
        return m_inner.unregisterService(kind, name, error);
    }
    bool approvalIsAskedAgainByRegistering(platform::ServiceKind kind) const override
    {
        return kind == platform::ServiceKind::daemon;
    }

private:
    platform::ServiceManager& m_inner;
};
