#include "safe-internet/SystemSettingsRuzav.h"

#include "account/DeviceRoleState.h"
#include "blocking/ShieldPresenter.h"
#include "platform/Clock.h"
#include "platform/SyntheticEvents.h"
#include "platform/Workspace.h"
#include "watchers/AXHelpers.h"
#include "watchers/AccessibilityPermissionManager.h"

#include <QPointer>

#include <algorithm>

namespace {

SystemSettingsRuzav* sharedSystemSettingsRuzav = nullptr;

void collectSelectedSubtree(const platform::AXElement& element, int depth, QStringList& identifiers)
{
    if (depth > SystemSettingsRuzav::selectedSubtreeDepth || identifiers.size() > SystemSettingsRuzav::maxIdentifiers)
        return;
    if (const std::optional<QString> identifier = axStringAttribute(element, platform::ax_attribute::identifier);
        identifier && !identifier->isEmpty())
        identifiers.append(*identifier);
    for (const platform::AXElement& child :
         axElementsAttribute(element, platform::ax_attribute::children).value_or(QList<platform::AXElement>{}))
        collectSelectedSubtree(child, depth + 1, identifiers);
}

void collectSelected(const platform::AXElement& element, int depth, QStringList& identifiers)
{
    if (depth > SystemSettingsRuzav::selectionSearchDepth || identifiers.size() > SystemSettingsRuzav::maxIdentifiers)
        return;
    if (axBoolAttribute(element, platform::ax_attribute::selected) == true)
        collectSelectedSubtree(element, 0, identifiers);
    for (const platform::AXElement& child :
         axElementsAttribute(element, platform::ax_attribute::children).value_or(QList<platform::AXElement>{}))
        collectSelected(child, depth + 1, identifiers);
}

void collectStaticTexts(const platform::AXElement& element, int depth, QStringList& texts)
{
    if (depth > SystemSettingsRuzav::staticTextDepth || texts.size() > SystemSettingsRuzav::maxStaticTexts)
        return;
    if (axStringAttribute(element, platform::ax_attribute::role) == QStringLiteral("AXStaticText")) {
        std::optional<QString> text = axStringAttribute(element, platform::ax_attribute::value);
        if (!text)
            text = axStringAttribute(element, platform::ax_attribute::title);
        if (text && !text->isEmpty())
            texts.append(*text);
    }
    for (const platform::AXElement& child :
         axElementsAttribute(element, platform::ax_attribute::children).value_or(QList<platform::AXElement>{}))
        collectStaticTexts(child, depth + 1, texts);
}

bool isSystemSettings(const platform::RunningApplication& application)
{
    return application.bundleIdentifier == QString::fromLatin1(SystemSettingsRuzav::systemSettingsBundleIdentifier);
}

} // namespace

