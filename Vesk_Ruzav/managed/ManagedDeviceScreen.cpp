/*
 * Derives what the parent's device screen shows from the context's record, restrictions and time,
 * and turns the parent's taps into policy edits and page changes. Most getters compute on reading
 * from record() or policy(); a record change, a restriction change or the repeating timer leads to
 * reevaluate(), which tells the screen to read again. Edits end in editPolicy() and so in
 * ManagedDeviceModel, but those that weaken protection first pass the context's behindPin(). A
 * level picked in a sheet waits in m_afterSheet until sheetDismissed() runs it. Page changes all
 * go through push(), which replaces the page's model.
 */
#include "managed/ManagedDeviceScreen.h"

#include "account/AppIcons.h"
#include "managed/ManagedBlockerModel.h"
#include "managed/ManagedLocationModel.h"
#include "managed/ManagedDeviceModel.h"
#include "managed/ManagedDeviceSheets.h"
#include "managed/ManagedRule.h"
#include "managed/ManagedScreenContext.h"
#include "platform/Clock.h"

namespace {

using Kind = ManagedDevice::LocationNote::Kind;

QString noteKey(Kind kind)
{
    switch (kind) {
    case Kind::updated:
        // The trailing space is part of the text; this is the one kind for which locationAge()
        // gives an age.
        return QStringLiteral("Updated ");
    case Kind::off:
        return QStringLiteral("Off");
    case Kind::permission:
        return QStringLiteral("Needs permission on the child's device");
    case Kind::precise:
        return QStringLiteral("Turn on Precise Location on the child's device");
    case Kind::update:
        return QStringLiteral("Waiting for the child's device. If this stays, update Vesk Redav there.");
    case Kind::empty:
        return QStringLiteral("No location yet");
    }
    return {};
}

} // namespace

ManagedDeviceScreenModel::ManagedDeviceScreenModel(ManagedScreenContext* context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    Q_ASSERT(context);
    // Default page makers, used until setPageFactories() replaces them. The owner passed in
    // becomes the new model's parent.
    m_blockerFactory = [](ManagedScreenContext* screenContext, BlockKind kind, QObject* owner) -> QObject* {
        return new ManagedBlockerModel(screenContext, kind, owner);
    };
    m_locationFactory = [](ManagedScreenContext* screenContext, QObject* owner) -> QObject* {
        return new ManagedLocationModel(screenContext, owner);
    };
    if (ManagedDeviceModel* devices = model()) {
        connect(devices, &ManagedDeviceModel::deviceChanged, this, [this] {
            loadIcons();
            reevaluate();
        });
    }
    // Restrictions affect the rule counts but not the app list, so the icons are not looked at
    // again.
    connect(context, &ManagedScreenContext::restrictionsChanged, this, &ManagedDeviceScreenModel::reevaluate);
    // Ages grow and rules come into and go out of force without any signal, so a timer has to ask
    // for a new reading.
    m_tick = context->clock().repeating(tickInterval, [this] { reevaluate(); });
    loadIcons();
    // Fills the rule counts once, so they are right before the first signal or beat arrives.
    reevaluate();
}

ManagedDeviceScreenModel::~ManagedDeviceScreenModel() = default;

// Can answer null, and callers have to check for it.
ManagedDeviceModel* ManagedDeviceScreenModel::model() const
{
    return m_context ? m_context->model() : nullptr;
}

PinGate* ManagedDeviceScreenModel::pinGate() const
{
    return m_context ? m_context->pinGate() : nullptr;
}

// The pointer leads into the model's own optional and holds only until the model replaces or
// clears its record. Use it at once; don't keep it for a callback or past a call that edits the
// policy.
const ManagedDevice* ManagedDeviceScreenModel::record() const
{
    const ManagedDeviceModel* devices = model();
    if (!devices || !devices->record())
        return nullptr;
    return &*devices->record();
}

// Null without a record and also for a record that has no policy. The limit on how long record()'s
// pointer may be used applies here too.
const ManagedDevice::Policy* ManagedDeviceScreenModel::policy() const
{
    const ManagedDevice* device = record();
    return device && device->policy ? &*device->policy : nullptr;
}

