#include "platform/UserNotifications.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace platform {

// MARK: - The shared bookkeeping

UserNotificationCenter::UserNotificationCenter(Clock& clock, std::function<bool()> applicationIsActive, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_applicationIsActive(std::move(applicationIsActive))
{
}

UserNotificationCenter::~UserNotificationCenter() = default;

void UserNotificationCenter::add(const NotificationRequest& request)
{
    if (authorizationStatus() != NotificationAuthorization::authorized)
        return;
    removePending({request.identifier});
    if (request.deliverAt && *request.deliverAt > m_clock.now()) {
        const auto delay = std::chrono::milliseconds(m_clock.now().msecsTo(*request.deliverAt));
        const QString identifier = request.identifier;
        std::shared_ptr<Timer> timer = m_clock.singleShot(delay, [this, identifier] {
            const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                         [&](const auto& entry) { return entry.first.identifier == identifier; });
            if (it == m_pending.end())
                return;
            const NotificationRequest due = it->first;
            // The timer runs this very callback: keep it alive until the callback has returned.
            const std::shared_ptr<Timer> self = it->second;
            m_pending.erase(it);
            deliver(due);
        });
        m_pending.append({request, std::move(timer)});
        return;
    }
    deliver(request);
}

void UserNotificationCenter::deliver(const NotificationRequest& request)
{
    PresentationOptions options = PresentationOptions::all();
    if (m_applicationIsActive && m_applicationIsActive())
        options = m_delegate ? m_delegate->willPresent(request) : PresentationOptions{};
    if (!options.banner && !options.list)
        return;

    uint replaces = 0;
    const auto it = std::find_if(m_delivered.begin(), m_delivered.end(),
                                 [&](const Delivered& entry) { return entry.request.identifier == request.identifier; });
    if (it != m_delivered.end()) {
        replaces = it->number;
        m_delivered.erase(it);
    }
    m_delivered.append({request, replaces});
    QPointer<UserNotificationCenter> self(this);
    const QString identifier = request.identifier;
    show(request, options, replaces, [self, identifier](uint number) {
        if (!self)
            return;
        for (Delivered& entry : self->m_delivered) {
            if (entry.request.identifier == identifier) {
                if (number == 0)
                    self->forgetDelivered(identifier, false);
                else
                    entry.number = number;
                return;
            }
        }
        // Taken off the list before the desktop answered: it must not stay on screen.
        if (number != 0)
            self->close(number);
    });
}

QStringList UserNotificationCenter::pendingIdentifiers() const
{
    QStringList identifiers;
    for (const auto& entry : m_pending)
        identifiers << entry.first.identifier;
    return identifiers;
}

QList<NotificationRequest> UserNotificationCenter::pendingRequests() const
{
    QList<NotificationRequest> requests;
    for (const auto& entry : m_pending)
        requests << entry.first;
    return requests;
}

QStringList UserNotificationCenter::deliveredIdentifiers() const
{
    QStringList identifiers;
    for (const Delivered& entry : m_delivered)
        identifiers << entry.request.identifier;
    return identifiers;
}

void UserNotificationCenter::removePending(const QStringList& identifiers)
{
    m_pending.removeIf([&](const auto& entry) { return identifiers.contains(entry.first.identifier); });
}

void UserNotificationCenter::removeDelivered(const QStringList& identifiers)
{
    for (const QString& identifier : identifiers)
        forgetDelivered(identifier, true);
}

void UserNotificationCenter::removeAllPending()
{
    m_pending.clear();
}

void UserNotificationCenter::removeAllDelivered()
{
    removeDelivered(deliveredIdentifiers());
}

void UserNotificationCenter::forgetDelivered(const QString& identifier, bool closeIt)
{
    const auto it = std::find_if(m_delivered.begin(), m_delivered.end(),
                                 [&](const Delivered& entry) { return entry.request.identifier == identifier; });
    if (it == m_delivered.end())
        return;
    const uint number = it->number;
    m_delivered.erase(it);
    if (closeIt && number != 0)
        close(number);
}

