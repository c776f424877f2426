#include "blocker-home/ActiveSessionsOverlayModel.h"

#include "platform/Workspace.h"

#include "blocker-home/BlockerRows.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"

#include <algorithm>

ActiveSessionsOverlayModel::ActiveSessionsOverlayModel(const ActiveSessionsSource::Services& services,
                                                       platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_clock(clock)
    , m_source(services)
{
    m_policyObserver = services.defaultCenter.addObserver(QString::fromLatin1(policyChangedNotification),
                                                          [this](const platform::Notification&) { reload(); });
    m_activeObserver = services.defaultCenter.addObserver(
        QString::fromLatin1(platform::application_notification::didBecomeActive),
        [this](const platform::Notification&) { applicationBecameActive(); });
}

ActiveSessionsOverlayModel::~ActiveSessionsOverlayModel() = default;

bool ActiveSessionsOverlayModel::collapsed() const
{
    return m_services.standardDefaults.boolValue(QString::fromLatin1(collapsedKey));
}

void ActiveSessionsOverlayModel::setCollapsed(bool collapsed)
{
    if (collapsed == this->collapsed())
        return;
    m_services.standardDefaults.set(QString::fromLatin1(collapsedKey), collapsed);
    emit collapsedChanged();
}

void ActiveSessionsOverlayModel::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (shown) {
        reload();
        m_tick = m_clock.repeating(tickInterval, [this] { recompute(); });
        m_limitsTick = m_clock.repeating(limitsInterval, [this] {
            m_source.reloadLimits();
            recompute();
        });
    } else {
        m_tick.reset();
        m_limitsTick.reset();
    }
    emit shownChanged();
}

void ActiveSessionsOverlayModel::applicationBecameActive()
{
    if (m_shown)
        reload();
}

void ActiveSessionsOverlayModel::open(const QString& id)
{
    const auto row = std::find_if(m_rows.cbegin(), m_rows.cend(), [&](const QVariant& r) {
        return r.toMap().value(QStringLiteral("id")).toString() == id;
    });
    const bool isLimit = row != m_rows.cend() && row->toMap().value(QStringLiteral("isLimit")).toBool();
    if (isLimit || id.startsWith(QStringLiteral("org")))
        emit openBlockerTab();
    else
        emit openSessionDetail(id);
}

void ActiveSessionsOverlayModel::reload()
{
    m_source.reload();
    recompute();
}

void ActiveSessionsOverlayModel::recompute()
{
    QVariantList rows;
    for (const ActiveSession& session : m_source.active(m_clock.now()))
        rows << activeSessionRow(session);
    if (rows == m_rows)
        return;
    m_rows = rows;
    emit rowsChanged();
}
