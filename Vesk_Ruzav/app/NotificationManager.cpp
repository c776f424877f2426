/*
 * Holds the notification permission and the push token for the screens, and signals a change only
 * when a value really differs. Both start from values read in the constructor; later the token
 * follows announcements from the notification centre, and the permission follows the answers to
 * requestAuthorization. Answers can arrive late, so the callbacks hold a QPointer and check it
 * before touching the object.
 */
#include "app/NotificationManager.h"

#include "app/AppMessageDelegate.h"
#include "platform/Defaults.h"
#include "platform/UserNotifications.h"

#include <QMetaObject>
#include <QPointer>

namespace {

// Returns a reference so that shared() and setShared() use the same slot. The slot does not own
// the instance: whoever installs one must clear it before destroying it.
NotificationManager*& sharedNotificationManager()
{
    static NotificationManager* instance = nullptr;
    return instance;
}

} // namespace

NotificationManager::NotificationManager(platform::UserNotificationCenter& notifications,
                                         platform::Defaults& standardDefaults,
                                         platform::NotificationCenter& defaultCenter, QObject* parent)
    : QObject(parent)
    , m_notifications(notifications)
{
    // Any status other than authorized, including one not yet decided, counts as off.
    m_enabled = notifications.authorizationStatus() == platform::NotificationAuthorization::authorized;
    const QVariant stored = standardDefaults.value(QString::fromLatin1(AppMessageDelegate::registrationTokenKey));
    // A stored value of another type is ignored and leaves the token unset.
    if (stored.typeId() == QMetaType::QString)
        m_fcmToken = stored.toString();

    // The token is unregistered with this object, so the handler never outlives it.
    m_tokenObserver = defaultCenter.addObserver(
        QString::fromLatin1(AppMessageDelegate::registrationTokenNotification), [this](const platform::Notification& n) {
            const QVariant token = n.userInfo.value(QStringLiteral("token"));
            if (token.typeId() != QMetaType::QString)
                return;
            // Published on this object's thread, whichever thread announced it.
            QPointer<NotificationManager> self(this);
            // AutoConnection runs the lambda at once on this object's own thread and queues it
            // from any other.
            QMetaObject::invokeMethod(
                this, [self, text = token.toString()] {
                    // An unset token differs from an empty text, so a first announcement with an
                    // empty token is still stored and signalled.
                    if (!self || self->m_fcmToken == text)
                        return;
                    self->m_fcmToken = text;
                    emit self->fcmTokenChanged();
                },
                Qt::AutoConnection);
        });
    // Heard and left alone: no screen acts on these yet.
    m_protectionObserver = defaultCenter.addObserver(QString::fromLatin1(AppMessageDelegate::navigateToProtection),
                                                     [](const platform::Notification&) {});
    m_statusAlertObserver = defaultCenter.addObserver(QString::fromLatin1(AppMessageDelegate::showStatusAlert),
                                                      [](const platform::Notification&) {});
}

NotificationManager* NotificationManager::shared()
{
    return sharedNotificationManager();
}

void NotificationManager::setShared(NotificationManager* instance)
{
    sharedNotificationManager() = instance;
}

void NotificationManager::requestAuthorization(std::function<void(bool granted)> completion)
{
    QPointer<NotificationManager> self(this);
    m_notifications.requestAuthorization([self, completion = std::move(completion)](bool granted) {
        if (self) {
            self->handleAuthorizationResponse(granted, completion);
        } else if (completion) {
            // The caller gets its answer even when the manager is gone; only the stored permission
            // is skipped.
            completion(granted);
        }
    });
}

void NotificationManager::requestAuthorization()
{
    QPointer<NotificationManager> self(this);
    requestAuthorization([self](bool granted) {
        if (self)
            emit self->authorizationAnswered(granted);
    });
}

void NotificationManager::handleAuthorizationResponse(bool granted, std::function<void(bool granted)> completion)
{
    // Set before the completion runs, so a completion that reads isNotificationsEnabled sees the
    // new answer.
    setEnabled(granted);
    if (completion)
        completion(granted);
}

void NotificationManager::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit isNotificationsEnabledChanged();
}
