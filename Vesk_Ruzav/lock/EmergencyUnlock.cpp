/*
 * Decides whether a typed code opens a lock, and keeps the state of the sheet it is typed into.
 * The model reduces the input to digits and passes a full code to the checker, which asks the
 * lockout first, then tries the code as a support code and after that as a parent's code. A fresh
 * match is recorded as used and clears the failures, while a checked code that is turned down
 * counts as one. The model then runs the success callback or picks an error text.
 */
#include "lock/EmergencyUnlock.h"

#include "lock/EmergencyCodeGenerator.h"
#include "lock/EmergencyCodeUseRecord.h"
#include "lock/SupportEmergencyCodeValidator.h"

#include "platform/Clock.h"
#include "platform/Console.h"

#include <QTimeZone>

namespace {

// Returns the static pointer by reference, so that shared and setShared work on the same slot. It
// is null until set and owns nothing.
EmergencyUnlockCodes*& sharedEmergencyUnlock()
{
    static EmergencyUnlockCodes* instance = nullptr;
    return instance;
}

} // namespace

EmergencyUnlockCodes::EmergencyUnlockCodes(const platform::Clock& clock, EmergencyCodeUseRecord& usedCodes,
                                           CodeAttemptLockout lockout)
    : m_clock(clock)
    , m_usedCodes(usedCodes)
    , m_lockout(std::move(lockout))
{
}

EmergencyUnlockCodes* EmergencyUnlockCodes::shared()
{
    return sharedEmergencyUnlock();
}

void EmergencyUnlockCodes::setShared(EmergencyUnlockCodes* instance)
{
    sharedEmergencyUnlock() = instance;
}

// Counts one failure and hands the outcome back. A lockedOut answer does not pass through here, so
// tries during a lockout add no failures.
EmergencyUnlockCodes::Outcome EmergencyUnlockCodes::refuse(Outcome outcome)
{
    if (m_lockout.registerFailure)
        m_lockout.registerFailure();
    return outcome;
}

EmergencyUnlockCodes::Outcome EmergencyUnlockCodes::submit(const QString& typed)
{
    // A missing lockout check is treated as locked, since guesses could not be limited without it.
    // A correct code is refused here too.
    if (!m_lockout.isLockedOut || m_lockout.isLockedOut())
        return Outcome::lockedOut;

    const EmergencyCodeSecrets secrets = EmergencyCodeSecrets::builtIn();
    // One reading serves all the checks below, so midnight passing between them cannot give the
    // code two different days.
    const QDateTime now = m_clock.now();
    bool used = false;

    if (const auto date = SupportEmergencyCodeValidator::matchingToday(typed, now, m_clock.timeZone(), secrets)) {
        if (!m_usedCodes.wasSupportCodeUsed(date->year, date->month, date->day)) {
            // Marked before the code is accepted. If the mark cannot be stored lastingly, the code
            // is still accepted.
            if (!m_usedCodes.markSupportCodeUsed(date->year, date->month, date->day))
                platform::consoleLine(QStringLiteral("[EmergencyCode] The use of a code is kept for this run only"));
            if (m_lockout.resetLockout)
                m_lockout.resetLockout();
            return Outcome::accepted;
        }
        // No return yet: the same digits may still be valid as a parent's code.
        used = true;
    }

    const EmergencyCodeGenerator::ValidationResult result = EmergencyCodeGenerator::validate(typed, now, secrets);
    if (result.kind == EmergencyCodeGenerator::ValidationResult::valid) {
        // The token comes from the matched timestamp and duration, not from the typed text. For an
        // expiry at 10:00:00, the time given with it is 10:01:00.
        const QString token =
            EmergencyCodeUseRecord::parentCodeToken(result.match.timestamp, result.match.durationMinutes);
        if (!m_usedCodes.wasUsed(token)) {
            // Kept past the last moment the code could still be read as valid.
            if (!m_usedCodes.markUsed(token, result.expiresAt.addSecs(60)))
                platform::consoleLine(QStringLiteral("[EmergencyCode] The use of a code is kept for this run only"));
            if (m_lockout.resetLockout)
                m_lockout.resetLockout();
            return Outcome::accepted;
        }
        used = true;
    }

    // Comes before the other refusals, or a spent code could be reported as invalid.
    if (used)
        return refuse(Outcome::alreadyUsed);
    if (result.kind == EmergencyCodeGenerator::ValidationResult::expired
        || SupportEmergencyCodeValidator::validate(typed, now, m_clock.timeZone(), secrets)
            == SupportEmergencyCodeValidator::Result::neighbouringDay)
        return refuse(Outcome::expired);
    return refuse(Outcome::invalid);
}

EmergencyUnlockSheetModel::EmergencyUnlockSheetModel(QObject* parent)
    : QObject(parent)
    , m_usesShared(true)
{
}

EmergencyUnlockSheetModel::EmergencyUnlockSheetModel(EmergencyUnlockCodes* codes, std::function<void()> onValid,
                                                     QObject* parent)
    : QObject(parent)
    , m_codes(codes)
    , m_onValid(std::move(onValid))
{
}

// Looks up the shared checker at each call, so a model made before setShared still finds it. A
// model given its own checker stays with that one, even if it is null.
EmergencyUnlockCodes* EmergencyUnlockSheetModel::codes() const
{
    return m_usesShared ? EmergencyUnlockCodes::shared() : m_codes;
}

// Keeps the first six numerals and drops the rest, so a pasted "123-4567" becomes "123456".
void EmergencyUnlockSheetModel::setCode(const QString& text)
{
    QString digits;
    for (QChar c : text) {
        if (c.isNumber() && digits.size() < codeLength)
            digits.append(c);
    }
    // Empty input leaves the error in place, so a field that writes back the code emptied by
    // submit does not wipe the message.
    if (!digits.isEmpty())
        setErrorText(QString());
    if (digits == m_code)
        return;
    m_code = digits;
    emit codeChanged();
}

void EmergencyUnlockSheetModel::setErrorText(const QString& key)
{
    if (m_errorText == key)
        return;
    m_errorText = key;
    emit errorTextChanged();
}

bool EmergencyUnlockSheetModel::submit()
{
    // An incomplete code is no attempt: it costs no failure and leaves the error line alone.
    if (!canSubmit())
        return false;
    EmergencyUnlockCodes* checker = codes();
    const EmergencyUnlockCodes::Outcome outcome =
        checker ? checker->submit(m_code) : EmergencyUnlockCodes::Outcome::lockedOut;
    if (outcome == EmergencyUnlockCodes::Outcome::accepted) {
        if (m_onValid)
            m_onValid();
        emit accepted();
        return true;
    }
    switch (outcome) {
    case EmergencyUnlockCodes::Outcome::lockedOut:
        setErrorText(QStringLiteral("Too many attempts. Try again later."));
        break;
    case EmergencyUnlockCodes::Outcome::expired:
        setErrorText(QStringLiteral("This code has expired"));
        break;
    case EmergencyUnlockCodes::Outcome::alreadyUsed:
        setErrorText(QStringLiteral("This code has already been used"));
        break;
    default:
        setErrorText(QStringLiteral("Invalid code"));
        break;
    }
    // Emptying the code also makes canSubmit false, so the refused code cannot be sent again
    // without being retyped.
    m_code.clear();
    emit codeChanged();
    return false;
}
