/*
 * Turns a trigger into one published request, and the person's answer into statistics, a grace
 * value and an action on the target. Every change of the request goes through publish, which also
 * signals the window. The target and the walk-away action live beside the request, so present sets
 * them before publishing, and both answers take what they need from the request before clearing
 * it. Links pass extra checks and then join the same present path.
 */
#include "mindful-pause/MindfulPauseCoordinator.h"

#include "blocking/InstalledApps.h"
#include "blocking/OrgMindfulPause.h"
#include "mindful-pause/MindfulPauseStats.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Workspace.h"
#include "ui-kit/Localization.h"
#include "watchers/WebMindfulPause.h"

#include <QUrlQuery>

#include <algorithm>

namespace {

MindfulPauseCoordinator* sharedMindfulPauseCoordinator = nullptr;

// A localised text with one integer placeholder "%lld".
QString withWholeNumber(const QString& key, qint64 number)
{
    // The lookup needs the key with its placeholder still in it; the number goes in afterwards, so
    // a translation can put it anywhere in the text.
    QString text = appLocalized(key);
    text.replace(QLatin1String("%lld"), QString::number(number));
    return text;
}

} // namespace

MindfulPauseCoordinator::MindfulPauseCoordinator(platform::Defaults& standardDefaults, const platform::Clock& clock,
                                                 MindfulPauseStats& stats, OrgMindfulPause& org,
                                                 InstalledApps& installedApps, platform::Workspace& workspace,
                                                 QObject* parent)
    : QObject(parent)
    , m_defaults(standardDefaults)
    , m_clock(clock)
    , m_stats(stats)
    , m_org(org)
    , m_installedApps(installedApps)
    , m_workspace(workspace)
{
}

MindfulPauseCoordinator::~MindfulPauseCoordinator() = default;

MindfulPauseCoordinator* MindfulPauseCoordinator::shared() { return sharedMindfulPauseCoordinator; }

void MindfulPauseCoordinator::setShared(MindfulPauseCoordinator* instance) { sharedMindfulPauseCoordinator = instance; }

QString MindfulPauseCoordinator::app() const { return m_request ? m_request->app : QString(); }

int MindfulPauseCoordinator::attempts() const { return m_request ? m_request->attempts : 0; }

int MindfulPauseCoordinator::seconds() const { return m_request ? m_request->seconds : 0; }

bool MindfulPauseCoordinator::isPreview() const { return m_request && m_request->isPreview; }

void MindfulPauseCoordinator::publish(std::optional<PauseRequest> request)
{
    // Stored before the signal, so that a directly connected slot already reads the new values
    // through the getters.
    m_request = std::move(request);
    emit requestChanged();
}

void MindfulPauseCoordinator::present(const QString& app, bool isPreview, std::optional<QRectF> windowFrame,
                                      std::optional<qint64> target, std::function<void()> walkAway,
                                      bool triggerRecorded)
{
    if (!isPreview && !triggerRecorded) {
        // One reading of the time serves both entries, so the trigger and its event carry the same
        // moment. Both are written before attemptsLast24Hours is asked below.
        const double now = m_stats.nowSeconds();
        m_stats.recordTrigger(app, now);
        m_stats.logEvent(MindfulPauseStats::Event{app, now, MindfulPauseStats::Event::Kind::triggered, 0});
    }
    PauseRequest request;
    request.id = QUuid::createUuid();
    request.app = app;
    request.attempts = m_stats.attemptsLast24Hours(app);
    request.isPreview = isPreview;
    request.seconds = defaultPauseSeconds;
    // The clamp works in 64 bits before the cast to int: a policy length of 0 or -5 becomes 1, and
    // one beyond int's range becomes the largest int instead of a wrapped number.
    const OrgMindfulPause::Policy policy = m_org.policy();
    if (policy.apps.contains(app) && policy.pauseSeconds)
        request.seconds = int(std::clamp<qint64>(*policy.pauseSeconds, 1, std::numeric_limits<int>::max()));
    request.windowFrame = windowFrame;
    // The target and action belong to this pause alone: a replaced pause's never carry over.
    m_target = target;
    m_walkAway = std::move(walkAway);
    publish(std::move(request));
}

void MindfulPauseCoordinator::letGo()
{
    // Kept in a local because publish destroys the request, and the branch after it still has to
    // know.
    const bool preview = m_request && m_request->isPreview;
    if (m_request && !preview)
        m_stats.recordOutcome(m_request->app, true);
    publish(std::nullopt);
    if (preview)
        return;
    m_target.reset();
    // The member is emptied before the action runs, so an action that presents a new pause neither
    // runs twice nor has the new pause's action wiped afterwards.
    if (std::function<void()> walkAway = std::exchange(m_walkAway, {}))
        walkAway();
}

