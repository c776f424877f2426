/*
 * Computes what the Blocker tab shows and routes its taps to editors, sheets and alerts. Timers,
 * notifications and finished writes all end in recompute, which turns the source's snapshot and
 * the current time into rows, counts and texts and emits one signal when something differs.
 * Opening a new block, a new limit or an existing limit goes through openGuarded; limit requests
 * then go to the writer, whose refusals report turns into an alert or a signal. Each model works
 * on its own copy of the environment, so setEnvironment has to run before a model is built with
 * the default constructor.
 */
#include "blocker-home/BlockerHomeModel.h"

#include "account/SignInRoute.h"

#include "platform/Workspace.h"

#include "backend/AnalyticsManager.h"
#include "blocker-home/LimitWriter.h"
#include "blocking/AppLimitStore.h"
#include "blocking/BlockingPolicyChanged.h"
#include "blocking/ScheduleStore.h"
#include "lock/PinGate.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {

BlockerHomeEnvironment& sharedBlockerHomeModelEnvironment()
{
    // Built empty on first use, so a model created before setEnvironment gets null pointers and
    // empty functions, which the methods below check for.
    static BlockerHomeEnvironment environment;
    return environment;
}

bool isOrgRow(const ActiveSession& row)
{
    // Organisation limits can carry the same id prefix, so the kind is tested too; sectionCounts
    // handles limit rows before it asks this.
    return row.id.startsWith(QStringLiteral("org")) && row.kind != SessionKind::limit;
}

} // namespace

// The result is indexed 0 for applications, 1 for websites, 2 for limits. Example: two application
// schedules, one of them active, plus one organisation row with apps = 3 and sites = 2 give {3, 2}
// for applications and {1, 1} for websites.
std::array<SectionCount, 3> sectionCounts(const ActiveSessionsSource& source, const QList<ActiveSession>& active,
                                          const QDateTime& now, const QTimeZone& zone, const EmergencyPassSkips& skips)
{
    std::array<SectionCount, 3> counts{};
    // A session in force blocks nothing while blocking is not enforced: it is not counted as active.
    const bool enforcing = source.isEnforcing();
    for (const PCSchedule& schedule : source.schedules()) {
        SectionCount& card = counts[schedule.kind == BlockKind::apps ? 0 : 1];
        ++card.total;
        if (enforcing && schedule.isActive(now, zone, skips))
            ++card.active;
    }
    // Organisation sessions are counted from the active rows, so they raise total and active
    // together; the user's own session rows are skipped because the loop over the schedules has
    // counted them.
    for (const ActiveSession& row : active) {
        if (row.kind == SessionKind::limit) {
            ++counts[2].active;
            continue;
        }
        if (!isOrgRow(row))
            continue;
        // A row that blocks both applications and sites counts on both cards.
        if (row.apps > 0) {
            ++counts[0].total;
            ++counts[0].active;
        }
        // A row with an allow list counts as a website block even when its number of sites is 0.
        if (row.sites > 0 || row.allowed.has_value()) {
            ++counts[1].total;
            ++counts[1].active;
        }
    }
    // The total covers enabled user limits and all organisation limits, whether or not their time
    // is used up; the active number came from the limit rows above.
    counts[2].total = int(std::count_if(source.limits().cbegin(), source.limits().cend(),
                                        [](const AppLimit& limit) { return limit.isEnabled; }))
                      + int(source.orgLimits().size());
    return counts;
}

QList<UpcomingSession> upcomingSessions(const ActiveSessionsSource& source, const QDateTime& now)
{
    QList<UpcomingSession> rows = source.upcoming(now);
    rows << source.upcomingOrgWindows(source.orgWindows(), source.organisationName(), now);
    // The sort has to be stable: the user's rows were put in first, and only a stable sort keeps
    // them ahead of an organisation window with the same start.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const UpcomingSession& a, const UpcomingSession& b) { return a.start < b.start; });
    return rows;
}

// The shared environment is copied here, so a later setEnvironment does not reach this model.
BlockerHomeModel::BlockerHomeModel(QObject* parent)
    : BlockerHomeModel(sharedBlockerHomeModelEnvironment(), parent)
{
}

BlockerHomeModel::BlockerHomeModel(BlockerHomeEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    if (m_env.source)
        m_source = std::make_unique<ActiveSessionsSource>(*m_env.source);
    if (m_env.makeLimitStore)
        m_limitStore = m_env.makeLimitStore();
    // Fills the properties before the tab is first shown; no timer or observer exists until
    // appeared.
    recompute();
}

BlockerHomeModel::~BlockerHomeModel()
{
    // The timers and observers call back into this object, so they are dropped before any member
    // is destroyed.
    disappeared();
}

