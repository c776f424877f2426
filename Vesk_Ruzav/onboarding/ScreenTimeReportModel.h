#pragma once

#include "onboarding/IntroStepEnvironment.h"
#include "onboarding/ScreenTimeAnalysis.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The numbers of the report and good-news screens, from the two answers (raw values), and their events:
// the screen shown ("onboard_analysis_report_viewed" or "onboard_good_news_viewed") and "Continue"
// ("onboard_report_continue_tapped" or "onboard_good_news_continue_tapped", before
// `continueRequested`). "Continue" acts once. Without both answers there is nothing to show
// (`valid` false) and "Continue" does nothing. GUI thread.
class ScreenTimeReportModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "report" (the bad news) or "goodNews".
    Q_PROPERTY(QString screen READ screen WRITE setScreen NOTIFY screenChanged)
    Q_PROPERTY(QString screenTime READ screenTime WRITE setScreenTime NOTIFY analysisChanged)
    Q_PROPERTY(QString ageGroup READ ageGroup WRITE setAgeGroup NOTIFY analysisChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY analysisChanged)
    Q_PROPERTY(int daysThisYear READ daysThisYear NOTIFY analysisChanged)
    Q_PROPERTY(int yearsOnPhoneLifetime READ yearsOnPhoneLifetime NOTIFY analysisChanged)
    Q_PROPERTY(int yearsSavedWithVesk READ yearsSavedWithVesk NOTIFY analysisChanged)

public:
    explicit ScreenTimeReportModel(QObject* parent = nullptr);
    ScreenTimeReportModel(std::optional<IntroStepEnvironment> environment, QObject* parent = nullptr);

    QString screen() const { return m_screen; }
    void setScreen(const QString& screen);
    QString screenTime() const { return m_screenTime; }
    void setScreenTime(const QString& raw);
    QString ageGroup() const { return m_ageGroup; }
    void setAgeGroup(const QString& raw);

    std::optional<ScreenTimeAnalysis> analysis() const;
    bool valid() const { return analysis().has_value(); }
    int daysThisYear() const { return analysis().value_or(ScreenTimeAnalysis{}).daysThisYear; }
    int yearsOnPhoneLifetime() const { return analysis().value_or(ScreenTimeAnalysis{}).yearsOnPhoneLifetime; }
    int yearsSavedWithVesk() const { return analysis().value_or(ScreenTimeAnalysis{}).yearsSavedWithVesk; }

    Q_INVOKABLE void appear();
    Q_INVOKABLE void continueTapped();

signals:
    void screenChanged();
    void analysisChanged();
    void continueRequested();

private:
    bool isGoodNews() const { return m_screen == QLatin1String("goodNews"); }

    std::optional<IntroStepEnvironment> m_env;
    QString m_screen = QStringLiteral("report");
    QString m_screenTime;
    QString m_ageGroup;
    bool m_done = false;
};
