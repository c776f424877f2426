#include "lock/EmergencyQuitController.h"

#include "blocking/EmergencyPass.h"
#include "protection/MacRelaunchRuzav.h"

#include "account/KeychainAccess.h"
#include "platform/Defaults.h"
#include "platform/Keychain.h"

#include <QFile>

#include <algorithm>

namespace {

EmergencyQuitController* sharedEmergencyQuitController = nullptr;

QString lastUsedAccount() { return QString::fromLatin1(EmergencyQuitController::lastUsedAtKey); }
QString startedAccount() { return QString::fromLatin1(EmergencyQuitController::startedAtKey); }
QString bootAccount() { return QString::fromLatin1(EmergencyQuitController::lastUsedBootKey); }
QString quitService() { return QString::fromLatin1(EmergencyQuitController::keychainService); }

// "<boot id>/<milliseconds>": the boot and the monotonic count of a use.
std::optional<std::pair<QString, qint64>> parseBootStamp(const QString& text)
{
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    bool ok = false;
    const qint64 count = text.mid(slash + 1).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return std::make_pair(text.left(slash), count);
}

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

QString EmergencyQuitController::systemBootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.read(64)).trimmed();
}

std::optional<qint64> EmergencyQuitController::countedSinceUse() const
{
    QList<QString> copies;
    if (const std::optional<QString> text = m_defaults.string(bootAccount()))
        copies << *text;
    if (const std::optional<QByteArray> data = keychainReadData(m_keychain, quitService(), bootAccount()).data)
        copies << QString::fromUtf8(*data);
    const QString boot = m_bootId ? m_bootId() : QString();
    const qint64 uptime = m_clock.elapsed().count();
    std::optional<qint64> least;
    for (const QString& copy : copies) {
        const auto stamp = parseBootStamp(copy);
        if (!stamp || stamp->first != boot)
            continue;
        // A count that reads less than the stamp started again: only the time since then is known.
        const qint64 counted = uptime >= stamp->second ? uptime - stamp->second : uptime;
        least = least ? std::min(*least, counted) : counted;
    }
    return least;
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
        const qint64 day = qint64(oncePer.count()) * 1000;
        // Left of the day by the trusted time and, within the use's boot, by the monotonic count; the
        // longer counts, told on the clock the user sees.
        qint64 left = trusted.msecsTo(lastUsed->addMSecs(day));
        if (const std::optional<qint64> counted = countedSinceUse())
            left = std::max(left, day - *counted);
        if (left > 0)
            return Refuse{m_clock.now().addMSecs(left)};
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
    const QString stamp = (m_bootId ? m_bootId() : QString()) + QLatin1Char('/')
        + QString::number(m_clock.elapsed().count());
    keychainWriteData(m_keychain, stamp.toUtf8(), quitService(), bootAccount(),
                      QString::fromLatin1(platform::keychain::accessibleAfterFirstUnlock));
    m_defaults.set(bootAccount(), stamp);
}

void EmergencyQuitController::storeStart(const std::optional<QDateTime>& at)
{
    start().save(at, m_defaults, m_keychain);
}
