#pragma once

#include "backend/UserProfileUIModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class VeskIdManager;

// The account session as the profile's screens see it: whether an account is signed in, its profile,
// the refresh, the loading flag and the sign-out with erase. `changed` follows the session's changes.
// Over the application's account manager in the running application; over plain functions in tests.
// GUI thread only.
class ProfileAccount : public QObject {
    Q_OBJECT

public:
    struct Source {
        std::function<bool()> isAuthenticated;
        std::function<std::optional<UserProfileUIModel>()> userProfile;
        // Downloads the profile again; a failure is the caller's to ignore.
        std::function<QCoro::Task<void>()> refreshProfile;
        std::function<void(bool)> setLoading;
        // Starts the sign-out with erase (device record deleted first when given); it ends the process.
        std::function<void(std::optional<QString> deviceRecordId)> performLogout;
    };

    explicit ProfileAccount(Source source, QObject* parent = nullptr);
    // Over the account manager, following its signed-in state and profile.
    static std::unique_ptr<ProfileAccount> over(VeskIdManager& manager);

    bool isAuthenticated() const { return m_source.isAuthenticated && m_source.isAuthenticated(); }
    std::optional<UserProfileUIModel> userProfile() const
    {
        return m_source.userProfile ? m_source.userProfile() : std::nullopt;
    }
    // Never throws; nothing without a source.
    QCoro::Task<void> refreshProfile();
    // Sets the loading flag, then starts the sign-out with erase.
    void signOutAndErase(std::optional<QString> deviceRecordId);

    // The session changed (for sources other than the account manager).
    void announce() { emit changed(); }

signals:
    void changed();

private:
    Source m_source;
};
