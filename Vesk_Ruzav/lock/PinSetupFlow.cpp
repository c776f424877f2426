/*
 * Keeps the current step in m_firstPin alone: empty means the first step, anything else the
 * confirm step. enterFirst fills it, confirmMatched hands it to the store, and back or the delayed
 * restart empties it. m_restart holds the one pending restart.
 */
#include "lock/PinSetupFlow.h"

#include "lock/PinCodeManager.h"
#include "platform/Clock.h"

PinSetupFlow::PinSetupFlow(PinCodeManager& pins, platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_pins(pins)
    , m_clock(clock)
{
}

PinSetupFlow::~PinSetupFlow() = default;

void PinSetupFlow::setFirstPin(const QString& pin)
{
    if (pin == m_firstPin)
        return;
    m_firstPin = pin;
    emit firstPinChanged();
}

void PinSetupFlow::enterFirst(const QString& pin)
{
    // A restart still pending from an earlier mismatch would otherwise wipe the PIN entered now.
    m_restart.reset();
    setFirstPin(pin);
}

bool PinSetupFlow::confirmMatched()
{
    // Checked again at storing time, because a PIN may have appeared or the right ended since the
    // flow opened.
    if (m_firstPin.isEmpty() || m_pins.isPinSet() || (m_mayChange && !m_mayChange()))
        return false;
    if (!m_pins.setPin(m_firstPin))
        return false;
    m_pins.setLocked(false);
    emit closed();
    return true;
}

void PinSetupFlow::restartAfterMismatch()
{
    m_restart = m_clock.singleShot(restartDelay, [this] {
        m_restart.reset();
        setFirstPin(QString());
    });
}

void PinSetupFlow::back()
{
    m_restart.reset();
    setFirstPin(QString());
}

void PinSetupFlow::close()
{
    back();
    emit closed();
}

void PinSetupFlow::reset()
{
    back();
}
