#pragma once

#include "platform/ServiceManager.h"

#include <QString>

#include <memory>

// One background service that keeps protection real: the launch agent or the root daemon job.
class RelaunchRuzavAgent {
public:
    virtual ~RelaunchRuzavAgent() = default;
    virtual platform::ServiceStatus status() const = 0;
    // False with the reason in *error.
    virtual bool registerService(QString* error) = 0;
    virtual bool unregisterService(QString* error) = 0;
    // Registering it again asks again for the approval it waits for (see ServiceManager).
    virtual bool approvalIsAskedAgainByRegistering() const { return false; }
};

// A service of the application bundle, through the service manager.
class ServiceManagerAgent final : public RelaunchRuzavAgent {
public:
    ServiceManagerAgent(platform::ServiceManager& manager, platform::ServiceKind kind, QString name)
        : m_manager(manager), m_kind(kind), m_name(std::move(name))
    {
    }

    platform::ServiceStatus status() const override { return m_manager.status(m_kind, m_name); }
    bool registerService(QString* error) override { return m_manager.registerService(m_kind, m_name, error); }
    bool unregisterService(QString* error) override { return m_manager.unregisterService(m_kind, m_name, error); }
    bool approvalIsAskedAgainByRegistering() const override { return m_manager.approvalIsAskedAgainByRegistering(m_kind); }

private:
    platform::ServiceManager& m_manager;
    platform::ServiceKind m_kind;
    QString m_name;
};
