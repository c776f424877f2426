#pragma once

#include "platform/NotificationCenter.h"

#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace platform {
class Clock;
class Timer;
}

// Opens a referral web page in the default browser and waits until the application becomes active
// again, so that its owner can refresh what the page may have changed. One wait at a time: an open
// while a wait runs does nothing once the application has left the foreground; before that (the
// browser opened behind it) the new open ends the first wait as a return and takes its place. The wait ends at the first activation after the page was opened, or
// after returnTimeout on the clock; destroying the opener drops its wait without calling back. GUI thread.
class ReferralWebOpener {
public:
    static constexpr std::chrono::minutes returnTimeout{2};

    enum class Outcome {
        // The application became active again.
        returned,
        // No activation came within returnTimeout.
        timedOut,
        // The desktop refused to open the address: there is nothing to wait for.
        refused,
    };
    using Done = std::function<void(Outcome)>;

    // `openUrl` opens an address with the desktop (false when it refused); `defaultCenter` carries the
    // application's activation; `clock` times the wait. Without any of them, nothing is ever opened.
    ReferralWebOpener(std::function<bool(const QUrl&)> openUrl, platform::NotificationCenter* defaultCenter,
                      platform::Clock* clock);
    ~ReferralWebOpener();
    ReferralWebOpener(const ReferralWebOpener&) = delete;
    ReferralWebOpener& operator=(const ReferralWebOpener&) = delete;

    // Opens `url` and calls `done` once, when the wait ends. False, with nothing opened and `done` never
    // called, while another wait runs and the application has left the foreground, or without the
    // facilities.
    bool open(const QUrl& url, Done done);
    bool isWaiting() const { return m_waiting; }

private:
    void finish(Outcome outcome);

    std::function<bool(const QUrl&)> m_openUrl;
    platform::NotificationCenter* m_center;
    platform::Clock* m_clock;
    bool m_waiting = false;
    Done m_done;
    platform::ObserverToken m_activation;
    platform::ObserverToken m_resignation;
    // The application resigned the active state since the page was opened.
    bool m_leftForeground = false;
    std::unique_ptr<platform::Timer> m_timeout;
};
