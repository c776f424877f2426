/*
 * Holds the answers to two questions as raw text and hands them on once both are there. The select
 * methods let in only values that ScreenTimeRange and AgeGroup recognise, which is why canContinue
 * can settle for checking that neither answer is empty. submit parses the stored text again,
 * because the events need the labels while the completed signal carries the raw values.
 */
#include "onboarding/ScreenTimeQuestionsModel.h"

#include "onboarding/ScreenTimeAnalysis.h"

ScreenTimeQuestionsModel::ScreenTimeQuestionsModel(QObject* parent)
    : ScreenTimeQuestionsModel(IntroStepEnvironment::shared(), parent)
{
}

ScreenTimeQuestionsModel::ScreenTimeQuestionsModel(std::optional<IntroStepEnvironment> environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
}

QVariantList ScreenTimeQuestionsModel::rangeOptions()
{
    QVariantList options;
    for (ScreenTimeRange range : ScreenTimeRange::allCases())
        options << QVariantMap{{QStringLiteral("raw"), range.rawValue()}, {QStringLiteral("label"), range.label()}};
    return options;
}

QVariantList ScreenTimeQuestionsModel::ageOptions()
{
    QVariantList options;
    for (AgeGroup age : AgeGroup::allCases())
        options << QVariantMap{{QStringLiteral("raw"), age.rawValue()}, {QStringLiteral("label"), age.label()}};
    return options;
}

void ScreenTimeQuestionsModel::selectRange(const QString& raw)
{
    // Choosing the same option again emits nothing, and unknown text leaves the earlier answer
    // standing.
    if (raw == m_range || !ScreenTimeRange::fromRawValue(raw))
        return;
    m_range = raw;
    emit selectionChanged();
}

void ScreenTimeQuestionsModel::selectAge(const QString& raw)
{
    if (raw == m_age || !AgeGroup::fromRawValue(raw))
        return;
    m_age = raw;
    emit selectionChanged();
}

void ScreenTimeQuestionsModel::appear()
{
    if (!m_env)
        return;
    m_env->capture(QStringLiteral("onboard_daily_average_viewed"));
    m_env->capture(QStringLiteral("onboard_age_group_viewed"));
}

void ScreenTimeQuestionsModel::submit()
{
    const std::optional<ScreenTimeRange> range = ScreenTimeRange::fromRawValue(m_range);
    const std::optional<AgeGroup> age = AgeGroup::fromRawValue(m_age);
    if (m_done || !range || !age)
        return;
    // Set before any signal goes out, so a slot that calls submit again gets nowhere.
    m_done = true;
    if (m_env) {
        m_env->capture(QStringLiteral("onboard_daily_average_selected"), {{QStringLiteral("range"), range->label()}});
        m_env->capture(QStringLiteral("onboard_age_group_selected"), {{QStringLiteral("age"), age->label()}});
    }
    // The answers are unchanged, but canContinue has just turned false and shares this signal.
    emit selectionChanged();
    emit completed(range->rawValue(), age->rawValue());
}
