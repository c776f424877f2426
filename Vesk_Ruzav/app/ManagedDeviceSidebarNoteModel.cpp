/*
 * Derives the texts, symbol and controls of the sidebar note on each read, from the role, the
 * sign-in state, the parent unlock and a stored name. manager() decides who manages the Mac, and
 * the card's texts and symbol follow from it, while controls() looks at the unlock and the role
 * directly. Changes in the sources lead to refresh(), which first starts or stops the ticker and
 * then signals the readers. The sheet runs apart from this: opening and closing it touch only
 * m_sheetKind.
 */
#include "app/ManagedDeviceSidebarNoteModel.h"

#include "account/DeviceRoleState.h"
#include "account/ParentUnlock.h"
#include "account/StorageKeys.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "session/VeskIdManager.h"
#include "ui-kit/Localization.h"

#include <chrono>

namespace {

constexpr std::chrono::seconds countdownTick{1};

} // namespace

ManagedDeviceSidebarNoteModel::ManagedDeviceSidebarNoteModel(DeviceRoleState& roleState, VeskIdManager& account,
                                                             ParentUnlock& unlock, platform::Defaults& standardDefaults,
                                                             platform::Clock& clock, UnlockDetails details,
                                                             SheetSources sheets, QObject* parent)
    : QObject(parent)
    , m_roleState(roleState)
    , m_account(account)
    , m_unlock(unlock)
    , m_defaults(standardDefaults)
    , m_clock(clock)
    , m_details(std::move(details))
    , m_sheets(std::move(sheets))
{
    connect(&roleState, &DeviceRoleState::roleChanged, this, &ManagedDeviceSidebarNoteModel::refresh);
    connect(&roleState, &DeviceRoleState::isParentUnlockedChanged, this, &ManagedDeviceSidebarNoteModel::refresh);
    connect(&account, &VeskIdManager::authStateChanged, this, &ManagedDeviceSidebarNoteModel::refresh);
    connect(&unlock, &ParentUnlock::tokenChanged, this, &ManagedDeviceSidebarNoteModel::refresh);
    // An unlock may already be running at construction, and its countdown would otherwise stand
    // still until the first signal from a source.
    updateTicker();
}

ManagedDeviceSidebarNoteModel::~ManagedDeviceSidebarNoteModel() = default;

ManagedDeviceSidebarNoteModel::Manager ManagedDeviceSidebarNoteModel::manager() const
{
    // Sign-in is tested before the role, so a signed-out child's Mac shows no card, although
    // controls() still offers the button there.
    if (!m_account.isAuthenticated())
        return Manager::none;
    switch (m_roleState.role()) {
    case DeviceRole::familyChild:
        return Manager::parent;
    case DeviceRole::fleet:
        return Manager::organisation;
    case DeviceRole::personal:
        break;
    }
    return Manager::none;
}

QString ManagedDeviceSidebarNoteModel::organisationName() const
{
    // A missing value and one made of white space alone both come out empty, which the callers
    // treat as having no name.
    return m_defaults.string(QString(StorageKeys::managedOrgName)).value_or(QString()).trimmed();
}

bool ManagedDeviceSidebarNoteModel::hasStatusCard() const
{
    return manager() != Manager::none;
}

QString ManagedDeviceSidebarNoteModel::title() const
{
    switch (manager()) {
    case Manager::parent:
        return QStringLiteral("Family protected");
    case Manager::organisation: {
        const QString name = organisationName();
        return name.isEmpty() ? QStringLiteral("Managed device") : name;
    }
    case Manager::none:
        break;
    }
    return {};
}

bool ManagedDeviceSidebarNoteModel::titleIsVerbatim() const
{
    // Must stay in step with title(): true exactly when that returns the stored name, false for
    // the "Managed device" fallback, which is a text id.
    return manager() == Manager::organisation && !organisationName().isEmpty();
}

QString ManagedDeviceSidebarNoteModel::subtitle() const
{
    switch (manager()) {
    case Manager::parent:
        return QStringLiteral("A parent chooses what's blocked here.");
    case Manager::organisation:
        return QStringLiteral("An administrator chooses what's blocked here.");
    case Manager::none:
        break;
    }
    return {};
}

