#include "lock/EmergencyQuitController.h"

#include "blocking/EmergencyPass.h"
#include "protection/MacRelaunchRuzav.h"

#include "platform/Defaults.h"

namespace {

EmergencyQuitController* sharedEmergencyQuitController = nullptr;

QString lastUsedAccount() { return QString::fromLatin1(EmergencyQuitController::lastUsedAtKey); }
QString startedAccount() { return QString::fromLatin1(EmergencyQuitController::startedAtKey); }

// The two copies of each date: the standard defaults and the keychain, the later counting.
MirroredDate lastUse()
{
    return MirroredDate(QString::fromLatin1(EmergencyQuitController::keychainService), lastUsedAccount(),
                        MirroredDate::Keep::later);
}
MirroredDate start()
{
    return MirroredDate(QString::fromLatin1(EmergencyQuitController::keychainService), startedAccount(),
                        MirroredDate::Keep::later);
}

} // namespace

EmergencyQuitController::EmergencyQuitController(platform::Clock& clock, platform::Defaults& standardDefaults,
                                                 platform::Keychain& keychain, MacRelaunchRuzav& relaunchGuard,
                                                 std::function<bool()> isPersonal,
                                                 std::function<void()> quitApplication)
    : m_clock(clock)
    , m_defaults(standardDefaults)
    , m_keychain(keychain)
    , m_relaunchGuard(relaunchGuard)
    , m_isPersonal(std::move(isPersonal))
    , m_quitApplication(std::move(quitApplication))
{
}

EmergencyQuitController::~EmergencyQuitController() = default;

EmergencyQuitController* EmergencyQuitController::shared() { return sharedEmergencyQuitController; }

void EmergencyQuitController::setShared(EmergencyQuitController* instance) { sharedEmergencyQuitController = instance; }

void EmergencyQuitController::setTrustedNow(std::function<QDateTime()> trustedNow)
{
    m_trustedNow = std::move(trustedNow);
}

std::optional<QDateTime> EmergencyQuitController::lastUsedAt() const
{
    return lastUse().load(m_defaults, m_keychain);
}

std::optional<QDateTime> EmergencyQuitController::startedAt() const
{
    return start().loadWhenBoth(m_defaults, m_keychain);
}

QDateTime EmergencyQuitController::trustedNow() const
{
    const QDateTime now = m_clock.now();
    if (!m_trustedNow)
        return now;
    const QDateTime trusted = m_trustedNow();
    return trusted.isValid() ? trusted : now;
}

EmergencyQuitController::Decision EmergencyQuitController::decision() const
{
    if (!m_isPersonal())
        return Unavailable{};
    // The day's limit comes first, so that no start date, however old, finishes a second quit. A last
    // use after the trusted time refuses too: the clock was moved, and moving it back must not make
    // the day pass.
    if (const std::optional<QDateTime> lastUsed = lastUsedAt()) {
        const QDateTime trusted = trustedNow();
        const QDateTime availableAt = lastUsed->addSecs(oncePer.count());
        // Told on the clock the user sees: as far from now as it is from the trusted time.
        if (lastUsed->msecsTo(trusted) < qint64(oncePer.count()) * 1000)
            return Refuse{m_clock.now().addMSecs(trusted.msecsTo(availableAt))};
    }
    if (const std::optional<QDateTime> started = startedAt()) {
        const qint64 elapsed = started->msecsTo(m_clock.now());
        if (elapsed >= 0 && elapsed < qint64(countdown.count()) * 1000)
            return Running{double(countdown.count()) - double(elapsed) / 1000.0};
        if (elapsed >= 0 && elapsed < qint64(honouredUntil.count()) * 1000)
            return Expired{};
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
    storeStart(std::nullopt);
    if (std::holds_alternative<Idle>(now) && m_presenter.confirmStart) {
        m_presenter.confirmStart([this](bool start) {
            if (!start || !std::holds_alternative<Idle>(decision()))
                return;
            storeStart(m_clock.now());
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
        storeStart(std::nullopt);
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
    storeStart(std::nullopt);
    if (m_presenter.hidePanel)
        m_presenter.hidePanel();
}

bool EmergencyQuitController::finishQuit()
{
    m_timer.reset();
    if (m_presenter.hidePanel)
        m_presenter.hidePanel();
    storeLastUse(trustedNow());
    storeStart(std::nullopt);
    m_relaunchGuard.allowQuit();
    return true;
}

void EmergencyQuitController::storeLastUse(const QDateTime& at)
{
    lastUse().save(at, m_defaults, m_keychain);
}

void EmergencyQuitController::storeStart(const std::optional<QDateTime>& at)
{
    start().save(at, m_defaults, m_keychain);
}