void BlockerHomeModel::setEnvironment(BlockerHomeEnvironment environment)
{
    sharedBlockerHomeModelEnvironment() = std::move(environment);
}

bool BlockerHomeModel::hasPermission() const
{
    // Asks the environment at each call; m_permission only remembers the value last announced, so
    // that recompute can notice a change.
    return m_env.hasPermission && m_env.hasPermission();
}

PinGate* BlockerHomeModel::pinGate() const
{
    return m_env.writer ? &m_env.writer->pinGate() : nullptr;
}

QString BlockerHomeModel::orgAlertTitle() const
{
    const bool child = m_env.source && m_env.source->roleStore.current() == DeviceRole::familyChild;
    return child ? QStringLiteral("Family protected") : QStringLiteral("Set by your organisation");
}

void BlockerHomeModel::setEditorKind(const QString& kind)
{
    if (kind == m_editorKind)
        return;
    m_editorKind = kind;
    emit editorKindChanged();
}

void BlockerHomeModel::setShowOrgLimitAlert(bool shown)
{
    if (shown == m_showOrgLimitAlert)
        return;
    m_showOrgLimitAlert = shown;
    emit alertsChanged();
}

void BlockerHomeModel::setShowStrictLimitAlert(bool shown)
{
    if (shown == m_showStrictLimitAlert)
        return;
    m_showStrictLimitAlert = shown;
    emit alertsChanged();
}

void BlockerHomeModel::appeared()
{
    // A repeated call without disappeared in between changes nothing, so the observers and timers
    // are set up once per showing.
    if (m_shown)
        return;
    m_shown = true;
    if (m_env.source) {
        m_policyObserver = m_env.source->defaultCenter.addObserver(blockingPolicyChanged, [this](const auto&) { reload(); });
        m_activeObserver = m_env.source->defaultCenter.addObserver(
            QString::fromLatin1(platform::application_notification::didBecomeActive),
            [this](const auto&) { applicationBecameActive(); });
    }
    if (m_env.clock) {
        // This tick reads no limits or schedules again; it only measures the loaded snapshot
        // against the new time, which is enough to move a session from upcoming to active.
        m_tick = m_env.clock->repeating(tickInterval, [this] { recompute(); });
        m_limitsTick = m_env.clock->repeating(limitsInterval, [this] {
            reloadLimits();
            recompute();
        });
    }
    reload();
}

// May be called when nothing is running, as the destructor does. The last computed rows stay in
// place until the next appeared reloads them.
void BlockerHomeModel::disappeared()
{
    m_shown = false;
    m_tick.reset();
    m_limitsTick.reset();
    m_policyObserver.reset();
    m_activeObserver.reset();
}

void BlockerHomeModel::applicationBecameActive()
{
    if (m_shown)
        reload();
}

void BlockerHomeModel::reload()
{
    if (m_source)
        m_source->reload();
    recompute();
}

void BlockerHomeModel::reloadLimits()
{
    if (m_source)
        m_source->reloadLimits();
}

// Only the two role refusals count as not allowed. Any other refusal, such as strict, still
// returns true here and is left to the check made when something is written. Without a policy or a
// schedule store factory, creation is allowed.
bool BlockerHomeModel::createAllowed() const
{
    if (!m_env.policy || !m_env.makeScheduleStore)
        return true;
    const std::unique_ptr<ScheduleStore> store = m_env.makeScheduleStore();
    const auto refusal = m_env.policy->check(SessionEditPolicy::Operation::create, QString(), *store).refusal;
    return refusal != SessionEditPolicy::Refusal::fleet && refusal != SessionEditPolicy::Refusal::parentLocked;
}

