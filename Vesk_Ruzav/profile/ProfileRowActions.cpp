/*
 * Resolves a clicked row name to an entry, then either opens an address through the environment's
 * opener or changes one of the properties the screen draws from. Sign-out and account deletion
 * take a longer road: protection is checked first, the PIN gate stands in between, and the
 * conditions are checked again once the gate lets the call through. A child's Mac branches off to
 * the parent prompt, whose acceptance arrives in parentUnlocked. Once m_signingOut is set,
 * activate refuses further clicks.
 */
#include "profile/ProfileRowActions.h"

#include "account/DeviceRoleState.h"
#include "account/StorageKeys.h"
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"
#include "profile/ProfileAccount.h"
#include "protection/UninstallProtectionLink.h"
#include "ui-kit/AppLinks.h"

#include "platform/Defaults.h"
#include "platform/UrlOpener.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Kept inside a function so that it is created on first use, whatever the order of static
// initialisation. The default constructor copies the value, so a later change reaches only objects
// made afterwards.
std::optional<ProfileRowActions::Environment>& sharedProfileRowActionsEnvironment()
{
    static std::optional<ProfileRowActions::Environment> environment;
    return environment;
}

const QString signOutConfirmation = QStringLiteral("signOutConfirmation");
const QString uninstallBlocked = QStringLiteral("uninstallBlocked");
const QString childModeRequired = QStringLiteral("childModeRequired");
const QString deletionPage = QStringLiteral("deleteAccount");

} // namespace

void ProfileRowActions::setSharedEnvironment(std::optional<Environment> environment)
{
    sharedProfileRowActionsEnvironment() = std::move(environment);
}

ProfileRowActions::ProfileRowActions(QObject* parent)
    : ProfileRowActions(sharedProfileRowActionsEnvironment().value_or(Environment{}), parent)
{
}

