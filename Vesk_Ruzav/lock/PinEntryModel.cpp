/*
 * Turns pad input into PIN decisions: digits gather in one entry string, and a full entry is
 * handed on, compared or checked according to the mode string. Reaching the last digit submits
 * nothing here; the caller has to invoke `submit`, which ignores a short entry. Refusals from
 * comparing and checking both end in `reject`, while success is told by signal. The setters stay
 * silent when the value is unchanged, so bindings are notified of real changes only.
 */
#include "lock/PinEntryModel.h"

#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"

namespace {

// One value for the whole process, shared by every pad. The property reading it is CONSTANT, so
// QML bindings are not told of a later change: set it before a pad is loaded.
QUrl& sheetSource()
{
    static QUrl source;
    return source;
}

} // namespace

PinEntryModel::PinEntryModel(QObject* parent)
    : QObject(parent)
{
}

void PinEntryModel::setEmergencySheetSource(const QUrl& source)
{
    sheetSource() = source;
}

QUrl PinEntryModel::emergencySheetSource() const
{
    return sheetSource();
}

void PinEntryModel::setMode(const QString& mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged();
}

void PinEntryModel::setOriginal(const QString& original)
{
    if (original == m_original)
        return;
    m_original = original;
    emit originalChanged();
}

PinCodeManager* PinEntryModel::manager() const
{
    // The gate's manager comes first, so the lockout text in `submit` speaks of that store.
    if (m_gate && m_gate->pinManager())
        return m_gate->pinManager();
    // `m_managerSet` tells "never set" from "set to null": after an explicit null, or once the set
    // manager is destroyed, there is no fallback to the shared one.
    return m_managerSet ? m_manager.data() : PinCodeManager::shared();
}

void PinEntryModel::setManager(PinCodeManager* manager)
{
    if (m_managerSet && manager == m_manager)
        return;
    m_manager = manager;
    m_managerSet = true;
    emit managerChanged();
}

void PinEntryModel::setGate(PinGate* gate)
{
    if (gate == m_gate)
        return;
    m_gate = gate;
    emit gateChanged();
}

QString PinEntryModel::title() const
{
    if (m_mode == QLatin1String("setup"))
        return QStringLiteral("Add PIN Code");
    if (m_mode == QLatin1String("confirmSetup"))
        return QStringLiteral("Confirm PIN Code");
    if (m_mode == QLatin1String("remove"))
        return QStringLiteral("Remove PIN Code");
    return QStringLiteral("Enter PIN Code");
}

void PinEntryModel::setEntered(const QString& entered)
{
    if (entered == m_entered)
        return;
    m_entered = entered;
    emit enteredChanged();
}

void PinEntryModel::setErrorText(const QString& key)
{
    if (key == m_errorText)
        return;
    m_errorText = key;
    emit errorTextChanged();
}

void PinEntryModel::appendDigit(int digit)
{
    if (digit < 0 || digit > 9 || isFull())
        return;
    setEntered(m_entered + QString::number(digit));
    setErrorText(QString());
}

void PinEntryModel::deleteLast()
{
    if (!m_entered.isEmpty())
        setEntered(m_entered.chopped(1));
    setErrorText(QString());
}

bool PinEntryModel::handleKeyText(const QString& text)
{
    if (text.size() != 1 || text.at(0) < QLatin1Char('0') || text.at(0) > QLatin1Char('9'))
        return false;
    // '7' is code 55, less 48 for '0', giving 7. A digit typed into a full entry still answers
    // true, though nothing is added.
    appendDigit(text.at(0).unicode() - '0');
    return true;
}

void PinEntryModel::reject(const QString& errorKey)
{
    // A counter, so two identical refusals in a row still notify.
    ++m_shakeTrigger;
    emit shakeTriggerChanged();
    setEntered(QString());
    setErrorText(errorKey);
}

void PinEntryModel::submit()
{
    if (!isFull())
        return;
    const QString pin = m_entered;
    if (m_mode == QLatin1String("setup")) {
        setEntered(QString());
        emit pinEntered(pin);
        return;
    }
    if (m_mode == QLatin1String("confirmSetup")) {
        if (pin == m_original) {
            emit matched();
            return;
        }
        reject(QStringLiteral("PINs don't match"));
        emit mismatched();
        return;
    }
    PinCodeManager* pins = manager();
    const bool accepted = m_gate ? m_gate->submit(pin) : pins && pins->verifyPin(pin);
    if (accepted) {
        emit matched();
        return;
    }
    // Asked after the check, so the fifth wrong PIN, which itself starts the 30 s lockout in
    // `verifyPin`, already shows the text.
    const bool lockedOut = pins && pins->isLockedOut();
    reject(lockedOut ? QStringLiteral("Too many attempts. Try again later.") : QString());
}

void PinEntryModel::openEmergency()
{
    if (!hasEmergencyLink() || m_showEmergency)
        return;
    m_showEmergency = true;
    emit showEmergencyChanged();
    emit emergencyRequested();
}

void PinEntryModel::closeEmergency()
{
    if (!m_showEmergency)
        return;
    m_showEmergency = false;
    emit showEmergencyChanged();
}

void PinEntryModel::emergencyValid()
{
    // Closing clears this flag, so a repeated call cannot remove a PIN set since.
    if (!m_showEmergency)
        return;
    if (PinCodeManager* pins = manager())
        pins->removePin();
    closeEmergency();
}
