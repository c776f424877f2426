#include "lock/EmergencyQuitController.h"

#include "protection/MacRelaunchRuzav.h"

#include "platform/Defaults.h"

namespace {

EmergencyQuitController* sharedInstance = nullptr;

} // namespace

EmergencyQuitController::EmergencyQuitController(platform::Clock& clock, platform::Defaults& standardDefaults,
                                                 MacRelaunchRuzav& relaunchGuard, std::function<bool()> isPersonal,
                                                 std::function<void()> quitApplication)
    : m_clock(clock)
    , m_defaults(standardDefaults)
    , m_relaunchGuard(relaunchGuard)
    , m_isPersonal(std::move(isPersonal))
    , m_quitApplication(std::move(quitApplication))
{
}

EmergencyQuitController::~EmergencyQuitController() = default;

EmergencyQuitController* EmergencyQuitController::shared() { return sharedInstance; }

void EmergencyQuitController::setShared(EmergencyQuitController* instance) { sharedInstance = instance; }

EmergencyQuitController::Decision EmergencyQuitController::decision() const
{
    if (!m_isPersonal())
        return Unavailable{};
    const QDateTime now = m_clock.now();
    if (const std::optional<QDateTime> started = m_defaults.date(QString::fromLatin1(startedAtKey))) {
        const qint64 elapsed = started->msecsTo(now);
        if (elapsed >= 0 && elapsed < qint64(countdown.count()) * 1000)
            return Running{double(countdown.count()) - double(elapsed) / 1000.0};
        if (elapsed >= 0 && elapsed < qint64(honouredUntil.count()) * 1000)
            return Expired{};
    }
    if (const std::optional<QDateTime> lastUsed = m_defaults.date(QString::fromLatin1(lastUsedAtKey))) {
        const qint64 since = lastUsed->msecsTo(now);
        if (since >= 0 && since < qint64(oncePer.count()) * 1000)
            return Refuse{lastUsed->addSecs(oncePer.count())};
    }
    return Idle{};
}

bool EmergencyQuitController::requestQuit()
{
    const Decision now = decision();
    if (const auto* running = std::get_if<Running>(&now)) {
        if (m_presenter.showPanel)
            m_presenter.showPanel(running->remaining);
        return false;
    }
    if (const auto* refuse = std::get_if<Refuse>(&now)) {
        if (m_presenter.showAlreadyUsed)
            m_presenter.showAlreadyUsed(refuse->availableAt);
        return false;
    }
    if (std::holds_alternative<Expired>(now))
        return finishQuit();
    m_defaults.remove(QString::fromLatin1(startedAtKey));
    if (std::holds_alternative<Idle>(now) && m_presenter.confirmStart) {
        m_presenter.confirmStart([this](bool start) {
            if (!start || !std::holds_alternative<Idle>(decision()))
                return;
            m_defaults.set(QString::fromLatin1(startedAtKey), m_clock.now());
            m_defaults.synchronize();
            startCountdown();
        });
    }
    return false;
}

void EmergencyQuitController::restoreAtLaunch()
{
    const Decision now = decision();
    if (std::holds_alternative<Running>(now)) {
        startCountdown();
    } else if (std::holds_alternative<Expired>(now)) {
        finishQuit();
        m_quitApplication();
    } else {
        m_defaults.remove(QString::fromLatin1(startedAtKey));
    }
}

void EmergencyQuitController::startCountdown()
{
    m_timer = m_clock.repeating(tickInterval, [this] { tick(); });
    tick();
}

void EmergencyQuitController::tick()
{
    const Decision now = decision();
    if (const auto* running = std::get_if<Running>(&now)) {
        if (m_presenter.showPanel)
            m_presenter.showPanel(running->remaining);
    } else if (std::holds_alternative<Expired>(now)) {
        finishQuit();
        m_quitApplication();
    } else {
        cancelCountdown();
    }
}

void EmergencyQuitController::cancelCountdown()
{
    m_timer.reset();
    m_defaults.remove(QString::fromLatin1(startedAtKey));
    if (m_presenter.hidePanel)
        m_presenter.hidePanel();
}

bool EmergencyQuitController::finishQuit()
{
    m_timer.reset();
    if (m_presenter.hidePanel)
        m_presenter.hidePanel();
    m_defaults.set(QString::fromLatin1(lastUsedAtKey), m_clock.now());
    m_defaults.remove(QString::fromLatin1(startedAtKey));
    m_relaunchGuard.allowQuit();
    return true;
}
