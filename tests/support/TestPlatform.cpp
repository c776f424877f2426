/*
 * Assembles a platform from test parts, and lets TestPlatform tie one to its own temporary folder.
 */
#include "support/TestPlatform.h"

#include "platform/MemoryKeychain.h"

std::unique_ptr<platform::Platform> makeTestPlatform(const QString& root, platform::ManualClock** clockOut,
                                                     const QString& bundlePath, TestDesktop desktop)
{
    auto clock = std::make_unique<platform::ManualClock>();
    // Taken before the move below; the pointer is valid only while the platform that owns the
    // clock lives.
    if (clockOut)
        *clockOut = clock.get();
    platform::Platform::Parts parts;
    parts.clock = std::move(clock);
    parts.keychain = std::make_unique<platform::MemoryKeychain>();
    parts.paths = platform::Paths::underRoot(root);
    parts.mainBundleIdentifier = QStringLiteral("com.quorle.veskruzav.mac");
    parts.mainBundlePath = bundlePath;
    parts.desktop = std::move(desktop);
    return std::make_unique<platform::Platform>(std::move(parts));
}

// Relies on member order: m_root and m_clock are initialised before m_platform, whose initialiser
// uses both.
TestPlatform::TestPlatform(const QString& bundlePath, TestDesktop desktop)
    : m_platform(makeTestPlatform(m_root.path(), &m_clock, bundlePath, std::move(desktop)))
{
}
