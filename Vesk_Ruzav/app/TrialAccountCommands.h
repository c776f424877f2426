#pragma once

#include "platform/TrialCommands.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class TrialAccountService;
class VeskRuzavMacApp;

// The account's commands of a trial run, against the local account service (TrialAccountService).
// Each holds the script until its outcome is printed:
//
//   account-sign-in              the browser sign-in: the run plays the browser, opens the page the
//                                application asked for and hands its redirect back to the application
//   account-grant-refresh-token  the session gets a refresh token the service knows, as a child pairing
//                                would give it (a browser sign-in gives only an access token)
//   account-expire               the service refuses the current access token from now on
//   account-refresh-profile      a screen downloads the profile again (an expired token is refreshed on
//                                the way); prints how many refresh requests the service answered
//   account-sign-out             the user signs out
//
// The service starts before the application does, when the script names an account command, so that
// the account clients are built with its address. After each restart the run prints whether the
// account session was restored. A run given an account service of its own (VESK_ACCOUNT_SERVICE_URL)
// signs in and out there instead; the other commands need the local service.
class TrialAccountCommands : public QObject, public TrialCommandArea {
    Q_OBJECT
public:
    // `app` is the application the run drives now (none while a script is only read).
    explicit TrialAccountCommands(std::function<VeskRuzavMacApp*()> app, QObject* parent = nullptr);
    ~TrialAccountCommands() override;

    void registerCommands(TrialCommandRegistry& registry) override;
    void prepare(const QStringList& commandsInScript, bool again) override;
    void attach() override;

private:
    void run(int line, const QString& command, std::function<void()> done);
    QCoro::Task<> signIn(int line, std::function<void()> done);
    // The browser's visit of the sign-in page: where the page sends it back to, without following.
    QCoro::Task<std::optional<QUrl>> visitSignInPage(QUrl page);
    QCoro::Task<> refreshProfile(std::function<void()> done);
    QCoro::Task<> signOut(std::function<void()> done);

    std::function<VeskRuzavMacApp*()> m_app;
    // The local service, when the script uses it and it could start; the service address override in
    // effect before, put back when the run ends.
    std::unique_ptr<TrialAccountService> m_service;
    std::optional<QString> m_previousAddress;
    QNetworkAccessManager* m_browser = nullptr;
    bool m_attached = false;
    // The run was given an account service of its own: sign-in and sign-out go there.
    bool m_outsideService = false;
};
