/*
 * Keeps one entry per blocked host for the access requests a person sends from a shield page, and
 * moves it from minted through panel open and sent to approved, declined or done. shieldAskState
 * mints the entry for the page; handleShieldURL reads a tab's address, lets decideAction choose
 * and carries the choice out; send posts the panel's text and poll brings the decision back. All
 * of them share m_table, whose pruned entries go to a capped retired list so that a late click
 * still finds its host. After a server call the service and the organisation record are checked
 * again before the table is touched.
 */
#include "organisation/OrgSiteRequests.h"

#include "account/DeviceRoleStore.h"
#include "account/OrgCheckInLink.h"
#include "account/OrgSyncService.h"
#include "backend/GraphQLClient.h"
#include "backend/JsonDecodingError.h"
#include "blocking/BlockListManager.h"
#include "blocking/OrgPolicy.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "watchers/BrowserAddress.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaObject>
#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <cmath>

using Failure = SiteRequestRules::Failure;

namespace {

// Both operations select the same fields, so one decoder serves both; of these, AccessRequestWire
// reads id, state, host and blockReason.
constexpr const char* selection = "id deviceId kind host relatedHosts blockReason reason state createdAt decidedAt";
constexpr const char* tail = " }\n}";


// Negative when `to` is earlier than `from`, which happens after the clock is set back; callers
// that must not wait out such a gap test for it.
qint64 msecsBetween(const QDateTime& from, const QDateTime& to)
{
    return from.msecsTo(to);
}

// One access request of an answer: "id" and "state" are required texts; "host" and "blockReason" are
// optional texts (absent or null: none). A member of another type fails the whole answer.
struct AccessRequestWire {
    QString id;
    QString state;
    std::optional<QString> host;
    std::optional<QString> blockReason;

    static AccessRequestWire fromJson(const QJsonValue& value)
    {
        // toObject gives an empty object for any other value, so an absent or null request fails
        // the checks below and throws.
        const QJsonObject object = value.toObject();
        if (!value.isObject() || !object.value(QStringLiteral("id")).isString()
            || !object.value(QStringLiteral("state")).isString())
            throw JsonDecodingError(QStringLiteral("an access request without its id or state"));
        return AccessRequestWire{object.value(QStringLiteral("id")).toString(),
                                 object.value(QStringLiteral("state")).toString(),
                                 optionalText(object, QStringLiteral("host")),
                                 optionalText(object, QStringLiteral("blockReason"))};
    }

    // Absent or null: none; a text: that text; anything else fails the whole answer.
    static std::optional<QString> optionalText(const QJsonObject& object, const QString& key)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isString())
            throw JsonDecodingError(QStringLiteral("an access request whose %1 is not a text").arg(key));
        return value.toString();
    }
};

// One bad item throws for the whole list, so poll and restore work from a complete answer or from
// none. An empty array is a valid answer.
QList<AccessRequestWire> accessRequestsOf(const QJsonObject& data)
{
    const QJsonValue list = data.value(QStringLiteral("deviceAccessRequests"));
    if (!list.isArray())
        throw JsonDecodingError(QStringLiteral("no deviceAccessRequests list"));
    QList<AccessRequestWire> requests;
    for (const QJsonValue& item : list.toArray())
        requests << AccessRequestWire::fromJson(item);
    return requests;
}

QJsonObject deviceVariables(const QString& recordId)
{
    return QJsonObject{{QStringLiteral("deviceId"), recordId}};
}

std::optional<ShieldPage::Ask> askOf(const QUrl& address)
{
    const std::optional<QString> raw = BrowserAddress::queryValue(address, QString::fromLatin1(ShieldPage::askItem));
    return raw ? ShieldPage::askFromRawValue(*raw) : std::nullopt;
}

