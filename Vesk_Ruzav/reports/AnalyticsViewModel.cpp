/*
 * Joins one date selection and one selector for the analytics tab and turns the results of
 * permission checks into a state string. A choice in the selector is written into the selection,
 * and changes of either come back as reportChanged, after which period() and date() are read
 * afresh. The permission travels through the manager: checkPermission() writes the answer there,
 * its change signal becomes stateChanged, and state() reads it back.
 */
#include "reports/AnalyticsViewModel.h"

#include "platform/Clock.h"
#include "watchers/AccessibilityPermissionManager.h"

#include <QMetaObject>

namespace {

AnalyticsDateSelection* makeSelection(const AnalyticsEnvironment& environment, QObject* parent)
{
    if (environment.clock)
        return new AnalyticsDateSelection(*environment.clock, AnalyticsEnvironment::calendarOf(environment), parent);
    return new AnalyticsDateSelection(parent);
}

// The selector gets a function that asks for the calendar at each call, while the selection gets a
// calendar taken once. The lambda holds its own copy of the environment, so it stays usable after
// this function returns.
AnalyticsDateSelectorModel* makeSelector(const AnalyticsEnvironment& environment, QObject* parent)
{
    if (environment.clock)
        return new AnalyticsDateSelectorModel(
            *environment.clock, [environment] { return AnalyticsEnvironment::calendarOf(environment); }, parent);
    return new AnalyticsDateSelectorModel(parent);
}

} // namespace

AnalyticsViewModel::AnalyticsViewModel(QObject* parent)
    : AnalyticsViewModel(AnalyticsEnvironment::current(), parent)
{
}

// m_env is declared before the two pointers and so is initialised first; the makers must read
// m_env, because the parameter has already been moved from.
AnalyticsViewModel::AnalyticsViewModel(AnalyticsEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_selection(makeSelection(m_env, this))
    , m_selector(makeSelector(m_env, this))
{
    m_selector->setSelection(m_selection);
    // The signal gives the period first and update() takes the date first, so the lambda swaps
    // them.
    connect(m_selector, &AnalyticsDateSelectorModel::selectionChange, this,
            [this](const QString& period, const QDateTime& date) { m_selection->update(date, period); });
    connect(m_selector, &AnalyticsDateSelectorModel::periodChanged, this, &AnalyticsViewModel::reportChanged);
    for (auto changed : {&AnalyticsDateSelection::selectedMonthDateChanged,
                         &AnalyticsDateSelection::selectedWeekDateChanged,
                         &AnalyticsDateSelection::selectedDayDateChanged})
        connect(m_selection, changed, this, &AnalyticsViewModel::reportChanged);
    if (m_env.permissions)
        connect(m_env.permissions, &AccessibilityPermissionManager::hasPermissionChanged, this,
                &AnalyticsViewModel::stateChanged);
}

bool AnalyticsViewModel::hasPermission() const
{
    return m_env.permissions && m_env.permissions->hasPermission();
}

QString AnalyticsViewModel::state() const
{
    // This comes before the permission: a manager that already holds it still shows "checking"
    // until the first check has run.
    if (!m_attempted)
        return QStringLiteral("checking");
    return hasPermission() ? QStringLiteral("report") : QStringLiteral("warning");
}

bool AnalyticsViewModel::checkPermission()
{
    // An empty function counts as no trust; calling it would throw.
    const bool trusted = m_env.isProcessTrusted && m_env.isProcessTrusted();
    if (m_env.permissions)
        m_env.permissions->setPermission(trusted);
    if (!trusted && m_env.showAccessibilityGuide)
        m_env.showAccessibilityGuide();
    return trusted;
}

void AnalyticsViewModel::appeared()
{
    // With this as the context object, a queued call is dropped if the model is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_selector->refresh(); // titles and the strip against the clock as it is now
            checkPermission();
            // The flag is set before the signal so that listeners already read the new state.
            // Later appearances rely on the manager's signal alone.
            if (!m_attempted) {
                m_attempted = true;
                emit stateChanged();
            }
        },
        Qt::QueuedConnection);
}

void AnalyticsViewModel::warningPressed()
{
    QMetaObject::invokeMethod(this, [this] { checkPermission(); }, Qt::QueuedConnection);
}
