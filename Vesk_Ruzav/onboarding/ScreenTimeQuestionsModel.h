#pragma once

#include "onboarding/IntroStepEnvironment.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The two first-run questions, daily screen time and age: a choice per question (a choice can be
// changed, not cleared) and "Continue", which is possible only with both answers and acts once.
// Events, the onboarding way: both questions shown ("onboard_daily_average_viewed", then
// "onboard_age_group_viewed") and, on "Continue", the answers as their English labels
// ("onboard_daily_average_selected" with "range", then "onboard_age_group_selected" with "age").
// Nothing is stored: the answers go to the flow through `completed`. GUI thread.
class ScreenTimeQuestionsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // {raw, label} of the four ranges and the four age groups, in order.
    Q_PROPERTY(QVariantList rangeOptions READ rangeOptions CONSTANT)
    Q_PROPERTY(QVariantList ageOptions READ ageOptions CONSTANT)
    // The raw values chosen; empty while unanswered.
    Q_PROPERTY(QString selectedRange READ selectedRange WRITE selectRange NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedAge READ selectedAge WRITE selectAge NOTIFY selectionChanged)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY selectionChanged)

public:
    explicit ScreenTimeQuestionsModel(QObject* parent = nullptr);
    ScreenTimeQuestionsModel(std::optional<IntroStepEnvironment> environment, QObject* parent = nullptr);

    static QVariantList rangeOptions();
    static QVariantList ageOptions();
    QString selectedRange() const { return m_range; }
    QString selectedAge() const { return m_age; }
    bool canContinue() const { return !m_range.isEmpty() && !m_age.isEmpty() && !m_done; }

    // A raw value of the question's options; anything else changes nothing.
    void selectRange(const QString& raw);
    void selectAge(const QString& raw);

    Q_INVOKABLE void appear();
    Q_INVOKABLE void submit();

signals:
    void selectionChanged();
    // Both answers as raw values ("underThree" …, "under25" …). Emitted once.
    void completed(const QString& screenTime, const QString& ageGroup);

private:
    std::optional<IntroStepEnvironment> m_env;
    QString m_range;
    QString m_age;
    bool m_done = false;
};