// Builds the whole state in locals first, then compares and stores it, so readers never see new
// rows beside old counts. Without a source the three cards are still produced, with zero counts
// and empty lists.
void BlockerHomeModel::recompute()
{
    const bool permission = hasPermission();
    const bool locked = !createAllowed();
    const bool signInNotice = m_source && !m_source->isEnforcing();
    QVariantList sections;
    QVariantList activeRows;
    QVariantList unenforcedRows;
    QVariantList upcomingRows;
    QString nextName;
    QString nextStart;
    std::array<SectionCount, 3> counts{};
    if (m_source) {
        // One reading of the clock serves all rows and counts, so a session that starts during
        // this call cannot be upcoming in one list and active in another.
        const QDateTime now = m_env.source->clock.now();
        const QTimeZone zone = m_env.source->clock.timeZone();
        const QLocale locale = m_env.locale ? m_env.locale() : QLocale();
        const QList<ActiveSession> active = m_source->active(now);
        for (const ActiveSession& row : active)
            activeRows << activeSessionRow(row);
        for (const ActiveSession& row : m_source->unenforced(now))
            unenforcedRows << activeSessionRow(row);
        const QList<UpcomingSession> upcoming = upcomingSessions(*m_source, now);
        for (const UpcomingSession& row : upcoming)
            upcomingRows << upcomingSessionRow(row, now, zone, locale);
        // The list is sorted by start, so its first entry is the next session.
        if (!upcoming.isEmpty()) {
            nextName = upcoming.first().name;
            nextStart = sessionStartText(upcoming.first().start, now, zone, locale);
        }
        counts = sectionCounts(*m_source, active, now, zone, m_env.source->skips);
    }
    struct Card {
        const char* type;
        const char* symbol;
        const char* title;
        const char* subtitle;
        const char* footer;
    };
    // The order must match the indexes used by sectionCounts, since the loop below pairs both
    // arrays by position. The footer is passed on as a key with its placeholder unfilled; the
    // number travels separately as total.
    static const Card cards[] = {
        {"apps", "square.grid.2x2.fill", "App Blocking", "Block apps on this computer", "%lld blocks"},
        {"websites", "globe", "Website Blocking", "Block sites in your browsers", "%lld blocks"},
        {"timelimit", "hourglass", "Time Limits", "Daily time budgets for apps and sites", "%lld limits"},
    };
    for (std::size_t i = 0; i < counts.size(); ++i) {
        sections << QVariantMap{{QStringLiteral("cardType"), QString::fromLatin1(cards[i].type)},
                                {QStringLiteral("symbol"), QString::fromLatin1(cards[i].symbol)},
                                {QStringLiteral("title"), QString::fromLatin1(cards[i].title)},
                                {QStringLiteral("subtitle"), QString::fromLatin1(cards[i].subtitle)},
                                {QStringLiteral("footerKey"), QString::fromLatin1(cards[i].footer)},
                                {QStringLiteral("total"), counts[i].total},
                                {QStringLiteral("active"), counts[i].active}};
    }
    // Keeps a tick that changes nothing from emitting, so views are not rebuilt every second. The
    // counts need no test of their own because sections contains each total and active value.
    if (permission == m_permission && locked == m_locked && signInNotice == m_signInNotice && sections == m_sections
        && activeRows == m_activeRows && unenforcedRows == m_unenforcedRows && upcomingRows == m_upcomingRows && nextName == m_nextName
        && nextStart == m_nextStart)
        return;
    m_permission = permission;
    m_signInNotice = signInNotice;
    m_locked = locked;
    m_counts = counts;
    m_sections = sections;
    m_activeRows = activeRows;
    m_unenforcedRows = unenforcedRows;
    m_upcomingRows = upcomingRows;
    m_nextName = nextName;
    m_nextStart = nextStart;
    emit changed();
}

void BlockerHomeModel::signIn()
{
    SignInRoute::request();
}

// Returns true when the operation was refused and the user has been told, false when it went
// through. Role refusals raise the organisation alert, strict ones the strict alert, and the rest
// leave as a signal carrying the refusal's name.
bool BlockerHomeModel::report(SessionEditPolicy::Refusal refusal)
{
    using Refusal = SessionEditPolicy::Refusal;
    switch (refusal) {
    case Refusal::none:
        return false;
    case Refusal::fleet:
    case Refusal::parentLocked:
        setShowOrgLimitAlert(true);
        break;
    case Refusal::strict:
        setShowStrictLimitAlert(true);
        break;
    default:
        emit refused(SessionEditPolicy::refusalName(refusal));
        break;
    }
    return true;
}

// The action runs only if the permission was already known on entry. Otherwise the system is asked
// again and the guide opens if trust is still missing; the action is not run in that call even
// when trust is found.
void BlockerHomeModel::openGuarded(const QString& cardType, const std::function<void()>& action)
{
    // The role first: nothing is recorded on a Mac whose sessions this user may not change.
    if (!createAllowed()) {
        setShowOrgLimitAlert(true);
        return;
    }
    // Recorded before the permission test, so taps that end at the guide are counted as well.
    if (m_env.analytics)
        m_env.analytics->capture(QStringLiteral("app_blocker_card_tapped"), {{QStringLiteral("card_type"), cardType}});
    if (hasPermission()) {
        action();
        return;
    }
    const bool trusted = m_env.checkPermission && m_env.checkPermission();
    if (!trusted && m_env.showAccessibilityGuide)
        m_env.showAccessibilityGuide();
    // Publishes a permission found just now without waiting for the next tick.
    recompute();
}

