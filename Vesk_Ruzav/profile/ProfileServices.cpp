/*
 * Builds the profile account and the referral service, then fills one environment each for the
 * view model, the row actions and the deletion page and installs them as shared values. Objects
 * made from QML pick these up, so this object has to exist before such views are created. The row
 * actions and the deletion page share one protection callback and therefore judge by the same
 * state. The destructor withdraws what was installed.
 */
#include "profile/ProfileServices.h"

#include "account/DeviceRoleState.h"
#include "backend/GraphQLClient.h"
#include "blocking/OrgPolicy.h"
#include "lock/PinCodeManager.h"
#include "profile/AccountDeletionPage.h"
#include "profile/ProfileAccount.h"
#include "profile/ProfileRowActions.h"
#include "profile/ProfileViewModel.h"
#include "profile/ReferralEnvironment.h"
#include "profile/ReferralService.h"
#include "protection/UninstallProtectionManager.h"
#include "session/VeskIdManager.h"
#include "ui-kit/Bundle.h"

#include "platform/Platform.h"

namespace {

// A missing key yields an invalid variant, so it ends up as no value, just like an entry that is
// not a string.
std::optional<QString> infoText(const QVariantMap& info, const char* key)
{
    const QVariant value = info.value(QString::fromLatin1(key));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

ProfileServices::ProfileServices(Reach reach, QObject* parent)
    : QObject(parent)
    , m_account(ProfileAccount::over(reach.account))
{
    platform::Platform& platform = reach.platform;
    // The callback outlives this constructor, so it holds a guarded pointer: once the manager is
    // destroyed it answers nothing instead of reading a dead object.
    QPointer<UninstallProtectionManager> protection(reach.uninstallProtection);
    const auto protectionState = [protection]() -> std::optional<UninstallProtectionManager::State> {
        if (!protection)
            return std::nullopt;
        return protection->stateKind();
    };

    const Bundle bundle = Bundle::atPath(platform.mainBundlePath());
    ProfileViewModel::Environment view;
    view.account = m_account.get();
    view.roleState = &reach.roleState;
    view.standardDefaults = &platform.standardDefaults();
    view.shortVersion = infoText(bundle.infoDictionary(), "CFBundleShortVersionString");
    view.buildVersion = infoText(bundle.infoDictionary(), "CFBundleVersion");
    ProfileViewModel::setSharedEnvironment(view);

    ProfileRowActions::Environment rows;
    rows.account = m_account.get();
    rows.roleState = &reach.roleState;
    rows.protectionState = protectionState;
    rows.protection = reach.uninstallProtection;
    rows.pins = reach.pins;
    rows.standardDefaults = &platform.standardDefaults();
    rows.opener = &platform.urlOpener();
    // Captures the policy's address and not the reach parameter, which is gone when the
    // constructor returns. The policy itself must outlive every copy of this callback.
    rows.clearOrgPolicy = [policy = &reach.orgPolicy] { policy->clearOrgPolicy(); };
    ProfileRowActions::setSharedEnvironment(rows);

    AccountDeletionPage::Environment page;
    page.account = m_account.get();
    page.protectionState = protectionState;
    page.pins = reach.pins;
    page.opener = &platform.urlOpener();
    QPointer<GraphQLClient> client(&reach.graphQL);
    page.confirmDeletion = [client]() -> QCoro::Task<std::optional<bool>> {
        // With the client gone no request can be made, and the deletion counts as not confirmed.
        if (!client)
            co_return false;
        co_return co_await AccountDeletionPage::askService(*client);
    };
    page.clock = &platform.clock();
    AccountDeletionPage::setSharedEnvironment(page);

    // The referral programme: its record and cache, and what its card and screen reach.
    m_referrals = std::make_unique<ReferralService>(reach.graphQL, platform.standardDefaults(), platform.clock());
    ReferralService::setShared(m_referrals.get());
    ReferralEnvironment::install(ReferralEnvironment::fromPlatform(platform, *m_referrals, reach.analytics));
}

ProfileServices::~ProfileServices()
{
    // The destructor body runs before the members are destroyed, so the shared environments are
    // emptied while m_account and m_referrals still exist.
    ProfileViewModel::setSharedEnvironment(std::nullopt);
    ProfileRowActions::setSharedEnvironment(std::nullopt);
    AccountDeletionPage::setSharedEnvironment(std::nullopt);
    ReferralEnvironment::install(std::nullopt);
    // Cleared only if it is still this object's service, so that one installed later by another
    // owner stays.
    if (ReferralService::shared() == m_referrals.get())
        ReferralService::setShared(nullptr);
}