void UserNotificationCenter::actionInvoked(uint number, const QString& action)
{
    const auto it = std::find_if(m_delivered.begin(), m_delivered.end(),
                                 [&](const Delivered& entry) { return entry.number == number && number != 0; });
    if (it == m_delivered.end())
        return;
    NotificationResponse response{it->request, action};
    // A tapped notification leaves the list, as the desktop takes it away.
    m_delivered.erase(it);
    if (m_delegate)
        m_delegate->didReceive(response, [] {});
}

void UserNotificationCenter::closed(uint number)
{
    m_delivered.removeIf([&](const Delivered& entry) { return entry.number == number && number != 0; });
}

// MARK: - Freedesktop notifications over D-Bus

namespace {

constexpr const char* interfaceName = "org.freedesktop.Notifications";

} // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection connection, QString applicationName, Clock& clock,
                                                   std::function<bool()> applicationIsActive, QObject* parent)
    : UserNotificationCenter(clock, std::move(applicationIsActive), parent)
    , m_connection(std::move(connection))
    , m_applicationName(std::move(applicationName))
{
    // Subscribed by path and interface, not by service name: a subscription by name misses the
    // signals of a service that registers later. fromService checks each sender instead.
    m_connection.connect(QString(), QString::fromLatin1(path), QString::fromLatin1(interfaceName),
                         QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    m_connection.connect(QString(), QString::fromLatin1(path), QString::fromLatin1(interfaceName),
                         QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));
}

bool FreedesktopNotifications::isAvailable(const QDBusConnection& connection)
{
    if (!connection.isConnected() || !connection.interface())
        return false;
    const QDBusReply<bool> registered = connection.interface()->isServiceRegistered(QString::fromLatin1(service));
    return registered.isValid() && registered.value();
}

NotificationAuthorization FreedesktopNotifications::authorizationStatus() const
{
    return isAvailable(m_connection) ? NotificationAuthorization::authorized : NotificationAuthorization::denied;
}

void FreedesktopNotifications::requestAuthorization(std::function<void(bool granted)> completion)
{
    const bool granted = authorizationStatus() == NotificationAuthorization::authorized;
    if (completion)
        completion(granted);
}

void FreedesktopNotifications::show(const NotificationRequest& request, const PresentationOptions& options,
                                    uint replaces, std::function<void(uint number)> shown)
{
    // The service's capabilities are asked each time: the program that owns the service may change. A
    // service that takes markup in bodies gets the body escaped, so text (an organisation's name, a
    // website's title) never becomes a link or an image; without an answer the body is escaped too.
    const QDBusMessage capabilities = QDBusMessage::createMethodCall(
        QString::fromLatin1(service), QString::fromLatin1(path), QString::fromLatin1(interfaceName),
        QStringLiteral("GetCapabilities"));
    auto* asked = new QDBusPendingCallWatcher(m_connection.asyncCall(capabilities), this);
    connect(asked, &QDBusPendingCallWatcher::finished, this,
            [this, request, options, replaces, shown = std::move(shown)](QDBusPendingCallWatcher* w) mutable {
                const QDBusPendingReply<QStringList> reply = *w;
                w->deleteLater();
                const bool markup = !reply.isValid() || reply.value().contains(QStringLiteral("body-markup"));
                notify(request, options, replaces, markup, std::move(shown));
            });
}