void BlockerHomeModel::openCard(const QString& cardType)
{
    if (cardType == QLatin1String("apps") || cardType == QLatin1String("websites")) {
        openGuarded(cardType, [this, cardType] { setEditorKind(cardType); });
    } else if (cardType == QLatin1String("timelimit")) {
        openGuarded(cardType, [this] {
            if (!m_env.writer || !m_limitStore)
                return;
            // The sheet is opened by the callback handed to the writer, not from the returned
            // refusal, because a PIN entry may come in between.
            report(m_env.writer
                       ->request(SessionEditPolicy::Operation::create, QString(), *m_limitStore,
                                 [this] { openLimitSetup(std::nullopt); })
                       .refusal);
        });
    }
}

// Looks the id up in the published rows, which are what the user tapped. An id that is no longer
// there counts as a non-limit and goes to openSession. An organisation limit gets the alert, while
// an organisation session gets its details sheet.
void BlockerHomeModel::openActive(const QString& id)
{
    const auto row = std::find_if(m_activeRows.cbegin(), m_activeRows.cend(), [&](const QVariant& r) {
        return r.toMap().value(QStringLiteral("id")).toString() == id;
    });
    const bool isLimit = row != m_activeRows.cend() && row->toMap().value(QStringLiteral("isLimit")).toBool();
    if (!isLimit) {
        openSession(id);
        return;
    }
    if (id.startsWith(QStringLiteral("org"))) {
        setShowOrgLimitAlert(true);
        return;
    }
    if (!m_source)
        return;
    // This searches the loaded snapshot, which can be some seconds old; a limit that has left it
    // is ignored.
    const auto limit = std::find_if(m_source->limits().cbegin(), m_source->limits().cend(),
                                    [&](const AppLimit& l) { return l.id == id; });
    if (limit == m_source->limits().cend())
        return;
    // An unset strictness counts as not strict. Testing it here shows the alert before the
    // permission guard and the PIN.
    if (limit->isStrict.value_or(false)) {
        setShowStrictLimitAlert(true);
        return;
    }
    openGuarded(QStringLiteral("timelimit"), [this, id] {
        if (!m_env.writer || !m_limitStore)
            return;
        // The writer reads the limit again (its strictness included) and asks for the PIN when one is set.
        report(m_env.writer
                   ->request(SessionEditPolicy::Operation::edit, id, *m_limitStore,
                             [this, id] {
                                 // Read from the store when the callback runs, so the sheet starts
                                 // from the stored values; if the limit is gone by then, nothing
                                 // opens.
                                 if (const auto stored = m_limitStore->limitWithID(id))
                                     openLimitSetup(*stored);
                             })
                   .refusal);
    });
}

void BlockerHomeModel::openSession(const QString& id)
{
    if (!id.startsWith(QStringLiteral("org"))) {
        emit openSessionDetail(id);
        return;
    }
    if (!m_env.source)
        return;
    m_orgDetail = std::make_unique<OrgBlockDetailModel>(id, *m_env.source);
    emit orgDetailChanged();
}

void BlockerHomeModel::closeOrgDetail()
{
    if (!m_orgDetail)
        return;
    // Released first, so orgDetail() already returns null when the signal fires; the deferred
    // deletion lets a call still running inside the sheet's model finish.
    m_orgDetail.release()->deleteLater();
    emit orgDetailChanged();
}

void BlockerHomeModel::openLimitSetup(std::optional<AppLimit> existing)
{
    std::function<void()> onDelete;
    // The id is copied into the callback before existing is moved from below. A new limit leaves
    // onDelete empty, so the sheet has nothing to call for deletion.
    if (existing)
        onDelete = [this, id = existing->id] { deleteLimit(id); };
    m_setup = std::make_unique<TimeLimitSetupModel>(
        m_env.setup, std::move(existing), [this](const AppLimit& limit) { return saveLimit(limit); },
        std::move(onDelete));
    emit limitSetupChanged();
}

void BlockerHomeModel::closeLimitSetup()
{
    if (!m_setup)
        return;
    m_setup.release()->deleteLater();
    emit limitSetupChanged();
}

// The result goes back to the sheet: true only if the writer refused nothing. For example, a
// strict refusal raises the strict alert through report and returns false.
bool BlockerHomeModel::saveLimit(const AppLimit& limit)
{
    if (!m_env.writer || !m_limitStore)
        return false;
    const bool saved = !report(m_env.writer->save(limit, *m_limitStore).refusal);
    // The writer's notification reloads everything; the limits are re-read in any case.
    reloadLimits();
    recompute();
    return saved;
}

void BlockerHomeModel::deleteLimit(const QString& id)
{
    if (!m_env.writer || !m_limitStore)
        return;
    // No result is returned; a refusal reaches the user only through report. The reload follows in
    // both cases, so the rows match the store again.
    report(m_env.writer->remove(id, *m_limitStore).refusal);
    reloadLimits();
    recompute();
}