ProfileRowActions::ProfileRowActions(Environment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_gate(new PinGate(m_env.pins, this))
{
}

ProfileRowActions::~ProfileRowActions() = default;

// Without a role source the Mac counts as personal, so a result of familyChild also proves that
// m_env.roleState is set.
DeviceRole ProfileRowActions::role() const
{
    return m_env.roleState ? m_env.roleState->role() : DeviceRole::personal;
}

bool ProfileRowActions::signedIn() const
{
    return m_env.account && m_env.account->isAuthenticated();
}

bool ProfileRowActions::isListed(ProfileItem item) const
{
    return ProfileItems::contactItems(role()).contains(item) || ProfileItems::otherItems(role(), signedIn()).contains(item);
}

bool ProfileRowActions::protectionIsOff() const
{
    // An empty optional compares unequal to off, so a missing callback and a callback without an
    // answer both keep protection on.
    const std::optional<ProtectionState> state = m_env.protectionState ? m_env.protectionState() : std::nullopt;
    return state == ProtectionState::off;
}

bool ProfileRowActions::activate(const QString& name)
{
    const std::optional<ProfileItem> item = ProfileItems::fromName(name);
    // The name comes from QML, so it is checked again here: unknown names, unlisted entries and
    // clicks during a sign-out all return false with nothing changed.
    if (!item || !isListed(*item) || m_signingOut)
        return false;
    // Entries with a web page or a sheet are settled from the catalogue. Only entries with neither
    // reach the switch, so a new action entry needs a case there or its click does nothing.
    if (const std::optional<QUrl> address = ProfileItems::url(*item)) {
        open(*address);
        return true;
    }
    if (const std::optional<ProfileRowSheet> sheet = ProfileItems::sheet(*item)) {
        setSheet(ProfileRowSheets::rawValue(*sheet));
        return true;
    }
    switch (*item) {
    case ProfileItem::deleteAccount:
        openDeletionPage();
        return true;
    case ProfileItem::rate:
        open(AppLinks::storeWriteReview());
        return true;
    case ProfileItem::otherProducts:
        open(AppLinks::storeDeveloperPage());
        return true;
    case ProfileItem::share:
        setShareAddress(AppLinks::storeProductPage());
        return true;
    case ProfileItem::logout:
        beginSignOut();
        return true;
    default:
        return false;
    }
}

void ProfileRowActions::open(const QUrl& address)
{
    if (m_env.opener && address.isValid())
        m_env.opener->open(address);
}

void ProfileRowActions::beginSignOut()
{
    // Protection is not looked at on this branch; parentUnlocked judges it after the parent has
    // been accepted.
    if (role() == DeviceRole::familyChild) {
        setShowsParentSignOut(true);
        return;
    }
    setAlert(protectionIsOff() ? signOutConfirmation : uninstallBlocked);
}

void ProfileRowActions::openDeletionPage()
{
    // Checked before the gate so that nobody is asked for a PIN only to be refused, and again in
    // the callback because the state can change while the PIN pad is open.
    if (!protectionIsOff()) {
        setAlert(uninstallBlocked);
        return;
    }
    QPointer<ProfileRowActions> self(this);
    m_gate->run([self] {
        // The PIN pad may have stood open a while: the page opens only while it is still allowed.
        if (!self || !self->isListed(ProfileItem::deleteAccount))
            return;
        if (!self->protectionIsOff()) {
            self->setAlert(uninstallBlocked);
            return;
        }
        self->setPushedPage(deletionPage);
    });
}

void ProfileRowActions::confirmSignOut()
{
    // The open confirmation serves as the permit: a call without it, or a second call after the
    // first has cleared it, does nothing.
    if (m_alert != signOutConfirmation)
        return;
    // Cleared before the checks below, so that a refusal can put its own alert in place of the
    // confirmation.
    setAlert({});
    if (role() == DeviceRole::familyChild || !isListed(ProfileItem::logout))
        return;
    if (!protectionIsOff()) {
        setAlert(uninstallBlocked);
        return;
    }
    QPointer<ProfileRowActions> self(this);
    m_gate->run([self] {
        if (self)
            self->signOutAndErase();
    });
}

void ProfileRowActions::signOutAndErase()
{
    // Everything is judged afresh because time may have passed at the PIN gate. A listed logout
    // entry implies a signed-in account, which is why m_env.account is used below without a null
    // check.
    if (m_signingOut || role() == DeviceRole::familyChild || !isListed(ProfileItem::logout))
        return;
    if (!protectionIsOff()) {
        setAlert(uninstallBlocked);
        return;
    }
    // The PIN goes only after the last check, so a refused sign-out leaves it in place.
    if (m_env.pins)
        m_env.pins->removePin();
    // Set and announced before the account call, so that the rows are already blocked if that call
    // reports changes at once.
    m_signingOut = true;
    emit signingOutChanged();
    m_env.account->signOutAndErase(std::nullopt);
}

void ProfileRowActions::parentUnlocked()
{
    // Accepted only while the prompt is showing. The prompt is then closed first, whichever way
    // the checks below turn out.
    if (!m_showsParentSignOut)
        return;
    setShowsParentSignOut(false);
    // Only a parent unlock actually held counts, not the prompt's word for it.
    if (m_signingOut || role() != DeviceRole::familyChild || !signedIn() || !m_env.roleState->isParentUnlocked())
        return;

    // The record id first: clearing the policy removes it.
    const std::optional<QString> recordId =
        m_env.standardDefaults ? m_env.standardDefaults->string(QString(StorageKeys::deviceRecordId)) : std::nullopt;
    // Whether protection may be released is asked while the Mac is still the child's, so that the
    // parent's requirement and the downloaded restrictions are what answer.
    const bool mayRelease = m_env.protection && !m_env.protection->orgRequiresUninstallProtection()
                            && m_env.protection->canReleaseUninstallProtection();
    // Protection the parent's settings require (or that cannot be judged) is not the parent's to switch
    // off from here: the refusal names the child mode's requirement.
    if (!mayRelease && !protectionIsOff()) {
        setAlert(childModeRequired);
        return;
    }
    // This can change the role, so everything that depends on the child's role has been read by
    // now.
    if (m_env.clearOrgPolicy)
        m_env.clearOrgPolicy();
    // Protection is released only if clearing the policy really took the Mac out of the child
    // role; otherwise it stays armed while the sign-out goes on.
    if (mayRelease && role() != DeviceRole::familyChild)
        m_env.protection->disarm();
    m_signingOut = true;
    emit signingOutChanged();
    // An empty stored id is passed as no id, the same as a missing one.
    m_env.account->signOutAndErase(recordId && !recordId->isEmpty() ? recordId : std::nullopt);
}

void ProfileRowActions::closeSheet()
{
    setSheet({});
}

void ProfileRowActions::dismissAlert()
{
    setAlert({});
}

void ProfileRowActions::closeShareMenu()
{
    setShareAddress({});
}

void ProfileRowActions::copyShareAddress()
{
    if (m_shareAddress.isEmpty())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_shareAddress.toString());
    setShareAddress({});
}

void ProfileRowActions::openShareAddress()
{
    if (m_shareAddress.isEmpty())
        return;
    // The address is opened before it is cleared, because open receives a reference to the member
    // itself.
    open(m_shareAddress);
    setShareAddress({});
}

void ProfileRowActions::closeParentSignOut()
{
    setShowsParentSignOut(false);
}

void ProfileRowActions::closePage()
{
    setPushedPage({});
}

// Like the other setters below, it signals only on a real change and stores the value first, so a
// handler reads the new one.
void ProfileRowActions::setAlert(const QString& alert)
{
    if (m_alert == alert)
        return;
    m_alert = alert;
    emit alertChanged();
}

void ProfileRowActions::setSheet(const QString& sheet)
{
    if (m_sheet == sheet)
        return;
    m_sheet = sheet;
    emit sheetChanged();
}

void ProfileRowActions::setShowsParentSignOut(bool shows)
{
    if (m_showsParentSignOut == shows)
        return;
    m_showsParentSignOut = shows;
    emit showsParentSignOutChanged();
}

void ProfileRowActions::setPushedPage(const QString& page)
{
    if (m_pushedPage == page)
        return;
    m_pushedPage = page;
    emit pushedPageChanged();
}

void ProfileRowActions::setShareAddress(const QUrl& address)
{
    if (m_shareAddress == address)
        return;
    m_shareAddress = address;
    emit shareAddressChanged();
}