// The page's "askgo" in milliseconds since 1970: the whole text must be a number.
std::optional<double> askGoOf(const QUrl& address)
{
    const std::optional<QString> raw = BrowserAddress::queryValue(address, QString::fromLatin1(ShieldPage::askGoItem));
    if (!raw || raw->isEmpty() || *raw != raw->trimmed())
        return std::nullopt;
    bool ok = false;
    const double value = raw->toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The server's pending requests taken into the table after a launch or a reset.
void rebuild(OrgSiteRequests::Table& table, const QList<AccessRequestWire>& requests, const QDateTime& now)
{
    for (const AccessRequestWire& request : requests) {
        if (request.state != QLatin1String("PENDING") || !request.host)
            continue;
        // The server's host is held to the same rules as a host blocked here.
        const std::optional<QString> h = SiteRequestRules::requestHost(*request.host);
        if (!h)
            continue;
        if (auto found = table.byHost.find(*h); found != table.byHost.end()) {
            using S = OrgSiteRequests::State;
            // The server's request replaces a local entry that has none under way, and the rid
            // stays, so open tabs keep their entry. A panelOpen entry is left alone because send
            // accepts text in that state only. Sent and approved entries keep the request they
            // already follow, so of two pending requests for one host the first listed wins.
            if (found->state == S::minted || found->state == S::declined || found->state == S::done) {
                found->state = OrgSiteRequests::State::sent;
                found->requestId = request.id;
            }
            continue;
        }
        const QUrl url(QStringLiteral("https://") + *h + QLatin1Char('/'), QUrl::StrictMode);
        // A full table takes no more from the server; unlike mintOrReuse, nothing is pushed out to
        // make room.
        if (table.byHost.size() >= OrgSiteRequests::maxEntries || !url.isValid())
            continue;
        OrgSiteRequests::Entry created;
        created.rid = OrgSiteRequests::newRid();
        created.host = *h;
        // Only the two reasons a request can carry are kept; another text stands for the allow-only list.
        created.blockReason = request.blockReason == QLatin1String(SiteRequestRules::blockedSiteReason)
            ? QString::fromLatin1(SiteRequestRules::blockedSiteReason)
            : QString::fromLatin1(SiteRequestRules::notOnAllowListReason);
        created.originalURL = url;
        created.state = OrgSiteRequests::State::sent;
        created.requestId = request.id;
        created.mintedAt = now;
        table.byHost.insert(*h, created);
    }
}

} // namespace

// MARK: - Entries and the table

bool OrgSiteRequests::Entry::isLive(const QDateTime& now) const
{
    // Age does not end an open panel or a sent request. An approval counts from approvedAt, and
    // without that date it stays live. Minted and declined entries count from mintedAt, which poll
    // sets anew at a decline. Done is not live, so the next prune retires the entry.
    switch (state) {
    case State::panelOpen:
    case State::sent:
        return true;
    case State::approved:
        return !approvedAt || msecsBetween(*approvedAt, now) < std::chrono::milliseconds(approvedLifetime).count();
    case State::minted:
    case State::declined:
        return msecsBetween(mintedAt, now) < std::chrono::milliseconds(mintedLifetime).count();
    case State::done:
        break;
    }
    return false;
}

// Counts steers in a row towards the same page state: sent, sent, approved gives 1, 2, 1.
// decideAction reads the count to give up on a tab that does not follow, and steerAt to space the
// attempts.
void OrgSiteRequests::Entry::recordSteer(ShieldPage::Ask ask, const QDateTime& now)
{
    steerTries = steerAsk && *steerAsk == ask ? steerTries + 1 : 1;
    steerAsk = ask;
    steerAt = now;
}

// The table is keyed by host while tabs carry the rid, hence the walk. The pointer holds until the
// table is next changed, so it must not be kept across a server call.
const OrgSiteRequests::Entry* OrgSiteRequests::Table::entry(const QString& rid) const
{
    for (const Entry& e : byHost) {
        if (e.rid == rid)
            return &e;
    }
    return nullptr;
}

OrgSiteRequests::Entry* OrgSiteRequests::Table::entry(const QString& rid)
{
    for (Entry& e : byHost) {
        if (e.rid == rid)
            return &e;
    }
    return nullptr;
}

// Each entry is retired before it is removed, so a page still showing its rid can ask again.
void OrgSiteRequests::Table::prune(const QDateTime& now)
{
    byHost.removeIf([this, &now](const auto& item) {
        if (item.value().isLive(now))
            return false;
        retire(item.value());
        return true;
    });
}

void OrgSiteRequests::Table::retire(const Entry& entry)
{
    // The order list takes a rid once, so that it names the same rids as the map and trimming by
    // its length keeps both within maxEntries. The oldest retired rid goes first, and a click on
    // its page can then no longer ask again.
    if (!retired.contains(entry.rid))
        retiredOrder << entry.rid;
    retired.insert(entry.rid, Retired{entry.host, entry.originalURL});
    while (retiredOrder.size() > maxEntries)
        retired.remove(retiredOrder.takeFirst());
}

