#include "lock/EmergencyQuitController.h"

#include "account/KeychainAccess.h"
#include "protection/MacRelaunchRuzav.h"

#include "platform/Defaults.h"

#include <QLocale>
#include <QTimeZone>

#include <cmath>

namespace {

EmergencyQuitController* sharedInstance = nullptr;

QString lastUsedAccount() { return QString::fromLatin1(EmergencyQuitController::lastUsedAtKey); }

// The keychain copy: UTF-8 text of the seconds since 1970, a plain decimal number with nothing around it.
std::optional<QDateTime> keychainDate(platform::Keychain& keychain)
{
    const KeychainReadResult read =
        keychainReadData(keychain, QString::fromLatin1(EmergencyQuitController::keychainService), lastUsedAccount());
    if (read.status != platform::keychain::success || !read.data)
        return std::nullopt;
    const QString text = QString::fromUtf8(*read.data);
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || std::abs(seconds) > 1e14)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0), QTimeZone::utc());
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

EmergencyQuitController* EmergencyQuitController::shared() { return sharedInstance; }

void EmergencyQuitController::setShared(EmergencyQuitController* instance) { sharedInstance = instance; }

void EmergencyQuitController::setTrustedNow(std::function<QDateTime()> trustedNow)
{
    m_trustedNow = std::move(trustedNow);
}

std::optional<QDateTime> EmergencyQuitController::lastUsedAt() const
{
    const std::optional<QDateTime> mirrored = keychainDate(m_keychain);
    const std::optional<QDateTime> stored = m_defaults.date(lastUsedAccount());
    if (!mirrored || !stored)
        return mirrored ? mirrored : stored;
    return std::max(*mirrored, *stored);
}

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
    // A last use in the future refuses too: the clock was moved, and moving it back must not make the
    // day pass.
    if (const std::optional<QDateTime> lastUsed = lastUsedAt()) {
        if (lastUsed->msecsTo(now) < qint64(oncePer.count()) * 1000)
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
    const QDateTime now = m_clock.now();
    const QDateTime trusted = m_trustedNow ? m_trustedNow() : now;
    storeLastUse(trusted.isValid() ? std::max(now, trusted) : now);
    m_defaults.remove(QString::fromLatin1(startedAtKey));
    m_relaunchGuard.allowQuit();
    return true;
}

void EmergencyQuitController::storeLastUse(const QDateTime& at)
{
    // The keychain copy first: it is the one a user cannot simply edit.
    const QByteArray text =
        QByteArray::number(double(at.toMSecsSinceEpoch()) / 1000.0, 'f', QLocale::FloatingPointShortest);
    keychainWriteData(m_keychain, text, QString::fromLatin1(keychainService), lastUsedAccount(),
                      QString::fromLatin1(platform::keychain::accessibleAfterFirstUnlock));
    m_defaults.set(lastUsedAccount(), at);
}
