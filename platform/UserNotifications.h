#pragma once

#include "platform/Clock.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace platform {

// How urgently a notification asks for the user's attention. `timeSensitive` and `critical` are shown
// even while the desktop holds notifications back (do not disturb).
enum class NotificationInterruptionLevel { passive, active, timeSensitive, critical };

// One local notification the application asks to show.
struct NotificationRequest {
    // The application's own name for it: adding another request with the same identifier replaces it.
    QString identifier;
    QString title;
    QString body;
    // Handed back unchanged with a tap.
    QVariantMap userInfo;
    // With a sound: the desktop's default one, or `soundFile` when given; without, none at all.
    bool sound = true;
    // A sound file (an absolute path) played instead of the desktop's default sound.
    std::optional<QString> soundFile;
    NotificationInterruptionLevel interruptionLevel = NotificationInterruptionLevel::active;
    // When set and still ahead, the request waits (pending) until then; otherwise it is shown at once.
    std::optional<QDateTime> deliverAt;

    bool operator==(const NotificationRequest&) const = default;
};

// How a notification that arrives while the application is in front is shown.
struct PresentationOptions {
    bool banner = false;
    bool list = false;
    bool sound = false;
    bool badge = false;

    static PresentationOptions all() { return {true, true, true, true}; }
    bool operator==(const PresentationOptions&) const = default;
};

// A tap on a shown notification.
struct NotificationResponse {
    // The action the user chose; defaultAction for the notification itself.
    static constexpr const char* defaultAction = "default";

    NotificationRequest request;
    QString actionIdentifier;
};

// The user's answer about local notifications. `provisional` (shown quietly, without having been asked)
// and `ephemeral` (granted for a limited time) are the desktops' forms of a grant that is not a full one;
// the centres here report only the first three, a simulated one may be set to any.
enum class NotificationAuthorization { notDetermined, denied, authorized, provisional, ephemeral };

// Answers for the application: how a notification is shown while it is in front, and what a tap does.
class UserNotificationDelegate {
public:
    virtual ~UserNotificationDelegate() = default;
    virtual PresentationOptions willPresent(const NotificationRequest& request) = 0;
    // `completion` is called once the tap has been handled.
    virtual void didReceive(const NotificationResponse& response, std::function<void()> completion) = 0;
};

// The desktop's local notifications: the authorisation to show them, requests shown at once or at a
// date (pending until then), the shown (delivered) ones, and the delegate that hears taps.
// GUI thread only.
class UserNotificationCenter : public QObject {
    Q_OBJECT
public:
    // `applicationIsActive` answers whether the application is in front (then the delegate decides how
    // a notification is shown); none counts as never in front.
    UserNotificationCenter(Clock& clock, std::function<bool()> applicationIsActive, QObject* parent = nullptr);
    ~UserNotificationCenter() override;

    virtual NotificationAuthorization authorizationStatus() const = 0;
    // Asks for alert, sound and badge authorisation; `completion` gets whether it was granted.
    virtual void requestAuthorization(std::function<void(bool granted)> completion) = 0;

    // Nothing while not authorised. A request with the identifier of a pending or shown one replaces it.
    void add(const NotificationRequest& request);
    QStringList pendingIdentifiers() const;
    // The pending requests themselves, in the order they were added.
    QList<NotificationRequest> pendingRequests() const;
    QStringList deliveredIdentifiers() const;
    void removePending(const QStringList& identifiers);
    void removeDelivered(const QStringList& identifiers);
    void removeAllPending();
    void removeAllDelivered();

    // Not owned; may be null.
    void setDelegate(UserNotificationDelegate* delegate) { m_delegate = delegate; }
    UserNotificationDelegate* delegate() const { return m_delegate; }

protected:
    // Shows the notification, replacing the shown one with `replaces` (0 for none). Answers the
    // desktop's number for it through `shown` (0 when it could not be shown), at once or later.
    virtual void show(const NotificationRequest& request, const PresentationOptions& options, uint replaces,
                      std::function<void(uint number)> shown) = 0;
    virtual void close(uint number) = 0;

    // For the implementations: the user chose `action` on the notification `number`, or the desktop
    // closed it.
    void actionInvoked(uint number, const QString& action);
    void closed(uint number);

private:
    struct Delivered {
        NotificationRequest request;
        uint number = 0;
    };

