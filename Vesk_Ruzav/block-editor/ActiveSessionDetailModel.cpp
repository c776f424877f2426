#include "block-editor/ActiveSessionDetailModel.h"

#include "block-editor/EditorControls.h"
#include "block-editor/SessionEditPolicy.h"
#include "block-editor/SessionWriter.h"

#include "account/DeviceRoleState.h"
#include "backend/AnalyticsManager.h"
#include "blocking/AppIconImage.h"
#include "blocking/ScheduleStore.h"
#include "ui-kit/Localization.h"

#include <QVariantMap>

#include <algorithm>

namespace {

SessionDetailContext* sharedContext = nullptr;

using Phase = SessionTimeline::Phase;
using Refusal = SessionEditPolicy::Refusal;

// A localised text whose string placeholder takes `value`.
QString localizedWith(const char* key, const QString& value)
{
    QString text = appLocalized(QString::fromLatin1(key));
    text.replace(QStringLiteral("%1$@"), value);
    text.replace(QStringLiteral("%@"), value);
    return text;
}

} // namespace

// --- SessionDetailContext ---

SessionDetailContext::SessionDetailContext(Services services)
    : m_services(services)
{
}

SessionDetailContext::~SessionDetailContext() = default;

SessionDetailContext* SessionDetailContext::shared()
{
    return sharedContext;
}

void SessionDetailContext::setShared(SessionDetailContext* instance)
{
    sharedContext = instance;
}

std::optional<InstalledApps::Info> SessionDetailContext::appInfo(const QString& bundleId) const
{
    return m_appInfo ? m_appInfo(bundleId) : std::nullopt;
}

QLocale SessionDetailContext::locale() const
{
    return m_locale ? m_locale() : EditorControls::displayLocale();
}

SessionDetailContext::Listener::Listener(SessionDetailContext& context, int id)
    : m_context(context)
    , m_id(id)
{
}

SessionDetailContext::Listener::~Listener()
{
    m_context.stopListening(m_id);
}

std::unique_ptr<SessionDetailContext::Listener> SessionDetailContext::listen(std::function<void()> tick)
{
    const int id = m_nextListener++;
    m_listeners.emplace(id, std::move(tick));
    if (!m_timer)
        m_timer = m_services.clock.repeating(std::chrono::seconds(1), [this] { fire(); });
    return std::unique_ptr<Listener>(new Listener(*this, id));
}

void SessionDetailContext::stopListening(int id)
{
    m_listeners.erase(id);
    if (m_listeners.empty())
        m_timer.reset();
}

void SessionDetailContext::fire()
{
    // A listener may stop listening, or make another stop, while the tick runs.
    std::vector<int> ids;
    for (const auto& [id, tick] : m_listeners)
        ids.push_back(id);
    for (int id : ids) {
        const auto found = m_listeners.find(id);
        if (found != m_listeners.end()) {
            const auto tick = found->second;
            tick();
        }
    }
}

// --- time texts ---

QString sessionDetailTimeText(const QDateTime& date, const QDate& today, const QTimeZone& zone, const QLocale& locale,
                              bool withDay)
{
    if (!date.isValid())
        return {};
    const QDateTime local = date.toTimeZone(zone);
    const QString time = locale.toString(local.time(), QLocale::ShortFormat);
    const QDate day = local.date();
    if (!withDay || day == today)
        return time;
    const qint64 ahead = today.daysTo(day);
    const QString dayText = ahead > 0 && ahead < 7 ? locale.dayName(day.dayOfWeek(), QLocale::ShortFormat)
                                                   : locale.toString(day, QLocale::ShortFormat);
    return dayText + QLatin1Char(' ') + time;
}

// --- ActiveSessionDetailModel ---

ActiveSessionDetailModel::ActiveSessionDetailModel(QObject* parent)
    : ActiveSessionDetailModel(SessionDetailContext::shared(), parent)
{
}

ActiveSessionDetailModel::ActiveSessionDetailModel(SessionDetailContext* context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    if (!m_context)
        return;
    const auto& services = m_context->services();
    m_now = services.clock.now();
    m_store = std::make_unique<ScheduleStore>(services.standardDefaults, services.defaultCenter, services.clock,
                                              services.childBlocker);
    connect(m_store.get(), &ScheduleStore::schedulesChanged, this, &ActiveSessionDetailModel::refresh);
    DeviceRoleState* roles = &services.roles;
    connect(roles, &DeviceRoleState::roleChanged, this, &ActiveSessionDetailModel::rightsChanged);
    connect(roles, &DeviceRoleState::canChangeSettingsChanged, this, [this] {
        if (!parentLocked())
            setAskingParent(false);
        emit rightsChanged();
    });
}

ActiveSessionDetailModel::~ActiveSessionDetailModel() = default;

void ActiveSessionDetailModel::setScheduleId(const QString& id)
{
    if (id == m_scheduleId)
        return;
    m_scheduleId = id;
    emit scheduleIdChanged();
    refresh();
}