void FreedesktopNotifications::notify(const NotificationRequest& request, const PresentationOptions& options,
                                      uint replaces, bool bodyMarkup, std::function<void(uint number)> shown)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                       QString::fromLatin1(interfaceName), QStringLiteral("Notify"));
    QVariantMap hints;
    if (options.sound && request.sound && request.soundFile)
        hints.insert(QStringLiteral("sound-file"), *request.soundFile);
    else if (options.sound && request.sound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    else
        hints.insert(QStringLiteral("suppress-sound"), true);
    // Desktops hold back every notification below the critical urgency while they do not disturb; a
    // time-sensitive one must still be seen, so it asks for that urgency. The normal level sends no hint.
    switch (request.interruptionLevel) {
    case NotificationInterruptionLevel::passive:
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(0)));
        break;
    case NotificationInterruptionLevel::active:
        break;
    case NotificationInterruptionLevel::timeSensitive:
    case NotificationInterruptionLevel::critical:
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2)));
        break;
    }
    // Without a banner the notification goes to the list only.
    if (!options.banner)
        hints.insert(QStringLiteral("transient"), false);
    call << m_applicationName << replaces << QString() << request.title
         << (bodyMarkup ? request.body.toHtmlEscaped() : request.body)
         << QStringList{QString::fromLatin1(NotificationResponse::defaultAction), request.title} << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [shown = std::move(shown)](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        w->deleteLater();
        shown(reply.isValid() ? reply.value() : 0u);
    });
}

void FreedesktopNotifications::close(uint number)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                       QString::fromLatin1(interfaceName),
                                                       QStringLiteral("CloseNotification"));
    call << number;
    m_connection.asyncCall(call);
}

bool FreedesktopNotifications::fromService() const
{
    if (!calledFromDBus() || !m_connection.interface())
        return false;
    const QDBusReply<QString> owner = m_connection.interface()->serviceOwner(QString::fromLatin1(service));
    return owner.isValid() && !owner.value().isEmpty() && owner.value() == message().service();
}

void FreedesktopNotifications::onActionInvoked(uint number, const QString& action)
{
    if (fromService())
        actionInvoked(number, action);
}

void FreedesktopNotifications::onNotificationClosed(uint number, uint)
{
    if (fromService())
        closed(number);
}

// MARK: - Recording notifications

RecordingNotifications::RecordingNotifications(Clock& clock, std::function<bool()> applicationIsActive,
                                               NotificationAuthorization authorization, QObject* parent)
    : UserNotificationCenter(clock, std::move(applicationIsActive), parent)
    , m_authorization(authorization)
{
}

void RecordingNotifications::requestAuthorization(std::function<void(bool granted)> completion)
{
    if (m_holdAnswers) {
        m_heldAnswers.append(std::move(completion));
        return;
    }
    m_authorization = m_answer ? NotificationAuthorization::authorized : NotificationAuthorization::denied;
    if (completion)
        completion(m_answer);
}

void RecordingNotifications::releaseAnswers()
{
    const QList<std::function<void(bool granted)>> answers = std::exchange(m_heldAnswers, {});
    for (const auto& completion : answers) {
        m_authorization = m_answer ? NotificationAuthorization::authorized : NotificationAuthorization::denied;
        if (completion)
            completion(m_answer);
    }
}

bool RecordingNotifications::tap(const QString& identifier, const QString& action)
{
    for (auto it = m_open.cbegin(); it != m_open.cend(); ++it) {
        if (it.value() == identifier) {
            const uint number = it.key();
            m_open.remove(number);
            actionInvoked(number, action);
            return true;
        }
    }
    return false;
}

void RecordingNotifications::show(const NotificationRequest& request, const PresentationOptions& options,
                                  uint replaces, std::function<void(uint number)> shown)
{
    const uint number = replaces != 0 ? replaces : m_nextNumber++;
    m_open.insert(number, request.identifier);
    m_shown.append({request, options, number});
    shown(number);
}

void RecordingNotifications::close(uint number)
{
    m_open.remove(number);
}

std::unique_ptr<UserNotificationCenter> createUserNotifications(const QString& applicationName, Clock& clock,
                                                                std::function<bool()> applicationIsActive)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (FreedesktopNotifications::isAvailable(bus))
        return std::make_unique<FreedesktopNotifications>(bus, applicationName, clock, std::move(applicationIsActive));
    return std::make_unique<RecordingNotifications>(clock, std::move(applicationIsActive));
}

} // namespace platform
