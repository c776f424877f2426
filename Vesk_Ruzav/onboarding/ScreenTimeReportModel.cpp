/*
 * Derives the report's figures from two raw answers and sends the events of whichever of two
 * screens is showing. No result is stored: each getter runs analysis afresh, so the figures cannot
 * fall out of step with the answers, and they read 0 while an answer is missing or unknown. The
 * screen name and both answers have to be set before appear, which otherwise sends nothing or
 * picks the wrong event.
 */
#include "onboarding/ScreenTimeReportModel.h"

ScreenTimeReportModel::ScreenTimeReportModel(QObject* parent)
    : ScreenTimeReportModel(IntroStepEnvironment::shared(), parent)
{
}

ScreenTimeReportModel::ScreenTimeReportModel(std::optional<IntroStepEnvironment> environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
}

void ScreenTimeReportModel::setScreen(const QString& screen)
{
    if (screen == m_screen)
        return;
    m_screen = screen;
    emit screenChanged();
}

void ScreenTimeReportModel::setScreenTime(const QString& raw)
{
    if (raw == m_screenTime)
        return;
    m_screenTime = raw;
    emit analysisChanged();
}

void ScreenTimeReportModel::setAgeGroup(const QString& raw)
{
    if (raw == m_ageGroup)
        return;
    m_ageGroup = raw;
    emit analysisChanged();
}

std::optional<ScreenTimeAnalysis> ScreenTimeReportModel::analysis() const
{
    const std::optional<ScreenTimeRange> range = ScreenTimeRange::fromRawValue(m_screenTime);
    const std::optional<AgeGroup> age = AgeGroup::fromRawValue(m_ageGroup);
    if (!range || !age)
        return std::nullopt;
    return ScreenTimeAnalysis::compute(*range, *age);
}

void ScreenTimeReportModel::appear()
{
    // A report without both answers shows nothing, and nothing is reported as viewed.
    if (m_env && valid())
        m_env->capture(isGoodNews() ? QStringLiteral("onboard_good_news_viewed")
                                    : QStringLiteral("onboard_analysis_report_viewed"));
}

void ScreenTimeReportModel::continueTapped()
{
    if (m_done || !valid())
        return;
    // Never reset, so one model continues once even if its screen or answers change later. It is
    // set before the signal to stop a second call made from a slot.
    m_done = true;
    if (m_env)
        m_env->capture(isGoodNews() ? QStringLiteral("onboard_good_news_continue_tapped")
                                    : QStringLiteral("onboard_report_continue_tapped"));
    emit continueRequested();
}
