#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>

class PinCodeManager;

namespace platform {
class Clock;
class Timer;
} // namespace platform

// Creating the PIN in two steps: the first pad hands over a PIN (`enterFirst`), the confirm pad compares
// the second entry with it and, when equal, `confirmMatched` stores it. A mismatch goes back to the
// first step 0.6 s later, so the confirm pad's shake and "PINs don't match" show meanwhile. Storing
// leaves the window unlocked and closes the flow; a refused store keeps the confirm step up. A PIN is
// only ever created here while none exists: changing one needs its removal first. With a change right
// installed, nothing is stored while it says no. GUI thread only.
class PinSetupFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screen that shows the flow")
    // The PIN of the first step; empty while the first step shows.
    Q_PROPERTY(QString firstPin READ firstPin NOTIFY firstPinChanged)
    Q_PROPERTY(bool isConfirming READ isConfirming NOTIFY firstPinChanged)

public:
    static constexpr std::chrono::milliseconds restartDelay{600};

    PinSetupFlow(PinCodeManager& pins, platform::Clock& clock, QObject* parent = nullptr);
    ~PinSetupFlow() override;

    QString firstPin() const { return m_firstPin; }
    bool isConfirming() const { return !m_firstPin.isEmpty(); }

    // Whether the local user may change settings now. None: always.
    void setChangeRight(std::function<bool()> mayChange) { m_mayChange = std::move(mayChange); }

    // The first step's PIN: the confirm step shows.
    Q_INVOKABLE void enterFirst(const QString& pin);
    // The confirm pad matched: stores the first PIN. False (the step stays) when it could not be stored,
    // when a PIN exists already, or when settings may not be changed now.
    Q_INVOKABLE bool confirmMatched();
    // The confirm pad did not match: back to the first step after `restartDelay`.
    Q_INVOKABLE void restartAfterMismatch();
    // The confirm step's close: back to the first step at once.
    Q_INVOKABLE void back();
    // The first step's close: the flow ends without a PIN.
    Q_INVOKABLE void close();
    // Starts over at the first step (each time the flow is shown).
    void reset();

signals:
    void firstPinChanged();
    void closed();

private:
    void setFirstPin(const QString& pin);

    PinCodeManager& m_pins;
    platform::Clock& m_clock;
    std::function<bool()> m_mayChange;
    QString m_firstPin;
    std::unique_ptr<platform::Timer> m_restart;
};
