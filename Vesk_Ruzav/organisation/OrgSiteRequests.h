#pragma once

#include "backend/DeviceRole.h"
#include "blocking/BlockReason.h"
#include "blocking/SiteRequestService.h"
#include "blocking/WebContentSettings.h"
#include "organisation/SiteRequestRules.h"
#include "watchers/BrowserWatcher.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class BlockListManager;
class DeviceRoleStore;
class GraphQLClient;
class OrgCheckInLink;
class OrgPolicy;
class OrgSyncService;

namespace platform {
class Clock;
class Defaults;
class Timer;
} // namespace platform

// What the site-access requests need of the request panel that is open for one request: shown once,
// brought forward on a second click, closed when the Mac leaves the organisation. The panel runs the
// close callback it was made with once, whichever road closes it.
class SiteRequestPanelHandle {
public:
    virtual ~SiteRequestPanelHandle() = default;
    virtual void show() = 0;
    virtual void bringForward() = 0;
    virtual void close() = 0;
};

// The site-access requests of a Mac in an organisation's fleet. A website the organisation blocks is shown
// in the browser tab as the shield page; when the block may be asked for, the page carries a request
// identifier (`rid`, 16 lower-case hexadecimal characters) and offers its user to ask the organisation to
// open the site. A click on the page opens the request panel; the panel's request goes to the account
// service (CreateAccessRequest); the answers are polled every 30 seconds (DeviceAccessRequests); an
// approval forces organisation check-ins until a restriction download after it has brought the opened
// site into the local policy (the organisation no longer blocks its address), and the tab then goes back
// to the address it was blocked at.
// A click on a request that is gone shows "expired"; that page's "Ask again" makes a new request for the
// same address (the last 32 gone requests are remembered for it).
//
// Requests exist only while the Mac is a fleet Mac with a device record identifier and the organisation
// accepts requests. The table lives in memory (at most 32 entries, one per request host) and is rebuilt
// from the server's pending requests after a launch or a reset. Answers that arrive after the conditions
// or the record identifier changed are not applied. GUI thread only; timers run on the clock.
class OrgSiteRequests final : public QObject, public SiteRequestService, public ShieldAskActions {
    Q_OBJECT

public:
    enum class State { minted, panelOpen, sent, approved, declined, done };

    struct Entry {
        QString rid;
        QString host; // the request host, also the table's key
        QString blockReason;
        QUrl originalURL;
        State state = State::minted;
        std::optional<QString> requestId; // the server's id, once sent
        QDateTime mintedAt;               // reset to the time of a decline
        std::optional<QDateTime> approvedAt;
        // The restriction downloads counted when the approval was first followed by a check-in request;
        // a count above it means the policy came down after the approval. Synced once such a policy no
        // longer blocks the address for the organisation.
        std::optional<quint64> pullsAtApproval;
        bool policySynced = false;
        std::optional<ShieldPage::Ask> steerAsk;
        std::optional<QDateTime> steerAt;
        int steerTries = 0;

        bool operator==(const Entry&) const = default;
        // Open and sent requests live; an approval for a day; a minted or declined entry 30 minutes.
        bool isLive(const QDateTime& now) const;
        // One more steering of the tab to `ask` at `now`.
        void recordSteer(ShieldPage::Ask ask, const QDateTime& now);
    };

    // A request that left the table (its time ran out, it was evicted or done): its page shows
    // "expired", and the page's "Ask again" makes a new request for the same address.
    struct Retired {
        QString host;
        QUrl originalURL;
        bool operator==(const Retired&) const = default;
    };

    struct Table {
        QMap<QString, Entry> byHost;
        // The last 32 requests that left, by rid; `retiredOrder` oldest first.
        QHash<QString, Retired> retired;
        QStringList retiredOrder;

        const Entry* entry(const QString& rid) const;
        Entry* entry(const QString& rid);
        void prune(const QDateTime& now);
        void retire(const Entry& entry);
        // The live entry of the host, else a new minted one; when 32 entries live, the oldest minted or
        // declined one makes room, and without one nothing is made.
        std::optional<Entry> mintOrReuse(const QString& host, const QString& blockReason, const QUrl& url,
                                         const QDateTime& now);
    };

    // What a shield page's address asks for.
    struct Decision {
        // askAgain: the "Ask again" of an expired request's page; a new request for its address.
        enum class Kind { openPanel, steer, release, none, bringPanelForward, askAgain };
        Kind kind = Kind::none;
        QString rid;
        std::optional<ShieldPage::Ask> ask; // steer
        QUrl address;                       // release
        bool operator==(const Decision&) const = default;
    };

    static constexpr int maxEntries = 32;
    static constexpr int ridLength = 16;
    static constexpr std::chrono::seconds pollInterval{30};
    static constexpr std::chrono::seconds freshClick{5};
    static constexpr std::chrono::seconds allowedCache{5};
    static constexpr std::chrono::seconds steerSpacing{2};
    static constexpr int maxSteerTries = 3;
    static constexpr std::chrono::seconds approvalCheckIns{600};
    static constexpr std::chrono::seconds approvedLifetime{86400};
    static constexpr std::chrono::seconds mintedLifetime{1800};

    // A new request identifier: 16 lower-case hexadecimal characters of a random UUID.
    static QString newRid();

    // The operation texts: head, the common selection, " }\n}".
    static const QString& createAccessRequestQuery();
    static const QString& deviceAccessRequestsQuery();

