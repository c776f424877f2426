/*
 * Derives the texts, colour and next step of one status card from a protection level, an enabled
 * flag, a lock and two health flags. state() folds the level, the enabled flag and the health
 * flags into a single State, and the display getters work from that, so for the same inputs they
 * agree with each other. No derived value is stored: the setters and the monitor's callback emit
 * changed(), and readers compute everything afresh. The environment has to be installed with
 * setEnvironment before a model is built by the QML constructor, because the constructor takes a
 * copy.
 */
#include "home/SafeInternetStatusCardModel.h"

#include "safe-internet/SafeInternetMonitor.h"

#include "platform/Analytics.h"

namespace {

// Built on first use, so it does not depend on the initialisation order of other globals. Until
// setEnvironment assigns it, its functions are empty and analytics is null, which is why the model
// tests each one before using it.
SafeInternetStatusCardEnvironment& sharedSafeInternetStatusCardModelEnvironment()
{
    static SafeInternetStatusCardEnvironment environment;
    return environment;
}

// The level's case name, as the home screen hands it over.
const struct {
    ProtectionLevel level;
    const char* name;
} caseNames[] = {
    {ProtectionLevel::none, "none"},
    {ProtectionLevel::strong, "strong"},
    {ProtectionLevel::moderate, "moderate"},
    {ProtectionLevel::weak, "weak"},
};

} // namespace

// The lambdas keep a reference to the monitor and the analytics client is held as a bare pointer,
// so both must outlive every model built over this environment.
SafeInternetStatusCardEnvironment SafeInternetStatusCardEnvironment::over(SafeInternetMonitor& monitor,
                                                                          platform::AnalyticsClient& analytics)
{
    SafeInternetStatusCardEnvironment environment;
    environment.isPaused = [&monitor] { return monitor.isPaused(); };
    environment.isCutOff = [&monitor] { return monitor.isCutOff(); };
    environment.observe = [&monitor](QObject* receiver, std::function<void()> changed) {
        // Passing the receiver as the context object makes Qt drop the connection when the
        // receiver is destroyed. The callback captures a bare model pointer, so without this it
        // could run on a dead model.
        QObject::connect(&monitor, &SafeInternetMonitor::isPausedChanged, receiver, changed);
        QObject::connect(&monitor, &SafeInternetMonitor::isCutOffChanged, receiver, changed);
    };
    environment.analytics = &analytics;
    return environment;
}

SafeInternetStatusCardModel::SafeInternetStatusCardModel(QObject* parent)
    : SafeInternetStatusCardModel(sharedSafeInternetStatusCardModelEnvironment(), parent)
{
}

SafeInternetStatusCardModel::SafeInternetStatusCardModel(SafeInternetStatusCardEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    if (m_env.observe)
        m_env.observe(this, [this] { emit changed(); });
}

// Reaches only models built afterwards; existing ones keep their own copy and the connections they
// made with it.
void SafeInternetStatusCardModel::setEnvironment(SafeInternetStatusCardEnvironment environment)
{
    sharedSafeInternetStatusCardModelEnvironment() = std::move(environment);
}

QString SafeInternetStatusCardModel::selectedProtectionText() const
{
    for (const auto& c : caseNames) {
        if (c.level == m_level)
            return QString::fromLatin1(c.name);
    }
    return {};
}

// Case names are tried first, then raw values, so a text that fits both counts as a case name.
// Both routes end in the overload below, which decides whether changed() is emitted.
void SafeInternetStatusCardModel::setSelectedProtection(const QString& level)
{
    for (const auto& c : caseNames) {
        if (level == QLatin1String(c.name)) {
            setSelectedProtection(c.level);
            return;
        }
    }
    if (const std::optional<ProtectionLevel> parsed = protectionLevelFromRawValue(level))
        setSelectedProtection(*parsed);
}

void SafeInternetStatusCardModel::setSelectedProtection(ProtectionLevel level)
{
    // The properties share one signal, so a single emission makes bound QML read them all again;
    // an equal value is dropped to avoid that.
    if (level == m_level)
        return;
    m_level = level;
    emit changed();
}

