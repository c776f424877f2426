/*
 * Takes an organisation's code through two network steps, a preview and a redemption, and then
 * hands the session to the account manager. checkCode and join test the phase and the services,
 * then start runCheck and runJoin, coroutines that wait on the client held in m_client. Both share
 * the counter m_attempt: a start or a cancel raises it, and an answer whose number no longer
 * matches is dropped. m_alive tells a resumed coroutine whether the model still exists, so it is
 * read before any member. The shared environment must be installed before QML makes a form,
 * because the constructor copies it.
 */
#include "onboarding/FleetEnrollFormModel.h"

#include "account/SessionHandOver.h"
#include "onboarding/FamilyChildLoginFormModel.h"
#include "onboarding/RoleChangeGuard.h"
#include "session/VeskIdManager.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

std::optional<FleetEnrollFormModel::Environment>& sharedFleetEnrollFormModelEnvironment()
{
    static std::optional<FleetEnrollFormModel::Environment> environment;
    return environment;
}

constexpr qsizetype codeLength = 6;
constexpr qsizetype longestPersonName = 100;

} // namespace

void FleetEnrollFormModel::setSharedEnvironment(std::optional<Environment> environment)
{
    sharedFleetEnrollFormModelEnvironment() = std::move(environment);
}

FleetEnrollFormModel::FleetEnrollFormModel(QObject* parent)
    : FleetEnrollFormModel(sharedFleetEnrollFormModelEnvironment(), parent)
{
}