// Asks for a policy as well as the record's own enrolled state. The sheets and pages open only
// when this holds.
bool ManagedDeviceScreenModel::isEnrolled() const
{
    const ManagedDevice* device = record();
    return device && device->isEnrolled() && device->policy;
}

QString ManagedDeviceScreenModel::levelKey() const
{
    const ManagedDevice::Policy* current = policy();
    return current ? current->level : QString();
}

QString ManagedDeviceScreenModel::levelLabel() const
{
    return ManagedDeviceSheets::levelLabel(levelKey());
}

QVariantList ManagedDeviceScreenModel::setupStepList() const
{
    QVariantList list;
    const ManagedDevice* device = record();
    // Without a record a default-constructed one stands in, so the list is built the same way
    // before the first load; pendingCount() does likewise.
    for (const ManagedDeviceSheets::SetupStep& step : ManagedDeviceSheets::setupSteps(device ? *device : ManagedDevice()))
        list.append(QVariantMap{{QStringLiteral("title"), step.title},
                                {QStringLiteral("detail"), step.detail},
                                {QStringLiteral("on"), step.on}});
    return list;
}

int ManagedDeviceScreenModel::pendingCount() const
{
    const ManagedDevice* device = record();
    return ManagedDeviceSheets::pendingCount(device ? *device : ManagedDevice());
}

bool ManagedDeviceScreenModel::paused() const
{
    const ManagedDevice::Policy* current = policy();
    return current && current->paused;
}

// There is no separate flag for this: installs count as blocked when the store app's id is among
// the blocked apps.
bool ManagedDeviceScreenModel::installsBlocked() const
{
    const ManagedDevice::Policy* current = policy();
    return current && current->blockedApps.contains(QLatin1String(storeAppId));
}

QString ManagedDeviceScreenModel::locationNote() const
{
    const ManagedDevice* device = record();
    // A missing record reads as "off", here and in locationKey(), so the two agree.
    return ManagedDevice::LocationNote::kindName(device ? device->locationNote().kind : Kind::off);
}

QString ManagedDeviceScreenModel::locationKey() const
{
    const ManagedDevice* device = record();
    return noteKey(device ? device->locationNote().kind : Kind::off);
}

QVariantMap ManagedDeviceScreenModel::locationAge() const
{
    const ManagedDevice* device = record();
    if (!device || !m_context)
        return {};
    const ManagedDevice::LocationNote note = device->locationNote();
    if (note.kind != Kind::updated)
        return {};
    return ManagedDeviceSheets::ageSince(note.at, m_context->now(), ManagedDeviceSheets::Presentation::numeric).toMap();
}

bool ManagedDeviceScreenModel::locationNeedsAction() const
{
    const ManagedDevice* device = record();
    if (!device)
        return false;
    const Kind kind = device->locationNote().kind;
    // The kinds that wait for something on the child's phone; updated, off and empty ask nothing
    // of the parent.
    return kind == Kind::permission || kind == Kind::precise || kind == Kind::update;
}

QVariantList ManagedDeviceScreenModel::levelList() const
{
    const ManagedDevice::Policy* current = policy();
    QVariantList list;
    for (const ManagedDeviceSheets::Level& level : ManagedDeviceSheets::levels())
        list.append(QVariantMap{{QStringLiteral("key"), level.key},
                                {QStringLiteral("title"), level.title},
                                {QStringLiteral("subtitle"), level.subtitle},
                                {QStringLiteral("selected"), current && current->level == level.key}});
    // Without a policy, or with a level that matches no key, no entry is marked as selected.
    return list;
}

QVariantMap ManagedDeviceScreenModel::lastReport() const
{
    const ManagedDevice* device = record();
    if (!device || !device->lastPollAt || !m_context)
        return {};
    return ManagedDeviceSheets::ageSince(*device->lastPollAt, m_context->now(), ManagedDeviceSheets::Presentation::named)
        .toMap();
}

QString ManagedDeviceScreenModel::page() const
{
    // The blocker is tested first, though the callers of push() never set both.
    if (m_blocker)
        return QStringLiteral("blocker");
    if (m_showLocation)
        return QStringLiteral("location");
    return QStringLiteral("device");
}

QString ManagedDeviceScreenModel::blockerKindText() const
{
    if (!m_blocker)
        return {};
    return *m_blocker == BlockKind::apps ? QStringLiteral("apps") : QStringLiteral("websites");
}

