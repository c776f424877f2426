#pragma once

#include "mindful-pause/PauseRequest.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class InstalledApps;

namespace platform {
class Clock;
class Timer;
} // namespace platform

// The pause screen's delayed breathing steps. A step runs once, on the clock, while the schedule is
// live; stop() drops every pending step and start() makes the schedule live again. GUI thread only.
class BreathSchedule {
public:
    explicit BreathSchedule(platform::Clock& clock);
    ~BreathSchedule();
    BreathSchedule(const BreathSchedule&) = delete;
    BreathSchedule& operator=(const BreathSchedule&) = delete;

    bool isLive() const { return m_live; }
    void start() { m_live = true; }
    void stop();
    // Runs `step` once, `delay` from now, if the schedule is still live then.
    void after(std::chrono::milliseconds delay, std::function<void()> step);

private:
    platform::Clock& m_clock;
    bool m_live = true;
    std::vector<std::unique_ptr<platform::Timer>> m_pending;
};

// The pause screen's state over one pause request: the countdown before continuing is offered, the
// breathing cycle (inhale and exhale, each with its label fading in and out) and the two ways out. The
// screen draws it and animates between its states; it records nothing and never closes itself: the
// two actions given at construction say what a choice means. GUI thread only.
class MindfulPauseViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The pause screen's model is made for each pause request")
    // The target's name: a website's domain, an application's name, else the guard key.
    Q_PROPERTY(QString targetName READ targetName CONSTANT)
    Q_PROPERTY(int attempts READ attempts CONSTANT)
    // The pause's length in seconds.
    Q_PROPERTY(int seconds READ seconds CONSTANT)
    // Seconds left before continuing is offered; 0 once it is.
    Q_PROPERTY(int remaining READ remaining NOTIFY remainingChanged)
    // The ring is shown (from the start on).
    Q_PROPERTY(bool appeared READ appeared NOTIFY appearedChanged)
    // The breathing phase is an inhale: the ring is large and the label says "Breathe in".
    Q_PROPERTY(bool inhaling READ inhaling NOTIFY inhalingChanged)
    // The breathing label is shown.
    Q_PROPERTY(bool labelOn READ labelOn NOTIFY labelOnChanged)
    // The ambient video, when the bundle has one; empty otherwise.
    Q_PROPERTY(QUrl ambientVideo READ ambientVideo CONSTANT)

public:
    static constexpr std::chrono::milliseconds entrance{600};
    static constexpr std::chrono::milliseconds phase{4200};
    static constexpr std::chrono::milliseconds fade{200};
    static constexpr std::chrono::seconds tick{1};
    static constexpr int minDiameter = 99;
    static constexpr int maxDiameter = 230;
    // The ambient video among the bundle's resources.
    static constexpr const char* ambientVideoFileName = "mindfulPauseAmbient.mp4";

    // `installedApps` names applications (none: the key stands for them); `mainBundlePath` is where the
    // ambient video is looked for (empty: no video).
    MindfulPauseViewModel(PauseRequest request, std::function<void()> onDismiss, std::function<void()> onContinue,
                          platform::Clock& clock, InstalledApps* installedApps = nullptr,
                          const QString& mainBundlePath = {}, QObject* parent = nullptr);
    ~MindfulPauseViewModel() override;

    const PauseRequest& request() const { return m_request; }
    QString targetName() const { return m_targetName; }
    int attempts() const { return m_request.attempts; }
    int seconds() const { return m_request.seconds; }
    int remaining() const { return m_remaining; }
    bool appeared() const { return m_appeared; }
    bool inhaling() const { return m_inhaling; }
    bool labelOn() const { return m_labelOn; }
    QUrl ambientVideo() const { return m_ambientVideo; }
    bool isRunning() const { return bool(m_tick); }

    // The screen appeared: the countdown starts from the request's seconds, the ring shows and the
    // first inhale follows after the entrance.
    Q_INVOKABLE void start();
    // The screen went away: the countdown and every pending breathing step stop.
    Q_INVOKABLE void stop();
    // The let-go button: runs the dismiss action once per press.
    Q_INVOKABLE void letGo();
    // The continue button, offered once the countdown is over: runs the continue action once per press.
    // Does nothing while the countdown runs.
    Q_INVOKABLE void continueToTarget();

    // The name of a guard key: the domain of a "web:" key, the application's name, else the key.
    static QString targetNameOf(const QString& guardKey, InstalledApps* installedApps);
    // "<bundle>/Contents/Resources/mindfulPauseAmbient.mp4" when it is a file; empty otherwise.
    static QUrl ambientVideoIn(const QString& mainBundlePath);

signals:
    void remainingChanged();
    void appearedChanged();
    void inhalingChanged();
    void labelOnChanged();

private:
    void breathe(bool inhale);
    void setInhaling(bool value);
    void setLabelOn(bool value);

    const PauseRequest m_request;
    const std::function<void()> m_onDismiss;
    const std::function<void()> m_onContinue;
    platform::Clock& m_clock;
    const QString m_targetName;
    const QUrl m_ambientVideo;

    int m_remaining;
    bool m_appeared = false;
    bool m_inhaling = false;
    bool m_labelOn = false;
    BreathSchedule m_schedule;
    std::unique_ptr<platform::Timer> m_tick;
};
