#pragma once

#include "blocking/EmergencyClockFloor.h"
#include "blocking/EmergencyPass.h"

#include "platform/NotificationCenter.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>

class BlockerEngine;
class BlockingServices;
class SessionControl;

namespace platform {
class Clock;
class Platform;
class Timer;
} // namespace platform

// The one live owner of the emergency pass. It turns the stored dates and the trusted time into the
// published decision, keeps the pass flag that enforcement reads in step with it (posting
// "veskBlockingPolicyChanged" whenever the flag flips), starts a pass when the weekly pass is claimed
// or a support code is redeemed, and ticks once a second while a pass runs so that the countdown moves
// and the pass ends on time. It refreshes on every "veskBlockingPolicyChanged". GUI thread only.
//
// Starting a pass ends the stored instant sessions for good, stops today's running daily schedules
// until their next occurrence and pauses usage accrual; its end resumes accrual. The expiry is stamped
// and judged with the trusted time, and a pass never has more than one pass length of it left,
// whatever the stored expiry says.
class EmergencyPassManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application's pass manager is handed to the screens")
    Q_PROPERTY(State state READ state NOTIFY decisionChanged)
    Q_PROPERTY(double remaining READ remaining NOTIFY decisionChanged)
    Q_PROPERTY(bool canClaim READ canClaim NOTIFY decisionChanged)
    Q_PROPERTY(bool canRedeem READ canRedeem NOTIFY decisionChanged)
    // Invalid while the weekly pass can be claimed.
    Q_PROPERTY(QDateTime claimAvailableAt READ claimAvailableAt NOTIFY decisionChanged)
    // The countdown of a running pass ("%d:%02d").
    Q_PROPERTY(QString timeText READ timeText NOTIFY decisionChanged)
    // A running pass with a minute or less left.
    Q_PROPERTY(bool endingSoon READ endingSoon NOTIFY decisionChanged)

public:
    enum class State { Active, Idle, Unavailable };
    Q_ENUM(State)
    enum class RedeemResult { Success, AlreadyUsedToday, PassRunning, Expired, Invalid, PassUnavailable, LockedOut };
    Q_ENUM(RedeemResult)

    // What the support-code check says of a typed code at a time.
    enum class SupportCodeMatch { today, neighbouringDay, noMatch };
    using SupportCodeCheck = std::function<SupportCodeMatch(const QString& code, const QDateTime& at)>;
    // The PIN lockout that every code field shares: while it runs no code is looked at; a wrong code
    // counts one failure.
    struct CodeLockout {
        std::function<bool()> isLockedOut;
        std::function<void()> registerFailure;
    };

    static constexpr std::chrono::seconds tickInterval{1};
    static constexpr double endingSoonSeconds = 60;
    static constexpr const char* guardedItemsKey = "mindful_pause_guarded_apps";

    // `isPersonal` reads the Mac's role. Creation refreshes once and starts listening for
    // "veskBlockingPolicyChanged".
    EmergencyPassManager(platform::Platform& platform, BlockingServices& blocking, BlockerEngine& engine,
                         SessionControl& sessions, EmergencyClockFloor& clockFloor, std::function<bool()> isPersonal,
                         QObject* parent = nullptr);
    ~EmergencyPassManager() override;

    static EmergencyPassManager* shared();
    static void setShared(EmergencyPassManager* instance);

    void setSupportCodeCheck(SupportCodeCheck check) { m_supportCodeCheck = std::move(check); }
    // Told when a support code has started a pass (so that it is not accepted again).
    void setSupportCodeUsed(std::function<void(const QString& code, const QDateTime& at)> used)
    {
        m_supportCodeUsed = std::move(used);
    }
    void setCodeLockout(CodeLockout lockout) { m_lockout = std::move(lockout); }

    const EmergencyPass::Decision& decision() const { return m_decision; }
    State state() const;
    double remaining() const { return m_decision.remaining; }
    bool canClaim() const { return m_decision.canClaim; }
    bool canRedeem() const { return m_decision.canRedeem; }
    QDateTime claimAvailableAt() const { return m_decision.claimAvailableAt.value_or(QDateTime()); }
    QString timeText() const { return timeText(m_decision.remaining); }
    bool endingSoon() const;
    bool isTicking() const { return m_timer != nullptr; }
    platform::Clock& clock() const;

    // The seconds left as "%d:%02d": clamped at 0, rounded up to a whole second, minutes not limited.
    static QString timeText(double seconds);

    // Recomputes the decision from the stored dates and the trusted time, and applies it.
    Q_INVOKABLE void refresh();
    // Starts the weekly pass when the published decision allows it.
    Q_INVOKABLE bool claim();
    // Starts a pass with today's code from support.
    Q_INVOKABLE EmergencyPassManager::RedeemResult redeemSupportCode(const QString& code);
    // Whether anything is enforced now, so that a pass would pause something.
    Q_INVOKABLE bool hasAnythingToPause() const;

    // The stop step of a pass that starts at `now`.
    void stopScheduledBlocksForToday(const QDateTime& now);

signals:
    void decisionChanged();

private:
    void apply(const EmergencyPass::Decision& decision);
    void startPass(const EmergencyClockFloor::Reading& reading);
    void postPolicyChanged();

    platform::Platform& m_platform;
    BlockingServices& m_blocking;
    BlockerEngine& m_engine;
    SessionControl& m_sessions;
    EmergencyClockFloor& m_floor;
    std::function<bool()> m_isPersonal;
    SupportCodeCheck m_supportCodeCheck;
    std::function<void(const QString&, const QDateTime&)> m_supportCodeUsed;
    CodeLockout m_lockout;
    EmergencyPass::Decision m_decision;
    std::unique_ptr<platform::Timer> m_timer;
    platform::ObserverToken m_observer;
};