// Affects pages opened later, not the one on screen. With an empty factory the page still changes,
// but its model stays null.
void ManagedDeviceScreenModel::setPageFactories(BlockerPageFactory blocker, LocationPageFactory location)
{
    m_blockerFactory = std::move(blocker);
    m_locationFactory = std::move(location);
}

ManagedDeviceScreenModel::Counts ManagedDeviceScreenModel::countRules(BlockKind kind) const
{
    const ManagedDevice* device = record();
    if (!device || !m_context)
        return {};
    // Time and zone are read once, so all rows are built and judged at the same moment.
    const QDateTime now = m_context->now();
    const QTimeZone zone = m_context->zone();
    const QList<ManagedRule> rows = ManagedRule::rows(kind, m_context->restrictions(), *device, now);
    Counts counts{int(rows.size()), 0};
    // Five rules of which two apply now give {5, 2}; a rule outside its hours still counts in the
    // first number.
    for (const ManagedRule& rule : rows)
        counts.inForce += ManagedRule::isInForce(rule, now, zone) ? 1 : 0;
    return counts;
}

void ManagedDeviceScreenModel::reevaluate()
{
    // The counts are stored, not derived on reading, so both must be renewed before the signal
    // makes the screen read them.
    m_apps = countRules(BlockKind::apps);
    m_websites = countRules(BlockKind::websites);
    // Everything on the overview is derived on reading; the beat only asks the screen to read again.
    emit overviewChanged();
}

void ManagedDeviceScreenModel::loadIcons()
{
    const ManagedDevice* device = record();
    QStringList ids;
    if (device && device->apps) {
        for (const ManagedDevice::App& app : *device->apps)
            ids.append(app.id);
    }
    // Record changes are frequent, for example on each policy edit, so an unchanged list of ids
    // ends here. The comparison includes order: the same apps in another order are loaded again.
    if (m_iconKey == ids)
        return;
    m_iconKey = ids;
    // The context's own icon loader comes first, with the shared one as the fallback.
    AppIcons* icons = m_context && m_context->icons() ? m_context->icons() : AppIcons::shared();
    if (icons)
        icons->load(ids);
}

void ManagedDeviceScreenModel::openSheet(const QString& sheet)
{
    if (!isEnrolled())
        return;
    // Only these two names are accepted; anything else from the caller leaves the present sheet as
    // it is.
    if (sheet != QLatin1String("level") && sheet != QLatin1String("permissions"))
        return;
    if (m_sheet == sheet)
        return;
    m_sheet = sheet;
    emit sheetChanged();
}

// Only notes the choice and closes the sheet. The level is applied from sheetDismissed(), so a PIN
// request does not start while the sheet is still up.
void ManagedDeviceScreenModel::chooseLevel(const QString& key)
{
    const ManagedDevice::Policy* current = policy();
    // Picking the level already in force also drops a different choice that was still waiting.
    if (current && current->level == key)
        m_afterSheet = nullptr;
    else
        m_afterSheet = [this, key] { applyLevel(key); };
    if (!m_sheet.isEmpty()) {
        m_sheet.clear();
        emit sheetChanged();
    }
}

void ManagedDeviceScreenModel::sheetDismissed()
{
    if (!m_sheet.isEmpty()) {
        m_sheet.clear();
        emit sheetChanged();
    }
    // Emptied before the call, so a choice runs once even if dismissal is reported again, and the
    // call itself may set a new one.
    const std::function<void()> after = std::exchange(m_afterSheet, nullptr);
    if (after)
        after();
}

// The returned task is not awaited: QCoro starts it at once, and the outcome shows through the
// model's record, saving and failure state. While another write runs, the edit is refused without
// a message.
void ManagedDeviceScreenModel::editPolicy(std::function<void(ManagedDevice::Policy&)> change)
{
    if (ManagedDeviceModel* devices = model())
        devices->setLevel(std::move(change));
}

void ManagedDeviceScreenModel::setPaused(bool paused)
{
    const auto change = [paused](ManagedDevice::Policy& policy) { policy.paused = paused; };
    // Resuming the internet weakens the protection; without a record it counts as resuming.
    const ManagedDevice::Policy* current = policy();
    // Pausing goes straight through, and so does a resume when the record says nothing is paused,
    // which then changes nothing. A resume from a real pause falls to the PIN below.
    if (paused || (current && !current->paused)) {
        editPolicy(change);
        return;
    }
    runBehindPin(change);
}