// Gives a copy, so changes must go through entry(rid). None means the table is full of entries
// that may not be dropped.
std::optional<OrgSiteRequests::Entry> OrgSiteRequests::Table::mintOrReuse(const QString& host, const QString& blockReason,
                                                                          const QUrl& url, const QDateTime& now)
{
    prune(now);
    // A host that still has a live entry keeps its rid, reason and first address, even when
    // another page of that host is blocked now. Pruning beforehand makes sure that no lapsed entry
    // is reused.
    if (const auto found = byHost.constFind(host); found != byHost.constEnd())
        return *found;
    // Room is made by dropping the minted or declined entry with the earliest mintedAt: with one
    // declined at 9:50 and one minted at 10:00, the declined one goes. Open panels, sent requests
    // and approvals are kept, since a person or the server is still busy with them.
    if (byHost.size() >= maxEntries) {
        auto oldest = byHost.end();
        for (auto it = byHost.begin(); it != byHost.end(); ++it) {
            if (it->state != State::minted && it->state != State::declined)
                continue;
            if (oldest == byHost.end() || it->mintedAt < oldest->mintedAt)
                oldest = it;
        }
        if (oldest == byHost.end())
            return std::nullopt;
        // Retired before the erase, which ends the life of the entry that the iterator points to.
        retire(*oldest);
        byHost.erase(oldest);
    }
    Entry created;
    created.rid = newRid();
    created.host = host;
    created.blockReason = blockReason;
    created.originalURL = url;
    created.mintedAt = now;
    byHost.insert(host, created);
    return created;
}

// MARK: - The service

const QString& OrgSiteRequests::createAccessRequestQuery()
{
    static const QString text =
        QStringLiteral("mutation CreateAccessRequest($deviceId: ID!, $input: CreateAccessRequestInput!) {\n"
                       "  createAccessRequest(deviceId: $deviceId, input: $input) { ")
        + QLatin1String(selection) + QLatin1String(tail);
    return text;
}

// Sent by restore and by poll, so both read their answer with accessRequestsOf and see the same
// list.
const QString& OrgSiteRequests::deviceAccessRequestsQuery()
{
    static const QString text = QStringLiteral("query DeviceAccessRequests($deviceId: ID!) {\n"
                                               "  deviceAccessRequests(deviceId: $deviceId) { ")
        + QLatin1String(selection) + QLatin1String(tail);
    return text;
}

// The role store is copied into its closure; the other objects are held by reference and must
// outlive the Sources. restrictionPulls is not set here, and while it is unset followApprovals
// works without download counts.
OrgSiteRequests::Sources OrgSiteRequests::sourcesFrom(DeviceRoleStore roleStore, const OrgSyncService& records,
                                                      const OrgPolicy& orgPolicy, const BlockListManager& blockLists,
                                                      const platform::Defaults& standardDefaults)
{
    Sources sources;
    sources.role = [roleStore] { return roleStore.current(); };
    sources.deviceRecordId = [&records] { return records.deviceRecordId(); };
    sources.requestsEnabled = [&orgPolicy] { return orgPolicy.orgSiteRequestsEnabled(); };
    sources.filterPolicy = [&blockLists](bool includeOrgSites) { return blockLists.currentFilterPolicy(includeOrgSites); };
    sources.orgBlockedSites = [&standardDefaults] {
        return standardDefaults.stringArray(QString::fromLatin1(OrgPolicy::customBlockedSitesKey)).value_or(QStringList());
    };
    return sources;
}