void SafeInternetStatusCardModel::setEnabled(bool enabled)
{
    if (enabled == m_isEnabled)
        return;
    m_isEnabled = enabled;
    emit changed();
}

// The order of the tests is the precedence. No level means off whatever the other flags say, and a
// level without the enabled flag is pendingSetup. The cut-off flag counts only while paused:
// strong, enabled, paused and cut off gives cutOff, but the same with isPaused false gives on. A
// missing isPaused function reads as not paused, a missing isCutOff as not cut off.
SafeInternetStatusCardModel::State SafeInternetStatusCardModel::state() const
{
    if (m_level == ProtectionLevel::none)
        return State::off;
    if (!m_isEnabled)
        return State::pendingSetup;
    if (!(m_env.isPaused && m_env.isPaused()))
        return State::on;
    return m_env.isCutOff && m_env.isCutOff() ? State::cutOff : State::paused;
}

QString SafeInternetStatusCardModel::stateText() const
{
    switch (state()) {
    case State::off:
        return QStringLiteral("off");
    case State::pendingSetup:
        return QStringLiteral("pendingSetup");
    case State::on:
        return QStringLiteral("on");
    case State::paused:
        return QStringLiteral("paused");
    case State::cutOff:
        return QStringLiteral("cutOff");
    }
    return {};
}

bool SafeInternetStatusCardModel::isFiltering() const
{
    const State s = state();
    return s == State::on || s == State::paused || s == State::cutOff;
}

void SafeInternetStatusCardModel::setLocked(bool locked)
{
    if (locked == m_isLocked)
        return;
    m_isLocked = locked;
    emit changed();
}

QString SafeInternetStatusCardModel::tint() const
{
    switch (state()) {
    case State::off:
    case State::pendingSetup:
        return QStringLiteral("blue");
    case State::on:
        return QStringLiteral("green");
    case State::paused:
    case State::cutOff:
        return QStringLiteral("orange");
    }
    return {};
}

QString SafeInternetStatusCardModel::pillIcon() const
{
    switch (state()) {
    case State::on:
        return QStringLiteral("bolt.fill");
    case State::paused:
    case State::cutOff:
        return QStringLiteral("pause.fill");
    default:
        return {};
    }
}

QString SafeInternetStatusCardModel::pillText() const
{
    switch (state()) {
    case State::on:
        return QStringLiteral("PROTECTED");
    case State::paused:
    case State::cutOff:
        return QStringLiteral("Paused");
    default:
        return QStringLiteral("Off");
    }
}

// Filtering implies a level other than none, so the raw value shown here always names a real
// choice.
QString SafeInternetStatusCardModel::title() const
{
    return isFiltering() ? protectionLevelRawValue(m_level) : QStringLiteral("Safe Internet");
}

QString SafeInternetStatusCardModel::subtitle() const
{
    switch (state()) {
    case State::off:
    case State::pendingSetup:
        return QStringLiteral("Filter harmful domains across every app before they ever load");
    case State::on:
        return QStringLiteral("Safe Internet is active across every app on this device");
    case State::paused:
        return QStringLiteral("Paused until Vesk DNS is reachable again. It resumes automatically.");
    case State::cutOff:
        return QStringLiteral("Vesk DNS is unreachable on this network, so the internet is blocked until it answers.");
    }
    return {};
}

QString SafeInternetStatusCardModel::actionLabel() const
{
    switch (state()) {
    case State::off:
        return QStringLiteral("Secure Now");
    case State::pendingSetup:
        return QStringLiteral("Finish Setup");
    default:
        return QStringLiteral("Change");
    }
}

void SafeInternetStatusCardModel::tap()
{
    // The lock is tested before anything else, so a tap on a locked card is not recorded either.
    if (isLocked())
        return;
    if (m_env.analytics)
        m_env.analytics->capture(QString::fromLatin1(tappedEvent), {});
    // Only pendingSetup leads to the tutorial; off, on, paused and cutOff all lead to the level
    // choice, matching the "Secure Now" and "Change" labels.
    if (state() == State::pendingSetup)
        emit openTutorial();
    else
        emit openLevelChoice();
}
