/*
 * Holds the set of exempt applications and decides where each change goes. A picker's save enters
 * through applySelection and a chip's tap through remove; both end in commit, which checks the
 * rights and writes either to the parent's restriction or to the local preferences. m_allowed is
 * the copy the view reads, and it is replaced only after a write, never in advance. Parts of the
 * environment may be unset, so each is tested before use.
 */
#include "home/VpnAllowedAppsEditorModel.h"

#include "account/DeviceRoleState.h"
#include "block-editor/AppPickerViewModel.h"
#include "blocking/AppIconImage.h"
#include "blocking/RedavPreferences.h"
#include "home/ChildRestrictionWriters.h"
#include "ui-kit/Localization.h"

#include <QPointer>
#include <QQmlEngine>

#include <algorithm>

namespace {
// Each model copies this at construction, so setEnvironment affects only models made afterwards.
GuardEditorEnvironment& sharedVpnAllowedAppsEditorModelEnvironment()
{
    static GuardEditorEnvironment environment;
    return environment;
}
} // namespace

QString VpnAllowedAppsEditorModel::parentUnlockNeededMessage()
{
    return appLocalized(QStringLiteral("Ask a parent to unlock this computer first."));
}

VpnAllowedAppsEditorModel::VpnAllowedAppsEditorModel(QObject* parent)
    : VpnAllowedAppsEditorModel(sharedVpnAllowedAppsEditorModelEnvironment(), parent)
{
}

VpnAllowedAppsEditorModel::VpnAllowedAppsEditorModel(GuardEditorEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    reload();
}

void VpnAllowedAppsEditorModel::setEnvironment(GuardEditorEnvironment environment)
{
    sharedVpnAllowedAppsEditorModelEnvironment() = std::move(environment);
}

// QSet has no stable iteration order; without the sort the chips could change places between
// readings.
QStringList VpnAllowedAppsEditorModel::orderedAllowed() const
{
    QStringList ordered(m_allowed.cbegin(), m_allowed.cend());
    std::sort(ordered.begin(), ordered.end()); // code points, case-sensitive
    return ordered;
}

QVariantList VpnAllowedAppsEditorModel::chips() const
{
    QVariantList chips;
    for (const QString& bundleID : orderedAllowed()) {
        // An application that cannot be looked up, or has no name, keeps its chip and shows its
        // bundle identifier as the title.
        const std::optional<InstalledApps::Info> info = m_env.appInfo ? m_env.appInfo(bundleID) : std::nullopt;
        const QString title = info && !info->name.isEmpty() ? info->name : bundleID;
        const QString icon = info && info->icon ? *info->icon : QString();
        chips.append(QVariantMap{{QStringLiteral("bundleID"), bundleID},
                                 {QStringLiteral("title"), title},
                                 {QStringLiteral("iconPath"), icon},
                                 {QStringLiteral("iconUrl"), appicon::url(info ? info->icon : std::nullopt).toString()}});
    }
    return chips;
}

// Without roles both this and canChangeSettings() answer false, so commit refuses the change.
bool VpnAllowedAppsEditorModel::isParentUnlocked() const
{
    return m_env.roles && m_env.roles->isParentUnlocked();
}

bool VpnAllowedAppsEditorModel::canChangeSettings() const
{
    return m_env.roles && m_env.roles->canChangeSettings();
}

void VpnAllowedAppsEditorModel::applySelection(const QSet<QString>& chosen)
{
    setMessage({});
    // Only additions count. With {A, B} stored, choosing {A} commits at once, while {A, C} waits
    // for the PIN because of C, although B is removed too.
    QSet<QString> added = chosen;
    added.subtract(m_allowed);
    if (!isParentUnlocked() && !added.isEmpty()) {
        // With no gate to ask, an addition is dropped without a message rather than committed
        // unasked.
        if (!m_env.pinGate)
            return;
        // The sheet may be closed before the PIN is given; the guarded pointer turns a late answer
        // into nothing.
        QPointer<VpnAllowedAppsEditorModel> self(this);
        m_env.pinGate->run([self, chosen] {
            if (self)
                self->commit(chosen);
        });
        return;
    }
    commit(chosen);
}

void VpnAllowedAppsEditorModel::applySelection(const QStringList& chosen)
{
    applySelection(QSet<QString>(chosen.cbegin(), chosen.cend()));
}

// The rights are tested here, not only on the way in, because this is public and may also run long
// after the selection, once the PIN is given.
void VpnAllowedAppsEditorModel::commit(const QSet<QString>& chosen)
{
    if (!canChangeSettings()) {
        // A family child's Mac without the parent's unlock: the change is refused, and the user is told.
        setMessage(parentUnlockNeededMessage());
        return;
    }
    if (isParentUnlocked()) {
        // The exemption belongs to the parent's restriction for this Mac; the local key would outlive the
        // unlock and never reach the parent.
        if (m_writing || chosen == m_allowed)
            return;
        // Set before the call, so an answer that arrives immediately can clear it. Until the
        // answer comes, further changes are ignored.
        m_writing = true;
        const ChildRestrictionWriters none;
        const ChildRestrictionWriters& writers = m_env.childWriters ? *m_env.childWriters : none;
        QPointer<VpnAllowedAppsEditorModel> self(this);
        // A failed write leaves the list as it was and only sets the message. After a successful
        // one the set is assigned directly: reload() would read the local preferences, which this
        // path does not write.
        ChildRestrictionWriters::call(writers.setVpnAllowedApps, [self, chosen](bool written) {
            if (!self)
                return;
            self->m_writing = false;
            if (!written) {
                self->setMessage(appLocalized(QString::fromLatin1(ChildRestrictionWriters::unreachableMessage)));
                return;
            }
            self->setMessage({});
            self->m_allowed = chosen;
            emit self->allowedChanged();
        }, chosen);
        return;
    }
    if (m_env.preferences)
        m_env.preferences->setUserVpnAllowedApps(chosen);
    // Reads back what the preferences now hold, so the list shows the stored set rather than the
    // requested one.
    reload();
}

void VpnAllowedAppsEditorModel::remove(const QString& bundleID)
{
    setMessage({});
    QSet<QString> rest = m_allowed;
    // An identifier that is not in the list ends here, without a write.
    if (!rest.remove(bundleID))
        return;
    commit(rest);
}

QObject* VpnAllowedAppsEditorModel::makeAppPicker()
{
    if (!m_env.makeAppPicker)
        return nullptr;
    QPointer<VpnAllowedAppsEditorModel> self(this);
    std::unique_ptr<AppPickerViewModel> picker = m_env.makeAppPicker(m_allowed, [self](const QSet<QString>& chosen) {
        if (self)
            self->applySelection(chosen);
    });
    // Hands the picker to the QML engine's garbage collector. The release() below is the other
    // half: the unique_ptr must not delete it as well.
    if (picker)
        QQmlEngine::setObjectOwnership(picker.get(), QQmlEngine::JavaScriptOwnership);
    return picker.release();
}

void VpnAllowedAppsEditorModel::reload()
{
    const QSet<QString> stored = m_env.preferences ? m_env.preferences->userVpnAllowedApps() : QSet<QString>();
    if (stored == m_allowed)
        return;
    m_allowed = stored;
    emit allowedChanged();
}

void VpnAllowedAppsEditorModel::setMessage(const QString& message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit messageChanged();
}
