/*
 * Keeps the latest token and the registered flag, and hands tokens and messages to the delegate
 * only after registration; a token set earlier is passed on by registerForMessages().
 */
#include "platform/PushChannel.h"

namespace platform {

void PushChannel::registerForMessages()
{
    m_registered = true;
    if (m_token && m_delegate)
        m_delegate->didReceiveRegistrationToken(m_token);
}

void PushChannel::setRegistrationToken(const std::optional<QString>& token)
{
    m_token = token;
    if (m_registered && m_delegate)
        m_delegate->didReceiveRegistrationToken(m_token);
}

bool PushChannel::deliver(const QVariantMap& message)
{
    if (!m_registered)
        return false;
    if (m_delegate)
        m_delegate->didReceiveMessage(message);
    return true;
}

} // namespace platform
