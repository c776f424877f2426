#pragma once

#include "platform/PushChannel.h"
#include "platform/UserNotifications.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AnalyticsManager;

namespace platform {
class Clock;
class Defaults;
class NotificationCenter;
class Timer;
} // namespace platform

// Whether a silent push asks for an organisation check-in: the types "restriction_update" and
// "device_removed", or the action "sync_now".
bool isSyncPush(const std::optional<QString>& type, const std::optional<QString>& action);

// The application's answer to messages from outside: the push channel's registration token and silent
// messages, and the user's taps on notifications.
//
// - A registration token is kept under "FCMToken", announced on the default centre ("FCMToken" with
//   {"token": …}) and handed to the account session, which sends it to the account service.
// - Silent pushes "permission_sync" and "dns_update" ask the organisation sync for a forced status
//   report; the sync pushes (isSyncPush) for a forced check-in, once the one running has ended. Every
//   other message is ignored. Push messages never open screens.
// - A notification that arrives while the application is in front is shown in full.
// - A tap is routed by its "action_type" and by a "notificationIdentifier" beginning with "habit_"; one
//   tap opens the habit tracker (and is counted) once, even when it matches both.
//
// The organisation sync, the account session and the updater are reached through the callbacks below,
// all run on this object's (the GUI) thread. GUI thread only.
class AppMessageDelegate : public QObject,
                           public platform::UserNotificationDelegate,
                           public platform::PushChannelDelegate {
    Q_OBJECT
public:
    static constexpr const char* registrationTokenKey = "FCMToken";
    static constexpr const char* registrationTokenNotification = "FCMToken";
    static constexpr const char* navigateToHabitTracker = "NavigateToHabitTracker";
    static constexpr const char* navigateToProtection = "NavigateToProtection";
    static constexpr const char* showStatusAlert = "ShowStatusAlert";
    static constexpr const char* habitTappedEvent = "habit_notification_tapped";
    // How often a waiting sync push looks whether the running check-in has ended.
    static constexpr std::chrono::milliseconds checkInPollInterval{100};

    struct Services {
        platform::Clock& clock;
        platform::Defaults& standardDefaults;
        platform::NotificationCenter& defaultCenter;
        // Where "habit_notification_tapped" is recorded; may be null.
        AnalyticsManager* analytics = nullptr;
        // The account session's token sync (VeskIdManager::syncFCMToken with the token, not a retry).
        std::function<void(const QString& token)> syncRegistrationToken;
        // The organisation sync: its status report and check-in (each given `forced`), and whether a
        // check-in is running now.
        std::function<void(bool forced)> reportStatus;
        std::function<void(bool forced)> tick;
        std::function<bool()> isTicking;
        // Brings the application to the front, even when another application is.
        std::function<void()> activateApplication;
        // The updater's user-initiated update check.
        std::function<void()> checkForUpdates;
    };

    explicit AppMessageDelegate(Services services, QObject* parent = nullptr);
    ~AppMessageDelegate() override;

    // PushChannelDelegate
    void didReceiveRegistrationToken(const std::optional<QString>& token) override;
    void didReceiveMessage(const QVariantMap& message) override;

    // UserNotificationDelegate
    platform::PresentationOptions willPresent(const platform::NotificationRequest& request) override;
    void didReceive(const platform::NotificationResponse& response, std::function<void()> completion) override;

    // Whether a sync push waits for the running check-in to end.
    bool isWaitingForCheckIn() const { return m_checkInWait != nullptr; }

private:
    // Runs `work` on this object's thread: at once when called there, else queued.
    void onMainThread(std::function<void()> work);
    void forcedCheckInAfterRunningOne();
    void openHabitTracker();

    Services m_services;
    std::unique_ptr<platform::Timer> m_checkInWait;
};
