#pragma once

#include <functional>

// Why the application is asked to quit. Only the system's own reasons count as the session ending; a
// request from another process or from the user is just a request.
enum class QuitReason {
    request,       // the user, another process, a permitted road that has released the guard
    sessionEnding, // the desktop session ends: logout, restart or shutdown
    update,        // the updater installs a new version
};

// The three answers to a quit request.
enum class TerminateReply { now, cancel, later };

// Decides whether a quit may happen while protection must persist, and gives Safe Internet its last
// step before the process ends. Every quit passes through it except the single-instance and
// self-install exits, which end the process directly.
class QuitPolicy {
public:
    struct Hooks {
        // The relaunch guard: protection must persist, and whether a permitted road released it.
        std::function<bool()> sessionActive;
        std::function<bool()> allowsQuit;
        // The updater has prepared an install and is the one asking.
        std::function<bool()> isQuitFromUpdater;
        // The emergency quit: true when the application may quit now.
        std::function<bool()> requestEmergencyQuit;
        // Safe Internet's quit preparation: true when it will call the reply itself.
        std::function<bool(std::function<void()> reply)> prepareForQuit;
    };

    explicit QuitPolicy(Hooks hooks);

    // The answer to one request. With `later`, `proceed` is called once when the quit may go ahead.
    TerminateReply shouldTerminate(QuitReason reason, std::function<void()> proceed);

private:
    Hooks m_hooks;
};