QString ManagedDeviceSidebarNoteModel::capsuleSymbol() const
{
    switch (manager()) {
    case Manager::parent:
        return QStringLiteral("figure.2.and.child.holdinghands");
    case Manager::organisation:
        return QStringLiteral("building.2.fill");
    case Manager::none:
        break;
    }
    return {};
}

QString ManagedDeviceSidebarNoteModel::helpText() const
{
    switch (manager()) {
    case Manager::parent:
        return appLocalized(QStringLiteral("Managed by a parent"));
    case Manager::organisation: {
        const QString name = organisationName();
        if (name.isEmpty())
            return appLocalized(QStringLiteral("Managed by an organisation"));
        // The name is filled in after translation, so the lookup key is the same for every
        // organisation.
        return appLocalized(QStringLiteral("Managed by %1")).arg(name);
    }
    case Manager::none:
        break;
    }
    return {};
}

std::optional<QDateTime> ManagedDeviceSidebarNoteModel::unlockEnd() const
{
    // An unset getter counts as an unlock without a known end.
    return m_details.expiresAt ? m_details.expiresAt() : std::nullopt;
}

QString ManagedDeviceSidebarNoteModel::controls() const
{
    // An unlock that holds a token but no end shows the button, not a countdown.
    if (m_roleState.isParentUnlocked() && unlockEnd())
        return QStringLiteral("countdown");
    // Reached on a child's Mac that is locked or whose unlock has no known end. Sign-in plays no
    // part, because the button also serves to reconnect.
    if (m_roleState.role() == DeviceRole::familyChild)
        return QStringLiteral("button");
    return QStringLiteral("none");
}

QString ManagedDeviceSidebarNoteModel::buttonTitle() const
{
    return m_account.isAuthenticated() ? QStringLiteral("Parent mode") : QStringLiteral("Reconnect to parent");
}

QString ManagedDeviceSidebarNoteModel::countdownText() const
{
    const std::optional<QDateTime> end = unlockEnd();
    // secsTo() turns negative once the end has passed, so the value is held at zero; a missing end
    // gives zero too.
    const qint64 left = end ? std::max<qint64>(0, m_clock.now().secsTo(*end)) : 0;
    // Hours are not padded, minutes and seconds take two digits: 3725 seconds give 1 hour, 62 % 60
    // = 2 minutes and 5 seconds, shown as 1:02:05.
    return QStringLiteral("%1:%2:%3")
        .arg(left / 3600)
        .arg(left / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(left % 60, 2, 10, QLatin1Char('0'));
}

QString ManagedDeviceSidebarNoteModel::lastError() const
{
    return m_details.lastError ? m_details.lastError() : QString();
}

void ManagedDeviceSidebarNoteModel::openSheet()
{
    if (showsSheet())
        return;
    // The kind is stored and not derived on each read, so signing in while the pairing form is
    // open does not swap the form under the user.
    m_sheetKind = QString::fromLatin1(m_account.isAuthenticated() ? lockPinSheet : pairingSheet);
    emit sheetChanged();
}

void ManagedDeviceSidebarNoteModel::closeSheet()
{
    if (!showsSheet())
        return;
    m_sheetKind.clear();
    emit sheetChanged();
}

void ManagedDeviceSidebarNoteModel::lockNow()
{
    m_unlock.lock();
    // Updates the note at once, whether or not lock() leads to one of the connected signals.
    refresh();
}

void ManagedDeviceSidebarNoteModel::refresh()
{
    updateTicker();
    emit changed();
    // The countdown text has its own notify signal, so changed() alone would leave it stale.
    emit countdownChanged();
}

void ManagedDeviceSidebarNoteModel::updateTicker()
{
    // Asking controls() instead of repeating its conditions keeps the ticker and the displayed
    // control in agreement.
    const bool counting = controls() == QLatin1String("countdown");
    if (!counting) {
        m_ticker.reset();
        return;
    }
    // A running ticker is kept, so a refresh during the countdown does not restart its current
    // second. The callback may capture this because the model owns the timer.
    if (!m_ticker)
        m_ticker = m_clock.repeating(countdownTick, [this] { emit countdownChanged(); });
}
