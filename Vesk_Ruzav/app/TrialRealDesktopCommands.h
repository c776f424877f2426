#pragma once

#include "platform/NotificationCenter.h"
#include "platform/TrialCommands.h"

#include <QHash>

#include <functional>

class VeskRuzavMacApp;

// The commands of a trial run on a real X11 desktop (started with --real-desktop): programs started as
// the user would start them, what the desktop shows, and checks of what the blocker did:
//
//   desktop-run <program> [argument …]   start a program on the display, outside the application
//   desktop-windows                      print the on-screen windows, front to back
//   desktop-screenshot <name>            write the screen to <name>.png in the run's output folder
//   desktop-expect running|ended <id>    check that the application of a desktop entry runs, or not
//   desktop-accessibility                print how many calls the run has made on the desktop's
//                                        accessibility bus (AT-SPI2) so far
//
// Launches and activations of applications are printed as they happen (their ends by the simulated
// desktop's commands, which print them on either desktop).
class TrialRealDesktopCommands : public TrialCommandArea {
public:
    // Where screenshots go in a trial run (else the run's root folder).
    static constexpr const char* outputVariable = "VESK_TRIAL_OUTPUT";

    explicit TrialRealDesktopCommands(std::function<VeskRuzavMacApp*()> app);

    void registerCommands(TrialCommandRegistry& registry) override;
    void attach() override;

private:
    static std::optional<QString> checkArguments(const QString& command, const QStringList& arguments);
    void run(int line, const QString& command, const QStringList& arguments);

    std::function<VeskRuzavMacApp*()> m_app;
    platform::ObserverToken m_launches;
    platform::ObserverToken m_activations;
};
