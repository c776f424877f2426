#include "platform/Platform.h"

#include "platform/KeychainFactory.h"

namespace platform {

Platform::Platform(Parts parts)
    : m_clock(std::move(parts.clock))
    , m_keychain(std::move(parts.keychain))
    , m_paths(std::move(parts.paths))
    , m_mainBundleIdentifier(std::move(parts.mainBundleIdentifier))
{
}

Platform::~Platform() = default;

std::unique_ptr<Platform> Platform::createForApplication(const QString& mainBundleIdentifier)
{
    Parts parts;
    parts.clock = std::make_unique<SystemClock>();
    parts.keychain = makeSystemKeychain();
    parts.paths = Paths::fromEnvironment();
    parts.mainBundleIdentifier = mainBundleIdentifier;
    return std::make_unique<Platform>(std::move(parts));
}

Defaults& Platform::defaults(const QString& domain)
{
    QMutexLocker lock(&m_defaultsMutex);
    auto& slot = m_defaults[domain];
    if (!slot)
        slot = std::make_shared<Defaults>(domain, m_paths.preferencesFile(domain));
    return *slot;
}

} // namespace platform
