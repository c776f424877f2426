/*
 * A request waits exactly while m_pendingId is non-null, and m_perform holds its work; the two are
 * set and cleared together before isAskingChanged goes out. A request ends in submit with its work
 * run, or in cancel without it. The single connection in m_pinSetWatch calls cancel when the store
 * reports that its PIN is gone.
 */
#include "lock/PinGate.h"

#include "lock/PinCodeManager.h"

PinGate::PinGate(QObject* parent)
    : QObject(parent)
    , m_usesShared(true)
{
}

PinGate::PinGate(PinCodeManager* manager, QObject* parent)
    : QObject(parent)
    , m_manager(manager)
{
}

PinCodeManager* PinGate::manager() const
{
    // A manager passed in is held by QPointer, so this gives nullptr once it is destroyed; run and
    // submit then refuse.
    return m_usesShared ? PinCodeManager::shared() : m_manager.data();
}

QString PinGate::pendingId() const
{
    return m_pendingId.isNull() ? QString() : m_pendingId.toString(QUuid::WithoutBraces).toUpper();
}

void PinGate::run(std::function<void()> perform)
{
    PinCodeManager* pins = manager();
    // Without a PIN store nothing can be checked: the work is not run.
    if (!pins)
        return;
    if (!pins->isPinSet()) {
        // An older request may still wait here; it is dropped, and the signal goes out only if
        // isAsking really changes.
        const bool wasAsking = isAsking();
        m_pendingId = QUuid();
        m_perform = nullptr;
        if (wasAsking)
            emit isAskingChanged();
        if (perform)
            perform();
        return;
    }
    // A replacing request gets a new id, so pendingId changes although isAsking stays true.
    m_pendingId = QUuid::createUuid();
    m_perform = std::move(perform);
    watch(pins);
    emit isAskingChanged();
}

void PinGate::watch(PinCodeManager* pins)
{
    // Without this each waiting run would add one more connection.
    disconnect(m_pinSetWatch);
    m_pinSetWatch = connect(pins, &PinCodeManager::isPinSetChanged, this, [this, pins] {
        if (!pins->isPinSet())
            cancel();
    });
}

void PinGate::run(const QJSValue& perform)
{
    run([perform]() mutable {
        if (perform.isCallable())
            perform.call();
    });
}

bool PinGate::submit(const QString& pin)
{
    PinCodeManager* pins = manager();
    if (!isAsking() || !pins || !pins->verifyPin(pin))
        return false;
    // The work is moved out and the gate cleared before the call, so work that itself calls run
    // keeps its new request.
    std::function<void()> perform = std::move(m_perform);
    m_perform = nullptr;
    m_pendingId = QUuid();
    emit isAskingChanged();
    if (perform)
        perform();
    return true;
}

void PinGate::cancel()
{
    if (!isAsking())
        return;
    m_perform = nullptr;
    m_pendingId = QUuid();
    emit isAskingChanged();
}
