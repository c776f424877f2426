#pragma once

#include "account/SessionTokenStore.h"
#include "backend/AccountServiceAddress.h"
#include "backend/RefreshTokenFlow.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace platform {
class Clock;
class Keychain;
}

// The success body of a session refresh. All four members are required; the two lifetimes are whole
// seconds.
struct RefreshedSession {
    QString token;
    QString refreshToken;
    qint64 expiresIn = 0;
    qint64 refreshExpiresIn = 0;

    bool operator==(const RefreshedSession&) const = default;
    static std::optional<RefreshedSession> fromJsonData(const QByteArray& body);
};

// Turns the stored refresh token into a new session: one POST to "<root>/api/auth/refresh", its answer
// sorted into an Outcome, the rotated tokens stored or the lost session cleared. Callers that need a
// refresh while one runs join it, so concurrent authentication failures cause exactly one request.
//
// A rotated refresh token that the Keychain refuses to store is kept in memory and used by the next
// refresh: the service has already retired the old one, so losing the new one would lose the session.
//
// Lives on the GUI thread; never throws. Tokens never reach a log line.
class RefreshCoordinator : public QObject {
    Q_OBJECT

public:
    using Outcome = RefreshTokenFlow::Outcome;
    using ErrorBody = RefreshErrorBody;

    // The whole exchange, measured on the coordinator's clock.
    static constexpr std::chrono::seconds requestTimeout{20};
    // refreshIfNeeded renews a session whose access token expires within this margin.
    static constexpr std::chrono::seconds expiryMargin{300};

    RefreshCoordinator(platform::Keychain& keychain, platform::Clock& clock,
                       QUrl rootAddress = AccountServiceAddress::root(), QObject* parent = nullptr);
    ~RefreshCoordinator() override;

    // The composition root's instance (nullptr until it installs one).
    static RefreshCoordinator* shared();
    static void setShared(RefreshCoordinator* instance);

    // The account service's root address; the request goes to "api/auth/refresh" below it.
    QUrl baseURL() const { return m_rootAddress; }

    // Receives the new access token after a rotation: the account client stores it and publishes the
    // signed-in state. Until one is installed, the token is stored in the Keychain directly.
    void setAccessTokenHandler(std::function<void(const QString& accessToken)> handler);
    // Asked after the service reported this Mac removed from the parent's account (the session items are
    // already deleted): true when the account manager handled it as a child's removal. Without one, the
    // outcome is sessionLost.
    void setDeviceRemovedHandler(std::function<bool()> handler);

    // The account session ended (a sign-out on any road) or a new one began (a sign-in): a rotated
    // refresh token still waiting for the Keychain is forgotten, and a refresh running now stores
    // nothing and hands nothing over when its answer comes.
    void endSession();

    // One shared refresh.
    QCoro::Task<Outcome> refresh();
    // Refreshes only when a refresh token is at hand and the access token is missing or expires within
    // expiryMargin of `now`; nothing otherwise (also when the stored expiry is missing or no number).
    QCoro::Task<std::optional<Outcome>> refreshIfNeeded(QDateTime now);

    // The refresh token at hand: a rotated one still waiting for the Keychain, else the stored one.
    std::optional<QString> refreshToken() const;
    bool isRefreshing() const { return m_inFlight != nullptr; }

    // Seconds since 1970 as the session items keep them: the shortest decimal text that reads back as the
    // same number, always with a fraction ("1767600000.0").
    static QString expiryText(double secondsSince1970);
    // Such a text read back; nothing for blanks around it or anything that is not a number.
    static std::optional<double> parseExpiryText(const QString& text);

protected:
    // One refresh request with its effects; called only through refresh().
    virtual QCoro::Task<Outcome> performRefresh();

private:
    struct Pending;
    struct PendingAwaiter;

    void clearSession();

    platform::Keychain& m_keychain;
    platform::Clock& m_clock;
    const QUrl m_rootAddress;
    SessionTokenStore m_store;
    QNetworkAccessManager* m_network;
    std::shared_ptr<Pending> m_inFlight;
    std::optional<QString> m_unsavedRefreshToken;
    // Counts the sessions ended; a refresh belongs to the session it began in.
    quint64 m_sessionGeneration = 0;
    std::function<void(const QString&)> m_accessTokenHandler;
    std::function<bool()> m_deviceRemovedHandler;
};
