/*
 * Plans two daily reminders with the notification centre, one for the morning and one for the
 * evening. The morning one renews itself through a timer, while the evening one carries habit
 * counts and so is planned again only when a scheduling call brings new ones. Each plan hands over
 * a request and then looks for its identifier among the pending ones, which is how success is
 * judged. Refusals are logged with a reason drawn from the centre's authorization state.
 */
#include "habits/HabitNotificationManager.h"

#include "backend/AnalyticsManager.h"
#include "habits/HabitStore.h"
#include "platform/Clock.h"
#include "platform/UserNotifications.h"

#include <QLoggingCategory>
#include <QTime>
#include <QTimeZone>

Q_LOGGING_CATEGORY(lcHabitReminders, "vesk.habits.reminders", QtInfoMsg)

namespace {

constexpr int morningHour = 8;
constexpr int eveningHour = 20;
// The morning reminder is planned again this long after it was due, once the centre has shown it.
constexpr auto morningRenewalDelay = std::chrono::minutes(1);

QVariantMap reminderUserInfo()
{
    return {{QStringLiteral("action_type"), QStringLiteral("habit_reminder")}};
}

// hour:00 of `day` in `zone`.
QDateTime atHour(QDate day, int hour, const QTimeZone& zone)
{
    return QDateTime(day, QTime(hour, 0), zone);
}

// The first hour:00 in `zone` after `now`.
QDateTime nextAtHour(const QDateTime& now, int hour, const QTimeZone& zone)
{
    const QDate today = now.toTimeZone(zone).date();
    QDateTime next = atHour(today, hour, zone);
    // At exactly 08:00 the next one is tomorrow's. The hour is rebuilt from the next calendar date
    // rather than by adding 24 hours, so it holds across a clock change.
    if (next <= now)
        next = atHour(today.addDays(1), hour, zone);
    return next;
}

QString refusalReason(const platform::UserNotificationCenter& center)
{
    switch (center.authorizationStatus()) {
    case platform::NotificationAuthorization::authorized:
        return QStringLiteral("the notification centre did not keep the request");
    case platform::NotificationAuthorization::notDetermined:
        return QStringLiteral("notifications have not been allowed yet");
    default:
        return QStringLiteral("notifications are not allowed");
    }
}

} // namespace

// The centre and the clock are references, so both must outlive the manager. The renewal callback
// keeps a pointer to this object, whose address stays fixed because the manager holds it by
// unique_ptr.
struct HabitNotificationManager::Private {
    platform::UserNotificationCenter& center;
    platform::Clock& clock;
    AnalyticsManager* analytics = nullptr;
    std::unique_ptr<platform::Timer> morningRenewal;

    void capture(const QString& event, const QVariantMap& properties = {}) const
    {
        if (AnalyticsManager* manager = analytics ? analytics : AnalyticsManager::shared())
            manager->capture(event, properties);
    }

    bool isPending(const QString& identifier) const { return center.pendingIdentifiers().contains(identifier); }

    // Plans the next 08:00 and, once it has been shown, the one after (the centre keeps one-shot requests
    // only). Returns whether the centre took the request.
    bool planMorning()
    {
        // Dropped first, so that repeated planning leaves a single renewal and a refused request
        // leaves none.
        morningRenewal.reset();
        const QDateTime now = clock.now();
        const QDateTime due = nextAtHour(now, morningHour, clock.timeZone());

        platform::NotificationRequest request;
        request.identifier = QString::fromLatin1(morningIdentifier);
        request.title = QStringLiteral("Good Morning!");
        request.body = QStringLiteral("Time to start your daily habits. Open the app to track your progress.");
        request.userInfo = reminderUserInfo();
        request.deliverAt = due;
        center.add(request);
        if (!isPending(request.identifier))
            return false;

        // At 07:30 the delay is 30 minutes plus 1, so the timer fires at 08:01 and nextAtHour then
        // answers tomorrow 08:00. Firing early would plan the same morning again.
        const auto delay = std::chrono::milliseconds(now.msecsTo(due)) + morningRenewalDelay;
        // A failed renewal ends the chain until scheduleMorningReminder is called again.
        morningRenewal = clock.singleShot(delay, [this] {
            if (!planMorning())
                qCWarning(lcHabitReminders).noquote()
                    << "Failed to schedule morning habit notification:" << refusalReason(center);
        });
        return true;
    }
};

HabitNotificationManager::HabitNotificationManager(platform::UserNotificationCenter& center, platform::Clock& clock,
                                                   AnalyticsManager* analytics)
    : d(std::make_unique<Private>(Private{center, clock, analytics, nullptr}))
{
}

HabitNotificationManager::~HabitNotificationManager() = default;

void HabitNotificationManager::scheduleMorningReminder()
{
    if (d->planMorning()) {
        d->capture(QStringLiteral("habit_morning_notification_scheduled"));
        return;
    }
    qCWarning(lcHabitReminders).noquote() << "Failed to schedule morning habit notification:"
                                          << refusalReason(d->center);
}

// At 19:59 this is today; from 20:00 on it is tomorrow.
QDate HabitNotificationManager::eveningReminderDay() const
{
    const QTimeZone zone = d->clock.timeZone();
    return nextAtHour(d->clock.now(), eveningHour, zone).toTimeZone(zone).date();
}

QString HabitNotificationManager::eveningBody(int completed, int total)
{
    if (completed == 0)
        return QStringLiteral("You haven't started your habits today. There's still time!");
    const double ratio = double(completed) / double(total);
    if (ratio < 0.5)
        return QStringLiteral("You've completed %1 out of %2 habits. Keep going!").arg(completed).arg(total);
    if (ratio < 1.0)
        return QStringLiteral("Almost there! %1/%2 done, just %3 more!").arg(completed).arg(total).arg(total - completed);
    return QStringLiteral("Masha'Allah! All %1 habits completed today!").arg(total);
}

void HabitNotificationManager::scheduleEveningReminder(int completed, int total)
{
    scheduleEveningReminder(completed, total, eveningReminderDay());
}

void HabitNotificationManager::scheduleEveningReminder(int completed, int total, QDate day)
{
    const QString identifier = QString::fromLatin1(eveningIdentifier);
    // Removed before any check, so a call with no habits or a past evening also clears the earlier
    // reminder with its outdated counts.
    d->center.removePending({identifier});
    if (total < 1)
        return;
    const QDateTime due = atHour(day, eveningHour, d->clock.timeZone());
    // The counts are that day's: once its evening has passed they no longer belong to any reminder.
    if (due <= d->clock.now())
        return;

    platform::NotificationRequest request;
    request.identifier = identifier;
    request.title = QStringLiteral("Habit Tracker");
    request.body = eveningBody(completed, total);
    request.userInfo = reminderUserInfo();
    request.deliverAt = due;
    d->center.add(request);
    if (d->isPending(identifier)) {
        d->capture(QStringLiteral("habit_evening_notification_scheduled"),
                   {{QStringLiteral("completed"), completed}, {QStringLiteral("total"), total}});
        return;
    }
    qCWarning(lcHabitReminders).noquote() << "Failed to schedule evening habit notification:"
                                          << refusalReason(d->center);
}

void HabitNotificationManager::scheduleReminders(const HabitStore* store)
{
    scheduleMorningReminder();
    // Fixed once and used for both the counts and the reminder; asking twice around 20:00 could
    // pair one day's counts with the next evening.
    const QDate day = eveningReminderDay();
    const auto [completed, total] = todayHabitProgress(store, day);
    scheduleEveningReminder(completed, total, day);
}