FleetEnrollFormModel::FleetEnrollFormModel(std::optional<Environment> environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_alive(std::make_shared<bool>(true))
{
}

FleetEnrollFormModel::~FleetEnrollFormModel()
{
    *m_alive = false;
    // The flag is cleared first: should destroying the client resume a waiting coroutine, it finds
    // false and leaves without touching the members. The coroutine holds its own reference to the
    // flag, so reading it is valid after the model has gone.
    m_client.reset();
}

QString FleetEnrollFormModel::sanitizeCode(const QString& text)
{
    QString digits;
    // Walks code points rather than UTF-16 units, since some scripts have their digits outside the
    // basic plane, as surrogate pairs. "12-34 567" becomes "123456": the dash and the space are
    // skipped, and the loop stops before the 7.
    for (const char32_t c : text.toUcs4()) {
        if (digits.size() == codeLength)
            break;
        // Decimal digits of every script count; fractions, Roman numerals and other numerals do not.
        if (QChar::category(c) == QChar::Number_DecimalDigit) {
            const int value = QChar::digitValue(c);
            if (value >= 0 && value <= 9)
                digits.append(QChar(u'0' + value));
        }
    }
    return digits;
}

void FleetEnrollFormModel::setCode(const QString& text)
{
    const QString sanitized = sanitizeCode(text);
    setErrorMessage(QString());
    // With "123456" kept, typing a seventh digit sanitizes to the same "123456". The code has not
    // changed, but the signal is still needed for the field to drop the extra digit.
    if (sanitized == m_code) {
        // The field showed more than is kept: it takes the kept text back.
        if (text != m_code)
            emit codeChanged();
        return;
    }
    m_code = sanitized;
    emit codeChanged();
}

void FleetEnrollFormModel::setPersonName(const QString& name)
{
    if (name == m_personName)
        return;
    // canJoin depends on the name, so its old value is taken before the change and the signal is
    // sent only when the result flips: from "" to "A" it does, from "A" to "An" it does not.
    const bool could = canJoin();
    m_personName = name;
    emit personNameChanged();
    if (could != canJoin())
        emit canJoinChanged();
}

bool FleetEnrollFormModel::canJoin() const
{
    if (!m_preview)
        return false;
    if (m_preview->person)
        return true;
    // A name of spaces alone counts as empty. The limit applies after trimming, so 100 characters
    // with a trailing space still pass and 101 do not.
    const QString name = m_personName.trimmed();
    return !name.isEmpty() && name.size() <= longestPersonName;
}

QString FleetEnrollFormModel::phaseName() const
{
    switch (m_phase) {
    case Phase::enteringCode:
        return QStringLiteral("enteringCode");
    case Phase::loadingPreview:
        return QStringLiteral("loadingPreview");
    case Phase::confirming:
        return QStringLiteral("confirming");
    case Phase::redeeming:
        break;
    }
    return QStringLiteral("redeeming");
}

void FleetEnrollFormModel::setPhase(Phase phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

void FleetEnrollFormModel::setErrorMessage(const QString& message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

void FleetEnrollFormModel::setPreview(std::optional<OrgPreviewResponse> preview)
{
    const bool could = canJoin();
    m_preview = std::move(preview);
    emit previewChanged();
    if (could != canJoin())
        emit canJoinChanged();
}

bool FleetEnrollFormModel::hasServices() const
{
    // deviceName and appVersion are not required here because runJoin has fallbacks for them. The
    // guard is asked at the check and again at the join, so a refusal that arises in between still
    // stops the redemption.
    return m_env && m_env->makeClient && m_env->handOver && m_env->accountManager && m_env->deviceId
        && (!m_env->guard || m_env->guard->allows(DeviceRole::fleet));
}

void FleetEnrollFormModel::checkCode()
{
    if (m_phase != Phase::enteringCode || !isCodeValid())
        return;
    if (!hasServices()) {
        setErrorMessage(orgEnrollErrorText(OrgEnrollError::unknown));
        return;
    }
    // Leaving enteringCode before the request starts makes a second click a no-op.
    setPhase(Phase::loadingPreview);
    setErrorMessage(QString());
    runCheck(m_code, ++m_attempt);
}

QCoro::Task<void> FleetEnrollFormModel::runCheck(QString code, quint64 attempt)
{
    // Copied into the coroutine's frame before the first suspension, since the model may be gone
    // when it resumes.
    const std::shared_ptr<bool> alive = m_alive;
    m_client = m_env->makeClient();
    const OrgEnrollOutcome<OrgPreviewResponse> outcome = co_await m_client->preview(code, false);
    // The order matters: m_attempt belongs to the model and may be read only once the flag has
    // shown that it still exists.
    if (!*alive || attempt != m_attempt)
        co_return;
    if (const OrgPreviewResponse* preview = outcome.payload()) {
        // Set before the phase, so that whatever reacts to confirming already finds the
        // organisation and canJoin up to date.
        setPreview(*preview);
        setPhase(Phase::confirming);
        co_return;
    }
    setPhase(Phase::enteringCode);
    setErrorMessage(orgEnrollErrorText(outcome.error().value_or(OrgEnrollError::unknown)));
}

void FleetEnrollFormModel::join()
{
    if (m_phase != Phase::confirming || !canJoin())
        return;
    if (!hasServices()) {
        setErrorMessage(orgEnrollErrorText(OrgEnrollError::unknown));
        return;
    }
    setPhase(Phase::redeeming);
    setErrorMessage(QString());
    runJoin(*m_preview, ++m_attempt);
}

QCoro::Task<void> FleetEnrollFormModel::runJoin(OrgPreviewResponse preview, quint64 attempt)
{
    const std::shared_ptr<bool> alive = m_alive;
    const Environment env = *m_env;
    const bool personIsId = preview.person.has_value();
    // The id is sent when the code names a person, otherwise the typed name; personIsId tells the
    // service which. With no person named, "  Ana " is sent as "Ana" with false.
    const QString person = personIsId ? preview.person->id : m_personName.trimmed();
    const QString deviceId = env.deviceId();
    const QString deviceName = env.deviceName ? env.deviceName() : thisMacDeviceName();
    QString appVersion = env.appVersion ? env.appVersion() : QCoreApplication::applicationVersion();
    if (appVersion.isEmpty())
        appVersion = QStringLiteral("unknown");

    m_client = env.makeClient();
    const OrgEnrollOutcome<OrgRedeemResponse> outcome =
        co_await m_client->redeem(m_code, false, person, personIsId, deviceId, deviceName, appVersion);
    if (!*alive || attempt != m_attempt)
        co_return;
    // Points into outcome, which lives in the frame, so it stays valid across the adoption's wait
    // below.
    const OrgRedeemResponse* redeemed = outcome.payload();
    if (!redeemed) {
        const OrgEnrollError error = outcome.error().value_or(OrgEnrollError::unknown);
        // After these errors the same preview can be joined again, so the form stays on the
        // confirmation. Any other error goes back to entering a code; the old preview remains
        // stored, but join refuses outside confirming.
        const bool keepsPreview = error == OrgEnrollError::locked || error == OrgEnrollError::rateLimited
            || error == OrgEnrollError::seatLimit || error == OrgEnrollError::network;
        setPhase(keepsPreview ? Phase::confirming : Phase::enteringCode);
        setErrorMessage(orgEnrollErrorText(error));
        co_return;
    }

    // A manager that is already gone leaves adopted false and is reported like a failed adoption.
    const QPointer<VeskIdManager> manager(env.accountManager);
    bool adopted = false;
    if (manager)
        adopted = co_await manager->adoptOrganisationSession(*env.handOver, redeemed->handOver(), redeemed->org.name);
    if (!*alive)
        co_return;
    if (!adopted) {
        setPhase(Phase::confirming);
        setErrorMessage(tr("Joined, but this computer couldn't finish signing in. Try again."));
        co_return;
    }
    // Discarded while the session was being adopted: the host has moved on and hears nothing.
    if (attempt != m_attempt)
        co_return;
    emit enrolled();
}

void FleetEnrollFormModel::cancel()
{
    // Raised before the client is destroyed, so a coroutine resumed by that finds its number
    // outdated.
    ++m_attempt;
    m_client.reset();
}
