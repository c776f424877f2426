#pragma once

#include "platform/NotificationCenter.h"
#include "platform/TrialCommands.h"

#include <chrono>
#include <functional>
#include <memory>

namespace platform {
class Timer;
} // namespace platform

class VeskRuzavMacApp;

// The simulated desktop's commands of a trial run: the account's presence, the machine's role, the
// accessibility trust, the applications that run, a quick block, the screen lock, sleep and the network:
//
//   sign-in                           a signed-in account: blocking becomes active
//   role personal|family_child|fleet  the machine's role
//   permission on|off                 whether the application is trusted for accessibility (with the
//                                     desktop's own accessibility: on switches it on through the
//                                     prompt, waiting up to 10 s for it, off leaves it as it is; the
//                                     answer is printed)
//   launch <bundle id> [name …]       start an application (not brought to the front)
//   activate <bundle id>              bring the latest running instance to the front
//   quit <bundle id>                  the application quits by itself
//   block-apps <minutes> <bundle id>… start a session that blocks the applications from now on
//   block-sites <minutes> <domain>…   start a session that blocks the websites from now on
//   lock | unlock | sleep | wake      the screen lock and the machine's sleep
//   network-change                    the network path changes
//
// An application that ends is printed as it happens.
class TrialDesktopCommands : public TrialCommandArea {
public:
    // `app` is the application the run drives now (none while a script is only read).
    explicit TrialDesktopCommands(std::function<VeskRuzavMacApp*()> app);
    ~TrialDesktopCommands() override;

    // How long "permission on" waits for the desktop's accessibility to answer yes, and how often it
    // prompts again meanwhile.
    static constexpr std::chrono::seconds permissionPatience{10};
    static constexpr std::chrono::milliseconds permissionRetry{500};

    void registerCommands(TrialCommandRegistry& registry) override;
    void attach() override;

private:
    static std::optional<QString> checkArguments(const QString& command, const QStringList& arguments);
    void run(int line, const QString& command, const QStringList& arguments);
    void permission(int line, bool on, std::function<void()> done);
    qint64 latestInstance(const QString& bundleID) const;

    std::function<VeskRuzavMacApp*()> m_app;
    platform::ObserverToken m_terminations;
    int m_sessions = 0;
    std::unique_ptr<platform::Timer> m_permissionRetry;
};
