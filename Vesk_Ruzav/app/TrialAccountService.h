#pragma once

#include "app/TrialHttpServer.h"

#include <QObject>
#include <QString>
#include <QUrl>

// The account service of an account trial run, in this process and on 127.0.0.1 only, so that a person
// can watch a sign-in, its restoration, a refresh and a sign-out without any real account. It serves
//  - GET "/": the sign-in page. It signs "Trial User" in at once and sends the browser back to the page's
//    "returnUrl" with the issued access token added as "token";
//  - POST "/graphql": GetMe (the profile, with no devices), CreateDevice, UpdateFirebaseToken and the
//    referral programme's figures (in US dollars), by their exact query texts, only with
//    "Authorization: Bearer <the access token in force>"; any other token
//    is refused with 401 and an "Unauthorized" GraphQL error;
//  - POST "/api/auth/refresh": the refresh token it granted last rotates into a new access token (from
//    then the one in force) and a new refresh token; any other is refused as "invalid_grant".
// Tokens are fresh random texts and never printed. GUI thread.
class TrialAccountService : public QObject {
    Q_OBJECT
public:
    static constexpr const char* userName = "Trial User";
    static constexpr const char* userID = "trial-user";
    // Lifetimes of a rotated session, in seconds.
    static constexpr qint64 accessLifetime = 3600;
    static constexpr qint64 refreshLifetime = 86400;

    explicit TrialAccountService(QObject* parent = nullptr);
    ~TrialAccountService() override;

    bool start();
    // "http://127.0.0.1:<port>/"; empty while not listening.
    QUrl rootAddress() const;

    // A new refresh token that the service will accept, as a pairing hands one out.
    QString grantRefreshToken();
    // The access token in force is refused from now on; only a refresh brings one that is accepted.
    void expireAccessToken();
    // How many refresh requests have been answered, whatever the answer.
    int refreshesAnswered() const { return m_refreshesAnswered; }

private:
    TrialHttpServer::Response serve(const TrialHttpServer::Request& request);
    TrialHttpServer::Response signInPage(const TrialHttpServer::Request& request);
    TrialHttpServer::Response graphQL(const TrialHttpServer::Request& request);
    TrialHttpServer::Response refresh(const TrialHttpServer::Request& request);

    TrialHttpServer* m_server;
    // Empty: no access token is accepted.
    QString m_acceptedAccessToken;
    QString m_refreshToken;
    int m_refreshesAnswered = 0;
    int m_devices = 0;
};
