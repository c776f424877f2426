/*
 * Feeds the time-limits screen with rows and carries its taps to the LimitWriter. A tap on the
 * card or a row, or a confirmed deletion, goes through the writer's request(), whose callback
 * opens the sheet or deletes, and each decision ends in report(). The sheet's model is owned here
 * and saves or deletes through callbacks into this class, which call the writer again. While the
 * screen is shown, a policy-change notification reloads both the user's and the organisation's
 * limits.
 */
#include "blocker-home/TimeLimitsModel.h"

#include "backend/AnalyticsManager.h"
#include "blocker-home/LimitWriter.h"
#include "blocking/AppIconImage.h"
#include "lock/PinGate.h"
#include "blocking/AppLimitStore.h"
#include "blocking/BlockingPolicyChanged.h"
#include "platform/Clock.h"
#include "ui-kit/DisplayFormat.h"

#include <QUrl>

#include <algorithm>

namespace {

// One environment for the process, created on first use. The QML constructor copies it, so
// setEnvironment() has to run before the screen is made; models that already exist keep their
// copy.
TimeLimitsEnvironment& sharedTimeLimitsModelEnvironment()
{
    static TimeLimitsEnvironment environment;
    return environment;
}

QVariantMap appEntry(const QString& id, const std::optional<InstalledApps::Info>& info)
{
    // An application that is not installed, or has an empty name, is shown by its bundle
    // identifier.
    return {{QStringLiteral("bundleId"), id},
            {QStringLiteral("name"), info && !info->name.isEmpty() ? info->name : id},
            {QStringLiteral("icon"), appicon::url(info ? info->icon : std::nullopt).toString()}};
}

} // namespace

TimeLimitsModel::TimeLimitsModel(QObject* parent)
    : TimeLimitsModel(sharedTimeLimitsModelEnvironment(), parent)
{
}

TimeLimitsModel::TimeLimitsModel(TimeLimitsEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    // The store's own signal is passed on, so whatever makes it emit also has the rows read again.
    // Without a store the list stays empty and taps do nothing beyond their event.
    if (m_env.makeStore) {
        m_store = m_env.makeStore();
        connect(m_store.get(), &AppLimitStore::limitsChanged, this, &TimeLimitsModel::limitsChanged);
    }
}

TimeLimitsModel::~TimeLimitsModel()
{
    // The primer timer and the observer both hold callbacks on `this`, so they are dropped before
    // the members go.
    disappeared();
}

void TimeLimitsModel::setEnvironment(TimeLimitsEnvironment environment)
{
    sharedTimeLimitsModelEnvironment() = std::move(environment);
}

QString TimeLimitsModel::allowanceText(int minutes)
{
    using DisplayFormat::Unit;
    const QLocale locale = DisplayFormat::displayLocale();
    // Under an hour only minutes are passed on; from 60 both units are, so 135 becomes 2 hours and
    // 15 minutes.
    if (minutes < 60)
        return DisplayFormat::joined({{Unit::minutes, minutes}}, locale);
    return DisplayFormat::joined({{Unit::hours, minutes / 60}, {Unit::minutes, minutes % 60}}, locale);
}

QVariantList TimeLimitsModel::limits() const
{
    QVariantList rows;
    if (!m_store)
        return rows;
    // Indexed by day number minus one, so Sunday (1) takes the first "S" and Saturday (7) the
    // last.
    static const char* letters[] = {"S", "M", "T", "W", "T", "F", "S"};
    // Read once, so all rows are judged against the same moment. "blocked" is worked out only when
    // the list is read; a block running out sends no signal from here.
    const QDateTime now = m_env.clock ? m_env.clock->now() : QDateTime::currentDateTimeUtc();
    for (const AppLimit& limit : m_store->limits()) {
        QVariantList days;
        for (Day day : Day::allCases()) {
            // A limit without a day selection applies every day, so all its letters are on.
            days << QVariantMap{{QStringLiteral("letter"), QString::fromLatin1(letters[day.rawValue() - 1])},
                                {QStringLiteral("on"), !limit.selectedDays || limit.selectedDays->contains(day)}};
        }
        // The applications are a set; sorting keeps the icons in the same order on each read.
        QStringList ids(limit.apps.cbegin(), limit.apps.cend());
        ids.sort();
        QVariantList apps;
        for (const QString& id : ids)
            apps << appEntry(id, m_env.appInfo ? m_env.appInfo(id) : std::nullopt);
        rows << QVariantMap{{QStringLiteral("id"), limit.id},
                            {QStringLiteral("name"), limit.name},
                            {QStringLiteral("allowance"), allowanceText(limit.allowedMinutes)},
                            {QStringLiteral("days"), days},
                            {QStringLiteral("blocked"), limit.blockedUntilDate && *limit.blockedUntilDate > now},
                            {QStringLiteral("summary"), limit.summary()},
                            {QStringLiteral("apps"), apps},
                            {QStringLiteral("sites"), limit.sites.value_or(QStringList())},
                            {QStringLiteral("strict"), limit.isStrict.value_or(false)}};
    }
    return rows;
}

