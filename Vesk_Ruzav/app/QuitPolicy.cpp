/*
 * Answers a quit request from the hooks: first the guard, then the quit preparation, which a
 * refused request never reaches.
 */
#include "app/QuitPolicy.h"

QuitPolicy::QuitPolicy(Hooks hooks)
    : m_hooks(std::move(hooks))
{
}

TerminateReply QuitPolicy::shouldTerminate(QuitReason reason, std::function<void()> proceed)
{
    // These two hooks must be set, as an empty std::function throws when called; the other three
    // are tested first.
    const bool guarded = m_hooks.sessionActive() && !m_hooks.allowsQuit();
    if (guarded) {
        const bool permitted = reason == QuitReason::sessionEnding
            || (reason == QuitReason::update && m_hooks.isQuitFromUpdater && m_hooks.isQuitFromUpdater());
        if (!permitted && !(m_hooks.requestEmergencyQuit && m_hooks.requestEmergencyQuit()))
            return TerminateReply::cancel;
    }
    if (m_hooks.prepareForQuit && m_hooks.prepareForQuit(std::move(proceed)))
        return TerminateReply::later;
    return TerminateReply::now;
}
