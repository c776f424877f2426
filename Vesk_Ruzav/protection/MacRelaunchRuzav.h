#pragma once

#include "platform/Platform.h"
#include "protection/RelaunchHelperControl.h"

#include <memory>

// Keeps the application from being quit while protection must persist: while a protected session is
// active the login-item helper stays registered and running, and the preference
// "relaunchRuzav.sessionActive" tells the helper to reopen the application whenever it terminates.
// Permitted quits (emergency quit, self-install, data wipe, sign-out with erase) allow the quit first;
// an update suspends the guard for at most 120 seconds. GUI thread only.
class MacRelaunchRuzav {
public:
    static constexpr const char* helperBundleIdentifier = "com.quorle.veskruzav.mac.Helper";
    static constexpr const char* helperRelativePath = "Contents/Library/LoginItems/VeskRuzavHelper.app";
    static constexpr const char* sessionActiveKey = "relaunchRuzav.sessionActive";
    static constexpr std::chrono::seconds updateReArmDelay{120};

    // `helper` runs the login-item helper; without one, the helper is an application of the platform's
    // (simulated) workspace.
    explicit MacRelaunchRuzav(platform::Platform& platform, std::unique_ptr<RelaunchHelperControl> helper = nullptr);
    ~MacRelaunchRuzav();

    // The composition root's instance.
    static MacRelaunchRuzav* shared();
    static void setShared(MacRelaunchRuzav* instance);

    void setSessionActive(bool wanted);
    void registerHelper();
    void unregisterHelper();
    void launchHelperIfNeeded();
    QString helperURL() const;
    void allowQuit();
    void suspendForUpdate();
    void resumeAfterUpdate();

    bool sessionActive() const { return m_sessionActive; }
    bool allowsQuit() const { return m_allowsQuit; }
    void setAllowsQuit(bool allows) { m_allowsQuit = allows; }
    bool isUpdating() const { return m_updating; }

private:
    void helperDidTerminate();

    platform::Platform& m_platform;
    std::unique_ptr<RelaunchHelperControl> m_helper;
    bool m_allowsQuit = false;
    bool m_sessionActive = false;
    bool m_updating = false;
    bool m_wasActive = false;
    std::unique_ptr<platform::Timer> m_reArm;
    std::shared_ptr<void> m_helperObserver;
};