QVariantList TimeLimitsModel::orgLimits() const
{
    QVariantList rows;
    const UsageTracker usage = m_env.usage ? m_env.usage() : UsageTracker(QString());
    for (const auto& [id, minutes] : m_orgLimits) {
        QVariantMap row = appEntry(id, m_env.appInfo ? m_env.appInfo(id) : std::nullopt);
        row.insert(QStringLiteral("id"), id);
        row.insert(QStringLiteral("limitText"), allowanceText(int(minutes)));
        // Usage is in seconds and the limit in minutes: 30 minutes are reached at exactly 1800
        // seconds, and a limit of 0 counts as blocked from the start.
        row.insert(QStringLiteral("blocked"), usage.appSeconds(id) >= double(minutes) * 60);
        rows << row;
    }
    return rows;
}

bool TimeLimitsModel::hasPermission() const
{
    return m_env.hasPermission && m_env.hasPermission();
}

void TimeLimitsModel::setShowPrimer(bool shown)
{
    if (shown == m_showPrimer)
        return;
    m_showPrimer = shown;
    emit permissionChanged();
}

void TimeLimitsModel::setShowStrictAlert(bool shown)
{
    if (shown == m_showStrictAlert)
        return;
    m_showStrictAlert = shown;
    emit alertsChanged();
}

void TimeLimitsModel::capture(const QString& event, const QVariantMap& properties)
{
    if (m_env.analytics)
        m_env.analytics->capture(event, properties);
}

void TimeLimitsModel::appeared()
{
    capture(QStringLiteral("app_blocker_screen_viewed"),
            {{QStringLiteral("limit_count"), int(m_store ? m_store->limits().size() : 0)},
             {QStringLiteral("has_permission"), hasPermission()}});
    // Appearing again without disappearing must not register a second observer, or each change
    // would reload twice.
    if (m_env.defaultCenter && !m_policyObserver.isRegistered())
        m_policyObserver = m_env.defaultCenter->addObserver(blockingPolicyChanged, [this](const auto&) { reload(); });
    loadOrgLimits();
    if (m_env.reloadSharedLimits)
        m_env.reloadSharedLimits();
    // The permission is checked when the timer is set, not when it fires. Keeping the timer in a
    // member lets disappeared() cancel it.
    if (!hasPermission() && m_env.clock) {
        m_primerTimer = m_env.clock->singleShot(std::chrono::milliseconds(primerDelayMs), [this] {
            capture(QStringLiteral("app_blocker_permission_primer_shown"));
            setShowPrimer(true);
        });
    }
}

void TimeLimitsModel::disappeared()
{
    if (m_primerTimer)
        m_primerTimer->cancel();
    m_primerTimer.reset();
    m_policyObserver.reset();
}

void TimeLimitsModel::reload()
{
    if (m_store)
        m_store->load();
    // Also emits limitsChanged, which covers the user's rows too, since both lists share that
    // signal.
    loadOrgLimits();
}

void TimeLimitsModel::loadOrgLimits()
{
    m_orgLimits.clear();
    // A family child's device lists no organisation limits, whatever the callback would return.
    const bool child = m_env.isFamilyChild && m_env.isFamilyChild();
    if (!child && m_env.orgUsageLimits) {
        const QMap<QString, qint64> limits = m_env.orgUsageLimits(); // sorted by bundle identifier
        for (auto it = limits.cbegin(); it != limits.cend(); ++it) {
            // Limits for applications that are not installed are left out; without the lookup none
            // are listed.
            if (m_env.appInfo && m_env.appInfo(it.key()))
                m_orgLimits.append({it.key(), it.value()});
        }
    }
    emit limitsChanged();
}

void TimeLimitsModel::continuePrimer()
{
    setShowPrimer(false);
    // Asks the system afresh, because hasPermission() only gives the last known answer. A missing
    // callback counts as not granted.
    const bool granted = m_env.checkPermission && m_env.checkPermission();
    if (!granted && m_env.showAccessibilityGuide)
        m_env.showAccessibilityGuide();
    capture(QStringLiteral("app_blocker_permission_result"), {{QStringLiteral("granted"), granted}});
    m_showDeniedCard = !granted;
    // Needed even when the card did not change: the check may have altered what hasPermission()
    // returns.
    emit permissionChanged();
}

