#include "app/DevDataEraser.h"

#include "account/DeviceRoleState.h"
#include "platform/Defaults.h"
#include "platform/DnsSettings.h"
#include "protection/MacRelaunchRuzav.h"
#include "session/DataWiper.h"

#include <QDebug>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace {

const QUrl promptUrl(QStringLiteral("qrc:/qt/qml/VeskRuzav/App/qml/ErasePrompt.qml"));

} // namespace

DevDataEraser::DevDataEraser(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

DevDataEraser::~DevDataEraser()
{
    delete m_panel;
}

// MARK: - The chord

bool DevDataEraser::isChord(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;
    const Qt::KeyboardModifiers held = event.modifiers()
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held != (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // The text under Control is a control character, and another layout may give R another letter: the
    // key, then the physical key decide.
    if (event.text().toLower() == QLatin1String("r"))
        return true;
    return event.key() == Qt::Key_R || event.nativeScanCode() == rKeyScanCode;
}

bool DevDataEraser::eventFilter(QObject* watched, QEvent* event)
{
    // A key press goes to the window first and then to its focused item: look at it once, at the window.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType())
        return false;
    if (!isChord(*static_cast<QKeyEvent*>(event)))
        return false;
    showPrompt();
    return true;
}

// MARK: - The prompt

void DevDataEraser::showPrompt()
{
    if (m_panel && m_panel->isVisible()) {
        m_panel->raise();
        m_panel->requestActivate();
        return;
    }
    delete m_panel;
    QQmlEngine* engine = m_engine;
    if (!engine) {
        if (!m_ownEngine) {
            m_ownEngine = std::make_unique<QQmlEngine>();
            m_ownEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        }
        engine = m_ownEngine.get();
    }
    QQmlComponent component(engine, promptUrl);
    QObject* object = component.createWithInitialProperties({{QStringLiteral("eraser"), QVariant::fromValue<QObject*>(this)}});
    m_panel = qobject_cast<QQuickWindow*>(object);
    if (!m_panel) {
        qWarning().noquote() << "The erase prompt could not be built:" << component.errorString();
        delete object;
        return;
    }
    emit promptChanged();
    m_panel->show();
    m_panel->raise();
    m_panel->requestActivate();
}

void DevDataEraser::confirm(const QVariant& typed)
{
    const bool cancelled = !typed.isValid() || typed.isNull();
    if (!cancelled && typed.toString() == accessCode()) {
        if (eraseAndRelaunch() != Refusal::none) {
            // The prompt stays and says why.
            emit promptChanged();
            return;
        }
    }
    if (m_panel)
        m_panel->close();
}

// MARK: - The erase

QString DevDataEraser::accessCode() const
{
    const QVariant stored = m_services.standardDefaults.value(QString::fromLatin1(accessCodeKey));
    if (stored.typeId() == QMetaType::QString && !stored.toString().isEmpty())
        return stored.toString();
    return QString::fromLatin1(defaultAccessCode);
}

DevDataEraser::Refusal DevDataEraser::refusal() const
{
    if (m_erased)
        return Refusal::alreadyErased;
    switch (m_services.roles.role()) {
    case DeviceRole::fleet:
        return Refusal::fleet;
    case DeviceRole::familyChild:
        if (!m_services.roles.isParentUnlocked())
            return Refusal::childLocked;
        break;
    case DeviceRole::personal:
        break;
    }
    if (m_services.isUninstallProtectionArmed && m_services.isUninstallProtectionArmed())
        return Refusal::protectionArmed;
    return Refusal::none;
}

QString DevDataEraser::refusalName() const
{
    switch (refusal()) {
    case Refusal::none:
        return {};
    case Refusal::fleet:
        return QStringLiteral("fleet");
    case Refusal::childLocked:
        return QStringLiteral("child");
    case Refusal::protectionArmed:
        return QStringLiteral("protection");
    case Refusal::alreadyErased:
        return QStringLiteral("erased");
    }
    return {};
}

DevDataEraser::Refusal DevDataEraser::eraseAndRelaunch()
{
    const Refusal now = refusal();
    if (now != Refusal::none)
        return now;
    if (!m_services.askForPin) {
        perform();
        return Refusal::none;
    }
    QPointer<DevDataEraser> self(this);
    m_services.askForPin([self] {
        // The PIN entry may have taken a while: the state is asked again.
        if (self && self->refusal() == Refusal::none)
            self->perform();
    });
    return Refusal::none;
}

void DevDataEraser::perform()
{
    m_erased = true;
    emit promptChanged();

    if (m_services.leaveOrganisation)
        m_services.leaveOrganisation();
    if (MacRelaunchRuzav* guard = m_services.relaunchGuard) {
        guard->setSessionActive(false);
        guard->setAllowsQuit(true);
    }

    // The wipe runs after the system's answers: should the application be torn down meanwhile, it is
    // dropped rather than run against services that are gone (the eraser goes before the wiper).
    QPointer<DevDataEraser> self(this);
    DataWiper* wiper = &m_services.wiper;
    const auto terminate = m_services.terminate;
    const auto wipe = [self, wiper, terminate] {
        runOnMainActor([self, wiper, terminate] {
            if (!self)
                return;
            wiper->wipeAll(true);
            wiper->relaunch();
            if (terminate)
                terminate();
        });
    };
    platform::DnsSettingsManager* dns = m_services.dnsSettingsManager;
    if (!dns) {
        wipe();
        return;
    }
    // A load error changes nothing: the removal and the wipe run anyway.
    dns->loadFromPreferences([dns, wipe](std::optional<platform::DnsSettingsError>) {
        DataWiper::removeDNSConfigurationThen(*dns, wipe);
    });
}
