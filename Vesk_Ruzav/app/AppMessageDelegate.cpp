/*
 * Turns calls from the push channel and the notification system into calls on the callbacks,
 * defaults and notification centre in Services. Push handlers take what they need out of the
 * message at once and pass the work through onMainThread(), so a push may arrive on another
 * thread. Sync pushes meet in forcedCheckInAfterRunningOne(), where m_checkInWait is the one piece
 * of state kept between messages. Taps are routed in didReceive(), which posts navigation names or
 * starts an update check and then reports completion.
 */
#include "app/AppMessageDelegate.h"

#include "backend/AnalyticsManager.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>

namespace {

// The entry `key` when it holds text.
std::optional<QString> textEntry(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QString::fromLatin1(key));
    // QVariant::toString() would turn the number 5 into "5"; the type test refuses it, so a
    // missing entry and one of another type both give nothing.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

bool isSyncPush(const std::optional<QString>& type, const std::optional<QString>& action)
{
    // An empty optional is unequal to every string, so missing entries need no test of their own.
    return type == QLatin1String("restriction_update") || type == QLatin1String("device_removed")
        || action == QLatin1String("sync_now");
}

// Services holds references to the clock, the defaults and the centre, so these three have to
// outlive this object.
AppMessageDelegate::AppMessageDelegate(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

// Defined here because the header only forward-declares platform::Timer, and unique_ptr needs the
// complete type to destroy it.
AppMessageDelegate::~AppMessageDelegate() = default;

void AppMessageDelegate::onMainThread(std::function<void()> work)
{
    // A caller on the right thread gets the work done before this returns. From another thread it
    // is queued, and Qt drops the queued call if this object is destroyed first.
    if (QThread::currentThread() == thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// MARK: - Push channel

void AppMessageDelegate::didReceiveRegistrationToken(const std::optional<QString>& token)
{
    // A missing or empty token leaves the stored one untouched.
    if (!token || token->isEmpty())
        return;
    // The work may run after the caller's reference has gone, so it carries its own copy.
    const QString value = *token;
    onMainThread([this, value] {
        // Stored before it is announced, so an observer that reads the defaults on the
        // notification finds the new token.
        m_services.standardDefaults.set(QString::fromLatin1(registrationTokenKey), value);
        m_services.defaultCenter.post(QString::fromLatin1(registrationTokenNotification),
                                      {{QStringLiteral("token"), value}});
        if (m_services.syncRegistrationToken)
            m_services.syncRegistrationToken(value);
    });
}

void AppMessageDelegate::didReceiveMessage(const QVariantMap& message)
{
    const std::optional<QString> type = textEntry(message, "type");
    // Tested before isSyncPush() and left by return: "dns_update" with the action "sync_now" gives
    // a status report and no check-in.
    if (type == QLatin1String("permission_sync") || type == QLatin1String("dns_update")) {
        onMainThread([this] {
            if (m_services.reportStatus)
                m_services.reportStatus(true);
        });
        return;
    }
    if (isSyncPush(type, textEntry(message, "action")))
        onMainThread([this] { forcedCheckInAfterRunningOne(); });
}

void AppMessageDelegate::forcedCheckInAfterRunningOne()
{
    // A push that arrives while one already waits joins it: one forced check-in follows the running one.
    if (m_checkInWait)
        return;
    // Without an isTicking callback nothing counts as running, and the check-in starts at once.
    const auto ticking = [this] { return m_services.isTicking && m_services.isTicking(); };
    const auto checkIn = [this] {
        if (m_services.tick)
            m_services.tick(true);
    };
    if (!ticking()) {
        checkIn();
        return;
    }
    // Polls because Services offers a question and no end signal. With pushes at 0 and 50 ms and a
    // check-in ending at 250 ms, the looks at 100 and 200 ms pass and the one at 300 ms starts a
    // single forced check-in.
    m_checkInWait = m_services.clock.repeating(checkInPollInterval, [this, ticking, checkIn] {
        if (ticking())
            return;
        m_checkInWait.reset();
        checkIn();
    });
}

// MARK: - Notifications

platform::PresentationOptions AppMessageDelegate::willPresent(const platform::NotificationRequest&)
{
    return platform::PresentationOptions::all();
}

// The completion is called last on every route, without waiting for an update check that was
// queued.
void AppMessageDelegate::didReceive(const platform::NotificationResponse& response, std::function<void()> completion)
{
    const QVariantMap& info = response.request.userInfo;
    bool openedHabits = false;

    const std::optional<QString> kind = textEntry(info, "action_type");
    if (kind == QLatin1String("app_update")) {
        if (m_services.activateApplication)
            m_services.activateApplication();
        QPointer<AppMessageDelegate> self(this);
        onMainThread([self] {
            if (self && self->m_services.checkForUpdates)
                self->m_services.checkForUpdates();
        });
    } else if (kind == QLatin1String("protection_update")) {
        m_services.defaultCenter.post(QString::fromLatin1(navigateToProtection));
    } else if (kind == QLatin1String("status_alert")) {
        m_services.defaultCenter.post(QString::fromLatin1(showStatusAlert));
    } else if (kind == QLatin1String("habit_reminder")) {
        openHabitTracker();
        openedHabits = true;
    }

    // A habit reminder may say so by its identifier only; a tap that says it both ways is one tap.
    const QString identifier = textEntry(info, "notificationIdentifier").value_or(QString());
    // Independent of the chain above: "status_alert" with the identifier "habit_7" posts the alert
    // and opens the tracker too.
    if (!openedHabits && identifier.startsWith(QLatin1String("habit_")))
        openHabitTracker();

    if (completion)
        completion();
}

void AppMessageDelegate::openHabitTracker()
{
    m_services.defaultCenter.post(QString::fromLatin1(navigateToHabitTracker));
    if (m_services.analytics)
        m_services.analytics->capture(QString::fromLatin1(habitTappedEvent));
}
