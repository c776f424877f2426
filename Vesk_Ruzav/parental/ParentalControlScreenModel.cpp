/*
 * Drives the parental screen by keeping the child list, the selected device, its restriction
 * editor and the managed-phone objects in step. List and sign-in changes arrive as signals and
 * lead to one selection path, which updates the list model, then the managed model, then the
 * editor. Replacing the editor also rebuilds the managed screen objects, so these belong to the
 * current selection. The loads are coroutines that hold a QPointer to the screen and check it
 * after waiting, because the screen can be destroyed meanwhile. Without a complete environment
 * there is no list model, and the state getters report a signed-out, empty screen.
 */
#include "parental/ParentalControlScreenModel.h"

#include "account/AppIcons.h"
#include "backend/RestrictionRepository.h"
#include "lock/PinGate.h"
#include "parental/ChildDeviceRepositoryProtocol.h"
#include "parental/ParentalControlViewModel.h"
#include "session/VeskIdManager.h"

#include <QMetaObject>

namespace {

// The static local is created on first use, so it does not depend on initialization order between
// source files. The default constructor copies the value, so a later setSharedEnvironment()
// affects only screens created afterwards.
std::optional<ParentalControlScreenModel::Environment>& sharedParentalControlScreenModelEnvironment()
{
    static std::optional<ParentalControlScreenModel::Environment> environment;
    return environment;
}

// An environment that lacks any required service counts as none.
std::optional<ParentalControlScreenModel::Environment> complete(std::optional<ParentalControlScreenModel::Environment> env)
{
    // Only these five are required. The managed-devices service, PIN gate and icons may be absent,
    // and the code below tests for each or supplies a replacement.
    if (env && (!env->childDevices || !env->restrictions || !env->standardDefaults || !env->account || !env->clock))
        return std::nullopt;
    return env;
}

// The managed phone's model works with the screen's restriction repository and clock.
std::optional<ManagedDeviceModel::Environment> managedEnvironment(const std::optional<ParentalControlScreenModel::Environment>& env)
{
    if (!env || !env->managedDevices)
        return std::nullopt;
    return ManagedDeviceModel::Environment{env->managedDevices, env->restrictions, env->clock, env->trustedNow};
}

// Reloads the child's restrictions through the editor while it exists.
QCoro::Task<void> reloadEditor(QPointer<ChildDeviceControlViewModel> editor)
{
    // The pointer is taken by value, so the coroutine owns its copy; an editor that is already
    // deleted reads as null and the task finishes at once.
    if (editor)
        co_await editor->loadRestrictions();
}

QVariantMap deviceMap(const ChildDevice& device)
{
    return device.toJson().toVariantMap();
}

} // namespace

void ParentalControlScreenModel::setSharedEnvironment(std::optional<Environment> environment)
{
    sharedParentalControlScreenModelEnvironment() = std::move(environment);
}

ParentalControlScreenModel::ParentalControlScreenModel(QObject* parent)
    : ParentalControlScreenModel(sharedParentalControlScreenModelEnvironment(), parent)
{
}

ParentalControlScreenModel::ParentalControlScreenModel(std::optional<Environment> environment, QObject* parent)
    : QObject(parent)
    , m_env(complete(std::move(environment)))
    , m_managed(new ManagedDeviceModel(managedEnvironment(m_env), this))
{
    // Created before the environment check, like m_managed, so both exist even on a screen without
    // services and can be used without a null test. m_list has no such guarantee.
    m_webFlow = new ParentalWebFlow(m_env ? m_env->browserAuthFlow : nullptr, m_env ? m_env->webRoot : QUrl(),
                                    m_env ? m_env->webScheme : QString(), this);
    connect(m_webFlow, &ParentalWebFlow::selectedFlowChanged, this, &ParentalControlScreenModel::selectedWebFlowChanged);
    connect(m_webFlow, &ParentalWebFlow::ended, this, &ParentalControlScreenModel::webFlowEnded);
    connect(m_managed, &ManagedDeviceModel::deviceChanged, this, &ParentalControlScreenModel::stateChanged);
    if (!m_env)
        return;

    // The dereferences rely on complete(): an environment that gets this far has all of these
    // services.
    m_list = std::make_unique<ParentalControlViewModel>(*m_env->childDevices, *m_env->standardDefaults,
                                                        *m_env->account, *m_env->clock, m_env->signIn);
    ParentalControlViewModel* list = m_list.get();
    connect(list, &ParentalControlViewModel::childDevicesChanged, this, [this] {
        // The selection is reconciled before stateChanged goes out, so listeners read a selection
        // that matches the new list.
        childDevicesChanged();
        emit stateChanged();
    });
    for (auto signal : {&ParentalControlViewModel::isLoadingChanged, &ParentalControlViewModel::isRefreshingChanged,
                        &ParentalControlViewModel::hasLoadedOnceChanged, &ParentalControlViewModel::errorMessageChanged,
                        &ParentalControlViewModel::selectedDeviceChanged})
        connect(list, signal, this, &ParentalControlScreenModel::stateChanged);
    // After the list view model's own handler, which empties the list at a sign-out.
    connect(m_env->account, &VeskIdManager::authStateChanged, this, [this] {
        authStateChanged();
        emit stateChanged();
    });
}

