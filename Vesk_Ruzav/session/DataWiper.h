#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
class Defaults;
class DnsSettingsManager;
class Keychain;
class Paths;
class ProcessLauncher;
} // namespace platform

// Removes the application's local data so that the next launch behaves as a first launch, and starts a
// fresh copy of the application: the end of every sign-out with erase.
//
// What is removed, in order: the application's Keychain items (the PIN record, the session tokens and
// the device role always; with a full wipe also the device identifier and every item of the
// uninstall-protection and legacy application services), its files and folders under the platform's
// folders, and the whole standard-defaults domain. Every removal ignores its errors, so the wipe always
// runs to its end. Nothing outside the platform's folders is ever removed. GUI thread only.
class DataWiper {
public:
    struct Services {
        platform::Keychain& keychain;
        // The standard defaults: the domain named by the main bundle's identifier.
        platform::Defaults& standardDefaults;
        const platform::Paths& paths;
        QString bundleIdentifier;
        // The program the relaunch starts: the bundle's executable (Contents/MacOS/<name>) when running
        // from a bundle, else the running executable.
        QString relaunchProgram;
        platform::ProcessLauncher& launcher;
        // Asks the application to terminate (through its quit policy).
        std::function<void()> terminate;
        // Resets the prayer widget's input files and reloads its timelines; optional.
        std::function<void()> resetWidgetInputs;
        // Runs last: services that keep wiped data in memory forget it (so that no later save brings it
        // back) and remove their files outside the folders above (the mindful pause's statistics and
        // archive); optional.
        std::function<void()> eraseKeptData;
    };

    explicit DataWiper(Services services);
    // Replaces the last step of wipeAll, for services built after the wiper.
    void setEraseKeptData(std::function<void()> eraseKeptData) { m_services.eraseKeptData = std::move(eraseKeptData); }
    DataWiper(const DataWiper&) = delete;
    DataWiper& operator=(const DataWiper&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static DataWiper* shared();
    static void setShared(DataWiper* instance);

    // Deletes the application's Keychain items from both stores; `full` adds the device identifier and
    // the services no other component uses. Every other item (the PIN lockout, the uninstall-protection
    // snapshot, ...) stays.
    void wipeKeychain(bool full);
    // Removes the application's files and folders (missing ones are skipped), then resets the widget's
    // input files.
    void wipeFiles();
    // wipeKeychain(full), wipeFiles, removes the whole standard-defaults domain, then eraseKeptData.
    void wipeAll(bool full);
    // Starts a fresh copy of the application three seconds from now, through the shell; the program
    // path reaches the shell as a positional argument, never inside the command text. A failure to
    // start is ignored.
    void relaunch();
    // The sign-out's wipe: wipeAll(false), relaunch, then asks the application to terminate.
    void wipeAndRelaunch();

    // When the loaded manager holds DNS settings, removes its configuration from the system preferences
    // and runs `continuation` in the removal's completion, whatever its outcome (a refusal, such as a
    // lock on Safe Internet, is written to the console); when it holds none, runs
    // `continuation` at once. The caller must have loaded the manager's preferences first.
    static void removeDNSSettings(platform::DnsSettingsManager& manager, std::function<void()> continuation);
    // The same operation under its other name.
    static void removeDNSConfigurationThen(platform::DnsSettingsManager& manager, std::function<void()> continuation)
    {
        removeDNSSettings(manager, std::move(continuation));
    }

    // The shell command of the relaunch: "/bin/sh" with these arguments.
    static QStringList relaunchArguments(const QString& program);

private:
    Services m_services;
};

// Queues `work` to the GUI thread (the application object's thread); it runs from the event loop, never
// within this call.
void runOnMainActor(std::function<void()> work);
