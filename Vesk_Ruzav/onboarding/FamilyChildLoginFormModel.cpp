/*
 * Runs the pairing of a child's Mac as one coroutine, from the typed values to the adopted
 * session. getCode checks the input and the environment, then runPairing requests a code, waits
 * for approval, adopts the session and starts the seeding. Two marks guard each resumption:
 * m_alive tells whether the model still exists, and m_attempt whether the form was cancelled
 * meanwhile. m_busy admits one run at a time and is cleared by the coroutine, not by cancel.
 */
#include "onboarding/FamilyChildLoginFormModel.h"

#include "account/SessionHandOver.h"
#include "onboarding/RoleChangeGuard.h"
#include "session/VeskIdManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QPointer>

namespace {

std::optional<FamilyChildLoginFormModel::Environment>& sharedFamilyChildLoginFormModelEnvironment()
{
    static std::optional<FamilyChildLoginFormModel::Environment> environment;
    return environment;
}

bool isHorizontalSpace(QChar c)
{
    // The tab is named separately because Unicode classes it as a control character, not as a
    // space separator.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// The name with horizontal white space trimmed from both ends; line breaks stay.
QString trimmedName(const QString& name)
{
    // For two spaces, "Ana" and one space, start stops at 2 and end at 5, which leaves three
    // characters. A blank name makes both meet and gives an empty string.
    qsizetype start = 0;
    qsizetype end = name.size();
    while (start < end && isHorizontalSpace(name.at(start)))
        ++start;
    while (end > start && isHorizontalSpace(name.at(end - 1)))
        --end;
    return name.mid(start, end - start);
}

bool isLoopbackHost(const QString& host)
{
    // QHostAddress parses numeric addresses only and looks up no names, so "localhost" needs its
    // own test.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

QString thisMacDeviceName()
{
    const QString name = QHostInfo::localHostName().trimmed();
    return name.isEmpty() ? QStringLiteral("Mac") : name;
}

void FamilyChildLoginFormModel::setSharedEnvironment(std::optional<Environment> environment)
{
    sharedFamilyChildLoginFormModelEnvironment() = std::move(environment);
}

FamilyChildLoginFormModel::FamilyChildLoginFormModel(QObject* parent)
    : FamilyChildLoginFormModel(sharedFamilyChildLoginFormModelEnvironment(), parent)
{
}

FamilyChildLoginFormModel::FamilyChildLoginFormModel(std::optional<Environment> environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_alive(std::make_shared<bool>(true))
{
}

FamilyChildLoginFormModel::~FamilyChildLoginFormModel()
{
    *m_alive = false;
    // The flag is lowered first, so a pairing that resumes while the client is destroyed, or
    // later, returns before it touches a member.
    m_client.reset();
}

void FamilyChildLoginFormModel::edited()
{
    // An error belongs to the values it was shown for, so each real change clears it. The
    // validation signal goes out even when the resulting text is the same.
    setErrorMessage(QString());
    emit validationMessageChanged();
}

void FamilyChildLoginFormModel::setChildName(const QString& name)
{
    if (name == m_childName)
        return;
    m_childName = name;
    emit childNameChanged();
    edited();
}

void FamilyChildLoginFormModel::setPin(const QString& pin)
{
    if (pin == m_pin)
        return;
    m_pin = pin;
    emit pinChanged();
    edited();
}

void FamilyChildLoginFormModel::setPinAgain(const QString& pin)
{
    if (pin == m_pinAgain)
        return;
    m_pinAgain = pin;
    emit pinAgainChanged();
    edited();
}

void FamilyChildLoginFormModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void FamilyChildLoginFormModel::setErrorMessage(const QString& message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

void FamilyChildLoginFormModel::setCode(std::optional<ChildPairingCode> code)
{
    m_code = std::move(code);
    emit codeChanged();
}

QString FamilyChildLoginFormModel::validationMessage() const
{
    // The checks run in the order name, PIN rule, PIN match, and only the first problem is
    // returned. The length is that of the trimmed name: 100 UTF-16 units pass, 101 do not.
    const QString name = trimmedName(m_childName);
    if (name.isEmpty() || name.size() > 100)
        return tr("Enter the child's name.");
    if (const std::optional<QString> rule = lockPinRule(m_pin))
        return *rule;
    if (m_pin != m_pinAgain)
        return tr("The PINs don't match.");
    return QString();
}

bool FamilyChildLoginFormModel::isTrustedLink(const QString& address, const QUrl& serviceRoot)
{
    const QUrl url(address, QUrl::StrictMode);
    // User information is refused because text before an "@" can look like the host while the link
    // leads elsewhere. An empty service host is refused too, so a missing root address matches
    // nothing.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || serviceRoot.host().isEmpty())
        return false;
    // Hosts are compared whole, so a subdomain of the service's host does not match.
    if (url.host().compare(serviceRoot.host(), Qt::CaseInsensitive) != 0)
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

QUrl FamilyChildLoginFormModel::verificationLink() const
{
    if (!m_code || !m_env || !isTrustedLink(m_code->verificationUrl, m_env->serviceRoot))
        return QUrl();
    return QUrl(m_code->verificationUrl, QUrl::StrictMode);
}

QString FamilyChildLoginFormModel::pairingFailureText(RedeemStep::Kind kind)
{
    // A wait that ends while still pending reads as an expired code. The paired kind gets the
    // general text, since runPairing asks for it only when the paired answer lacks its session,
    // device or credential.
    switch (kind) {
    case RedeemStep::Kind::expired:
    case RedeemStep::Kind::pending:
        return tr("The code expired. Get a new one.");
    case RedeemStep::Kind::superseded:
        return tr("Another device was paired for this child at the same time. Get a new code to pair this computer.");
    case RedeemStep::Kind::unavailable:
        return tr("Pairing is temporarily unavailable. Wait a moment, then get a new code.");
    case RedeemStep::Kind::paired:
    case RedeemStep::Kind::failed:
        break;
    }
    return tr("Pairing didn't finish. Get a new code.");
}

void FamilyChildLoginFormModel::getCode()
{
    if (m_busy)
        return;
    const QString problem = validationMessage();
    if (!problem.isEmpty()) {
        setErrorMessage(problem);
        return;
    }
    // These are the parts runPairing uses without testing them. The device name, the seed, the
    // check-in and the copy function may be absent, as each has a fallback or is skipped; a null
    // guard counts as allowed.
    if (!m_env || !m_env->makeClient || !m_env->handOver || !m_env->accountManager || !m_env->deviceId
        || (m_env->guard && !m_env->guard->allows(DeviceRole::familyChild))) {
        setErrorMessage(tr("Pairing didn't finish. Get a new code."));
        return;
    }
    setErrorMessage(QString());
    setBusy(true);
    // The new number identifies this run, and cancel raises it again to make the run outdated. The
    // task starts at once and continues although the returned object is dropped.
    runPairing(trimmedName(m_childName), m_pin, ++m_attempt);
}

QCoro::Task<void> FamilyChildLoginFormModel::runPairing(QString childName, QString pin, quint64 attempt)
{
    // The flag and the environment are copied into the coroutine, because the model may be
    // destroyed during any wait and its members with it.
    const std::shared_ptr<bool> alive = m_alive;
    const Environment env = *m_env;
    const QString deviceId = env.deviceId();
    const QString deviceName = env.deviceName ? env.deviceName() : thisMacDeviceName();
    m_client = env.makeClient();
    ChildPairingClient* client = m_client.get();

    const std::optional<ChildPairingCode> code = co_await client->requestCode(childName, pin, deviceId);
    // Has to be the first test after a wait: even comparing m_attempt reads a member.
    if (!*alive)
        co_return;
    // If this run has number 3 and cancel made it 4, the run ends silently and only frees the form
    // for the next try.
    if (attempt != m_attempt) {
        setBusy(false);
        co_return;
    }
    if (!code) {
        setErrorMessage(tr("Couldn't get a code. Check the internet connection and try again."));
        setBusy(false);
        co_return;
    }
    setCode(*code);

    const RedeemStep step = co_await client->waitForApproval(*code, deviceId, deviceName);
    if (!*alive)
        co_return;
    // The code is spent whatever the outcome, so it disappears before the result is looked at.
    setCode(std::nullopt);
    // Closed meanwhile: nothing is adopted and nothing is said.
    if (attempt != m_attempt) {
        setBusy(false);
        co_return;
    }
    // The paired kind alone is not enough: the device and the credential are dereferenced after
    // adoption, so both must be known to be there first.
    const bool complete = step.kind == RedeemStep::Kind::paired && step.session && step.session->device
        && !step.session->pairingCredential.value_or(QString()).isEmpty();
    if (!complete) {
        setErrorMessage(pairingFailureText(step.kind));
        setBusy(false);
        co_return;
    }

    const ChildSession session = *step.session;
    const QPointer<VeskIdManager> manager(env.accountManager);
    if (!manager) {
        setErrorMessage(tr("Paired, but this computer couldn't finish signing in. Get a new code."));
        setBusy(false);
        co_return;
    }
    const bool adopted = co_await manager->adoptOrganisationSession(*env.handOver, session.handOver(), QString());
    // Once adopted this is a child's Mac, whether or not the form is still shown: the parent's protection
    // is seeded and the first check-in follows in any case.
    if (adopted)
        seedThenCheckIn(env, session.device->id, *session.pairingCredential, pin);
    if (!*alive)
        co_return;
    if (!adopted) {
        setErrorMessage(tr("Paired, but this computer couldn't finish signing in. Get a new code."));
        setBusy(false);
        co_return;
    }
    emit signedIn();
    // A receiver of signedIn may destroy the model, so the flag is read once more before a member
    // is touched.
    if (*alive)
        setBusy(false);
}

// Static and given its own copies, so it can run on after the form is gone.
QCoro::Task<void> FamilyChildLoginFormModel::seedThenCheckIn(Environment environment, QString deviceId,
                                                             QString credential, QString pin)
{
    // The seeding is awaited so that the forced check-in comes after it; without a seed function
    // the check-in follows at once.
    if (environment.seed)
        co_await environment.seed(deviceId, credential, pin);
    if (environment.forcedCheckIn)
        environment.forcedCheckIn();
}

void FamilyChildLoginFormModel::copyLink()
{
    if (!m_code)
        return;
    if (m_env && m_env->copyText) {
        // The text is copied exactly as the service sent it, also when verificationLink offers no
        // link for it.
        m_env->copyText(m_code->verificationUrl);
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(m_code->verificationUrl);
    }
}

void FamilyChildLoginFormModel::cancel()
{
    if (!m_busy)
        return;
    // Raised before the client is told to stop: if that resumes runPairing immediately, it must
    // already find its number outdated. Busy stays set until the coroutine has resumed and ended.
    ++m_attempt;
    if (m_client)
        m_client->cancel();
}