void TimeLimitsModel::report(int refusal)
{
    // Callers pass on each decision as it comes; an allowed one carries `none` and has no effect
    // here.
    const auto reason = SessionEditPolicy::Refusal(refusal);
    if (reason == SessionEditPolicy::Refusal::strict)
        setShowStrictAlert(true);
    else if (reason != SessionEditPolicy::Refusal::none)
        emit refused(SessionEditPolicy::refusalName(reason));
}

void TimeLimitsModel::cardTapped()
{
    capture(QStringLiteral("app_blocker_card_tapped"), {{QStringLiteral("card_type"), QStringLiteral("timelimit")}});
    // The tap is recorded before this test, so taps without the permission are counted too.
    if (!hasPermission() || !m_env.writer || !m_store)
        return;
    // The id is empty because a new limit has none in the store yet.
    const auto decision = m_env.writer->request(SessionEditPolicy::Operation::create, QString(), *m_store,
                                                [this] { openSetup(std::nullopt); });
    report(int(decision.refusal));
}

void TimeLimitsModel::rowTapped(const QString& id)
{
    if (!m_env.writer || !m_store)
        return;
    // The step may run only after the PIN was entered, so the limit is looked up then and not at
    // the tap. If it is gone by that time, no sheet opens.
    const auto decision = m_env.writer->request(SessionEditPolicy::Operation::edit, id, *m_store, [this, id] {
        if (const auto stored = m_store->limitWithID(id))
            openSetup(*stored);
    });
    report(int(decision.refusal));
}

void TimeLimitsModel::rowDeleteTapped(const QString& id)
{
    if (!m_store)
        return;
    const auto stored = m_store->limitWithID(id);
    if (!stored)
        return;
    // Tells the user about a strict limit before asking for a confirmation that the writer would
    // refuse anyway.
    if (stored->isStrict.value_or(false)) {
        setShowStrictAlert(true);
        return;
    }
    // Setting the id is what shows the delete alert; clearing it hides the alert.
    m_limitToDelete = id;
    emit alertsChanged();
}

void TimeLimitsModel::cancelDelete()
{
    m_limitToDelete.reset();
    emit alertsChanged();
}

void TimeLimitsModel::confirmDelete()
{
    // Taken out before the request, so the alert is already closed if the PIN is asked for, and a
    // second confirmation finds nothing to delete.
    const std::optional<QString> id = std::exchange(m_limitToDelete, std::nullopt);
    emit alertsChanged();
    if (!id || !m_env.writer || !m_store)
        return;
    // The callback keeps its own copy of the id, as it may run after this method has returned.
    const auto decision = m_env.writer->request(SessionEditPolicy::Operation::remove, *id, *m_store,
                                                [this, id = *id] { deleteLimit(id); });
    report(int(decision.refusal));
}

void TimeLimitsModel::deleteLimit(const QString& id)
{
    if (!m_env.writer || !m_store)
        return;
    // Reached after confirmDelete()'s request and from the open sheet's own delete. The writer
    // decides again here, so this answer has to be reported as well.
    report(int(m_env.writer->remove(id, *m_store).refusal));
}

bool TimeLimitsModel::saveLimit(const AppLimit& limit)
{
    if (!m_env.writer || !m_store)
        return false;
    const auto decision = m_env.writer->save(limit, *m_store);
    report(int(decision.refusal));
    // The sheet's save() gets this result: false keeps it open while report() has already told the
    // user why.
    return decision.allowed();
}

void TimeLimitsModel::openSetup(std::optional<AppLimit> existing)
{
    std::function<void()> onDelete;
    if (existing) {
        // Copies the id now, because `existing` is moved into the sheet's model below. For a new
        // limit the callback stays empty, which makes canDelete() false.
        onDelete = [this, id = existing->id] {
            if (m_env.writer && m_store)
                deleteLimit(id);
        };
    }
    m_setup = std::make_unique<TimeLimitSetupModel>(
        m_env.setup, std::move(existing), [this](const AppLimit& limit) { return saveLimit(limit); },
        std::move(onDelete));
    emit setupChanged();
}

void TimeLimitsModel::closeSetup()
{
    if (!m_setup)
        return;
    // The sheet's model may still be inside the method that emitted dismissRequested, so it is
    // deleted later from the event loop. release() has already emptied m_setup, so readers of
    // setupChanged see null.
    m_setup.release()->deleteLater();
    emit setupChanged();
}

PinGate* TimeLimitsModel::pinGate() const
{
    // Null without a writer, so there is no PIN pad to show then.
    return m_env.writer ? &m_env.writer->pinGate() : nullptr;
}
