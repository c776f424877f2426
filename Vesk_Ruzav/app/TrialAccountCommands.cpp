#include "app/TrialAccountCommands.h"

#include "account/BrowserSignIn.h"
#include "account/StorageKeys.h"
#include "account/TokenStorage.h"
#include "app/TrialAccountService.h"
#include "app/VeskRuzavMacApp.h"
#include "backend/AccountServiceAddress.h"
#include "session/VeskIdManager.h"

#include "platform/Console.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

using platform::consoleLine;

namespace {

// The browser gives the sign-in page this long to answer.
constexpr int signInPageTimeoutMs = 10000;

} // namespace

TrialAccountCommands::TrialAccountCommands(std::function<VeskRuzavMacApp*()> app, QObject* parent)
    : QObject(parent)
    , m_app(std::move(app))
{
}

TrialAccountCommands::~TrialAccountCommands()
{
    if (m_service)
        AccountServiceAddress::setOverride(m_previousAddress);
}

void TrialAccountCommands::registerCommands(TrialCommandRegistry& registry)
{
    const auto handler = [this](int line, const QString& command, const QStringList&, std::function<void()> done) {
        run(line, command, std::move(done));
    };
    const auto add = [&](const char* name, const char* usage) {
        registry.addHolding(QString::fromLatin1(name), {0, 0}, QString::fromUtf8(usage), handler);
    };
    add("account-sign-in", "the browser sign-in against the local account service");
    add("account-grant-refresh-token", "the session gets a refresh token the service knows");
    add("account-expire", "the service refuses the current access token from now on");
    add("account-refresh-profile", "a screen downloads the profile again");
    add("account-sign-out", "the user signs out");
}

void TrialAccountCommands::prepare(const QStringList& commandsInScript, bool again)
{
    // The account clients read the service's address when they are built.
    const bool used = std::any_of(commandsInScript.cbegin(), commandsInScript.cend(),
                                  [](const QString& command) { return command.startsWith(QLatin1String("account-")); });
    if (again || !used)
        return;
    // A run given an account service of its own (VESK_ACCOUNT_SERVICE_URL, e.g. a fake family service)
    // signs in and out there; the commands that steer the service need the local one.
    if (AccountServiceAddress::currentOverride()) {
        m_outsideService = true;
        consoleLine(QStringLiteral("trial: account service %1").arg(AccountServiceAddress::root().toString()));
        return;
    }
    m_service = std::make_unique<TrialAccountService>();
    if (m_service->start()) {
        m_previousAddress = AccountServiceAddress::currentOverride();
        AccountServiceAddress::setOverride(m_service->rootAddress().toString());
        consoleLine(QStringLiteral("trial: account service %1").arg(m_service->rootAddress().toString()));
    } else {
        consoleLine(QStringLiteral("trial: the local account service could not start"));
        m_service.reset();
    }
}

void TrialAccountCommands::attach()
{
    // After a restart: was the session restored from the Keychain?
    if (m_attached) {
        const VeskIdManager& manager = m_app()->accountManager();
        consoleLine(manager.isAuthenticated() ? QStringLiteral("Account: restored as %1").arg(manager.userName())
                                              : QStringLiteral("Account: signed out"));
    }
    m_attached = true;
}

void TrialAccountCommands::run(int line, const QString& command, std::function<void()> done)
{
    // `done` lets the script go on, on a later turn of the event loop.
    const auto& later = done;
    VeskRuzavMacApp* app = m_app();
    if (!app) {
        consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
        later();
    } else if (!m_service
               && !(m_outsideService
                    && (command == QLatin1String("account-sign-in") || command == QLatin1String("account-sign-out")))) {
        consoleLine(QStringLiteral("trial: line %1: the local account service is not running").arg(line));
        later();
    } else if (command == QLatin1String("account-sign-in")) {
        signIn(line, later);
    } else if (command == QLatin1String("account-grant-refresh-token")) {
        // The trial's keychain is in memory: this token never leaves the run.
        if (!TokenStorage(app->platform().keychain()).write(StorageKeys::refreshToken, m_service->grantRefreshToken()))
            consoleLine(QStringLiteral("trial: line %1: the refresh token was not stored").arg(line));
        later();
    } else if (command == QLatin1String("account-expire")) {
        m_service->expireAccessToken();
        later();
    } else if (command == QLatin1String("account-refresh-profile")) {
        refreshProfile(later);
    } else if (command == QLatin1String("account-sign-out")) {
        signOut(later);
    }
}

