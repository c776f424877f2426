#pragma once

#include "platform/NotificationCenter.h"
#include "profile/ReferralEnvironment.h"
#include "profile/ReferralInfo.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class ReferralWebOpener;

namespace platform {
class Timer;
}

// The referral programme screen's model. It never reads the cache: each screen starts "loading" and
// shows only what a fresh query returned.
//
// States: "loading" (a load runs and no record is shown), "active" (a record, whatever its status),
// "notRegistered" (no record), "error" (the last load failed; errorMessage says so in the application's
// own words). A load from "active" keeps the record on screen until its outcome; a failed one shows the
// error. Loads run when the screen is shown, when the application becomes active again, on Retry, and
// after the user returns from one of the three web pages (register, dashboard, withdraw), which open one
// at a time. Copies confirm with a toast and, for the link, the copied look (1.6 seconds each). GUI thread.
class ReferralViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString code READ code NOTIFY changed)
    Q_PROPERTY(QString link READ link NOTIFY changed)
    // "active", "suspended", "banned" or "unknown"; empty without a record.
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString registrations READ registrations NOTIFY changed)
    Q_PROPERTY(QString purchases READ purchases NOTIFY changed)
    Q_PROPERTY(QString totalEarnings READ totalEarnings NOTIFY changed)
    Q_PROPERTY(QString availableBalance READ availableBalance NOTIFY changed)
    // An active record with a positive balance.
    Q_PROPERTY(bool canWithdraw READ canWithdraw NOTIFY changed)
    Q_PROPERTY(bool canShare READ canShare NOTIFY changed)
    Q_PROPERTY(bool isLinkCopied READ isLinkCopied NOTIFY isLinkCopiedChanged)
    // The toast's text; empty while none shows.
    Q_PROPERTY(QString copyToast READ copyToast NOTIFY copyToastChanged)

public:
    enum class State { loading, active, notRegistered, error };
    static constexpr std::chrono::milliseconds copiedDuration{1600};

    // From the installed environment (QML).
    explicit ReferralViewModel(QObject* parent = nullptr);
    explicit ReferralViewModel(std::optional<ReferralEnvironment> environment, QObject* parent = nullptr);
    ~ReferralViewModel() override;

    State stateValue() const { return m_state; }
    QString state() const;
    const std::optional<ReferralInfo>& info() const { return m_info; }
    QString errorMessage() const { return m_errorMessage; }
    QString code() const;
    QString link() const;
    QString status() const;
    QString statusText() const;
    QString registrations() const;
    QString purchases() const;
    QString totalEarnings() const;
    QString availableBalance() const;
    bool canWithdraw() const;
    bool canShare() const;
    bool isLinkCopied() const { return m_isLinkCopied; }
    QString copyToast() const { return m_copyToast; }

    // The three pages, formed from the account service's root address; empty without an environment.
    QUrl registerURL() const;
    QUrl dashboardURL() const;
    QUrl withdrawURL() const;

    // The screen appeared: records "referral_program_screen_viewed" and loads.
    Q_INVOKABLE void screenShown();
    // Asks the service afresh (also Retry).
    Q_INVOKABLE void load();
    // The three web pages (join only without a record, the dashboard with one, withdrawing only when
    // canWithdraw): each records its event, opens its page and loads again when the user returns. Nothing
    // happens while another page's wait runs.
    Q_INVOKABLE void join();
    Q_INVOKABLE void viewDashboard();
    Q_INVOKABLE void withdraw();
    Q_INVOKABLE void copyCode();
    Q_INVOKABLE void copyLink();
    Q_INVOKABLE void shareTo(const QString& target);
    Q_INVOKABLE QStringList shareTargets() const;

    // One line for trial runs: the state and what the screen offers, never the code, the link or amounts.
    Q_INVOKABLE QString stateLine() const;

signals:
    void changed();
    void isLinkCopiedChanged();
    void copyToastChanged();

private:
    void setState(State state, std::optional<ReferralInfo> info, QString errorMessage = {});
    void openPage(const char* event, const QUrl& page);
    void capture(const char* event);
    void showToast(const QString& text);
    void clearToast();

    std::optional<ReferralEnvironment> m_env;
    State m_state = State::loading;
    std::optional<ReferralInfo> m_info;
    QString m_errorMessage;
    bool m_isLinkCopied = false;
    QString m_copyToast;
    std::unique_ptr<platform::Timer> m_linkCopiedReset;
    std::vector<std::unique_ptr<platform::Timer>> m_toastEnds;
    std::unique_ptr<ReferralWebOpener> m_opener;
    platform::ObserverToken m_activation;
    std::shared_ptr<bool> m_alive;
};
