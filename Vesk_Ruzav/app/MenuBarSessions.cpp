#include "app/MenuBarSessions.h"

#include "blocking/EmergencyPass.h"
#include "platform/Clock.h"
#include "ui-kit/LanguageManager.h"
#include "ui-kit/Localization.h"

#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>

#include <algorithm>

namespace {
MenuBarSessions* sharedMenuBarSessions = nullptr;

// The locale of the selected application language (read afresh, as the texts are).
QLocale selectedLocale()
{
    if (LanguageManager* manager = LanguageManager::shared())
        return manager->locale();
    return QLocale::c();
}

QString withValue(const QString& format, const QString& value)
{
    QString text = format;
    return text.replace(QStringLiteral("%@"), value);
}
} // namespace

QString formatRemaining(double seconds)
{
    // Less than a minute (or no number at all) reads as one minute; whole minutes only, rounded down.
    const double shown = seconds >= 60 ? std::min(seconds, 1e15) : 60.0;
    const qint64 minutes = qint64(shown) / 60;
    const qint64 hours = minutes / 60;
    const QLocale locale = selectedLocale();

    QStringList units;
    if (hours > 0)
        units << withValue(appLocalized(QStringLiteral("duration.hours.abbreviated"), QStringLiteral("%@h")),
                           locale.toString(hours));
    if (minutes % 60 > 0)
        units << withValue(appLocalized(QStringLiteral("duration.minutes.abbreviated"), QStringLiteral("%@m")),
                           locale.toString(minutes % 60));
    return withValue(appLocalized(QStringLiteral("%@ left")), units.join(QLatin1Char(' ')));
}

MenuBarSessions::MenuBarSessions(platform::Defaults& standardDefaults, platform::NotificationCenter& defaultCenter,
                                 platform::Clock& clock, ChildBlockerLink& childBlocker,
                                 const EmergencyPassSkips& skips, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_skips(skips)
    , m_store(standardDefaults, defaultCenter, clock, childBlocker)
{
    refresh();
    // Both run the refresh as a task of its own on the GUI thread, once the poster is done, and only
    // while the list still exists.
    QPointer<MenuBarSessions> self(this);
    const auto refreshLater = [self] {
        QMetaObject::invokeMethod(
            self, [self] {
                if (self)
                    self->refresh();
            },
            Qt::QueuedConnection);
    };
    m_timer = m_clock.repeating(refreshInterval, refreshLater);
    m_observer = defaultCenter.addObserver(QString::fromLatin1(policyChangedNotification),
                                           [refreshLater](const platform::Notification&) { refreshLater(); });
}

MenuBarSessions::~MenuBarSessions()
{
    if (sharedMenuBarSessions == this)
        sharedMenuBarSessions = nullptr;
}

MenuBarSessions* MenuBarSessions::shared() { return sharedMenuBarSessions; }
void MenuBarSessions::setShared(MenuBarSessions* instance) { sharedMenuBarSessions = instance; }

void MenuBarSessions::setIsBlockingActive(std::function<bool()> isBlockingActive)
{
    m_isBlockingActive = std::move(isBlockingActive);
    refresh();
}

void MenuBarSessions::refresh()
{
    const QDateTime now = m_clock.now();
    const QTimeZone zone = m_clock.timeZone();
    // The store keeps the list it read while the stored value stays the same; a changed value is read
    // again (and a damaged one set aside) as a new store would.
    m_store.load();

    QList<Session> sessions;
    const bool enforced = !m_isBlockingActive || m_isBlockingActive();
    for (const PCSchedule& schedule : m_store.schedules()) {
        if (enforced && schedule.isActive(now, zone, m_skips))
            sessions.append({schedule.id, appLocalized(schedule.name), schedule.remaining(now, zone, m_skips)});
    }
    std::stable_sort(sessions.begin(), sessions.end(), [](const Session& a, const Session& b) {
        if (a.remaining && b.remaining)
            return *a.remaining < *b.remaining;
        if (a.remaining || b.remaining)
            return bool(a.remaining);
        return a.name < b.name;
    });

    if (sessions == m_sessions)
        return;
    m_sessions = std::move(sessions);
    emit sessionsChanged();
}