ParentalControlScreenModel::~ParentalControlScreenModel()
{
    // The editor goes before the repositories it holds a reference to.
    delete m_deviceViewModel.data();
}

// ---- State ----------------------------------------------------------------------------------------------

bool ParentalControlScreenModel::isSignedIn() const
{
    return m_list && m_list->isSignedIn();
}

QString ParentalControlScreenModel::content() const
{
    if (!isSignedIn())
        return QStringLiteral("signedOut");
    // "loading" applies only until the first load has completed. A later reload keeps showing
    // "devices" or "empty" instead of replacing the content.
    if (!m_list->hasLoadedOnce() && m_list->isLoading())
        return QStringLiteral("loading");
    return m_list->childDevices().isEmpty() ? QStringLiteral("empty") : QStringLiteral("devices");
}

QList<ChildDevice> ParentalControlScreenModel::childDevices() const
{
    return m_list ? m_list->childDevices() : QList<ChildDevice>();
}

std::optional<ChildDevice> ParentalControlScreenModel::selectedDevice() const
{
    return m_list ? m_list->selectedDevice() : std::nullopt;
}

std::optional<ChildDevice> ParentalControlScreenModel::listedDevice(const QString& id) const
{
    for (const ChildDevice& device : childDevices()) {
        if (device.id == id)
            return device;
    }
    return std::nullopt;
}

QVariantList ParentalControlScreenModel::childDevicesList() const
{
    QVariantList list;
    for (const ChildDevice& device : childDevices())
        list << deviceMap(device);
    return list;
}

QString ParentalControlScreenModel::selectedDeviceId() const
{
    const std::optional<ChildDevice> device = selectedDevice();
    return device ? device->id : QString();
}

QVariantMap ParentalControlScreenModel::selectedDeviceMap() const
{
    const std::optional<ChildDevice> device = selectedDevice();
    return device ? deviceMap(*device) : QVariantMap();
}

bool ParentalControlScreenModel::selectedIsIos() const
{
    const std::optional<ChildDevice> device = selectedDevice();
    return device && device->deviceType == DeviceType::ios;
}

bool ParentalControlScreenModel::isManagedSelection() const
{
    // The presence test speaks for the selected phone because m_managed follows each selection and
    // drops its record when the id changes.
    return selectedIsIos() && m_managed->hasDevice();
}

bool ParentalControlScreenModel::isBusy() const
{
    if (m_list && m_list->isRefreshing())
        return true;
    return m_deviceViewModel && (m_deviceViewModel->isLoading() || m_deviceViewModel->isSyncing());
}