OrgSiteRequests::OrgSiteRequests(platform::Clock& clock, Sources sources, PanelFactory panels, GraphQLClient* client,
                                 OrgCheckInLink* checkIn, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_sources(std::move(sources))
    , m_panels(std::move(panels))
    , m_client(client)
    , m_checkIn(checkIn)
{
}

OrgSiteRequests::~OrgSiteRequests()
{
    // The panel's close callback finds no open panel to let go of.
    m_panelRid.reset();
    // The QPointer in the panel's callback is still set at this point, as it is cleared by
    // QObject's own destructor, so close can still reach closePanel. With the rid gone and the
    // panel moved out, that call queues nothing.
    if (std::unique_ptr<SiteRequestPanelHandle> panel = std::move(m_panel))
        panel->close();
}

GraphQLClient* OrgSiteRequests::client() const
{
    // Looked up at each use, so a shared client that appears or changes later is picked up.
    // Callers test the result for null.
    return m_client ? m_client : GraphQLClient::shared();
}

OrgCheckInLink* OrgSiteRequests::checkIn() const
{
    return m_checkIn ? m_checkIn : OrgCheckInLink::shared();
}

QString OrgSiteRequests::newRid()
{
    // Id128 gives 32 hex digits without braces or hyphens, of which the first ridLength are kept.
    return QUuid::createUuid().toString(QUuid::Id128).toLower().left(ridLength);
}

// A source that is not set counts as a refusal. The record id it returns also serves as a mark:
// send, restore and poll take it before a server call and drop the answer when it differs
// afterwards.
std::optional<QString> OrgSiteRequests::requestConditions() const
{
    if (!m_sources.role || m_sources.role() != DeviceRole::fleet)
        return std::nullopt;
    std::optional<QString> id = m_sources.deviceRecordId ? m_sources.deviceRecordId() : std::nullopt;
    if (!id || id->isEmpty())
        return std::nullopt;
    if (!m_sources.requestsEnabled || !m_sources.requestsEnabled())
        return std::nullopt;
    return id;
}

bool OrgSiteRequests::isAllowed(const QDateTime& now)
{
    // The watcher asks on every scan of a shield tab: the role, the record and the switch are read at
    // most every 5 seconds.
    // A clock set back does not keep an old answer.
    const qint64 since = m_allowedAt ? msecsBetween(*m_allowedAt, now) : 0;
    // The cache serves the tab scans only; send and poll ask requestConditions directly, so a
    // withdrawn permission stops them without this delay.
    if (!m_allowedAt || since > std::chrono::milliseconds(allowedCache).count() || since < 0) {
        m_allowedValue = requestConditions().has_value();
        m_allowedAt = now;
    }
    return m_allowedValue;
}

bool OrgSiteRequests::isRequestable(const QUrl& url) const
{
    if (!m_sources.filterPolicy)
        return false;
    // Both policies are read anew at each call, one with and one without the organisation's sites,
    // so the answer follows the lists as they stand now.
    return SiteRequestRules::isRequestable(url, m_sources.filterPolicy(true), m_sources.filterPolicy(false));
}

SiteRequestService::AskState OrgSiteRequests::shieldAskState(const QString& host, BlockReason reason,
                                                             const QUrl& blockedAddress, const QDateTime& now)
{
    // Uncached, so a page built just after the switch is turned off offers no request.
    if (reason != BlockReason::orgSite || !requestConditions())
        return {};
    // The first such page also fetches the server's pending requests. The flag is set before the
    // call is queued, so further pages do not queue it again; restore clears it on failure and the
    // next page tries once more. Queued, the fetch starts after this page has had its answer from
    // the table as it is.
    if (!m_restored) {
        m_restored = true;
        QMetaObject::invokeMethod(
            this, [self = QPointer<OrgSiteRequests>(this)] {
                if (self)
                    self->restore();
            },
            Qt::QueuedConnection);
    }
    const std::optional<QString> h = SiteRequestRules::requestHost(host);
    // Both tests come before minting, so a host that cannot be requested takes no place in the
    // table.
    if (!h || !isRequestable(blockedAddress))
        return {};
    const QStringList sites = m_sources.orgBlockedSites ? m_sources.orgBlockedSites() : QStringList();
    const std::optional<Entry> entry =
        m_table.mintOrReuse(*h, SiteRequestRules::blockReason(*h, sites), blockedAddress, now);
    if (!entry)
        return {};
    // Minted and panelOpen fall through to `on`, the state in which the page still offers to ask.
    switch (entry->state) {
    case State::sent:
        return {ShieldPage::Ask::sent, entry->rid};
    case State::approved:
        return {ShieldPage::Ask::approved, entry->rid};
    case State::declined:
        return {ShieldPage::Ask::declined, entry->rid};
    default:
        break;
    }
    return {ShieldPage::Ask::on, entry->rid};
}

// Decides from its arguments alone and changes nothing; handleShieldURL carries the decision out.
// A fresh click comes first, then a release, then a steer that brings the page in line with the
// entry's state.
OrgSiteRequests::Decision OrgSiteRequests::decideAction(const QUrl& address, const QDateTime& now, bool panelOpen,
                                                        const std::function<bool(const QUrl&)>& stillBlocked,
                                                        const Table& table)
{
    using Kind = Decision::Kind;
    using ShieldPage::Ask;
    const std::optional<QString> rid = BrowserAddress::queryValue(address, QString::fromLatin1(ShieldPage::ridItem));
    if (!rid)
        return {};
    const std::optional<double> askGo = askGoOf(address);
    // The distance counts in both directions, so a stamp slightly ahead of the clock is accepted
    // too. An askgo 4,000 ms away from now is fresh when freshClick is more than 4 seconds. An old
    // stamp left in the address does not open the panel again.
    const bool fresh = askGo && std::abs(double(now.toMSecsSinceEpoch()) - *askGo) < 1000.0 * freshClick.count();
    const Entry* entry = table.entry(*rid);
    if (!entry) {
        // Without an entry there is nowhere to count or space steers, so a tab is steered here
        // only for a fresh click.
        if (!fresh)
            return {};
        // "Ask again" on the page of a request that is gone asks anew; any other click learns it expired.
        if (askOf(address) == Ask::expired && table.retired.contains(*rid))
            return {Kind::askAgain, *rid, {}, {}};
        return {Kind::steer, *rid, Ask::expired, {}};
    }

    // A steering "in the future" (the clock was set back) does not hold the tab.
    const qint64 sinceSteer = entry->steerAt ? msecsBetween(*entry->steerAt, now) : 0;
    const bool canSteer =
        !entry->steerAt || sinceSteer >= std::chrono::milliseconds(steerSpacing).count() || sinceSteer < 0;
    // A steer that comes too soon turns into no action; the address still differs, so a later scan
    // tries again.
    const auto steer = [&](Ask ask) { return canSteer ? Decision{Kind::steer, *rid, ask, {}} : Decision{}; };

    // A declined request may be asked again, just like a minted one. Only one panel is open at a
    // time, so a click on another page brings the open one forward, whichever host it is for. For
    // a sent or approved request the click just shows its state, without the limit on tries.
    if (fresh) {
        switch (entry->state) {
        case State::minted:
        case State::declined:
            return panelOpen ? Decision{Kind::bringPanelForward, *rid, {}, {}} : Decision{Kind::openPanel, *rid, {}, {}};
        case State::panelOpen:
            return {Kind::bringPanelForward, *rid, {}, {}};
        case State::sent:
            return steer(Ask::sent);
        case State::approved:
            return steer(Ask::approved);
        case State::done:
            break;
        }
        return {};
    }

    // While a panel is open no tab is released or steered on its own, whichever host it shows;
    // only clicks count.
    if (panelOpen)
        return {};
    // Checked before any steer. A sent request is enough, because the site can open before the
    // decision has been polled, and the tab then goes straight back to the address it wanted.
    if ((entry->state == State::sent || entry->state == State::approved) && !stillBlocked(entry->originalURL))
        return {Kind::release, *rid, {}, entry->originalURL};
    std::optional<Ask> target;
    if (entry->state == State::sent)
        target = Ask::sent;
    else if (entry->state == State::approved)
        target = Ask::approved;
    else if (entry->state == State::declined)
        target = Ask::declined;
    // Minted, panelOpen and done have no target, and a page already showing its target needs no
    // move.
    if (!target || askOf(address) == target)
        return {};
    // The limit holds for one target only: after the last try for "sent", an approval is a new
    // target and the tab is steered again.
    if (entry->steerTries >= maxSteerTries && entry->steerAsk == target)
        return {};
    return steer(*target);
}

// Looks at the two states from which decideAction can release a tab.
bool OrgSiteRequests::awaitsRelease() const
{
    return std::any_of(m_table.byHost.cbegin(), m_table.byHost.cend(), [](const Entry& entry) {
        return entry.state == State::sent || entry.state == State::approved;
    });
}

ShieldAskActions::Action OrgSiteRequests::handleShieldURL(const QUrl& address, const QDateTime& now,
                                                          const std::optional<WebContentSettings::FilterPolicy>& policy)
{
    if (!isAllowed(now))
        return {};
    // Pruned before deciding, so that a lapsed entry counts as gone and its rid is already among
    // the retired ones when "ask again" is looked up.
    m_table.prune(now);
    const Decision decision = decideAction(
        address, now, m_panelRid.has_value(),
        [&policy](const QUrl& url) { return BrowserWatcher::isBlockedIfPolicy(url, policy); }, m_table);

    Action action;
    switch (decision.kind) {
    case Decision::Kind::openPanel:
        openPanel(decision.rid);
        break;
    case Decision::Kind::steer:
        // For an expired page there is no entry and nothing is recorded; the steer is still
        // returned.
        if (Entry* entry = m_table.entry(decision.rid))
            entry->recordSteer(*decision.ask, now);
        action.kind = Action::Kind::steer;
        action.ask = decision.ask;
        action.requestId = decision.rid;
        break;
    case Decision::Kind::release:
        // A done entry is retired by the next prune, which ends the polling interest in it but
        // keeps its address for a later "ask again".
        if (Entry* entry = m_table.entry(decision.rid))
            entry->state = State::done;
        action.kind = Action::Kind::release;
        action.requestId = decision.rid;
        action.address = decision.address;
        break;
    case Decision::Kind::bringPanelForward:
        if (m_panel)
            m_panel->bringForward();
        break;
    case Decision::Kind::askAgain:
        return askAgain(decision.rid, now, policy);
    case Decision::Kind::none:
        break;
    }
    return action;
}

ShieldAskActions::Action OrgSiteRequests::askAgain(const QString& retiredRid, const QDateTime& now,
                                                   const std::optional<WebContentSettings::FilterPolicy>& policy)
{
    // A copy, because mintOrReuse can retire further entries and trim this one from the map.
    // decideAction has already checked that the rid is there.
    const Retired retired = m_table.retired.value(retiredRid);
    Action action;
    if (!BrowserWatcher::isBlockedIfPolicy(retired.originalURL, policy)) {
        // Open by now: the tab goes where it was.
        action.kind = Action::Kind::release;
        action.requestId = retiredRid;
        action.address = retired.originalURL;
        return action;
    }
    std::optional<Entry> entry;
    // The policy may have changed since the first request, so the address has to qualify again. If
    // it does not, or the table is full, the tab is sent back to the expired page.
    if (isRequestable(retired.originalURL)) {
        const QStringList sites = m_sources.orgBlockedSites ? m_sources.orgBlockedSites() : QStringList();
        entry = m_table.mintOrReuse(retired.host, SiteRequestRules::blockReason(retired.host, sites),
                                    retired.originalURL, now);
    }
    if (!entry) {
        action.kind = Action::Kind::steer;
        action.ask = ShieldPage::Ask::expired;
        action.requestId = retiredRid;
        return action;
    }
    // The tab shows the new request; its panel opens unless another one is open.
    ShieldPage::Ask ask = ShieldPage::Ask::on;
    // The host may have gained a new entry since, for instance from another tab or from restore,
    // so the tab shows that entry's state instead of a blank request.
    if (entry->state == State::sent)
        ask = ShieldPage::Ask::sent;
    else if (entry->state == State::approved)
        ask = ShieldPage::Ask::approved;
    else if ((entry->state == State::minted || entry->state == State::declined) && !m_panelRid)
        openPanel(entry->rid);
    else if (m_panel)
        m_panel->bringForward();
    // `entry` is a copy taken before openPanel changed the state, so the steer is recorded on the
    // entry in the table.
    if (Entry* shown = m_table.entry(entry->rid))
        shown->recordSteer(ask, now);
    action.kind = Action::Kind::steer;
    action.ask = ask;
    action.requestId = entry->rid;
    return action;
}

// `requestId` is here the entry's own rid, the one that tabs carry, not the server's id held in
// Entry::requestId.
std::optional<QString> OrgSiteRequests::requestHost(const QString& requestId) const
{
    if (const Entry* entry = m_table.entry(requestId))
        return entry->host;
    return std::nullopt;
}

// MARK: - The panel

namespace {

// A free coroutine, so that service, rid and text are parameters copied into its frame. Captures
// of the panel's callback would be gone if the panel destroyed it while the request was on its
// way.
QCoro::Task<std::optional<Failure>> sendThrough(QPointer<OrgSiteRequests> service, QString rid, QString text)
{
    if (!service)
        co_return Failure::generic;
    co_return co_await service->send(std::move(rid), std::move(text));
}

} // namespace

void OrgSiteRequests::openPanel(const QString& rid)
{
    Entry* entry = m_table.entry(rid);
    if (!entry || !m_panels)
        return;
    // State and rid are set before the factory runs, so closePanel can undo both when no panel
    // comes back, and send finds the entry in panelOpen as soon as the panel can pass on text.
    entry->state = State::panelOpen;
    m_panelRid = rid;
    const QPointer<OrgSiteRequests> self(this);
    m_panel = m_panels(
        entry->host, [self, rid](QString text) { return sendThrough(self, rid, std::move(text)); },
        [self, rid] {
            if (self)
                self->closePanel(rid);
        });
    if (!m_panel) {
        closePanel(rid);
        return;
    }
    m_panel->show();
}

void OrgSiteRequests::closePanel(const QString& rid)
{
    // A late close for another rid must not take down the panel that is open now.
    if (m_panelRid == rid) {
        m_panelRid.reset();
        // This runs inside the panel's own close: it goes once that has returned.
        m_retiredPanel = std::move(m_panel);
        // The queued call runs from the event loop, after the panel's close has left the stack.
        // The QPointer covers the service going away before that.
        QMetaObject::invokeMethod(
            this, [self = QPointer<OrgSiteRequests>(this)] {
                if (self)
                    self->m_retiredPanel.reset();
            },
            Qt::QueuedConnection);
    }
    // Closing without sending leads back to minted, also for an entry that was declined before,
    // and mintedAt stays, so its lifetime runs on. An entry already sent keeps its state.
    if (Entry* entry = m_table.entry(rid); entry && entry->state == State::panelOpen)
        entry->state = State::minted;
}

void OrgSiteRequests::reset()
{
    // The panel is taken out and the table emptied before close is called, so the close callback
    // finds neither rid nor entry to change. Retired rids are forgotten too, and with m_restored
    // false the next shield page fetches the list again.
    std::unique_ptr<SiteRequestPanelHandle> panel = std::move(m_panel);
    m_panelRid.reset();
    m_table = Table();
    m_restored = false;
    stopPolling();
    if (panel)
        panel->close();
}

// MARK: - Sending, rebuilding, polling

QCoro::Task<std::optional<Failure>> OrgSiteRequests::send(QString rid, QString text)
{
    const std::optional<QString> recordId = requestConditions();
    if (!recordId)
        co_return Failure::generic;
    // Good until the server call only; afterwards the entry is looked up again by rid, because the
    // table may have been pruned or reset.
    const Entry* entry = m_table.entry(rid);
    if (!entry || entry->state != State::panelOpen)
        co_return Failure::generic;
    // The panel may have stood open for a while, so the block is checked again before anything is
    // sent.
    if (!isRequestable(entry->originalURL))
        co_return Failure::notBlocked;
    GraphQLClient* graphQL = client();
    if (!graphQL)
        co_return Failure::generic;

    const QJsonObject input{
        {QString::fromLatin1("kind"), QString::fromLatin1("SITE")},
        {QString::fromLatin1("host"), entry->host},
        {QString::fromLatin1("relatedHosts"), QJsonArray()},
        {QString::fromLatin1("blockReason"), entry->blockReason},
        {QString::fromLatin1("reason"), SiteRequestRules::preparedReason(text)},
    };
    const QJsonObject variables{{QString::fromLatin1("deviceId"), *recordId}, {QString::fromLatin1("input"), input}};

    const QPointer<OrgSiteRequests> self(this);
    QString requestId;
    // A failed call and an answer that cannot be decoded both end as a Failure for the panel, and
    // the entry stays as it is, so the person can send again.
    try {
        const QJsonObject data = co_await graphQL->execute<QJsonObject>(createAccessRequestQuery(), variables);
        const AccessRequestWire created = AccessRequestWire::fromJson(data.value(QString::fromLatin1("createAccessRequest")));
        requestId = created.id;
    } catch (...) {
        co_return SiteRequestRules::mapRequestError(std::current_exception());
    }
    // None means no failure: the server has taken the request, even though there is no service
    // left to note it.
    if (!self)
        co_return std::nullopt;
    // The table may have changed meanwhile: the answer applies only to the same organisation record.
    if (self->requestConditions() != recordId)
        co_return std::nullopt;
    Entry* answered = self->m_table.entry(rid);
    // Minted is accepted as well, since the panel can be closed while the request is on its way.
    // An entry in any other state has moved on and is not set back.
    if (answered && (answered->state == State::minted || answered->state == State::panelOpen)) {
        answered->state = State::sent;
        answered->requestId = requestId;
        self->startPolling();
    }
    co_return std::nullopt;
}

QCoro::Task<> OrgSiteRequests::restore()
{
    const std::optional<QString> recordId = m_sources.deviceRecordId ? m_sources.deviceRecordId() : std::nullopt;
    GraphQLClient* graphQL = client();
    if (!recordId || recordId->isEmpty() || !graphQL) {
        // Cleared so that the next shield page tries again; nothing was fetched.
        m_restored = false;
        co_return;
    }
    const QPointer<OrgSiteRequests> self(this);
    const QJsonObject variables = deviceVariables(*recordId);
    QList<AccessRequestWire> requests;
    bool failed = false;
    m_restoring = true;
    // Remembered to find out below whether a poll was answered during this call.
    const quint64 pollAnswers = m_pollAnswers;
    try {
        const QJsonObject data = co_await graphQL->execute<QJsonObject>(deviceAccessRequestsQuery(), variables);
        requests = accessRequestsOf(data);
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    self->m_restoring = false;
    // A list fetched for another record, or after the permission ended, is dropped like a failed
    // one.
    if (failed || self->requestConditions() != recordId) {
        self->m_restored = false;
        co_return;
    }
    // A poll answered while the list was on its way: the list may still call a request pending that was
    // decided since, and would set it back to sent. Ask again.
    if (self->m_pollAnswers != pollAnswers) {
        self->restore();
        co_return;
    }

    Table& table = self->m_table;
    rebuild(table, requests, self->m_clock.now());
    // Requests taken from the server have nobody else to follow them after a launch, so the timer
    // starts here as it does after send.
    if (std::any_of(table.byHost.cbegin(), table.byHost.cend(), [](const Entry& e) { return e.state == State::sent; }))
        self->startPolling();
}

void OrgSiteRequests::startPolling()
{
    // One timer serves all requests, so send and restore may both call this freely.
    if (m_timer)
        return;
    m_timer = m_clock.repeating(pollInterval, [self = QPointer<OrgSiteRequests>(this)] {
        if (self)
            self->poll(self->m_clock.now());
    });
}

void OrgSiteRequests::stopPolling()
{
    // Letting go of the handle also lets startPolling make a new timer, as it tests this member.
    m_timer.reset();
}

QCoro::Task<> OrgSiteRequests::poll(QDateTime now)
{
    // An answer can take longer than the interval; the tick that falls into that time leaves at
    // once, so two polls do not overlap.
    if (m_polling)
        co_return;
    m_polling = true;
    const std::optional<QString> recordId = requestConditions();
    // The Mac has left the fleet, lost its record or had requests switched off: panel, table and
    // timer all go.
    if (!recordId) {
        reset();
        m_polling = false;
        co_return;
    }

    const QPointer<OrgSiteRequests> self(this);
    const auto anySent = [](const Table& table) {
        return std::any_of(table.byHost.cbegin(), table.byHost.cend(),
                           [](const Entry& e) { return e.state == State::sent; });
    };
    GraphQLClient* graphQL = client();
    // With no request in state sent the server is not asked, and the poll merely carries on with
    // followApprovals.
    if (anySent(m_table) && graphQL) {
        const QJsonObject variables = deviceVariables(*recordId);
        std::optional<QList<AccessRequestWire>> answer;
        try {
            const QJsonObject data = co_await graphQL->execute<QJsonObject>(deviceAccessRequestsQuery(), variables);
            answer = accessRequestsOf(data);
        } catch (...) {
            // A failed poll is followed by the next one.
        }
        if (!self)
            co_return;
        if (answer && self->requestConditions() == recordId) {
            // restore compares this count to notice that its own list may be older than this
            // answer.
            ++self->m_pollAnswers;
            for (Entry& entry : self->m_table.byHost) {
                if (entry.state != State::sent || !entry.requestId)
                    continue;
                // Matched by the server's id. A request missing from the answer stays sent, as
                // does one with a state not named below, such as PENDING.
                const auto item = std::find_if(answer->cbegin(), answer->cend(),
                                               [&entry](const AccessRequestWire& w) { return w.id == *entry.requestId; });
                if (item == answer->cend())
                    continue;
                if (item->state == QLatin1String("APPROVED")) {
                    entry.state = State::approved;
                    entry.approvedAt = now;
                } else if (item->state == QLatin1String("DECLINED")) {
                    // Dated anew so that the refusal gets a full mintedLifetime on the page,
                    // however long the request had waited for its answer.
                    entry.state = State::declined;
                    entry.mintedAt = now;
                } else if (item->state == QLatin1String("EXPIRED")) {
                    // Not live any more, so the next prune retires it and a click on its page
                    // learns that it expired.
                    entry.state = State::done;
                }
            }
        }
    }

    // Asked again because the server call may have outlasted the permission; if so, the timer
    // stays and the next poll resets.
    if (self->requestConditions()) {
        self->followApprovals(now);
        // followApprovals has just set its flag, so this must come after it. The timer also runs
        // on for approvals whose new restrictions have not arrived yet.
        if (!self->m_followingApprovals && !anySent(self->m_table))
            self->stopPolling();
    }
    self->m_polling = false;
}

void OrgSiteRequests::followApprovals(const QDateTime& now)
{
    OrgCheckInLink* link = checkIn();
    // Without a download counter no entry can be marked as synced, so check-ins are forced at each
    // poll until the approvalCheckIns window ends.
    const bool counted = bool(m_sources.restrictionPulls);
    const quint64 pulls = counted ? m_sources.restrictionPulls() : 0;
    // A download that may have started before the approval does not count: the mark is taken only
    // while no check-in runs.
    const bool ticking = link && link->isTicking();
    m_followingApprovals = false;
    for (Entry& entry : m_table.byHost) {
        // Each approval is followed for a limited time after approvedAt; the exact limit still
        // counts. An entry past it, or one already synced, no longer keeps the timer running.
        if (entry.state != State::approved || !entry.approvedAt || entry.policySynced
            || msecsBetween(*entry.approvedAt, now) > std::chrono::milliseconds(approvalCheckIns).count())
            continue;
        // A download after the approval may still hold the site (the organisation's list had not changed
        // yet when it was read): the check-ins go on until one opens it.
        if (counted && entry.pullsAtApproval && pulls > *entry.pullsAtApproval && !isRequestable(entry.originalURL)) {
            entry.policySynced = true;
            continue;
        }
        // With 7 downloads counted and no check-in running, the mark is 7; an eighth download that
        // leaves the address no longer requestable settles the entry. During a check-in the mark
        // waits for a later poll, since the download under way would otherwise pass for a newer
        // one.
        if (counted && !entry.pullsAtApproval && !ticking)
            entry.pullsAtApproval = pulls;
        m_followingApprovals = true;
    }
    // One forced check-in serves all approvals that are still waiting, so it is asked for once
    // after the loop.
    if (m_followingApprovals && link)
        link->requestForcedTick();
}
