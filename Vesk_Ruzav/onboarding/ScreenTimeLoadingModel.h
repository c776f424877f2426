#pragma once

#include "onboarding/IntroStepEnvironment.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

namespace platform {
class Timer;
}

// The report's loading screen: a bar that runs on fixed timings and then moves on by itself. From the
// moment it is shown: the bar goes to 0.4 at once, at 0.5 seconds the status turns to "Preparing
// report..." (phase 1) and the bar to 1.0, and at 1.0 seconds `completed` is emitted. Hiding the screen
// stops what is still due, so a screen that has gone never completes; shown again, it starts over.
// "onboard_loading_report_viewed" is sent each time it is shown. Timings on the environment's clock
// (the system clock without one). GUI thread.
class ScreenTimeLoadingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(int phase READ phase NOTIFY phaseChanged)

public:
    static constexpr std::chrono::milliseconds preparingDelay{500};
    static constexpr std::chrono::milliseconds completionDelay{1000};

    explicit ScreenTimeLoadingModel(QObject* parent = nullptr);
    ScreenTimeLoadingModel(std::optional<IntroStepEnvironment> environment, QObject* parent = nullptr);
    ~ScreenTimeLoadingModel() override;

    double progress() const { return m_progress; }
    int phase() const { return m_phase; }

    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();

signals:
    void progressChanged();
    void phaseChanged();
    void completed();

private:
    void setProgress(double progress);
    void setPhase(int phase);

    std::optional<IntroStepEnvironment> m_env;
    double m_progress = 0;
    int m_phase = 0;
    std::unique_ptr<platform::Timer> m_preparing;
    std::unique_ptr<platform::Timer> m_completion;
};
