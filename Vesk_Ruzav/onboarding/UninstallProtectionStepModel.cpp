#include "onboarding/UninstallProtectionStepModel.h"

#include "backend/DeviceRole.h"
#include "platform/Clock.h"
#include "protection/UninstallProtectionManager.h"

namespace {

std::optional<UninstallProtectionStepModel::Environment>& sharedUninstallProtectionStepModelEnvironment()
{
    static std::optional<UninstallProtectionStepModel::Environment> environment;
    return environment;
}

} // namespace

void UninstallProtectionStepModel::setSharedEnvironment(std::optional<Environment> environment)
{
    sharedUninstallProtectionStepModelEnvironment() = std::move(environment);
}

UninstallProtectionStepModel::UninstallProtectionStepModel(QObject* parent)
    : UninstallProtectionStepModel(sharedUninstallProtectionStepModelEnvironment().value_or(Environment{}), parent)
{
}

UninstallProtectionStepModel::UninstallProtectionStepModel(Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(environment)
    , m_manager(environment.manager)
{
    if (!m_manager)
        return;
    for (auto signal : {&UninstallProtectionManager::stateChanged, &UninstallProtectionManager::agentStatusChanged,
                        &UninstallProtectionManager::lastAgentErrorChanged,
                        &UninstallProtectionManager::agentHealthChanged})
        connect(m_manager, signal, this, &UninstallProtectionStepModel::changed);
    // Where to approve is said for this wait only: once nothing waits for approval it is forgotten.
    connect(m_manager, &UninstallProtectionManager::agentStatusChanged, this, [this] {
        if (m_settingsUnavailable && !requiresApproval()) {
            m_settingsUnavailable = false;
            emit changed();
        }
    });
}

UninstallProtectionStepModel::~UninstallProtectionStepModel() = default;

QString UninstallProtectionStepModel::subtitle() const
{
    const bool required = m_manager
        && m_manager->orgEnabledGuards().contains(QString::fromLatin1(UninstallProtectionManager::orgGuardId));
    if (required && m_manager->storedRole() == DeviceRole::familyChild)
        return QString::fromLatin1(childSubtitle);
    if (required)
        return QString::fromLatin1(organisationSubtitle);
    return QString::fromLatin1(defaultSubtitle);
}

bool UninstallProtectionStepModel::requiresApproval() const
{
    return m_manager && m_manager->agentRequiresApproval();
}

QString UninstallProtectionStepModel::lastAgentError() const
{
    return m_manager ? m_manager->lastAgentError() : QString();
}

bool UninstallProtectionStepModel::isDone() const
{
    return m_manager && m_manager->stateKind() != UninstallProtectionManager::State::off
        && m_manager->isAgentHealthy();
}

void UninstallProtectionStepModel::appeared()
{
    if (isDone()) {
        finishIfDone();
        return;
    }
    startPolling();
}

void UninstallProtectionStepModel::disappeared()
{
    m_poll.reset();
}

void UninstallProtectionStepModel::turnOn()
{
    if (!m_manager)
        return;
    m_manager->arm();
    m_manager->refreshAgentStatus();
    finishIfDone();
}

void UninstallProtectionStepModel::approveInLoginItems()
{
    if (!m_manager)
        return;
    const bool unavailable = !m_manager->approveServices();
    if (unavailable != m_settingsUnavailable) {
        m_settingsUnavailable = unavailable;
        emit changed();
    }
}

void UninstallProtectionStepModel::startPolling()
{
    m_poll.reset();
    if (!m_env.clock || m_finished)
        return;
    m_poll = m_env.clock->repeating(pollInterval, [this] { tick(); });
}

void UninstallProtectionStepModel::tick()
{
    if (!m_manager)
        return;
    m_manager->refreshAgentStatus();
    finishIfDone();
}

void UninstallProtectionStepModel::finishIfDone()
{
    if (m_finished || !isDone())
        return;
    m_finished = true;
    m_poll.reset();
    emit finishedChanged();
    emit completed();
}
