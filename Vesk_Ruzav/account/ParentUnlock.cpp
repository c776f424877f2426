#include "account/ParentUnlock.h"

#include <QMetaObject>

namespace {

QPointer<ParentUnlock>& sharedInstance()
{
    static QPointer<ParentUnlock> instance;
    return instance;
}

} // namespace

ParentUnlock::ParentUnlock(QObject* parent)
    : QObject(parent)
{
}

ParentUnlock* ParentUnlock::shared()
{
    return sharedInstance().data();
}

void ParentUnlock::setShared(ParentUnlock* instance)
{
    sharedInstance() = instance;
}

void ParentUnlock::setToken(std::optional<QString> token)
{
    if (token == m_token)
        return;
    m_token = std::move(token);
    emit tokenChanged();
}

void ParentUnlock::setForcedCheckInRequester(std::function<void()> requester)
{
    m_forcedCheckIn = std::move(requester);
}

void ParentUnlock::lock()
{
    if (!m_token)
        return;
    setToken(std::nullopt);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_forcedCheckIn)
                m_forcedCheckIn();
        },
        Qt::QueuedConnection);
}
