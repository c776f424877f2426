#pragma once

#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

// What makes the desktop session's facilities of a test platform (Platform::Parts::desktop); simulated
// when empty.
using TestDesktop = std::function<platform::Platform::Desktop(platform::NotificationCenter& workspaceCenter,
                                                               const platform::Clock& clock)>;

// A platform with a manual clock, an in-memory keychain and every folder under `root`.
// `bundlePath`, when given, stands for the application bundle's folder; `desktop`, when given, makes the
// desktop session's facilities (a real X11 workspace in the desktop tests).
std::unique_ptr<platform::Platform> makeTestPlatform(const QString& root, platform::ManualClock** clock = nullptr,
                                                     const QString& bundlePath = {}, TestDesktop desktop = {});

// A private platform for one test: a manual clock, an in-memory keychain and every folder under a
// temporary root that disappears with the object.
class TestPlatform {
public:
    explicit TestPlatform(const QString& bundlePath = {}, TestDesktop desktop = {});

    platform::Platform& platform() { return *m_platform; }
    platform::ManualClock& clock() { return *m_clock; }
    QString root() const { return m_root.path(); }

    platform::Platform* operator->() { return m_platform.get(); }

private:
    QTemporaryDir m_root;
    platform::ManualClock* m_clock = nullptr;
    std::unique_ptr<platform::Platform> m_platform;
};