SystemSettingsRuzav::SystemSettingsRuzav(platform::Clock& clock, platform::Workspace& workspace,
                                         platform::Accessibility& accessibility, platform::SyntheticEvents& events,
                                         platform::NotificationCenter& workspaceCenter,
                                         platform::NotificationCenter& defaultCenter, DeviceRoleState& roleState,
                                         DeviceRoleStore roleStore, SafeInternetStrictRule strictRule,
                                         AccessibilityPermissionManager& permission, ShieldPresenter& shield,
                                         std::optional<QString> bundleDisplayName, Localize localize, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_workspace(workspace)
    , m_accessibility(accessibility)
    , m_events(events)
    , m_workspaceCenter(workspaceCenter)
    , m_defaultCenter(defaultCenter)
    , m_roleState(roleState)
    , m_roleStore(std::move(roleStore))
    , m_strictRule(std::move(strictRule))
    , m_permission(permission)
    , m_shield(shield)
    , m_appName(bundleDisplayName.value_or(QString::fromLatin1(defaultAppName)))
    , m_localize(std::move(localize))
{
}

SystemSettingsRuzav::~SystemSettingsRuzav()
{
    for (const QMetaObject::Connection& connection : m_parentModeWatch)
        disconnect(connection);
    if (sharedSystemSettingsRuzav == this)
        sharedSystemSettingsRuzav = nullptr;
}

SystemSettingsRuzav* SystemSettingsRuzav::shared() { return sharedSystemSettingsRuzav; }
void SystemSettingsRuzav::setShared(SystemSettingsRuzav* instance) { sharedSystemSettingsRuzav = instance; }

void SystemSettingsRuzav::setProfileEnabledSource(std::function<std::optional<bool>()> source)
{
    m_profileEnabled = std::move(source);
}

void SystemSettingsRuzav::start()
{
    if (m_started)
        return;
    m_started = true;
    // Delivered on the GUI thread, whatever thread posts.
    QPointer<SystemSettingsRuzav> self(this);
    const auto evaluateOnMain = [self](const platform::Notification&) {
        QMetaObject::invokeMethod(
            self, [self] {
                if (self)
                    self->evaluate();
            },
            Qt::QueuedConnection);
    };
    m_observers.push_back(m_workspaceCenter.addObserver(
        QString::fromLatin1(platform::workspace_notification::didActivateApplication), evaluateOnMain));
    m_observers.push_back(m_defaultCenter.addObserver(QString::fromLatin1(policyChangedNotification), evaluateOnMain));
    for (auto signal : {&DeviceRoleState::roleChanged, &DeviceRoleState::isParentUnlockedChanged})
        m_parentModeWatch.append(connect(&m_roleState, signal, this, &SystemSettingsRuzav::evaluate, Qt::QueuedConnection));
    evaluate();
}

bool SystemSettingsRuzav::shouldRuzav() const
{
    if (safeInternetStepActive)
        return false;
    if (m_profileEnabled && m_profileEnabled() == false)
        return false;
    if (m_roleState.role() == DeviceRole::familyChild)
        return !m_roleState.isParentUnlocked();
    return m_strictRule.dnsChangePrevention();
}

void SystemSettingsRuzav::evaluate()
{
    m_timer.reset();
    if (!m_started || !shouldRuzav() || !m_permission.hasPermission())
        return;
    const std::optional<platform::RunningApplication> front = m_workspace.frontmostApplication();
    if (!front || !isSystemSettings(*front))
        return;
    const qint64 processIdentifier = front->processIdentifier;
    m_timer = m_clock.repeating(scanInterval, [this, processIdentifier] { scan(processIdentifier); });
    scan(processIdentifier);
}

QStringList SystemSettingsRuzav::selectedIdentifiers(const platform::AXElement& window)
{
    QStringList identifiers;
    collectSelected(window, 0, identifiers);
    return identifiers;
}

QStringList SystemSettingsRuzav::staticTexts(const platform::AXElement& window)
{
    QStringList texts;
    collectStaticTexts(window, 0, texts);
    return texts;
}

void SystemSettingsRuzav::scan(qint64 processIdentifier)
{
    if (!shouldRuzav())
        return;
    qint64 target = processIdentifier;
    if (const std::optional<platform::RunningApplication> front = m_workspace.frontmostApplication();
        front && isSystemSettings(*front))
        target = front->processIdentifier;

    const platform::AXElement application = m_accessibility.applicationElement(target);
    std::optional<platform::AXElement> window = axElementAttribute(application, platform::ax_attribute::focusedWindow);
    if (!window) {
        const QList<platform::AXElement> windows =
            axElementsAttribute(application, platform::ax_attribute::windows).value_or(QList<platform::AXElement>{});
        if (!windows.isEmpty())
            window = windows.first();
    }
    if (!window)
        return;

    const QStringList identifiers = selectedIdentifiers(*window);
    const bool networkPane = std::any_of(identifiers.begin(), identifiers.end(), [](const QString& identifier) {
        return identifier.contains(QLatin1String("vpn"), Qt::CaseInsensitive)
            || identifier.contains(QLatin1String("network"), Qt::CaseInsensitive);
    });
    if (!networkPane)
        return;
    const QStringList texts = staticTexts(*window);
    const bool showsUs = std::any_of(texts.begin(), texts.end(), [this](const QString& text) {
        return text.compare(m_appName, Qt::CaseInsensitive) == 0;
    });
    if (!showsUs)
        return;

    const QDateTime now = m_clock.now();
    if (m_lastEnforced && m_lastEnforced->msecsTo(now) < std::chrono::milliseconds(enforcementSpacing).count())
        return;
    m_lastEnforced = now;

    const std::optional<QRectF> frame = axFrame(*window);
    m_events.postKey(target, platform::keys::w, platform::commandFlag);

    m_shieldTimer = m_clock.singleShot(shieldDelay, [this, frame] {
        const QString key = QString::fromLatin1(m_roleStore.current() == DeviceRole::familyChild ? parentSubject
                                                                                                 : organisationSubject);
        m_shield.show(m_localize ? m_localize(key) : key, BlockReason::dnsSettings, frame, true);
    });
}
