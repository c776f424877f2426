#pragma once

#include "backend/VeskIdError.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <variant>

namespace platform {
class Clock;
class Timer;
class UrlOpener;
} // namespace platform

// The one way the application opens a page of the account service in the browser and waits for the
// page to send the browser back to the application: an address in the application's own URL scheme
// whose host is the flow's callback host ("auth" for every page of this application).
//
// A flow ends with exactly one of: the callback, its time-out, the user's cancel, a newer flow for the
// same callback host, or a browser that cannot be opened. While any flow waits, `waiting` holds the
// page it opened, and the waiting card covers the main window.
//
// Only the answer to a flow this application started completes it: each flow puts a fresh random
// "state" item into the return address of its page ("returnUrl"), and takes a callback only when it
// comes in the application's scheme and carries that state. Anything else is left to the other
// handlers of opened addresses. The flow logs nothing; callbacks carry tokens. GUI thread only.
class BrowserAuthFlow : public QObject {
    Q_OBJECT
    // The page the latest flow opened; empty when no flow waits.
    Q_PROPERTY(QUrl waiting READ waitingUrl NOTIFY waitingChanged)
    Q_PROPERTY(bool isWaiting READ isWaiting NOTIFY waitingChanged)

public:
    static constexpr const char* defaultRedirectScheme = "com.quorle.veskruzav";
    static constexpr const char* defaultCallbackHost = "auth";
    // The query item of the return address that ties a callback to its flow.
    static constexpr const char* stateItem = "state";
    // The time-out every caller of run() passes.
    static constexpr std::chrono::seconds signInTimeout{300};

    // `scheme` is the scheme a callback must come in: redirectScheme() for the application.
    BrowserAuthFlow(platform::Clock& clock, platform::UrlOpener& opener,
                    QString scheme = BrowserAuthFlow::redirectScheme(), QObject* parent = nullptr);
    ~BrowserAuthFlow() override;
    BrowserAuthFlow(const BrowserAuthFlow&) = delete;
    BrowserAuthFlow& operator=(const BrowserAuthFlow&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static BrowserAuthFlow* shared();
    static void setShared(BrowserAuthFlow* instance);

    // The application's URL scheme: the first one the application bundle's Info.plist declares, read
    // once; "com.quorle.veskruzav" when it declares none or the program runs outside its bundle.
    static QString redirectScheme();
    // The same from an information dictionary: the first text of "CFBundleURLSchemes" in the first
    // dictionary of "CFBundleURLTypes", when each of them is there with the right type and not empty.
    static QString redirectSchemeLookup(const QVariant& infoDictionary);

    // Opens `page` in the browser and waits for its callback, at most `seconds` (a negative or
    // undefined time-out counts as none left). Returns the whole callback address. A flow already
    // waiting on the same callback host fails with authCancelled first. Throws VeskIdError:
    // authCancelled (cancelled, timed out, or replaced by a newer flow), authenticationFailed "Could
    // not open the browser" (at once, when the desktop refuses the page). The caller continues on a
    // later turn of the event loop, never inside the call that ended the flow.
    QCoro::Task<QUrl> run(QUrl page, double seconds);

    // Offers an address the application was asked to open. True when a waiting flow took it: then the
    // application is asked to come to the front and the flow returns the address. False, changing
    // nothing, when no flow waits on its host, or it is not in the application's scheme, or it does
    // not carry the state of the flow that waits there.
    bool handleCallback(const QUrl& url);
    // Fails every waiting flow with authCancelled (the card's "Cancel").
    Q_INVOKABLE void cancelBrowserFlows();
    // Opens the waiting page again (the card's "Open browser again"); the time-out runs on as it was.
    Q_INVOKABLE void reopenBrowser();

    // The host of the address in the first "returnUrl" item of `url`, if it names one.
    static std::optional<QString> callbackHostOfReturnURL(const QUrl& url);

    const std::optional<QUrl>& waiting() const { return m_waiting; }
    QUrl waitingUrl() const { return m_waiting.value_or(QUrl()); }
    bool isWaiting() const { return m_waiting.has_value(); }

signals:
    void waitingChanged();
    // A waiting flow took its callback: bring the application to the front.
    void activationRequested();

private:
    using Result = std::variant<QUrl, VeskIdError>;
    struct Continuation;
    struct Pending {
        std::shared_ptr<Continuation> continuation;
        // The state put into the page's return address; empty when the page has none to put it in.
        QString state;
    };

    void startBrowserFlow(std::shared_ptr<Continuation> continuation, const QString& host, QString state,
                          const QUrl& page, double seconds);
    // The only place that resumes a caller.
    void finishBrowserFlow(const QString& host, Result result);
    void setWaiting(std::optional<QUrl> page);

    platform::Clock& m_clock;
    platform::UrlOpener& m_opener;
    QString m_redirectScheme;
    std::optional<QUrl> m_waiting;
    QHash<QString, Pending> m_pending;
    std::unique_ptr<platform::Timer> m_timeout;
};
