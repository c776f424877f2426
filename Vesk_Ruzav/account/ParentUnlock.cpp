#include "account/ParentUnlock.h"

#include "account/OrgCheckInLink.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Workspace.h"

#include <QMetaObject>

#include <limits>

namespace {

QPointer<ParentUnlock>& sharedParentUnlock()
{
    static QPointer<ParentUnlock> instance;
    return instance;
}

// Lifetimes are kept within what a millisecond timer and a date can hold.
constexpr qint64 longestLifetime = std::numeric_limits<int>::max();

} // namespace

ParentUnlock::ParentUnlock(QObject* parent)
    : QObject(parent)
    , m_ownClock(std::make_unique<platform::SystemClock>())
    , m_clock(*m_ownClock)
{
}

ParentUnlock::ParentUnlock(platform::Clock& clock, platform::Defaults* standardDefaults, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_defaults(standardDefaults)
{
}

ParentUnlock::~ParentUnlock()
{
    m_observers.clear();
    m_expiry.reset();
}

ParentUnlock* ParentUnlock::shared()
{
    return sharedParentUnlock().data();
}

void ParentUnlock::setShared(ParentUnlock* instance)
{
    sharedParentUnlock() = instance;
}

void ParentUnlock::observeRelock(platform::NotificationCenter& workspaceCenter,
                                 platform::NotificationCenter& distributedCenter)
{
    auto handler = [self = QPointer<ParentUnlock>(this)](const platform::Notification&) {
        if (self)
            QMetaObject::invokeMethod(self.data(), &ParentUnlock::lockFromNotice, Qt::AutoConnection);
    };
    m_observers.push_back(
        workspaceCenter.addObserver(QString::fromLatin1(platform::workspace_notification::willSleep), handler));
    m_observers.push_back(workspaceCenter.addObserver(
        QString::fromLatin1(platform::workspace_notification::sessionDidResignActive), handler));
    m_observers.push_back(distributedCenter.addObserver(
        QString::fromLatin1(platform::distributed_notification::screenIsLocked), handler));
}

void ParentUnlock::lockFromNotice()
{
    lock();
}

void ParentUnlock::setLastError(std::optional<QString> text)
{
    if (text == m_lastError)
        return;
    m_lastError = std::move(text);
    emit lastErrorChanged();
}

void ParentUnlock::adopt(const QString& token, qint64 expiresIn)
{
    const qint64 endsEarly = endsEarlyBy.count();
    const qint64 lifetime = expiresIn > endsEarly ? std::min(expiresIn - endsEarly, longestLifetime) : 0;

    const bool tokenChanges = m_token != token;
    const QDateTime end = m_clock.now().addSecs(lifetime);
    const bool endChanges = m_expiresAt != end;
    m_token = token;
    m_expiresAt = end;
    // The old expiry ends nothing of this unlock.
    m_expiry.reset();
    // The lifetime runs on while the computer sleeps: an unlock whose end passed during a sleep ends on
    // waking, even when the sleep itself went unnoticed.
    m_expiry = m_clock.continuousSingleShot(std::chrono::seconds(lifetime), [self = QPointer<ParentUnlock>(this)] {
        if (self)
            self->lock();
    });

    if (m_defaults) {
        const qint64 minutes = lifetime / 60;
        const bool minutesChange = subtitleMinutes() != minutes;
        m_defaults->set(QString::fromLatin1(minutesDefaultsKey), minutes);
        if (minutesChange)
            emit subtitleMinutesChanged();
    }
    if (tokenChanges)
        emit tokenChanged();
    if (endChanges)
        emit expiresAtChanged();
    setLastError(std::nullopt);
    requestForcedCheckIn();
}

void ParentUnlock::lock()
{
    if (m_expiry)
        m_expiry->cancel();
    if (!m_token)
        return;
    m_token.reset();
    m_expiresAt.reset();
    emit tokenChanged();
    emit expiresAtChanged();
    requestForcedCheckIn();
}

int ParentUnlock::subtitleMinutes() const
{
    if (!m_defaults)
        return defaultMinutes;
    const QString key = QString::fromLatin1(minutesDefaultsKey);
    const std::optional<double> stored = m_defaults->number(key);
    if (!stored || *stored < 0 || *stored > double(longestLifetime))
        return defaultMinutes;
    return int(*stored);
}

void ParentUnlock::requestForcedCheckIn()
{
    // The check-in runs on a later turn, never inside the caller's change.
    QMetaObject::invokeMethod(
        this,
        [] {
            if (OrgCheckInLink* link = OrgCheckInLink::shared())
                link->requestForcedTick();
        },
        Qt::QueuedConnection);
}