void ManagedDeviceScreenModel::runBehindPin(std::function<void(ManagedDevice::Policy&)> change)
{
    if (!m_context)
        return;
    // The PIN answer may come after this screen is gone, and the QPointer turns the edit into
    // nothing then. If it does run, it applies to the policy held at that moment, not the one at
    // the tap.
    QPointer<ManagedDeviceScreenModel> self(this);
    m_context->behindPin([self, change = std::move(change)] {
        if (self)
            self->editPolicy(change);
    });
}

void ManagedDeviceScreenModel::setAppInstallsBlocked(bool blocked)
{
    const QString store = QString::fromLatin1(storeAppId);
    if (blocked) {
        editPolicy([store](ManagedDevice::Policy& policy) {
            // Appending only when absent keeps the id from appearing twice and makes a repeated
            // tap an edit without a change, which the model does not send.
            if (!policy.blockedApps.contains(store))
                policy.blockedApps.append(store);
        });
        return;
    }
    if (!m_context)
        return;
    QPointer<ManagedDeviceScreenModel> self(this);
    // Unblocking loosens the protection, so it waits for the PIN. It takes out every occurrence of
    // the store's id and leaves the other blocked apps alone.
    m_context->behindPin([self, store] {
        if (self)
            self->editPolicy([store](ManagedDevice::Policy& policy) { policy.blockedApps.removeAll(store); });
    });
}

void ManagedDeviceScreenModel::applyLevel(const QString& key)
{
    const auto change = [key](ManagedDevice::Policy& policy) { policy.level = key; };
    // The level's strength: a key outside the three known levels counts as "off".
    const auto strength = [](const QString& level) {
        if (level == QLatin1String("high"))
            return 3;
        if (level == QLatin1String("medium"))
            return 2;
        if (level == QLatin1String("low"))
            return 1;
        return 0;
    };
    const ManagedDevice::Policy* current = policy();
    // From low to high, 3 >= 1 is written directly; from high to medium, 2 < 3 needs the PIN. A
    // target of "off" or an unknown key gives 0 and needs it whatever the current level is.
    const int to = strength(key);
    // "off" and any lower level weaken the protection; without a record any change might.
    if (to > 0 && current && to >= strength(current->level)) {
        editPolicy(change);
        return;
    }
    runBehindPin(change);
}

// The single place where the page changes; with neither argument set it returns to the device
// overview and makes no model.
void ManagedDeviceScreenModel::push(std::optional<BlockKind> blocker, bool location)
{
    // Deleted later rather than at once, because the call may come from a handler that is still
    // using the old page's model.
    if (m_pageModel)
        m_pageModel->deleteLater();
    m_pageModel = nullptr;
    m_blocker = blocker;
    m_showLocation = location;
    if (blocker && m_blockerFactory)
        m_pageModel = m_blockerFactory(m_context, *blocker, this);
    else if (location && m_locationFactory)
        m_pageModel = m_locationFactory(m_context, this);
    // Emitted last, so a handler finds the page name, the blocker kind and the page model already
    // matching each other.
    emit pageChanged();
}

// An unknown kind changes nothing, so the current page and its model stay.
void ManagedDeviceScreenModel::openBlocker(const QString& kind)
{
    if (!isEnrolled())
        return;
    if (kind == QLatin1String("apps"))
        push(BlockKind::apps, false);
    else if (kind == QLatin1String("websites"))
        push(BlockKind::websites, false);
}

void ManagedDeviceScreenModel::openLocation()
{
    if (!isEnrolled())
        return;
    push(std::nullopt, true);
}

void ManagedDeviceScreenModel::back()
{
    // Already on the overview: nothing to close, and no signal is sent.
    if (!m_blocker && !m_showLocation)
        return;
    push(std::nullopt, false);
}

// Holds no page state for the codes; it passes the request on to whoever is connected, and does so
// without the enrolled check the other pages have.
void ManagedDeviceScreenModel::openEmergencyCodes()
{
    emit emergencyCodesRequested();
}
