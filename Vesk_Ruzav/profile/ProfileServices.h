#pragma once

#include <QObject>

#include <memory>

class AnalyticsManager;
class DeviceRoleState;
class GraphQLClient;
class OrgPolicy;
class PinCodeManager;
class ProfileAccount;
class ReferralService;
class UninstallProtectionManager;
class VeskIdManager;

namespace platform {
class Platform;
}

// The profile area's services, made once by the composition root: what the profile screen, its rows,
// the account deletion page and the referral programme need, installed for the views made from QML
// while this object lives.
class ProfileServices : public QObject {
    Q_OBJECT

public:
    struct Reach {
        platform::Platform& platform;
        VeskIdManager& account;
        DeviceRoleState& roleState;
        OrgPolicy& orgPolicy;
        GraphQLClient& graphQL;
        // May be null until made; the sign-out and the deletion page are then refused.
        UninstallProtectionManager* uninstallProtection = nullptr;
        PinCodeManager* pins = nullptr;
        // The product analytics of the referral programme's events (may be null).
        AnalyticsManager* analytics = nullptr;
    };

    explicit ProfileServices(Reach reach, QObject* parent = nullptr);
    ~ProfileServices() override;

    ProfileAccount& account() { return *m_account; }
    ReferralService& referrals() { return *m_referrals; }

private:
    std::unique_ptr<ProfileAccount> m_account;
    std::unique_ptr<ReferralService> m_referrals;
};