void MindfulPauseCoordinator::continueToApp()
{
    if (!m_request) {
        publish(std::nullopt);
        return;
    }
    // A copy, not a reference: publish below destroys the request that holds the key.
    const QString key = m_request->app;
    const bool preview = m_request->isPreview;
    publish(std::nullopt);
    if (!preview) {
        m_stats.recordOutcome(key, false);
        if (m_org.policy().apps.contains(key))
            m_org.recordOpen(key, m_clock.now());
    }
    // The grace must be stored before the target is activated. The activation reaches the
    // application watcher, which would otherwise find no running grace and could pause the same
    // application again.
    setGrace(key, m_org.graceSeconds(key));
    if (const std::optional<qint64> target = std::exchange(m_target, std::nullopt))
        m_workspace.activate(*target); // unhides and brings it to the front
    m_walkAway = {};
}

bool MindfulPauseCoordinator::handlePauseLink(const QString& link)
{
    // The host as written: after "://", before the path, query or fragment, without user and port.
    const qsizetype schemeEnd = link.indexOf(QLatin1String("://"));
    if (schemeEnd < 0)
        return false;
    const qsizetype start = schemeEnd + 3;
    qsizetype end = link.size();
    // The earliest of the three characters ends the host; with none of them it runs to the end of
    // the link.
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = link.indexOf(stop, start);
        if (at >= 0)
            end = std::min(end, at);
    }
    QString host = link.mid(start, end - start);
    host = host.mid(host.lastIndexOf(QLatin1Char('@')) + 1);
    host = host.left(host.indexOf(QLatin1Char(':')));
    if (host != QLatin1String("pause"))
        return false;
    return presentFromLink(QUrl(link));
}

bool MindfulPauseCoordinator::handlePauseLink(const QUrl& url)
{
    if (url.host(QUrl::FullyDecoded) != QLatin1String("pause"))
        return false;
    return presentFromLink(url);
}

bool MindfulPauseCoordinator::presentFromLink(const QUrl& url)
{
    if (!url.isValid() || !url.hasQuery())
        return false;
    const QList<QPair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    // Only the first "app" item counts: when it is empty the link is refused, even if a later one
    // has a value.
    const auto first = std::find_if(items.begin(), items.end(),
                                    [](const QPair<QString, QString>& item) { return item.first == QLatin1String("app"); });
    if (first == items.end() || first->second.isEmpty())
        return false;
    const std::optional<PausedApp> item = PausedApp::init(first->second, m_installedApps);
    // A link names only what is guarded (the stored list or the organisation's applications), so no
    // other program can add entries to the statistics.
    if (!item || !isGuarded(item->rawValue))
        return false;
    // Any program can open a link: none may replace a pause on screen, nor come faster than one a second.
    if (m_request)
        return false;
    // Elapsed time is used rather than the date, and only an accepted link updates it, so refused
    // links do not lengthen the wait. After one accepted at 5000 ms, 5900 is refused and 6000
    // passes, since 1000 is not below 1000.
    const std::chrono::milliseconds at = m_clock.elapsed();
    if (m_lastLinkAt && at - *m_lastLinkAt < pauseLinkInterval)
        return false;
    m_lastLinkAt = at;
    present(item->rawValue);
    return true;
}

bool MindfulPauseCoordinator::isGuarded(const QString& key) const
{
    return m_org.policy().apps.contains(key)
           || m_defaults.stringArray(QString::fromLatin1(GuardedItemsStore::guardedItemsKey))
                  .value_or(QStringList())
                  .contains(key);
}

double MindfulPauseCoordinator::resetSeconds() const
{
    return MindfulPauseGrace::resetSeconds(m_defaults);
}

void MindfulPauseCoordinator::setGrace(const QString& key, std::optional<double> seconds)
{
    // The stored value is the moment the grace ends, not its length: at second 1000 with a reset
    // of 30 it is 1030. A later change of the reset time therefore leaves a running grace as it
    // is.
    const double until = m_stats.nowSeconds() + seconds.value_or(resetSeconds());
    m_defaults.set(MindfulPauseGrace::graceKey(key), until);
}

QString MindfulPauseCoordinator::minutesLabel(int minutes)
{
    return withWholeNumber(QStringLiteral("%lld min"), minutes);
}

QString MindfulPauseCoordinator::durationLabel(int minutes)
{
    if (minutes < 60)
        return minutesLabel(minutes);
    const QString hours = withWholeNumber(QStringLiteral("%lldh"), minutes / 60);
    if (minutes % 60 == 0)
        return hours;
    return hours + QLatin1Char(' ') + minutesLabel(minutes % 60);
}
