#include "profile/AccountDeletionPage.h"

#include "backend/GraphQLClient.h"
#include "backend/GraphQLError.h"
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"
#include "profile/LoopbackHost.h"
#include "profile/ProfileAccount.h"
#include "ui-kit/AppLinks.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/UrlOpener.h"

#include <QFile>

namespace {

std::optional<AccountDeletionPage::Environment>& sharedAccountDeletionPageEnvironment()
{
    static std::optional<AccountDeletionPage::Environment> environment;
    return environment;
}

// The form's markup that the observer relies on belongs to the site: its wrapper, its success element
// and the success text change together.
const char* const observerBody = R"JS(
  if (window.__veskDeletionObserver) return;
  window.__veskDeletionObserver = true;
  function report() {
    new QWebChannel(qt.webChannelTransport, function (channel) {
      channel.objects.deletionPage.report("onDeleteSuccess");
    });
  }
  function setupObserver() {
    const wrapper = document.querySelector(".fluentform_wrapper_10");
    if (!wrapper) {
      if (DEBUG) console.log("fluentform_wrapper_10 not found, retrying...");
      setTimeout(setupObserver, 1000);
      return;
    }
    if (DEBUG) console.log("Observing wrapper");
    let observer = null;
    // True once the success message shows; it is reported once.
    function successShown() {
      const success = document.querySelector("#fluentform_10_success");
      if (!success) return false;
      const text = (success.textContent || "").trim();
      const display = window.getComputedStyle(success).display;
      if (DEBUG) console.log("Checking the message, display:", display);
      if (display === "none" || !text.includes("Thank you for your message")) return false;
      if (DEBUG) console.log("Success detected");
      if (observer) observer.disconnect();
      report();
      return true;
    }
    // A form sent before this script was attached already shows its message.
    if (successShown()) return;
    observer = new MutationObserver(function () { successShown(); });
    observer.observe(wrapper, { childList: true, subtree: true, attributes: true, characterData: true,
                                attributeFilter: ["style", "class"] });
    if (DEBUG) console.log("MutationObserver attached to .fluentform_wrapper_10");
  }
  if (document.readyState === "complete") setupObserver();
  else window.addEventListener("load", setupObserver);
)JS";

QString channelClient()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

void AccountDeletionPage::setSharedEnvironment(std::optional<Environment> environment)
{
    sharedAccountDeletionPageEnvironment() = std::move(environment);
}

AccountDeletionPage::AccountDeletionPage(QObject* parent)
    : AccountDeletionPage(sharedAccountDeletionPageEnvironment().value_or(Environment{}), parent)
{
}

