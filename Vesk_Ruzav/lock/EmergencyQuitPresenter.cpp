/*
 * Turns the controller's four requests into what is on screen: the question and the notice go to
 * the alert, the countdown to the panel. Control runs both ways after install, as the controller
 * calls the lambdas made by presenter and the panel's button calls the controller. One QML engine
 * serves the panel and the alert, so it is made before them and outlives them.
 */
#include "lock/EmergencyQuitPresenter.h"

#include "lock/EmergencyQuitAlert.h"
#include "lock/EmergencyQuitPanel.h"
#include "ui-kit/Localization.h"

#include "platform/Clock.h"

#include <QPointer>
#include <QQmlEngine>

EmergencyQuitPresenter::EmergencyQuitPresenter(const platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_engine(std::make_unique<QQmlEngine>())
{
    // Set before the engine is handed out, so that scenes loaded through it can find their modules
    // in the resources.
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_panel = std::make_unique<EmergencyQuitPanel>(*m_engine);
    m_alert = std::make_unique<EmergencyQuitAlert>(*m_engine);
}

EmergencyQuitPresenter::~EmergencyQuitPresenter()
{
    // The windows go before the engine that made them.
    m_alert.reset();
    m_panel.reset();
}

void EmergencyQuitPresenter::install(EmergencyQuitController& controller)
{
    controller.setPresenter(presenter());
    // The lambda holds a bare reference, which is why the controller has to outlive the panel.
    m_panel->setOnCancel([&controller] { controller.cancelCountdown(); });
}

EmergencyQuitController::Presenter EmergencyQuitPresenter::presenter()
{
    // Becomes null when this object is destroyed, so the controller may keep the lambdas for
    // longer than that.
    const QPointer<EmergencyQuitPresenter> self(this);
    return EmergencyQuitController::Presenter{
        [self](std::function<void(bool)> answer) {
            // A question that can no longer be shown is still answered, with false, so the caller
            // is not left without a reply.
            if (self)
                self->confirmStart(std::move(answer));
            else
                answer(false);
        },
        [self](const QDateTime& availableAt) {
            if (self)
                self->showAlreadyUsed(availableAt);
        },
        [self](double remaining) {
            if (self)
                self->m_panel->show(remaining);
        },
        [self] {
            if (self)
                self->m_panel->hide();
        },
    };
}

void EmergencyQuitPresenter::confirmStart(std::function<void(bool)> answer)
{
    // The order of the buttons carries the meaning: index 0 starts the timer, and any other index
    // answers false.
    m_alert->present(appLocalized(QStringLiteral("Quit Vesk Redav in 5 minutes?")),
                     appLocalized(QStringLiteral("Blocking stays on for the next 5 minutes, then the app quits itself. "
                                                 "Protection stays off until you open Vesk Redav again. You can do "
                                                 "this once a day.")),
                     {appLocalized(QStringLiteral("Start 5-minute timer")),
                      appLocalized(QStringLiteral("Keep protection on"))},
                     [answer = std::move(answer)](int chosen) { answer(chosen == 0); });
}

void EmergencyQuitPresenter::showAlreadyUsed(const QDateTime& availableAt)
{
    m_alert->present(appLocalized(QStringLiteral("You've already used emergency quit today")),
                     availableAgainText(availableAt, m_clock.timeZone(), appLocalizedBundle().locale()),
                     {appLocalized(QStringLiteral("OK"))}, [](int) {});
}

QString EmergencyQuitPresenter::availableAgainText(const QDateTime& availableAt, const QTimeZone& zone,
                                                   const QLocale& locale)
{
    // Converted first, because time() reads the clock time in the value's own zone: 13:30 UTC
    // gives 15:30 in a zone two hours ahead.
    const QString time = locale.toString(availableAt.toTimeZone(zone).time(), QLocale::ShortFormat);
    return appLocalized(QStringLiteral("You can quit again after ")) + time + QLatin1Char('.');
}
