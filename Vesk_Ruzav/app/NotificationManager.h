#pragma once

#include "platform/NotificationCenter.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Defaults;
class UserNotificationCenter;
} // namespace platform

// Whether the user lets the application show notifications, and the last known push registration
// token. The onboarding's notification step asks for the permission through it. GUI thread only.
class NotificationManager : public QObject {
    Q_OBJECT
    // The last known registration token; empty when there is none.
    Q_PROPERTY(QString fcmToken READ fcmTokenText NOTIFY fcmTokenChanged)
    Q_PROPERTY(bool isNotificationsEnabled READ isNotificationsEnabled NOTIFY isNotificationsEnabledChanged)

public:
    // Reads the permission from `notifications` and the token stored under "FCMToken", and follows the
    // "FCMToken" announcements of `defaultCenter`.
    NotificationManager(platform::UserNotificationCenter& notifications, platform::Defaults& standardDefaults,
                        platform::NotificationCenter& defaultCenter, QObject* parent = nullptr);

    // The composition root's instance (nullptr until it installs one).
    static NotificationManager* shared();
    static void setShared(NotificationManager* instance);

    const std::optional<QString>& fcmToken() const { return m_fcmToken; }
    QString fcmTokenText() const { return m_fcmToken.value_or(QString()); }
    bool isNotificationsEnabled() const { return m_enabled; }

    // Asks for alert, sound and badge authorisation; `completion` gets the answer.
    void requestAuthorization(std::function<void(bool granted)> completion);
    // The same from a screen: the answer arrives as authorizationAnswered.
    Q_INVOKABLE void requestAuthorization();
    void handleAuthorizationResponse(bool granted, std::function<void(bool granted)> completion);

signals:
    void fcmTokenChanged();
    void isNotificationsEnabledChanged();
    void authorizationAnswered(bool granted);

private:
    void setEnabled(bool enabled);

    platform::UserNotificationCenter& m_notifications;
    std::optional<QString> m_fcmToken;
    bool m_enabled = false;
    platform::ObserverToken m_tokenObserver;
    platform::ObserverToken m_protectionObserver;
    platform::ObserverToken m_statusAlertObserver;
};
