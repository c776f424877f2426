#pragma once

#include "lock/EmergencyCodeSecrets.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class EmergencyCodeUseRecord;

namespace platform {
class Clock;
} // namespace platform

// The lockout that every field taking a code shares with the PIN pad: wrong codes count as wrong PINs,
// and while it runs no code is looked at.
struct CodeAttemptLockout {
    std::function<bool()> isLockedOut;
    std::function<void()> registerFailure;
    std::function<void()> resetLockout;
};

// Checks a code typed to get past a lock: today's support code or a parent's offline code, each
// accepted once on this Mac. A wrong, expired or already used code counts as a failed attempt; an
// accepted one clears the failures. Without a lockout to ask, no code is accepted. GUI thread only.
class EmergencyUnlockCodes {
public:
    enum class Outcome { accepted, lockedOut, expired, invalid, alreadyUsed };

    // Codes are checked with the secrets compiled into the application.
    EmergencyUnlockCodes(const platform::Clock& clock, EmergencyCodeUseRecord& usedCodes, CodeAttemptLockout lockout);

    static EmergencyUnlockCodes* shared();
    static void setShared(EmergencyUnlockCodes* instance);

    Outcome submit(const QString& typed);

private:
    Outcome refuse(Outcome outcome);

    const platform::Clock& m_clock;
    EmergencyCodeUseRecord& m_usedCodes;
    CodeAttemptLockout m_lockout;
};

// The state of the emergency unlock sheet: the typed digits (only numerals, at most six), the error
// line and the check. `onValid` (or, from QML, the `accepted` signal) runs once per accepted code.
class EmergencyUnlockSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    // The text key of the error line; empty when there is none.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY codeChanged)

public:
    static constexpr int codeLength = 6;

    // Over the shared checker.
    explicit EmergencyUnlockSheetModel(QObject* parent = nullptr);
    EmergencyUnlockSheetModel(EmergencyUnlockCodes* codes, std::function<void()> onValid, QObject* parent = nullptr);

    QString code() const { return m_code; }
    void setCode(const QString& text);
    QString errorText() const { return m_errorText; }
    bool canSubmit() const { return m_code.size() == codeLength; }

    void setOnValid(std::function<void()> onValid) { m_onValid = std::move(onValid); }

    // Checks the code; true when it was accepted (and the action ran).
    Q_INVOKABLE bool submit();

signals:
    void codeChanged();
    void errorTextChanged();
    void accepted();

private:
    void setErrorText(const QString& key);
    EmergencyUnlockCodes* codes() const;

    EmergencyUnlockCodes* m_codes = nullptr;
    bool m_usesShared = false;
    std::function<void()> m_onValid;
    QString m_code;
    QString m_errorText;
};
