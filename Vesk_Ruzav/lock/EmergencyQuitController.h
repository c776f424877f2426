#pragma once

#include "platform/Clock.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class DeviceRoleStore;
class MacRelaunchRuzav;

namespace platform {
class Defaults;
class Keychain;
} // namespace platform

// The one way for the user of a personal Mac to quit while protection must persist: after confirming, a
// five-minute countdown runs with blocking still on; when it ends the relaunch guard is released and the
// application quits. Once per 86,400 seconds. The confirmation, the already-used message and the
// countdown panel are the presenter's; without one a quit is simply refused. GUI thread only.
//
// The date of the last use is kept twice, in the standard defaults and in a keychain copy (service
// `keychainService`, the defaults key as account, the seconds since 1970 as decimal text); the later of
// the two counts, so removing or moving back one copy gives nothing. The use is stamped with the
// trusted time and the day is judged by it (see setTrustedNow), so moving the clock either way does
// not make a day pass; a last use after the trusted time refuses like a recent one. A use also keeps the
// machine's monotonic count then (Clock::elapsed) with the boot it belongs to (`lastUsedBootKey`, text
// "<boot id>/<milliseconds>", kept the same two ways): within that boot the day must also have gone by
// on the count, which no setting of the clock moves, the copy that has counted less deciding. After a
// reboot the count cannot tell how long the machine was off, and the trusted time alone judges. The
// day's limit is checked before any countdown. The start of a countdown is kept the same two ways, and counts only
// while both copies are there (the later of the two), so a start date written into the defaults alone
// never finishes a quit.
class EmergencyQuitController {
public:
    static constexpr std::chrono::seconds countdown{300};
    static constexpr std::chrono::seconds honouredUntil{360};
    static constexpr std::chrono::seconds oncePer{86400};
    static constexpr std::chrono::seconds tickInterval{1};
    static constexpr const char* startedAtKey = "emergencyQuit.startedAt";
    static constexpr const char* lastUsedAtKey = "emergencyQuit.lastUsedAt";
    static constexpr const char* keychainService = "com.quorle.veskruzav.emergencyQuit";
    static constexpr const char* lastUsedBootKey = "emergencyQuit.lastUsedBoot";

    // The identity of the machine's current boot; empty when it cannot be told.
    using BootId = std::function<QString()>;
    // The kernel's boot id.
    static QString systemBootId();

    struct Running {
        double remaining = 0; // seconds
        bool operator==(const Running&) const = default;
    };
    struct Refuse {
        QDateTime availableAt;
        bool operator==(const Refuse&) const = default;
    };
    struct Unavailable {
        bool operator==(const Unavailable&) const = default;
    };
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct Expired {
        bool operator==(const Expired&) const = default;
    };
    using Decision = std::variant<Running, Refuse, Unavailable, Idle, Expired>;

    // What the user sees. `confirmStart` answers later (true: start the countdown).
    struct Presenter {
        std::function<void(std::function<void(bool start)> answer)> confirmStart;
        std::function<void(const QDateTime& availableAt)> showAlreadyUsed;
        std::function<void(double remaining)> showPanel;
        std::function<void()> hidePanel;
    };

    // `isPersonal` reads the Mac's role; `quitApplication` asks the application to quit once the
    // countdown has released the guard.
    EmergencyQuitController(platform::Clock& clock, platform::Defaults& standardDefaults, platform::Keychain& keychain,
                            MacRelaunchRuzav& relaunchGuard, std::function<bool()> isPersonal,
                            std::function<void()> quitApplication);
    ~EmergencyQuitController();

    static EmergencyQuitController* shared();
    static void setShared(EmergencyQuitController* instance);

    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }
    // The time a clock moved either way cannot move (the emergency pass's clock floor); the clock's own
    // time until one is given. A use is stamped with it and the once-a-day rule judged by it; the
    // countdown runs on the clock.
    void setTrustedNow(std::function<QDateTime()> trustedNow);
    // The boot the monotonic count belongs to; the kernel's until set.
    void setBootId(BootId bootId) { m_bootId = std::move(bootId); }

    Decision decision() const;
    // True when the application may quit now.
    bool requestQuit();
    void restoreAtLaunch();
    void cancelCountdown();
    bool isCountingDown() const { return m_timer != nullptr; }
    // The last use: the later of the defaults value and the keychain copy; a copy that cannot be read
    // counts as absent.
    std::optional<QDateTime> lastUsedAt() const;
    // The start of the running countdown: the later of the two copies, none unless both can be read.
    std::optional<QDateTime> startedAt() const;

private:
    void startCountdown();
    void tick();
    bool finishQuit();
    void storeLastUse(const QDateTime& at);
    // Writes the start to both copies, or removes both.
    void storeStart(const std::optional<QDateTime>& at);
    QDateTime trustedNow() const;
    // The milliseconds the monotonic count has measured since the last use in this boot, the least of
    // the stored copies; none when no copy belongs to this boot.
    std::optional<qint64> countedSinceUse() const;

    platform::Clock& m_clock;
    platform::Defaults& m_defaults;
    platform::Keychain& m_keychain;
    MacRelaunchRuzav& m_relaunchGuard;
    std::function<bool()> m_isPersonal;
    std::function<void()> m_quitApplication;
    std::function<QDateTime()> m_trustedNow;
    BootId m_bootId = systemBootId;
    Presenter m_presenter;
    std::unique_ptr<platform::Timer> m_timer;
};
