#include "onboarding/VpnTorBlockModel.h"

namespace {

std::optional<VpnTorBlockModel::Environment>& sharedVpnTorBlockModelEnvironment()
{
    static std::optional<VpnTorBlockModel::Environment> environment;
    return environment;
}

} // namespace

void VpnTorBlockModel::setSharedEnvironment(std::optional<Environment> environment)
{
    sharedVpnTorBlockModelEnvironment() = std::move(environment);
}

VpnTorBlockModel::VpnTorBlockModel(QObject* parent)
    : VpnTorBlockModel(sharedVpnTorBlockModelEnvironment().value_or(Environment{}), parent)
{
}

VpnTorBlockModel::VpnTorBlockModel(Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
}

void VpnTorBlockModel::setBlocks(bool blocks)
{
    if (blocks == m_blocks || m_finished)
        return;
    m_blocks = blocks;
    emit blocksChanged();
}

void VpnTorBlockModel::continueTapped()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_env.setRuzavEnabled)
        m_env.setRuzavEnabled(QString::fromLatin1(guard), m_blocks);
    emit completed();
}