void ActiveSessionDetailModel::setShown(bool show)
{
    if (show == shown() || !m_context)
        return;
    if (show) {
        m_listener = m_context->listen([this] { tick(); });
        refresh();
    } else {
        m_listener.reset();
    }
    emit shownChanged();
}

void ActiveSessionDetailModel::tick()
{
    refresh();
    if (!m_schedule)
        emit dismissRequested();
}

void ActiveSessionDetailModel::refresh()
{
    if (!m_context)
        return;
    const auto& services = m_context->services();
    m_now = services.clock.now();
    m_schedule = m_store->schedule(m_scheduleId);
    m_timeline = m_schedule ? sessionTimeline(*m_schedule, m_now, services.clock.timeZone(), services.skips)
                            : SessionTimeline{};

    // Only applications installed on this Mac show and count.
    m_targetIcons.clear();
    m_showsTargets = false;
    m_targetsSummary.clear();
    if (m_schedule) {
        BlockList targets = m_schedule->targets;
        QSet<QString> installed;
        for (const QString& app : targets.apps) {
            if (m_context->appInfo(app))
                installed.insert(app);
        }
        targets.apps = installed;
        const qsizetype sites = targets.allowOnly ? targets.allowedSites.size() : targets.blockedDomains().size();
        m_showsTargets = !installed.isEmpty() || sites > 0;
        QStringList sorted(installed.begin(), installed.end());
        std::sort(sorted.begin(), sorted.end());
        for (const QString& app : sorted.mid(0, 6)) {
            const auto info = m_context->appInfo(app);
            m_targetIcons << QVariantMap{{QStringLiteral("bundleId"), app},
                                         {QStringLiteral("name"), info && !info->name.isEmpty() ? info->name : app},
                                         {QStringLiteral("iconPath"), info && info->icon ? *info->icon : QString()},
                                         {QStringLiteral("iconUrl"), appicon::url(info ? info->icon : std::nullopt).toString()}};
        }
        m_targetsSummary = targets.summary();
    }
    emit changed();
}

QString ActiveSessionDetailModel::kind() const
{
    if (m_schedule && m_schedule->type == ScheduleType::alltime)
        return QStringLiteral("always");
    if (m_schedule && m_schedule->type == ScheduleType::daily)
        return QStringLiteral("daily");
    return QStringLiteral("instant");
}

QString ActiveSessionDetailModel::headerSymbol() const
{
    const QString k = kind();
    return k == QLatin1String("always") ? QStringLiteral("nosign")
         : k == QLatin1String("daily")  ? QStringLiteral("calendar")
                                        : QStringLiteral("bolt.fill");
}

QString ActiveSessionDetailModel::name() const
{
    return m_schedule ? m_schedule->displayName() : QString();
}

QString ActiveSessionDetailModel::phase() const
{
    switch (m_timeline.phase) {
    case Phase::running:
        return QStringLiteral("running");
    case Phase::always:
        return QStringLiteral("always");
    case Phase::upcoming:
        return QStringLiteral("upcoming");
    case Phase::ended:
        return QStringLiteral("ended");
    }
    return {};
}

QString ActiveSessionDetailModel::statusText() const
{
    if (!m_schedule)
        return {};
    switch (m_timeline.phase) {
    case Phase::running:
        return localizedWith("%@ left", sessionRemainingText(m_timeline.remaining.value_or(0)));
    case Phase::always:
        return appLocalized(QStringLiteral("Always on"));
    case Phase::upcoming:
        return localizedWith("Starts %@", startText());
    case Phase::ended:
        return appLocalized(QStringLiteral("Session ended"));
    }
    return {};
}

QString ActiveSessionDetailModel::timeText(const QDateTime& date) const
{
    if (!m_context || !m_schedule)
        return {};
    const QTimeZone zone = m_context->services().clock.timeZone();
    return sessionDetailTimeText(date, m_now.toTimeZone(zone).date(), zone, m_context->locale(),
                                 m_schedule->type == ScheduleType::instant);
}

QString ActiveSessionDetailModel::startText() const
{
    return m_schedule ? timeText(m_schedule->startTime) : QString();
}

QString ActiveSessionDetailModel::endText() const
{
    return m_schedule ? timeText(m_schedule->endTime) : QString();
}

QVariantList ActiveSessionDetailModel::dayLetters() const
{
    QVariantList letters;
    if (!m_schedule || m_schedule->type != ScheduleType::daily || !m_context)
        return letters;
    const QLocale locale = m_context->locale();
    for (Day day : Day::allCases()) {
        // Qt numbers Monday 1 ... Sunday 7.
        const int qtDay = day.rawValue() == Day::sunday ? 7 : day.rawValue() - 1;
        const bool selected = !m_schedule->selectedDays || m_schedule->selectedDays->contains(day);
        letters << QVariantMap{{QStringLiteral("letter"), locale.dayName(qtDay, QLocale::NarrowFormat)},
                               {QStringLiteral("selected"), selected}};
    }
    return letters;
}

