#pragma once

#include "lock/EmergencyQuitController.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <memory>

class EmergencyQuitAlert;
class EmergencyQuitPanel;
class QQmlEngine;

namespace platform {
class Clock;
}

// What the user sees of the emergency quit: the confirmation before the countdown, the alert when the
// day's quit is used up, and the countdown panel. Owns its QML engine, the panel and the alert. Texts
// are in the application's language; times in the clock's time zone. GUI thread only.
class EmergencyQuitPresenter : public QObject {
    Q_OBJECT

public:
    explicit EmergencyQuitPresenter(const platform::Clock& clock, QObject* parent = nullptr);
    ~EmergencyQuitPresenter() override;

    // Becomes the controller's presenter; the panel's button cancels its countdown. The controller must
    // outlive this object (or be given another presenter first).
    void install(EmergencyQuitController& controller);
    // The four calls, bound to this object (they do nothing once it is gone).
    EmergencyQuitController::Presenter presenter();

    // "Quit Vesk Redav in 5 minutes?": `answer` gets true for "Start 5-minute timer".
    void confirmStart(std::function<void(bool start)> answer);
    // "You've already used emergency quit today", with the time a quit is possible again.
    void showAlreadyUsed(const QDateTime& availableAt);

    // "You can quit again after <time>.": the time of day only, short style, in `zone` and `locale`.
    static QString availableAgainText(const QDateTime& availableAt, const QTimeZone& zone, const QLocale& locale);

    EmergencyQuitPanel& panel() { return *m_panel; }
    EmergencyQuitAlert& alert() { return *m_alert; }

private:
    const platform::Clock& m_clock;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<EmergencyQuitPanel> m_panel;
    std::unique_ptr<EmergencyQuitAlert> m_alert;
};