void ParentalControlScreenModel::setSelectedTab(int tab)
{
    // Valid tabs run from 0 to tabCount - 1; anything else leaves the current tab in place without
    // a signal.
    if (tab < 0 || tab >= tabCount || tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    emit selectedTabChanged();
}

QString ParentalControlScreenModel::selectedWebFlow() const
{
    // Read by name through the meta-object: renaming the property would still compile, but this
    // would then return an empty string.
    return m_webFlow->property("selectedFlow").toString();
}

bool ParentalControlScreenModel::alertShown() const
{
    return (m_list && m_list->errorMessage()) || (m_deviceViewModel && m_deviceViewModel->errorMessage());
}

QString ParentalControlScreenModel::alertMessage() const
{
    // With two errors at once the list's message wins. alertShown() tests the same two sources, so
    // a shown alert has a message source.
    if (m_list && m_list->errorMessage())
        return *m_list->errorMessage();
    if (m_deviceViewModel && m_deviceViewModel->errorMessage())
        return *m_deviceViewModel->errorMessage();
    return QString();
}

void ParentalControlScreenModel::setShowAddChildGuide(bool shown)
{
    if (shown == m_showAddChildGuide)
        return;
    m_showAddChildGuide = shown;
    emit guideChanged();
}

// ---- Selection ----------------------------------------------------------------------------------------

ChildDeviceControlViewModel* ParentalControlScreenModel::makeDeviceViewModel(const ChildDevice& device)
{
    // Needs a present environment, which callers must ensure. The new editor is a child of the
    // screen, and setDeviceViewModel() disposes of it when another takes its place.
    auto* model = new ChildDeviceControlViewModel(device, *m_env->restrictions, m_env->clock, nullptr, this);
    for (auto signal : {&ChildDeviceControlViewModel::isLoadingChanged, &ChildDeviceControlViewModel::isSyncingChanged,
                        &ChildDeviceControlViewModel::errorMessageChanged})
        connect(model, signal, this, &ParentalControlScreenModel::stateChanged);
    return model;
}

void ParentalControlScreenModel::setDeviceViewModel(ChildDeviceControlViewModel* model)
{
    if (model == m_deviceViewModel)
        return;
    ChildDeviceControlViewModel* previous = m_deviceViewModel;
    // The member is switched before the old editor is released and before any signal, so handlers
    // that read it back get the new one.
    m_deviceViewModel = model;
    if (previous) {
        previous->disconnect(this);
        // The tabs may still hold it until they follow the new one.
        previous->deleteLater();
    }
    // Rebuilt ahead of the signals below, so listeners find managed objects that match the new
    // editor. The rebuild reads selectedDevice(), so callers set the list's selection first.
    rebuildManagedScreen();
    emit deviceViewModelChanged();
    emit stateChanged();
}

void ParentalControlScreenModel::rebuildManagedScreen()
{
    // The context comes last because the screen and card were built on it; deferred deletions run
    // in the order they were posted, so it outlives both.
    for (QObject* previous : std::initializer_list<QObject*>{m_managedScreen, m_managedCard, m_managedContext}) {
        if (previous) {
            previous->disconnect(this);
            // The screen may still hold them until it follows the new ones.
            previous->deleteLater();
        }
    }
    m_managedScreen = nullptr;
    m_managedCard = nullptr;
    m_managedContext = nullptr;

    const std::optional<ChildDevice> device = selectedDevice();
    ChildDeviceControlViewModel* editor = m_deviceViewModel;
    // Any selected iOS device gets these objects, even while its record is still loading;
    // isManagedSelection() tells whether a record is there.
    if (m_env && m_env->clock && device && device->deviceType == DeviceType::ios && editor) {
        // The fallback gate is created once and reused by later rebuilds, so changing the
        // selection does not replace it.
        if (!m_env->pinGate && !m_ownPinGate)
            m_ownPinGate = new PinGate(this);
        const QPointer<ChildDeviceControlViewModel> watched(editor);
        ManagedScreenContext::Reach reach;
        reach.model = m_managed;
        reach.service = m_env->managedDevices;
        reach.icons = m_env->appIcons ? m_env->appIcons : AppIcons::shared();
        reach.pinGate = m_env->pinGate ? m_env->pinGate : m_ownPinGate;
        reach.clock = m_env->clock;
        reach.now = m_env->trustedNow;
        // Weak pointers are captured because the old context can outlive its editor for a while;
        // it then sees an empty list, and a reload does nothing.
        reach.restrictions = [watched] { return watched ? watched->restrictions() : QList<Restriction>(); };
        reach.reloadRestrictions = [watched] { return reloadEditor(watched); };
        reach.childName = device->childUserName;
        m_managedContext = new ManagedScreenContext(reach, this);
        // The editor publishes its restrictions and then tells its feature states anew.
        connect(editor, &ChildDeviceControlViewModel::featureStatesChanged, m_managedContext.data(),
                &ManagedScreenContext::notifyRestrictionsChanged);
        m_managedScreen = new ManagedDeviceScreenModel(m_managedContext, this);
        connect(m_managedScreen.data(), &ManagedDeviceScreenModel::emergencyCodesRequested, this,
                &ParentalControlScreenModel::openEmergencyCodes);
        m_managedCard = new ManagedDeviceCardModel(m_managedContext, this);
        m_managedCard->setDeviceName(device->deviceName);
        m_managedCard->setDeviceType(deviceTypeRawValue(device->deviceType));
    }
    emit managedScreenChanged();
}

void ParentalControlScreenModel::clearSelection()
{
    // The list's selection is emptied first, so the rebuild triggered by setDeviceViewModel()
    // finds no device. Needs m_list, so it may run only with an environment.
    m_list->setSelectedDevice(std::nullopt);
    m_managed->select(std::nullopt);
    setDeviceViewModel(nullptr);
}

void ParentalControlScreenModel::selectDevice(const ChildDevice& device)
{
    if (!m_env)
        return;
    // Must come before the editor is set, because the managed screen is built from
    // selectedDevice(). Otherwise it would carry the previous child's name and type.
    m_list->setSelectedDevice(device);
    // The managed model follows the new phone first, so the managed screen made for it never starts
    // from the previous phone's record.
    m_managed->select(device.deviceType == DeviceType::ios ? std::optional(device.id) : std::nullopt);
    setDeviceViewModel(makeDeviceViewModel(device));
    // Loads whatever editor is selected when the job runs (none: nothing).
    QMetaObject::invokeMethod(this, &ParentalControlScreenModel::loadSelectedRestrictions, Qt::QueuedConnection);
}

void ParentalControlScreenModel::loadSelectedRestrictions()
{
    if (m_deviceViewModel)
        m_deviceViewModel->loadRestrictions();
}

void ParentalControlScreenModel::reconcileSelection()
{
    if (!m_env)
        return;
    const std::optional<ChildDevice> selected = selectedDevice();
    // A selection missing from the list is cleared first, and the test below reads it again to
    // choose a replacement. With B selected and a new list of A and C, B is cleared and A
    // selected.
    if (selected && !listedDevice(selected->id))
        clearSelection();
    if (!selectedDevice() && !childDevices().isEmpty())
        selectDevice(childDevices().first());
}

void ParentalControlScreenModel::childDevicesChanged()
{
    const QList<ChildDevice> devices = childDevices();
    if (devices.isEmpty()) {
        clearSelection();
        return;
    }
    const std::optional<ChildDevice> selected = selectedDevice();
    if (selected) {
        // A device that is still listed keeps its editor object and only receives the fresh
        // values, so an ordinary list update neither rebuilds the managed screen nor starts a
        // load.
        if (const std::optional<ChildDevice> fresh = listedDevice(selected->id)) {
            m_list->setSelectedDevice(*fresh);
            if (m_deviceViewModel)
                m_deviceViewModel->setDevice(*fresh);
            return;
        }
    }
    reconcileSelection();
}

// wasSelected is the caller's view at the tap. A first tap selects and a tap on the selected chip
// opens its details; an id that has left the list is ignored.
void ParentalControlScreenModel::chipTapped(const QString& deviceId, bool wasSelected)
{
    const std::optional<ChildDevice> device = listedDevice(deviceId);
    if (!device)
        return;
    if (!wasSelected)
        selectDevice(*device);
    else if (!isManagedSelection())
        openDeviceDetails(*device);
}

void ParentalControlScreenModel::openDeviceDetails(const ChildDevice& device)
{
    // Checked here as well as in chipTapped(), because openSelectedDeviceDetails() arrives without
    // a check of its own.
    if (isManagedSelection())
        return;
    emit deviceDetailsRequested(deviceMap(device));
}

void ParentalControlScreenModel::openSelectedDeviceDetails()
{
    if (const std::optional<ChildDevice> device = selectedDevice())
        openDeviceDetails(*device);
}

void ParentalControlScreenModel::openEmergencyCodes()
{
    if (hasSelection())
        emit emergencyCodesRequested();
}

// ---- Loads and refreshes --------------------------------------------------------------------------------

void ParentalControlScreenModel::appear()
{
    showing();
}

QCoro::Task<void> ParentalControlScreenModel::showing()
{
    if (!isSignedIn())
        co_return;
    QPointer<ParentalControlScreenModel> self(this);
    co_await m_list->loadChildDevices();
    // Covers a load that ends without childDevicesChanged, where a missing selection would
    // otherwise stay missing.
    if (self)
        self->reconcileSelection();
}

void ParentalControlScreenModel::authStateChanged()
{
    // The pending add-child request is deliberately not touched in this branch: it outlasts
    // changes that leave the user signed out and is consumed by signedInAfterChange().
    if (!isSignedIn()) {
        m_managed->select(std::nullopt);
        // The guide leads to the add-child page of the account that was signed in: it closes with the
        // session, and a continue already pressed opens nothing.
        m_openJoinAfterGuide = false;
        setShowAddChildGuide(false);
        return;
    }
    signedInAfterChange();
}

QCoro::Task<void> ParentalControlScreenModel::signedInAfterChange()
{
    QPointer<ParentalControlScreenModel> self(this);
    co_await m_list->loadChildDevices();
    if (!self)
        co_return;
    self->reconcileSelection();
    if (self->m_pendingAddChildAfterLogin) {
        // Cleared before the guide opens, so one request opens it once and later sign-ins do not
        // bring it back.
        self->m_pendingAddChildAfterLogin = false;
        emit self->guideChanged();
        self->setShowAddChildGuide(true);
    }
}

void ParentalControlScreenModel::requestRefreshAll()
{
    // A request made while busy is dropped, not queued. refreshAll() has no such guard, so direct
    // callers can overlap a running refresh.
    if (!isBusy())
        refreshAll();
}

QCoro::Task<void> ParentalControlScreenModel::refreshAll()
{
    if (!m_env)
        co_return;
    QPointer<ParentalControlScreenModel> self(this);
    // The managed record and the list refresh side by side.
    QCoro::Task<void> managed = m_managed->refresh();
    co_await m_list->refresh();
    // The managed refresh has been running since its call, as QCoro tasks start at once; this only
    // joins it. Loads of 2 and 3 seconds thus take about 3 together, not 5.
    co_await managed;
    if (!self)
        co_return;
    if (self->hasSelection() && self->m_deviceViewModel) {
        // Read after the list refresh, which may have replaced the selection, so the restrictions
        // load for the editor that is current now.
        const QPointer<ChildDeviceControlViewModel> editor = self->m_deviceViewModel;
        co_await editor->loadRestrictions();
    }
}

void ParentalControlScreenModel::retryManagedDevice()
{
    m_managed->requestRefresh();
}

// ---- Adding a child and the family pages ------------------------------------------------------------------

void ParentalControlScreenModel::startAddChild()
{
    if (!m_env)
        return;
    if (!isSignedIn()) {
        if (!m_pendingAddChildAfterLogin) {
            // Set before signIn(), so the request is already recorded when the sign-in completes.
            // Pressing again while it is pending calls signIn() again but signals no change.
            m_pendingAddChildAfterLogin = true;
            emit guideChanged();
        }
        m_list->signIn();
        return;
    }
    setShowAddChildGuide(true);
}

void ParentalControlScreenModel::guideContinued()
{
    // Only notes the choice and closes the guide; the page opens in guideDismissed(). Closing the
    // guide without continuing leaves the flag false, so nothing opens.
    m_openJoinAfterGuide = true;
    setShowAddChildGuide(false);
}

void ParentalControlScreenModel::guideDismissed()
{
    setShowAddChildGuide(false);
    if (!m_openJoinAfterGuide)
        return;
    // Reset before the flow starts, so a second dismissal report does not open the page again.
    m_openJoinAfterGuide = false;
    m_webFlow->setSelectedFlow(ParentalWebFlowType::addChild);
}

void ParentalControlScreenModel::manageAccounts()
{
    m_webFlow->setSelectedFlow(ParentalWebFlowType::manageChildren);
}

void ParentalControlScreenModel::webFlowEnded(bool childAdded)
{
    reloadAfterWebFlow(childAdded);
}

QCoro::Task<void> ParentalControlScreenModel::reloadAfterWebFlow(bool childAdded)
{
    if (!m_env)
        co_return;
    QPointer<ParentalControlScreenModel> self(this);
    // Remembered before the wait, to tell afterwards whether the selection got another editor in
    // the meantime.
    const QPointer<ChildDeviceControlViewModel> before = m_deviceViewModel;
    if (childAdded)
        co_await m_list->waitForNewChildDevice();
    else
        co_await m_list->refresh();
    if (!self)
        co_return;
    self->reconcileSelection();
    const std::optional<ChildDevice> selected = self->selectedDevice();
    if (!selected)
        co_return;
    // A device selected since the page ended (it replaced a removed one, or the parent chose it) already
    // has a new editor loading its restrictions.
    if (!before || self->m_deviceViewModel != before)
        co_return;
    const std::optional<ChildDevice> fresh = self->listedDevice(selected->id);
    if (!fresh)
        co_return;
    // The device stays the same, so only the editor is replaced: the managed model keeps its
    // record, while setDeviceViewModel() retires the old editor and rebuilds the managed objects.
    ChildDeviceControlViewModel* editor = self->makeDeviceViewModel(*fresh);
    self->setDeviceViewModel(editor);
    co_await editor->loadRestrictions();
}

void ParentalControlScreenModel::dismissAlert()
{
    // Both sources are told, not just the one on display; otherwise dismissing the list's error
    // would at once reveal the editor's.
    if (m_list)
        m_list->setErrorMessage(std::nullopt);
    if (m_deviceViewModel)
        m_deviceViewModel->clearMessages();
}
