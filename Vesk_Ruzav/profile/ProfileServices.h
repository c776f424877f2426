#pragma once

#include <QObject>

#include <memory>

class DeviceRoleState;
class GraphQLClient;
class OrgPolicy;
class PinCodeManager;
class ProfileAccount;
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
    };

    explicit ProfileServices(Reach reach, QObject* parent = nullptr);
    ~ProfileServices() override;

    ProfileAccount& account() { return *m_account; }

private:
    std::unique_ptr<ProfileAccount> m_account;
};