QString ActiveSessionDetailModel::stopTitle() const
{
    const QString k = kind();
    return appLocalized(k == QLatin1String("always") ? QStringLiteral("Delete Block")
                        : k == QLatin1String("daily") ? QStringLiteral("Delete Schedule")
                                                      : QStringLiteral("Stop Session"));
}

QString ActiveSessionDetailModel::stopSymbol() const
{
    return kind() == QLatin1String("instant") ? QStringLiteral("stop.fill") : QStringLiteral("trash.fill");
}

QString ActiveSessionDetailModel::confirmationMessage() const
{
    const QString k = kind();
    return appLocalized(
        k == QLatin1String("always")  ? QStringLiteral("Are you sure you want to delete the always block schedule?")
        : k == QLatin1String("daily") ? QStringLiteral("Are you sure you want to delete this schedule?")
                                      : QStringLiteral("The apps or websites in this block will be available again right away."));
}

bool ActiveSessionDetailModel::actionsDisabled() const
{
    return !m_context || m_context->services().roles.role() == DeviceRole::fleet;
}

bool ActiveSessionDetailModel::parentLocked() const
{
    return m_context && !actionsDisabled() && !m_context->services().roles.canChangeSettings();
}

void ActiveSessionDetailModel::setShowEdit(bool show)
{
    if (show == m_showEdit)
        return;
    m_showEdit = show;
    emit showEditChanged();
}

void ActiveSessionDetailModel::setShowStopConfirmation(bool show)
{
    if (show == m_showStopConfirmation)
        return;
    m_showStopConfirmation = show;
    emit showStopConfirmationChanged();
}

void ActiveSessionDetailModel::setShowStrictLockedAlert(bool show)
{
    if (show == m_showStrictLockedAlert)
        return;
    m_showStrictLockedAlert = show;
    emit showStrictLockedAlertChanged();
}

void ActiveSessionDetailModel::setAskingParent(bool asking)
{
    if (asking == m_askingParent)
        return;
    m_askingParent = asking;
    emit askingParentChanged();
}

QString ActiveSessionDetailModel::strictAlertTitle()
{
    return SessionEditPolicy::strictAlertTitle();
}

QString ActiveSessionDetailModel::strictAlertMessage()
{
    return SessionEditPolicy::strictAlertMessage();
}

PinGate* ActiveSessionDetailModel::pinGate() const
{
    return m_context ? &m_context->services().pinGate : nullptr;
}

bool ActiveSessionDetailModel::answer(int refusal)
{
    switch (Refusal(refusal)) {
    case Refusal::none:
        return true;
    case Refusal::parentLocked:
        setAskingParent(true);
        break;
    case Refusal::strict:
        refresh();
        setShowStrictLockedAlert(true);
        break;
    case Refusal::notFound:
        refresh();
        break;
    case Refusal::fleet:
    case Refusal::pinRequired:
        break;
    }
    return false;
}

bool ActiveSessionDetailModel::edit()
{
    if (!m_context)
        return false;
    QPointer<ActiveSessionDetailModel> self(this);
    const auto decision = m_context->services().writer.request(SessionEditPolicy::Operation::edit, m_scheduleId,
                                                               *m_store, [self] {
                                                                   if (self)
                                                                       self->setShowEdit(true);
                                                               });
    return answer(int(decision.refusal));
}

bool ActiveSessionDetailModel::stop()
{
    if (!m_context)
        return false;
    m_store->load();
    const auto stored = m_store->schedule(m_scheduleId);
    const auto operation = stored && stored->type != ScheduleType::instant ? SessionEditPolicy::Operation::remove
                                                                           : SessionEditPolicy::Operation::stop;
    QPointer<ActiveSessionDetailModel> self(this);
    const auto decision = m_context->services().writer.request(operation, m_scheduleId, *m_store, [self] {
        if (self)
            self->setShowStopConfirmation(true);
    });
    return answer(int(decision.refusal));
}

bool ActiveSessionDetailModel::confirmStop()
{
    setShowStopConfirmation(false);
    if (!m_context)
        return false;
    const auto decision = m_context->services().writer.stop(m_scheduleId, *m_store);
    if (!answer(int(decision.refusal)))
        return false;
    emit dismissRequested();
    return true;
}

void ActiveSessionDetailModel::pressLocked()
{
    refresh();
    if (!m_context || !isStrict())
        return;
    m_context->services().analytics.capture(
        AnalyticsEvent::strictModeStopBlocked,
        {{QStringLiteral("block_type"), scheduleTypeRawValue(m_schedule->type)},
         {QStringLiteral("schedule_id"), m_schedule->id}});
    setShowStrictLockedAlert(true);
}
