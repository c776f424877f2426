#include "profile/ProfileAccount.h"

#include "session/VeskIdManager.h"

#include <QPointer>

ProfileAccount::ProfileAccount(Source source, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
{
}

std::unique_ptr<ProfileAccount> ProfileAccount::over(VeskIdManager& manager)
{
    QPointer<VeskIdManager> m(&manager);
    Source source;
    source.isAuthenticated = [m] { return m && m->isAuthenticated(); };
    source.userProfile = [m] { return m ? m->userProfile() : std::nullopt; };
    source.refreshProfile = [m]() -> QCoro::Task<void> {
        if (m)
            co_await m->refreshProfile();
    };
    source.setLoading = [m](bool loading) {
        if (m)
            m->setIsLoading(loading);
    };
    source.performLogout = [m](std::optional<QString> recordId) {
        if (m)
            m->performLogout(std::move(recordId));
    };
    auto account = std::make_unique<ProfileAccount>(std::move(source));
    connect(&manager, &VeskIdManager::authStateChanged, account.get(), &ProfileAccount::changed);
    connect(&manager, &VeskIdManager::userProfileChanged, account.get(), &ProfileAccount::changed);
    return account;
}

QCoro::Task<void> ProfileAccount::refreshProfile()
{
    if (!m_source.refreshProfile)
        co_return;
    try {
        co_await m_source.refreshProfile();
    } catch (...) {
    }
}

void ProfileAccount::signOutAndErase(std::optional<QString> deviceRecordId)
{
    if (m_source.setLoading)
        m_source.setLoading(true);
    // The sign-out starts on a later turn of the event loop, so that the caller (a dialog's button, the
    // page's message) returns first.
    QMetaObject::invokeMethod(
        this, [this, id = std::move(deviceRecordId)] {
            if (m_source.performLogout)
                m_source.performLogout(id);
        },
        Qt::QueuedConnection);
}