    // What the service reads of the rest of the system, each afresh on every call.
    struct Sources {
        std::function<DeviceRole()> role;
        std::function<std::optional<QString>()> deviceRecordId;
        // "org_site_requests".
        std::function<bool()> requestsEnabled;
        // The web filter's policy with (true) or without (false) the organisation's sites.
        std::function<std::optional<WebContentSettings::FilterPolicy>(bool includeOrgSites)> filterPolicy;
        // "org_custom_blocked_sites".
        std::function<QStringList()> orgBlockedSites;
        // How many restriction downloads have reached the local policy so far (the check-in cycle's
        // count). Without it an approval forces check-ins for its whole 600 seconds.
        std::function<quint64()> restrictionPulls;
    };
    // The sources as the application's objects give them; `restrictionPulls` is left for the caller.
    static Sources sourcesFrom(DeviceRoleStore roleStore, const OrgSyncService& records, const OrgPolicy& orgPolicy,
                               const BlockListManager& blockLists, const platform::Defaults& standardDefaults);

    using SendCallback = std::function<QCoro::Task<std::optional<SiteRequestRules::Failure>>(QString reason)>;
    // Makes the panel for a request of `host`: `send` sends the user's text, `onClose` runs once when the
    // panel's window closes.
    using PanelFactory = std::function<std::unique_ptr<SiteRequestPanelHandle>(
        const QString& host, SendCallback send, std::function<void()> onClose)>;

    // `client` and `checkIn` may be null: the shared instances are used (none: nothing is sent, no
    // check-in is asked for).
    OrgSiteRequests(platform::Clock& clock, Sources sources, PanelFactory panels, GraphQLClient* client = nullptr,
                    OrgCheckInLink* checkIn = nullptr, QObject* parent = nullptr);
    ~OrgSiteRequests() override;

    // SiteRequestService: the request state a shield page for a block of `host` gets; mints the entry.
    AskState shieldAskState(const QString& host, BlockReason reason, const QUrl& blockedAddress,
                            const QDateTime& now) override;
    bool awaitsRelease() const override;
    // ShieldAskActions: what the shield page at `address` asks for; opens or raises the panel itself.
    Action handleShieldURL(const QUrl& address, const QDateTime& now,
                           const std::optional<WebContentSettings::FilterPolicy>& policy) override;
    std::optional<QString> requestHost(const QString& requestId) const override;

    // Leaving the organisation: forgets every request, stops polling and closes an open panel.
    void reset();

    // Sends the request `rid` with the user's text; no failure when it was sent (or its answer no longer
    // applies).
    QCoro::Task<std::optional<SiteRequestRules::Failure>> send(QString rid, QString text);
    // One pass of answer polling (the timer's).
    QCoro::Task<> poll(QDateTime now);
    // Rebuilds the table from the server's pending requests.
    QCoro::Task<> restore();

    // What the address asks for, given whether a panel is open and whether an address is still blocked.
    static Decision decideAction(const QUrl& address, const QDateTime& now, bool panelOpen,
                                 const std::function<bool(const QUrl&)>& stillBlocked, const Table& table);

    const Table& table() const { return m_table; }
    bool isPolling() const { return m_timer != nullptr; }
    // True while one poll waits for its answer.
    bool isPollRunning() const { return m_polling; }
    bool hasPanel() const { return m_panel != nullptr; }
    std::optional<QString> panelRid() const { return m_panelRid; }
    bool isRestored() const { return m_restored; }
    // True while the rebuild after a launch or a reset waits for the server's list.
    bool isRestoreRunning() const { return m_restoring; }

private:
    // The record identifier while requests may exist; nothing otherwise.
    std::optional<QString> requestConditions() const;
    bool isAllowed(const QDateTime& now);
    bool isRequestable(const QUrl& url) const;
    // A new request for the address of the retired request `retiredRid`, shown in the tab.
    Action askAgain(const QString& retiredRid, const QDateTime& now,
                    const std::optional<WebContentSettings::FilterPolicy>& policy);
    void openPanel(const QString& rid);
    void closePanel(const QString& rid);
    void startPolling();
    void stopPolling();
    // Asks for one forced check-in while an approval of the last 600 seconds waits for a restriction
    // download after it that opens its site; sets m_followingApprovals.
    void followApprovals(const QDateTime& now);
    GraphQLClient* client() const;
    OrgCheckInLink* checkIn() const;

    platform::Clock& m_clock;
    Sources m_sources;
    PanelFactory m_panels;
    GraphQLClient* m_client;
    OrgCheckInLink* m_checkIn;

    Table m_table;
    std::unique_ptr<SiteRequestPanelHandle> m_panel;
    // A panel let go of while its own close callback runs; dropped once that has returned.
    std::unique_ptr<SiteRequestPanelHandle> m_retiredPanel;
    std::optional<QString> m_panelRid;
    std::unique_ptr<platform::Timer> m_timer;
    bool m_polling = false;
    // Recent approvals still wait for their policy: polling goes on.
    bool m_followingApprovals = false;
    std::optional<QDateTime> m_allowedAt;
    bool m_allowedValue = false;
    bool m_restored = false;
    bool m_restoring = false;
    // Counts the poll answers taken into the table: a rebuild that waited across one is out of date.
    quint64 m_pollAnswers = 0;
};