QCoro::Task<> TrialAccountCommands::signIn(int line, std::function<void()> done)
{
    QPointer<TrialAccountCommands> self(this);
    VeskRuzavMacApp* app = m_app();
    VeskIdManager& manager = app->accountManager();
    auto* opener = dynamic_cast<platform::RecordingUrlOpener*>(&app->platform().urlOpener());
    const qsizetype opened = opener ? opener->opened().size() : 0;
    manager.setIsLoading(true);
    QCoro::Task<void> signingIn = manager.startLogin();

    QString problem;
    if (!opener || opener->opened().size() == opened) {
        problem = QStringLiteral("no sign-in page was opened");
    } else {
        const std::optional<QUrl> callback = co_await visitSignInPage(opener->opened().last());
        if (!self)
            co_return;
        if (!callback)
            problem = QStringLiteral("the sign-in page did not send the browser back");
        else if (!m_app()->handleURL(*callback))
            problem = QStringLiteral("the application did not take the sign-in callback");
    }
    if (!problem.isEmpty()) {
        consoleLine(QStringLiteral("trial: line %1: %2").arg(line).arg(problem));
        // Nobody will come back from the browser: the user cancels the waiting card.
        if (BrowserAuthFlow* flow = BrowserAuthFlow::shared())
            flow->cancelBrowserFlows();
    }
    co_await signingIn;
    if (!self)
        co_return;
    const VeskIdManager& signedIn = m_app()->accountManager();
    consoleLine(signedIn.isAuthenticated() && signedIn.hasUserProfile()
                    ? QStringLiteral("Account: signed in as %1").arg(signedIn.userName())
                    : QStringLiteral("Account: the sign-in failed"));
    done();
}

QCoro::Task<std::optional<QUrl>> TrialAccountCommands::visitSignInPage(QUrl page)
{
    if (!m_browser)
        m_browser = new QNetworkAccessManager(this);
    QNetworkRequest request(page);
    // The redirect leads back into the application, not to another page.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(signInPageTimeoutMs);
    QNetworkReply* reply = m_browser->get(request);
    co_await reply;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location"), QUrl::StrictMode);
    if (status / 100 != 3 || !location.isValid() || location.isRelative())
        co_return std::nullopt;
    co_return location;
}

QCoro::Task<> TrialAccountCommands::refreshProfile(std::function<void()> done)
{
    QPointer<TrialAccountCommands> self(this);
    VeskIdManager& manager = m_app()->accountManager();
    bool refreshed = true;
    try {
        co_await manager.refreshProfile();
    } catch (...) {
        // The failure's text may quote the service; the person watching learns only the outcome.
        refreshed = false;
    }
    if (!self)
        co_return;
    const VeskIdManager& current = m_app()->accountManager();
    const QString answered = QStringLiteral("refresh requests answered so far: %1").arg(m_service->refreshesAnswered());
    if (refreshed)
        consoleLine(QStringLiteral("Account: profile refreshed for %1; %2").arg(current.userName(), answered));
    else
        consoleLine(QStringLiteral("Account: the profile could not be refreshed (%1); %2")
                        .arg(current.isAuthenticated() ? QStringLiteral("still signed in") : QStringLiteral("signed out"),
                             answered));
    done();
}

QCoro::Task<> TrialAccountCommands::signOut(std::function<void()> done)
{
    QPointer<TrialAccountCommands> self(this);
    VeskIdManager& manager = m_app()->accountManager();
    manager.setIsLoading(true);
    co_await manager.logout();
    if (!self)
        co_return;
    consoleLine(m_app()->accountManager().isAuthenticated() ? QStringLiteral("Account: still signed in")
                                                            : QStringLiteral("Account: signed out"));
    done();
}
