/*
 * Plays a short timed sequence on two one-shot timers that appear starts together, so both delays
 * count from the same moment. Progress and phase reach the screen through setters that signal only
 * on a real change, and dropping the two timer members is how disappear cancels the rest.
 */
#include "onboarding/ScreenTimeLoadingModel.h"

#include "platform/Clock.h"

namespace {

platform::Clock& clockOf(const std::optional<IntroStepEnvironment>& env)
{
    // Static, so the returned reference stays valid after the call; also used when the environment
    // has a null clock.
    static platform::SystemClock systemClock;
    return env && env->clock ? *env->clock : systemClock;
}

} // namespace

ScreenTimeLoadingModel::ScreenTimeLoadingModel(QObject* parent)
    : ScreenTimeLoadingModel(IntroStepEnvironment::shared(), parent)
{
}

ScreenTimeLoadingModel::ScreenTimeLoadingModel(std::optional<IntroStepEnvironment> environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
}

ScreenTimeLoadingModel::~ScreenTimeLoadingModel() = default;

void ScreenTimeLoadingModel::appear()
{
    if (m_completion && m_completion->isActive())
        return; // already running
    if (m_env)
        m_env->capture(QStringLiteral("onboard_loading_report_viewed"));
    // An earlier showing may have left phase 1 and progress 1.0, so both go back first.
    setPhase(0);
    setProgress(0.4);
    platform::Clock& clock = clockOf(m_env);
    m_preparing = clock.singleShot(preparingDelay, [this] {
        setPhase(1);
        setProgress(1.0);
    });
    m_completion = clock.singleShot(completionDelay, [this] {
        m_preparing.reset();
        emit completed();
    });
}

void ScreenTimeLoadingModel::disappear()
{
    m_preparing.reset();
    m_completion.reset();
}

void ScreenTimeLoadingModel::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
}

void ScreenTimeLoadingModel::setPhase(int phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}