    void deliver(const NotificationRequest& request);
    void forgetDelivered(const QString& identifier, bool closeIt);

    Clock& m_clock;
    std::function<bool()> m_applicationIsActive;
    UserNotificationDelegate* m_delegate = nullptr;
    // Ordered by when they were added.
    QList<std::pair<NotificationRequest, std::shared_ptr<Timer>>> m_pending;
    QList<Delivered> m_delivered;
};

// The freedesktop notification service (org.freedesktop.Notifications) on a D-Bus connection: a
// notification is shown with its "default" action, so that a click on it is reported as a tap; its body
// is escaped where the service reads bodies as markup. The
// service being on the bus counts as authorised. Taps are heard from whichever program owns the
// service at the time (it may start, or start again, after the application), and from no other.
class FreedesktopNotifications final : public UserNotificationCenter, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr const char* service = "org.freedesktop.Notifications";
    static constexpr const char* path = "/org/freedesktop/Notifications";

    FreedesktopNotifications(QDBusConnection connection, QString applicationName, Clock& clock,
                             std::function<bool()> applicationIsActive, QObject* parent = nullptr);

    // Whether the connection's bus has a notification service.
    static bool isAvailable(const QDBusConnection& connection);

    NotificationAuthorization authorizationStatus() const override;
    void requestAuthorization(std::function<void(bool granted)> completion) override;

protected:
    void show(const NotificationRequest& request, const PresentationOptions& options, uint replaces,
              std::function<void(uint number)> shown) override;
    void close(uint number) override;

private slots:
    void onActionInvoked(uint number, const QString& action);
    void onNotificationClosed(uint number, uint reason);

private:
    // Sends the notification; `bodyMarkup`: the service reads the body as markup, so it goes escaped.
    void notify(const NotificationRequest& request, const PresentationOptions& options, uint replaces,
                bool bodyMarkup, std::function<void(uint number)> shown);
    // Whether the signal being handled comes from the notification service's current owner.
    bool fromService() const;

    QDBusConnection m_connection;
    QString m_applicationName;
};

// Shows nothing: records what would have been shown, and lets tests and trial runs tap it. Serves
// where no notification service is on the bus.
class RecordingNotifications final : public UserNotificationCenter {
    Q_OBJECT
public:
    struct Shown {
        NotificationRequest request;
        PresentationOptions options;
        uint number = 0;
    };

    RecordingNotifications(Clock& clock, std::function<bool()> applicationIsActive,
                           NotificationAuthorization authorization = NotificationAuthorization::authorized,
                           QObject* parent = nullptr);

    NotificationAuthorization authorizationStatus() const override { return m_authorization; }
    // Grants or refuses as set by setAnswer (granted unless told otherwise); the status follows.
    void requestAuthorization(std::function<void(bool granted)> completion) override;
    void setAuthorization(NotificationAuthorization authorization) { m_authorization = authorization; }
    void setAnswer(bool granted) { m_answer = granted; }
    // While held, authorisation answers wait (as when the user has not yet clicked) until
    // releaseAnswers() gives them, in the order they were asked.
    void holdAnswers(bool hold) { m_holdAnswers = hold; }
    void releaseAnswers();
    int heldAnswerCount() const { return int(m_heldAnswers.size()); }

    // Everything shown, in order (a replacement appears again).
    const QList<Shown>& shown() const { return m_shown; }
    // The user taps the shown notification `identifier` (or one of its actions); false when none is shown.
    bool tap(const QString& identifier, const QString& action = QString::fromLatin1(NotificationResponse::defaultAction));

protected:
    void show(const NotificationRequest& request, const PresentationOptions& options, uint replaces,
              std::function<void(uint number)> shown) override;
    void close(uint number) override;

private:
    NotificationAuthorization m_authorization;
    bool m_answer = true;
    bool m_holdAnswers = false;
    QList<std::function<void(bool granted)>> m_heldAnswers;
    QList<Shown> m_shown;
    QHash<uint, QString> m_open;
    uint m_nextNumber = 1;
};

// The session bus's notification service when one is there, else a recording one.
std::unique_ptr<UserNotificationCenter> createUserNotifications(const QString& applicationName, Clock& clock,
                                                                std::function<bool()> applicationIsActive);

} // namespace platform
