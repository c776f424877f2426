/*
 * Turns the settings manager's callback operations into awaitable ones. Each function creates a
 * OnceResult, passes a completion holding a copy of it to the manager, and awaits the original;
 * the copies share one state, so the answer reaches the waiting coroutine.
 */
#include "safe-internet/DnsSettingsCalls.h"

#include "safe-internet/OnceResult.h"

namespace {

using Outcome = std::optional<platform::DnsSettingsError>;

// The result is captured by value, which keeps the shared state alive until the manager releases
// the completion.
platform::DnsSettingsManager::Completion deliverTo(OnceResult<Outcome> result)
{
    // The system may answer on any thread; the caller continues on the GUI thread.
    return [result](Outcome error) { result.resolveFromAnyThread(std::move(error)); };
}

} // namespace

QCoro::Task<Outcome> loadDnsPreferences(platform::DnsSettingsManager& manager)
{
    OnceResult<Outcome> result;
    manager.loadFromPreferences(deliverTo(result));
    co_return co_await result;
}

QCoro::Task<Outcome> saveDnsPreferences(platform::DnsSettingsManager& manager)
{
    OnceResult<Outcome> result;
    manager.saveToPreferences(deliverTo(result));
    co_return co_await result;
}

QCoro::Task<Outcome> removeDnsPreferences(platform::DnsSettingsManager& manager)
{
    OnceResult<Outcome> result;
    manager.removeFromPreferences(deliverTo(result));
    co_return co_await result;
}
