/*
 * Holds the figures behind two pages, one summed over every key and one for a single key. Each
 * model keeps two Totals, all time and the last 24 hours, and its getters format that snapshot
 * without asking the statistics again. reload and refresh take a new snapshot and then emit
 * reloaded, which makes bound properties read the getters again. Both run when the application
 * becomes active, and the detail model also refreshes when its key changes.
 */
#include "mindful-pause/MindfulPauseSummaryViewModel.h"

#include "platform/Clock.h"

#include <QGuiApplication>

using namespace MindfulScreenTexts;

namespace {

// A window that slides with the clock instead of starting at midnight: 86,400 seconds before 15:00
// on Tuesday is 15:00 on Monday, if the clocks did not change in between.
std::optional<QDateTime> lastDayStart(const MindfulScreensContext& context)
{
    return context.clock().now().addSecs(-qint64(MindfulPauseSummaryViewModel::lastDaySeconds));
}

} // namespace

// MARK: - Summary

MindfulPauseSummaryViewModel::MindfulPauseSummaryViewModel(QObject* parent)
    : MindfulPauseSummaryViewModel(MindfulScreensContext::shared(), parent)
{
}

MindfulPauseSummaryViewModel::MindfulPauseSummaryViewModel(MindfulScreensContext* context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    // The cast gives null without a GUI application object; figures then change only through
    // explicit calls. Passing this as the context ends the connection with the model.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                reload();
        });
    }
}

void MindfulPauseSummaryViewModel::reload()
{
    if (!m_context)
        return;
    m_allTime = m_context->core().totals(std::nullopt, std::nullopt);
    // Both totals are replaced before the signal, so no slot sees a new all-time figure beside an
    // old last-day one.
    m_lastDay = m_context->core().totals(std::nullopt, lastDayStart(*m_context));
    emit reloaded();
}

QString MindfulPauseSummaryViewModel::allTimePreventionsText() const
{
    return timesText(m_allTime.preventions);
}

QString MindfulPauseSummaryViewModel::allTimeMinutesText() const
{
    return minutesText(m_allTime.minutes);
}

QString MindfulPauseSummaryViewModel::lastDayPreventionsText() const
{
    return timesText(m_lastDay.preventions);
}

QString MindfulPauseSummaryViewModel::lastDayMinutesText() const
{
    return minutesText(m_lastDay.minutes);
}

QString MindfulPauseSummaryViewModel::allTimeDescription() const
{
    // Also the text before the first reload, because the kept totals start at zero.
    return m_allTime.preventions == 0
               ? QStringLiteral("Every time you back out of a guarded app, it lands here. Nothing yet — open one of "
                                "your apps and take the breath.")
               : QStringLiteral("Every app you back out of gives you time back. Here is what that has added up to so "
                                "far.");
}

// MARK: - Detail of one target

MindfulPauseAppDetailViewModel::MindfulPauseAppDetailViewModel(QObject* parent)
    : MindfulPauseAppDetailViewModel(MindfulScreensContext::shared(), parent)
{
}

MindfulPauseAppDetailViewModel::MindfulPauseAppDetailViewModel(MindfulScreensContext* context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refresh();
        });
    }
}

void MindfulPauseAppDetailViewModel::setApp(const QString& key)
{
    if (m_app == key)
        return;
    m_app = key;
    // Name and credit notify through appChanged; the figures follow with reloaded from refresh.
    emit appChanged();
    refresh();
}

QString MindfulPauseAppDetailViewModel::name() const
{
    return m_context ? m_context->displayName(m_app) : m_app;
}

QString MindfulPauseAppDetailViewModel::timeSavedText() const
{
    return minutesText(m_allTime.minutes);
}

QString MindfulPauseAppDetailViewModel::creditText() const
{
    // creditMinutes is tested before it is called because it can be unset; the text is then empty.
    if (!m_context || !m_context->core().creditMinutes)
        return {};
    return minutesText(m_context->core().creditMinutes(m_app));
}

bool MindfulPauseAppDetailViewModel::canRemove() const
{
    return m_context && m_context->canChangeSettings();
}

void MindfulPauseAppDetailViewModel::refresh()
{
    if (!m_context || m_app.isEmpty())
        return;
    m_allTime = m_context->core().totals(m_app, std::nullopt);
    m_lastDay = m_context->core().totals(m_app, lastDayStart(*m_context));
    // canRemove notifies through reloaded too, so this also makes the page ask again whether
    // settings can be changed.
    emit reloaded();
}

bool MindfulPauseAppDetailViewModel::remove()
{
    // canRemove is false for a null context, which makes the dereferences below valid.
    if (!canRemove() || m_app.isEmpty())
        return false;
    m_context->core().forget(m_app);
    m_context->core().removeGuarded(m_app);
    m_allTime = {};
    m_lastDay = {};
    // The figures are already zero when removed goes out, while the key itself is kept.
    emit reloaded();
    emit removed();
    return true;
}
