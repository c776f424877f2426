/*
 * Runs one lock-PIN check at a time as a coroutine. Submitting gathers the record id and the
 * credential, marks the prompt busy and starts the check, which waits for the client and turns the
 * result into a message or an adopted unlock. The attempt counter tells a check whether it was
 * cancelled while waiting, and the shared alive flag tells it whether the model still exists.
 */
#include "parental-child/LockPinEntryModel.h"

#include "account/ParentUnlock.h"
#include "account/SessionTokenStore.h"
#include "account/StorageKeys.h"
#include "parental-child/ChildPairingClient.h"
#include "platform/Defaults.h"

namespace {

std::optional<LockPinEntryModel::Environment>& sharedLockPinEntryModelEnvironment()
{
    static std::optional<LockPinEntryModel::Environment> environment;
    return environment;
}

// Turns an empty stored text into none, so submit has a single test for a missing value.
std::optional<QString> nonEmpty(std::optional<QString> text)
{
    if (text && text->isEmpty())
        text.reset();
    return text;
}

} // namespace

void LockPinEntryModel::setSharedEnvironment(std::optional<Environment> environment)
{
    sharedLockPinEntryModelEnvironment() = std::move(environment);
}

LockPinEntryModel::LockPinEntryModel(QObject* parent)
    : LockPinEntryModel(sharedLockPinEntryModelEnvironment().value_or(Environment{}), parent)
{
}

LockPinEntryModel::LockPinEntryModel(Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_alive(std::make_shared<bool>(true))
{
    if (m_env.unlock)
        m_minutesConnection = connect(m_env.unlock, &ParentUnlock::subtitleMinutesChanged, this,
                                      &LockPinEntryModel::unlockMinutesChanged);
}

LockPinEntryModel::~LockPinEntryModel()
{
    *m_alive = false;
    // The flag is cleared before the client goes, so a check resumed from here on returns without
    // touching the members.
    m_client.reset();
}

int LockPinEntryModel::unlockMinutes() const
{
    return m_env.unlock ? m_env.unlock->subtitleMinutes() : ParentUnlock::defaultMinutes;
}

void LockPinEntryModel::setPin(const QString& pin)
{
    if (pin == m_pin)
        return;
    // canSubmit is derived from the PIN and the busy flag, so it is compared before and after the
    // change. Typing a second character changes the PIN but emits no canSubmitChanged.
    const bool could = canSubmit();
    m_pin = pin;
    emit pinChanged();
    if (could != canSubmit())
        emit canSubmitChanged();
}

void LockPinEntryModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    const bool could = canSubmit();
    m_busy = busy;
    emit busyChanged();
    if (could != canSubmit())
        emit canSubmitChanged();
}

void LockPinEntryModel::setErrorMessage(const QString& message)
{
    // Emits even for an unchanged text, so a second wrong PIN in a row is still announced.
    m_errorMessage = message;
    emit errorMessageChanged();
}

void LockPinEntryModel::submit()
{
    if (m_busy || m_pin.isEmpty())
        return;
    std::optional<QString> recordId;
    std::optional<QString> credential;
    if (m_env.standardDefaults)
        recordId = nonEmpty(m_env.standardDefaults->string(QString(StorageKeys::deviceRecordId)));
    // The credential is read only for a Mac that has its record.
    if (recordId && m_env.keychain)
        credential = nonEmpty(SessionTokenStore(*m_env.keychain, StorageKeys::sessionService)
                                  .read(StorageKeys::pairingCredential));
    if (!recordId || !credential || !m_env.makeClient) {
        setErrorMessage(tr("This computer needs to be paired again."));
        return;
    }
    setBusy(true);
    check(*recordId, *credential, m_pin, ++m_attempt);
}

QCoro::Task<void> LockPinEntryModel::check(QString recordId, QString credential, QString pin, quint64 attempt)
{
    // This copy lives in the coroutine's frame, so the flag can still be read after the model is
    // destroyed.
    const std::shared_ptr<bool> alive = m_alive;
    m_client = m_env.makeClient();
    const DelegateResult result = co_await m_client->delegate(recordId, credential, pin);
    if (!*alive)
        co_return;
    // Abandoned meanwhile: the outcome, even a grant, is dropped.
    if (attempt != m_attempt) {
        // Busy has stayed set since submit, so no newer check can have replaced m_client or be
        // disturbed by this reset.
        finishCheck();
        co_return;
    }
    switch (result.kind) {
    case DelegateResult::Kind::wrongPin:
        setErrorMessage(tr("Wrong lock PIN."));
        break;
    case DelegateResult::Kind::rateLimited:
        setErrorMessage(tr("Too many tries. Wait a while, then try again."));
        break;
    case DelegateResult::Kind::unreachable:
        setErrorMessage(tr("Couldn't reach Vesk ID. Try again."));
        break;
    case DelegateResult::Kind::granted:
        if (m_env.unlock) {
            m_env.unlock->adopt(result.token, result.expiresIn);
            // The prompt is idle and its field empty before unlocked is emitted, so handlers see
            // the finished state.
            finishCheck();
            emit unlocked();
            co_return;
        }
        setErrorMessage(tr("Couldn't reach Vesk ID. Try again."));
        break;
    }
    finishCheck();
}

void LockPinEntryModel::finishCheck()
{
    setBusy(false);
    setPin(QString());
}

void LockPinEntryModel::cancel()
{
    if (!m_busy)
        return;
    // The counter moves before the client is cancelled, so a check that resumes during the cancel
    // already sees a mismatch: started as attempt 1, it finds 2 and drops its result.
    ++m_attempt;
    if (m_client)
        m_client->cancel();
}
