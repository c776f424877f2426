#pragma once

#include "protection/UninstallProtectionManager.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class GraphQLClient;
class PinCodeManager;
#include "lock/PinGate.h"
class ProfileAccount;

namespace platform {
class Clock;
class Timer;
class UrlOpener;
}

// The account deletion page's application side. The page is the product site's deletion form, shown in
// the web engine; a script the application runs in the page's main frame, in a world of its own that
// the site's scripts cannot reach, watches the form and reports its success message over the web
// channel. What the report may do is decided here:
//  - a report counts only while the main frame shows a page of the configured origin (https; plain
//    http only for a loopback host where the environment allows it: tests), and only as the one body
//    "onDeleteSuccess";
//  - the page never leaves that origin: any other address opens in the browser instead;
//  - the report leads on to the erase, unless the account service, asked whether the account's deletion
//    was requested, says no or cannot be reached (a service without that question leaves it to the
//    report);
//  - a load of the form has a minute (on the application's clock); then the view stops it;
//  - before the wipe, as before the page opened, uninstall protection must be off (an unknown state
//    counts as on) and the application PIN is asked for.
// Then the PIN is removed and the account signs out with erase. Page debugging (the script's console
// lines, the application's console lines about the page, developer tools) exists in debug builds only.
// GUI thread only.
class AccountDeletionPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The form's address; empty when the configured one is refused (nothing loads).
    Q_PROPERTY(QUrl address READ address CONSTANT)
    Q_PROPERTY(bool debugEnabled READ debugEnabled CONSTANT)
    // The script run in the page's main frame after every finished load.
    Q_PROPERTY(QString observerScript READ observerScript CONSTANT)
    // "" (watching), "checking" (asking the account service), "unconfirmed" (the service did not confirm),
    // "confirmed" (the service confirmed; waiting for the PIN), "uninstallBlocked", "signingOut".
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(PinGate* pinGate READ pinGate CONSTANT)

public:
    using ProtectionState = UninstallProtectionManager::State;

    // The question asked of the account service after the page's report, and the member of its answer.
    // It is this application's own; a service of the published schema refuses it as unknown.
    static constexpr const char* deletionRequestQuery = "query AccountDeletionRequest { accountDeletionRequest { requested } }";
    static constexpr const char* successMessage = "onDeleteSuccess";
    static constexpr const char* channelObjectName = "deletionPage";
    // How long a load of the form may take.
    static constexpr std::chrono::seconds loadTimeout{60};

    struct Environment {
        ProfileAccount* account = nullptr;
        std::function<std::optional<ProtectionState>()> protectionState;
        PinCodeManager* pins = nullptr;
        platform::UrlOpener* opener = nullptr;
        // Whether the account service confirms that the account's deletion was requested: true or false,
        // none when the service has no such question; throws when it could not be asked.
        std::function<QCoro::Task<std::optional<bool>>()> confirmDeletion;
        // Times the form's loads.
        platform::Clock* clock = nullptr;
        // The form's address; empty: the product site's.
        QUrl address;
        // Tests only: the form may come over plain http from a loopback host.
        bool allowLoopbackHttp = false;
    };

    static void setSharedEnvironment(std::optional<Environment> environment);

    explicit AccountDeletionPage(QObject* parent = nullptr);
    AccountDeletionPage(Environment environment, QObject* parent = nullptr);
    ~AccountDeletionPage() override;

    // The account service's answer: true only for {"accountDeletionRequest": {"requested": true}}.
    static bool isConfirmed(const QJsonObject& data);
    // Asks `client` for the deletion's state: none when the service refuses the question as one it does
    // not know; throws when there is no answer.
    static QCoro::Task<std::optional<bool>> askService(GraphQLClient& client);
    // Whether a GraphQL error's message is a validator's refusal of the question's field as unknown.
    static bool isUnknownFieldRefusal(const QString& message);
    // The script for the page: "const DEBUG = <debug>;" then the observer.
    static QString observerScript(bool debug);

    QUrl address() const { return m_address; }
    bool debugEnabled() const;
    QString observerScript() const { return m_script; }
    QString state() const { return m_state; }
    PinGate* pinGate() const { return m_gate; }


    // The main frame asks to go to `url`: true when the page may show it; otherwise it opens in the
    // browser (web addresses only) and the page stays.
    // Whether `url` is a page of the form's origin.
    Q_INVOKABLE bool isAllowedPage(const QUrl& url) const;
    Q_INVOKABLE bool navigationRequested(const QUrl& url, bool mainFrame);
    // The main frame now shows `url`.
    Q_INVOKABLE void pageShown(const QUrl& url);
    // A load of the main frame started or ended (succeeded, failed or stopped).
    Q_INVOKABLE void loadStarted();
    Q_INVOKABLE void loadEnded();
    // A console line of the page (shown in debug builds only).
    Q_INVOKABLE void pageConsole(const QString& message);
    // The script's report, over the web channel.
    Q_INVOKABLE void report(const QString& body);
    Q_INVOKABLE void dismissMessage();
    // "Check Again" after an unconfirmed answer: asks the account service once more.
    Q_INVOKABLE void checkAgain();
    // "Sign Out and Erase" once the deletion is confirmed: asks for the PIN again, then erases.
    Q_INVOKABLE void eraseAgain();

signals:
    void stateChanged();
    // The load under way has run for loadTimeout: the view stops it.
    void loadTimedOut();

private:
    QCoro::Task<void> confirmAndSignOut();
    void signOut();
    bool protectionIsOff() const;
    void setState(const QString& state);

    Environment m_env;
    QUrl m_address;
    QString m_script;
    QUrl m_shownPage;
    QString m_state;
    PinGate* m_gate = nullptr;
    // The page reported the form's success at least once.
    bool m_reported = false;
    bool m_running = false;
    std::unique_ptr<platform::Timer> m_loadLimit;
    std::shared_ptr<bool> m_alive;
};
