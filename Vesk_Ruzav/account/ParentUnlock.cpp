#include "account/ParentUnlock.h"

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