AccountDeletionPage::AccountDeletionPage(Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_gate(new PinGate(m_env.pins, this))
    , m_alive(std::make_shared<bool>(true))
{
    const QUrl configured = m_env.address.isEmpty() ? AppLinks::accountDeletion() : m_env.address;
    const bool secure = configured.scheme() == QLatin1String("https") && !configured.host().isEmpty();
    const bool localTest = m_env.allowLoopbackHttp && configured.scheme() == QLatin1String("http")
                           && isLoopbackHost(configured.host());
    if (configured.isValid() && (secure || localTest))
        m_address = configured;
    m_script = channelClient() + observerScript(debugEnabled());
}

AccountDeletionPage::~AccountDeletionPage()
{
    *m_alive = false;
}

bool AccountDeletionPage::debugEnabled() const
{
#ifdef QT_NO_DEBUG
    return false;
#else
    return true;
#endif
}

QString AccountDeletionPage::observerScript(bool debug)
{
    return QStringLiteral("(function () {\n  const DEBUG = %1;\n").arg(debug ? QStringLiteral("true") : QStringLiteral("false"))
           + QString::fromUtf8(observerBody) + QStringLiteral("})();\n");
}

bool AccountDeletionPage::isConfirmed(const QJsonObject& data)
{
    const QJsonValue requested = data.value(QLatin1String("accountDeletionRequest")).toObject().value(QLatin1String("requested"));
    return requested.isBool() && requested.toBool();
}

bool AccountDeletionPage::isUnknownFieldRefusal(const QString& message)
{
    // The validators' own words for a field the schema lacks: "Cannot query field "x" on type "Query"."
    // (GraphQL's reference implementation), "field 'x' not found in type" and "FieldUndefined … is
    // undefined" (other common servers).
    static const QString field = QStringLiteral("accountDeletionRequest");
    if (!message.contains(field))
        return false;
    return message.startsWith(QLatin1String("Cannot query field"))
        || message.contains(QLatin1String("not found in type"))
        || message.contains(QLatin1String("FieldUndefined"));
}

QCoro::Task<std::optional<bool>> AccountDeletionPage::askService(GraphQLClient& client)
{
    QJsonObject data;
    try {
        data = co_await client.execute<QJsonObject>(QString::fromLatin1(deletionRequestQuery));
    } catch (const GraphQLError& error) {
        // A service that does not know the question refuses the document: as a validation error in its
        // answer, which names the field as unknown, or with 400 for the whole request. It has no
        // confirmation to give. Any other error (a failure while answering, a refusal of this session,
        // even one that names the field) confirms nothing.
        const bool refusedAsUnknown =
            (error.kind() == GraphQLError::Kind::graphQLError && isUnknownFieldRefusal(error.message()))
            || (error.kind() == GraphQLError::Kind::httpError && error.statusCode() == 400);
        if (!refusedAsUnknown)
            throw;
        co_return std::nullopt;
    }
    co_return isConfirmed(data);
}

bool AccountDeletionPage::isAllowedPage(const QUrl& url) const
{
    return !m_address.isEmpty() && url.scheme() == m_address.scheme() && url.host() == m_address.host()
           && url.port() == m_address.port();
}

bool AccountDeletionPage::navigationRequested(const QUrl& url, bool mainFrame)
{
    if (isAllowedPage(url))
        return true;
    // Frames inside the form (a captcha, say) keep their own pages; they cannot reach the channel.
    if (!mainFrame)
        return true;
    if (m_env.opener && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        m_env.opener->open(url);
    return false;
}

void AccountDeletionPage::pageShown(const QUrl& url)
{
    m_shownPage = url;
}

void AccountDeletionPage::loadStarted()
{
    if (!m_env.clock)
        return;
    // The page owns the timer: it goes (and stops) with the page, or with the next load.
    m_loadLimit = m_env.clock->singleShot(loadTimeout, [this] { emit loadTimedOut(); });
}

void AccountDeletionPage::loadEnded()
{
    m_loadLimit.reset();
}

void AccountDeletionPage::pageConsole(const QString& message)
{
    if (debugEnabled())
        platform::consoleLine(QStringLiteral("Account deletion page: ") + message);
}

bool AccountDeletionPage::protectionIsOff() const
{
    const std::optional<ProtectionState> state = m_env.protectionState ? m_env.protectionState() : std::nullopt;
    return state == ProtectionState::off;
}

void AccountDeletionPage::report(const QString& body)
{
    if (body != QLatin1String(successMessage) || !isAllowedPage(m_shownPage) || m_running || m_state == QLatin1String("signingOut"))
        return;
    if (debugEnabled())
        platform::consoleLine(QStringLiteral("Account deletion page: success reported"));
    m_reported = true;
    confirmAndSignOut();
}

void AccountDeletionPage::checkAgain()
{
    // Only after the page reported its success: the service may record the request a little later.
    if (!m_reported || m_running || m_state != QLatin1String("unconfirmed"))
        return;
    confirmAndSignOut();
}

void AccountDeletionPage::eraseAgain()
{
    // The deletion is confirmed but the PIN pad was closed: the sign-out is asked for again, behind the PIN.
    if (m_state != QLatin1String("confirmed"))
        return;
    QPointer<AccountDeletionPage> self(this);
    m_gate->run([self] {
        if (self)
            self->signOut();
    });
}

QCoro::Task<void> AccountDeletionPage::confirmAndSignOut()
{
    if (!protectionIsOff()) {
        setState(QStringLiteral("uninstallBlocked"));
        co_return;
    }
    m_running = true;
    setState(QStringLiteral("checking"));
    const std::weak_ptr<bool> alive = m_alive;
    // The form's success stands unless the service says otherwise: where it answers the question, its
    // no (or no answer at all) keeps this Mac as it is; a service without the question leaves it to the form.
    bool confirmed = true;
    if (m_env.confirmDeletion) {
        try {
            confirmed = (co_await m_env.confirmDeletion()).value_or(true);
        } catch (...) {
            confirmed = false;
        }
    }
    if (alive.expired() || !*alive.lock())
        co_return;
    m_running = false;
    if (!confirmed) {
        setState(QStringLiteral("unconfirmed"));
        co_return;
    }
    // Confirmed: it stays so until the Mac is erased, so that a PIN pad closed without a match can be
    // answered again ("Sign Out and Erase").
    setState(QStringLiteral("confirmed"));
    eraseAgain();
}

void AccountDeletionPage::signOut()
{
    if (m_state == QLatin1String("signingOut") || !m_env.account)
        return;
    if (!protectionIsOff()) {
        setState(QStringLiteral("uninstallBlocked"));
        return;
    }
    if (m_env.pins)
        m_env.pins->removePin();
    setState(QStringLiteral("signingOut"));
    m_env.account->signOutAndErase(std::nullopt);
}

void AccountDeletionPage::dismissMessage()
{
    if (m_state != QLatin1String("signingOut") && m_state != QLatin1String("checking")
        && m_state != QLatin1String("confirmed"))
        setState({});
}

void AccountDeletionPage::setState(const QString& state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}
