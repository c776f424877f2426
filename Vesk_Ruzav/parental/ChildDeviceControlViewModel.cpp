/*
 * Keeps what a parent's QML screen shows for one child device (its blocked applications, sites,
 * daily limits and feature switches) and carries edits of them to the restriction repository. A
 * load fetches the device's restrictions, and deriveState() turns them into the published lists
 * and switch states. An edit shows its result at once, awaits the write, then either reloads or
 * runs an undo and tells an error. The request methods take calls from QML, check the values, and
 * send what loosens the protection through the PIN gate before starting the coroutine. Coroutines
 * hold a QPointer across each wait and must test it before touching members again. Expiry of quick
 * blocks is judged by a trusted time source, with the clock as the fallback.
 */
#include "parental/ChildDeviceControlViewModel.h"

#include "backend/DomainName.h"
#include "backend/RestrictionRepository.h"
#include "lock/PinGate.h"
#include "parental/ParentalErrors.h"
#include "parental/ParentalTabText.h"
#include "platform/Clock.h"
#include "platform/Console.h"

#include <QPointer>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

namespace {

using AppItemKind = RestrictionRepository::AppItemKind;

// Whether the items hold a block in force of the application: not a daily limit, nor a quick block
// whose time is over at `now` (it waits only for its removal).
bool hasBlockOf(const QList<RestrictedItem>& items, const QString& packageName, const QDateTime& now)
{
    // An application may have several items, and one that counts is enough: with an expired quick
    // block beside a standing always block the answer is true, with only a daily limit it is
    // false.
    return std::any_of(items.cbegin(), items.cend(), [&](const RestrictedItem& item) {
        return item.type == RestrictedItemType::app && item.value == packageName && !item.isUsageLimit()
            && !ChildDeviceControlViewModel::isQuickBlockExpired(item, now);
    });
}

// The longest daily limit the items list for the application, in minutes; 0 when they list none.
qint64 listedLimitMinutes(const QList<RestrictedItem>& items, const QString& packageName)
{
    qint64 longest = 0;
    for (const RestrictedItem& item : items) {
        // The duration is dereferenced without a test of its own, so this relies on isUsageLimit()
        // being true only for items that have one.
        if (item.value == packageName && item.isUsageLimit())
            longest = std::max(longest, *item.duration);
    }
    return longest;
}

// One clock for the process, made at the first call and shared by the view models that are given
// none. Being a static local, it outlives them and the time sources that keep its address.
platform::Clock& systemClock()
{
    static platform::SystemClock clock;
    return clock;
}

QVariantMap installedAppMap(const InstalledApp& app)
{
    return {{QStringLiteral("packageName"), app.packageName},
            {QStringLiteral("appName"), app.appName},
            {QStringLiteral("isSystemApp"), app.isSystemApp}};
}

// Makes the form QML reads. Unset optionals become empty strings, so QML cannot tell a missing
// name or time from an empty one. scheduleFromMap() reads the same keys back, apart from
// daysSummary, which is for display only.
QVariantMap scheduleMap(const BlockSchedule& schedule)
{
    QStringList days;
    for (DayOfWeek day : schedule.daysOfWeek)
        days << dayOfWeekRawValue(day);
    return {{QStringLiteral("name"), schedule.name.value_or(QString())},
            {QStringLiteral("startTime"), schedule.startTime.value_or(QString())},
            {QStringLiteral("endTime"), schedule.endTime.value_or(QString())},
            {QStringLiteral("daysOfWeek"), days},
            {QStringLiteral("daysSummary"), schedule.daysSummary()},
            {QStringLiteral("isEnabled"), schedule.isEnabled}};
}

// Makes one list row for QML, for blocks and daily limits alike; isUsageLimit tells them apart. A
// missing duration becomes -1, so that it differs from a length of 0, and the number goes out as a
// double, the number type of JavaScript.
QVariantMap itemMap(const RestrictedItem& item)
{
    QVariantList schedules;
    for (const BlockSchedule& schedule : item.schedules)
        schedules << scheduleMap(schedule);
    return {{QStringLiteral("id"), item.id},
            {QStringLiteral("value"), item.value},
            {QStringLiteral("blockingMode"), item.blockingMode ? blockingModeRawValue(*item.blockingMode) : QString()},
            {QStringLiteral("startTimestamp"), item.startTimestamp.value_or(QString())},
            {QStringLiteral("duration"), item.duration ? double(*item.duration) : -1.0},
            {QStringLiteral("isUsageLimit"), item.isUsageLimit()},
            {QStringLiteral("name"), item.name.value_or(QString())},
            {QStringLiteral("schedules"), schedules}};
}

} // namespace

// The repository must outlive this object, and so must a clock passed in, because
// trustedNowSource() hands out functions that keep the clock's plain pointer. A null clock or gate
// is replaced here, so later code uses both without a null test.
ChildDeviceControlViewModel::ChildDeviceControlViewModel(ChildDevice device, RestrictionRepositoryProtocol& repository,
                                                         platform::Clock* clock, PinGate* pinGate, QObject* parent)
    : QObject(parent)
    , m_device(std::move(device))
    , m_repository(repository)
    , m_clock(clock ? clock : &systemClock())
    , m_pinGate(pinGate ? pinGate : new PinGate(this))
{
}

ChildDeviceControlViewModel::~ChildDeviceControlViewModel() = default;

// Only swaps the device and tells it. The lists and switch states are left as they are until
// loadRestrictions() runs, so a change of device has to be followed by a load.
void ChildDeviceControlViewModel::setDevice(ChildDevice device)
{
    if (device == m_device)
        return;
    m_device = std::move(device);
    emit deviceChanged();
}

// A feature the service sent no row for, or one asked about before the first load, reads as off.
bool ChildDeviceControlViewModel::isFeatureEnabled(const QString& featureId) const
{
    return m_featureStates.value(featureId, false);
}

bool ChildDeviceControlViewModel::isAppInstalled(const QString& packageName) const
{
    for (const InstalledApp& app : m_device.installedApps) {
        if (app.packageName == packageName)
            return true;
    }
    return false;
}

QList<InstalledApp> ChildDeviceControlViewModel::userInstalledApps() const
{
    QList<InstalledApp> apps;
    for (const InstalledApp& app : m_device.installedApps) {
        if (!app.isSystemApp)
            apps << app;
    }
    return apps;
}

// m_blockedApps holds daily limits as well as blocks, so an application with only a limit is in
// this set too. Whether an application is really blocked is answered by hasBlockItem().
QSet<QString> ChildDeviceControlViewModel::blockedPackageNames() const
{
    QSet<QString> names;
    for (const RestrictedItem& item : m_blockedApps)
        names.insert(item.value);
    return names;
}

QList<RestrictedItem> ChildDeviceControlViewModel::usageLimitItems() const
{
    QList<RestrictedItem> items;
    for (const RestrictedItem& item : m_blockedApps) {
        if (item.isUsageLimit())
            items << item;
    }
    return items;
}

QSet<QString> ChildDeviceControlViewModel::usageLimitedPackageNames() const
{
    QSet<QString> names;
    for (const RestrictedItem& item : usageLimitItems())
        names.insert(item.value);
    return names;
}

// Rebuilds the three published values from m_restrictions, replacing whatever an edit had shown
// ahead of the service's answer. Everything is built in locals first and a missing restriction
// gives an empty list, so entries that are gone from the service disappear here as well.
void ChildDeviceControlViewModel::deriveState()
{
    // Both pointers may be null, when the service has no such restriction. They are used only
    // within this call, while m_restrictions stays unchanged.
    const Restriction* appBlocker = firstRestriction(m_restrictions, QLatin1String(appBlockerFeature));
    const Restriction* siteBlocker = firstRestriction(m_restrictions, QLatin1String(siteBlockerFeature));

    QStringList urls;
    if (siteBlocker) {
        for (const RestrictedItem& item : siteBlocker->restrictedItems) {
            if (item.type == RestrictedItemType::web)
                urls << item.value;
        }
    }
    m_blockedUrls = urls;
    platform::consoleLine(QStringLiteral("[ChildDeviceControlVM] Loaded %1 blocked URLs from custom_site_blocking")
                              .arg(urls.size()));

    // Daily limits are kept in this list beside the blocks, because both are application items of
    // the same restriction. Code that means only one kind has to ask isUsageLimit().
    QList<RestrictedItem> apps;
    if (appBlocker) {
        for (const RestrictedItem& item : appBlocker->restrictedItems) {
            if (item.type == RestrictedItemType::app)
                apps << item;
        }
    }
    m_blockedApps = apps;
    platform::consoleLine(QStringLiteral("[ChildDeviceControlVM] Loaded %1 blocked apps from custom_app_blocker")
                              .arg(apps.size()));

    // The plain rows come first: a row without a feature id is skipped, an unset switch counts as
    // off, and of two rows with the same id the later one wins.
    QHash<QString, bool> states;
    for (const Restriction& restriction : m_restrictions) {
        if (restriction.featureId)
            states.insert(*restriction.featureId, restriction.isEnable.value_or(false));
    }
    // A whole-application block is on exactly when one of its packages is blocked in the application
    // blocker while that is switched on: a daily limit of the application is no block, a block the
    // switched-off blocker keeps is not in force, and the feature's own row does not count.
    const bool blockerOn = appBlocker && appBlocker->isEnable.value_or(false);
    QSet<QString> blockedPackages;
    for (const RestrictedItem& item : apps) {
        if (blockerOn && !item.isUsageLimit())
            blockedPackages.insert(item.value);
    }
    // Runs after the rows were copied, so that the value worked out here overwrites the feature's
    // own row. For a feature with two packages, one blocked package is enough to show it on; if
    // the blocker is off, blockedPackages is empty and every such feature shows off.
    for (const FeatureConfig& feature : ParentalFeatureCatalog::all()) {
        if (!feature.isAppBlocking())
            continue;
        const bool on = std::any_of(feature.packageNames.cbegin(), feature.packageNames.cend(),
                                    [&](const QString& package) { return blockedPackages.contains(package); });
        states.insert(feature.featureId, on);
        if (on)
            platform::consoleLine(
                QStringLiteral("[ChildDeviceControlVM] Feature %1 is enabled (its application is blocked in "
                               "custom_app_blocker)")
                    .arg(feature.featureId));
    }
    m_featureStates = states;

    // The signals come after all three members are set, so a slot that reads another list from
    // within one of them sees the same load. Unlike the setters below, these are emitted even if
    // nothing changed.
    emit blockedUrlsChanged();
    emit blockedAppsChanged();
    emit featureStatesChanged();
}

void ChildDeviceControlViewModel::clearMessages()
{
    if (m_errorMessage) {
        m_errorMessage.reset();
        emit errorMessageChanged();
    }
    if (m_successMessage) {
        m_successMessage.reset();
        emit successMessageChanged();
    }
}

// ---- Messages and published lists -----------------------------------------------------------------

void ChildDeviceControlViewModel::setSyncing(bool syncing)
{
    if (m_isSyncing == syncing)
        return;
    m_isSyncing = syncing;
    emit isSyncingChanged();
}

// An empty optional clears the message. An unchanged value emits nothing, so the edits clear the
// error when they start, which lets the same text be told again if they fail again.
void ChildDeviceControlViewModel::setErrorMessage(std::optional<QString> message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = std::move(message);
    emit errorMessageChanged();
}

// The edits do not clear this message when they start. It stays until clearMessages() or a
// different text, and the same success twice in a row emits one signal.
void ChildDeviceControlViewModel::setSuccessMessage(QString message)
{
    if (m_successMessage == message)
        return;
    m_successMessage = std::move(message);
    emit successMessageChanged();
}

void ChildDeviceControlViewModel::setFeatureState(const QString& featureId, bool on)
{
    // The lookup distinguishes a missing id from one that is off: setting an unknown feature to
    // false still stores it and emits, while value() with a default would have treated it as
    // unchanged.
    const auto it = m_featureStates.constFind(featureId);
    if (it != m_featureStates.cend() && it.value() == on)
        return;
    m_featureStates.insert(featureId, on);
    emit featureStatesChanged();
}

void ChildDeviceControlViewModel::setBlockedApps(QList<RestrictedItem> apps)
{
    // Compares whole items, so a new item for the same application, with another id or duration,
    // counts as a change and reaches the views.
    if (m_blockedApps == apps)
        return;
    m_blockedApps = std::move(apps);
    emit blockedAppsChanged();
}

void ChildDeviceControlViewModel::setBlockedUrls(QStringList urls)
{
    if (m_blockedUrls == urls)
        return;
    m_blockedUrls = std::move(urls);
    emit blockedUrlsChanged();
}

// ---- Trusted time ---------------------------------------------------------------------------------

namespace {

// The source shared by all view models of the process. It is empty until setSharedTrustedNow()
// fills it, and an empty function must not be called, which is why trustedNowSource() tests it.
std::function<QDateTime()>& sharedTrustedNow()
{
    static std::function<QDateTime()> source;
    return source;
}

// Gives the instant in UTC with whole seconds: 14:30:05.730 at two hours ahead of UTC ends in
// 12:30:05Z. The fraction is cut off, not rounded, so a start time never lies after the instant it
// was made from.
QString isoSeconds(const QDateTime& instant)
{
    QDateTime utc = instant.toUTC();
    utc.setTime(QTime(utc.time().hour(), utc.time().minute(), utc.time().second()));
    return utc.toString(Qt::ISODate);
}

// The id of a row made here. It lasts until the next successful load, when deriveState() puts the
// service's items in its place.
QString newItemId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// The source for this view model alone. An empty function takes it away again, and the shared
// source or the clock then answers.
void ChildDeviceControlViewModel::setTrustedNow(std::function<QDateTime()> trustedNow)
{
    m_trustedNow = std::move(trustedNow);
}

void ChildDeviceControlViewModel::setSharedTrustedNow(std::function<QDateTime()> trustedNow)
{
    sharedTrustedNow() = std::move(trustedNow);
}

// Chooses in the order own source, shared source, clock. The function is returned by value and its
// fallback keeps the clock, not this object, so an edit may carry it into the repository and call
// it there even after the view model is gone.
std::function<QDateTime()> ChildDeviceControlViewModel::trustedNowSource() const
{
    if (m_trustedNow)
        return m_trustedNow;
    if (sharedTrustedNow())
        return sharedTrustedNow();
    platform::Clock* clock = m_clock;
    return [clock] { return clock->now(); };
}

QDateTime ChildDeviceControlViewModel::trustedNow() const
{
    return trustedNowSource()();
}

// True from the very minute the block ends: started at 10:00 with 30 minutes it is still in force
// at 10:29:59 and expired at 10:30:00. Another mode, a missing start or length, an unreadable
// start or an invalid time all count as not expired, so in doubt the block stays.
bool ChildDeviceControlViewModel::isQuickBlockExpired(const std::optional<BlockingMode>& mode,
                                                      const std::optional<QString>& start,
                                                      const std::optional<qint64>& duration, const QDateTime& now)
{
    if (mode != BlockingMode::quick || !start || !duration || !now.isValid())
        return false;
    // The tabs' reading of a start time, so that a row counts down exactly the blocks that expire here.
    const std::optional<QDateTime> begin = ParentalTabs::parseStartTimestamp(*start);
    if (!begin)
        return false;
    // The end in milliseconds since the epoch; a length that does not fit never ends.
    constexpr qint64 msPerMinute = 60'000;
    // Signed overflow is undefined in C++, hence the checked built-ins of GCC and Clang. The
    // product stops fitting above 153722867280912 minutes; without the check such a length could
    // wrap to an end in the past and lift the block.
    qint64 length = 0;
    qint64 end = 0;
    if (__builtin_mul_overflow(*duration, msPerMinute, &length)
        || __builtin_add_overflow(begin->toMSecsSinceEpoch(), length, &end))
        return false;
    return now.toMSecsSinceEpoch() >= end;
}

bool ChildDeviceControlViewModel::isQuickBlockExpired(const RestrictedItem& item, const QDateTime& now)
{
    return isQuickBlockExpired(item.blockingMode, item.startTimestamp, item.duration, now);
}

// ---- Loading --------------------------------------------------------------------------------------

QCoro::Task<void> ChildDeviceControlViewModel::loadRestrictions()
{
    // The view model may be destroyed while the request is under way. The coroutine goes on
    // regardless, and this pointer, null by then, is how it notices.
    QPointer<ChildDeviceControlViewModel> self(this);
    // A newer load supersedes this one: whatever this one's request brings is then dropped.
    const quint64 generation = ++m_loadGeneration;
    // A load that supersedes another finds the flag already set and emits nothing, so the views
    // see one unbroken loading period.
    if (!m_isLoading) {
        m_isLoading = true;
        emit isLoadingChanged();
    }
    setErrorMessage(std::nullopt);
    // A copy in the coroutine's own frame, so the id stays valid and unchanged through the wait
    // even if setDevice() is called meanwhile.
    const QString deviceId = m_device.id;
    std::optional<QList<Restriction>> answer;
    std::exception_ptr failure;
    // Both the call and the wait are inside the try, so an exception from either ends up in
    // failure. It is handled below, after the check that this object still exists.
    try {
        auto call = m_repository.fetchRestrictions(deviceId);
        answer = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    // The pointer has to be tested first, since the generation is read from this object. If load 1
    // is answered after load 2 began, it finds 1 against 2 and leaves without touching
    // m_isLoading, which load 2 will clear.
    if (!self || generation != m_loadGeneration)
        co_return;
    if (answer) {
        m_restrictions = std::move(*answer);
        deriveState();
        platform::consoleLine(QStringLiteral("[ChildDeviceControlVM] Loaded %1 restrictions for device: %2")
                                  .arg(m_restrictions.size())
                                  .arg(m_device.deviceName));
    } else if (isCancellation(failure)) {
        // A cancelled load shows no error and keeps the lists as they were; the loading flag is
        // still cleared below.
        platform::consoleLine(QStringLiteral("[ChildDeviceControlVM] Load restrictions cancelled: %1")
                                  .arg(parentalErrorDescription(failure)));
    } else {
        setErrorMessage(parentalErrorDescription(failure));
        platform::consoleLine(QStringLiteral("[ChildDeviceControlVM] Error loading restrictions: %1")
                                  .arg(parentalErrorDescription(failure)));
    }
    // Both flags hold their new values before either is told: whoever hears the load end sees it loaded.
    const bool firstAnswer = answer && !m_hasLoadedRestrictions;
    m_hasLoadedRestrictions = m_hasLoadedRestrictions || firstAnswer;
    m_isLoading = false;
    if (firstAnswer)
        emit hasLoadedRestrictionsChanged();
    emit isLoadingChanged();
}

// ---- Feature switches -----------------------------------------------------------------------------

QCoro::Task<void> ChildDeviceControlViewModel::toggleFeature(QString featureId, bool enabled)
{
    // Empty for an id the catalog does not have. Such a feature skips the check for an installed
    // application and is written by its id alone.
    const std::optional<FeatureConfig> feature = ParentalFeatureCatalog::feature(featureId);
    // Only an Android child reports its installed applications; on every other device the list says
    // nothing about what is there, so the check would refuse blocks that are needed.
    // The application counts as there when any of its packages is (WhatsApp comes in two).
    const auto anyInstalled = [this](const QStringList& packages) {
        return std::any_of(packages.cbegin(), packages.cend(),
                           [this](const QString& package) { return isAppInstalled(package); });
    };
    if (enabled && feature && feature->isAppBlocking() && m_device.deviceType == DeviceType::android
        && !anyInstalled(feature->packageNames)) {
        setErrorMessage(tr("The app is not installed on the child device"));
        platform::consoleLine(
            QStringLiteral("[ChildDeviceControlVM] The application of %1 is not installed on the child device")
                .arg(featureId));
        // Nothing is written in this case. The switch is shown on and goes back to off after the
        // delay, so that the control in the view, already moved by the user, gets a change to
        // follow.
        setFeatureState(featureId, true);
        // The handle is kept per feature: refusals of two features run side by side, while a
        // second refusal of the same feature replaces the first one's handle.
        m_flipBacks[featureId] = m_clock->singleShot(flipBackDelay, [this, featureId] {
            setFeatureState(featureId, false);
        });
        co_return;
    }
    auto call = applyFeatureToggle(featureId, feature, enabled);
    co_await std::move(call);
}

// Shows the new state first, then writes it, and turns it back if the write fails or is refused.
// Unlike the edits of the lists it does not reload afterwards, so on success the state shown is
// the one set here.
QCoro::Task<void> ChildDeviceControlViewModel::applyFeatureToggle(QString featureId,
                                                                  std::optional<FeatureConfig> feature, bool enabled)
{
    QPointer<ChildDeviceControlViewModel> self(this);
    setSyncing(true);
    setErrorMessage(std::nullopt);
    // A flip back left from an earlier refusal is dropped before the new state is shown, as it
    // belongs to a switch position that no longer counts.
    m_flipBacks.erase(featureId);
    setFeatureState(featureId, enabled);

    bool stored = false;
    std::exception_ptr failure;
    try {
        const QStringList ids = deviceIds();
        // Three ways to write: an id unknown to the catalog goes by the id alone, a
        // whole-application block needs the feature's packages and so passes the whole config, and
        // any other known feature just has its row set.
        QCoro::Task<bool> write = !feature ? m_repository.toggleFeature(ids, featureId, enabled)
            : feature->isAppBlocking()     ? m_repository.toggleAppBlocking(ids, *feature, enabled)
                                           : m_repository.setFeatureEnabled(ids, featureId, enabled, std::nullopt);
        stored = co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // Goes back to the opposite of what was asked, not to a remembered value, which assumes
        // that the call really was a change of the switch.
        setFeatureState(featureId, !enabled);
        setErrorMessage(parentalErrorDescription(failure));
        platform::consoleLine(QStringLiteral("[ChildDeviceControlVM] Error toggling feature: %1")
                                  .arg(parentalErrorDescription(failure)));
    } else if (stored) {
        setSuccessMessage(enabled ? tr("Feature enabled") : tr("Feature disabled"));
    } else {
        // The service answered but did not store the change. There is no exception to describe
        // here, so a fixed text is shown.
        setFeatureState(featureId, !enabled);
        setErrorMessage(tr("Failed to update feature"));
    }
    setSyncing(false);
}

// ---- Edits ----------------------------------------------------------------------------------------

QCoro::Task<ChildDeviceControlViewModel::WriteOutcome> ChildDeviceControlViewModel::outcomeOf(QCoro::Task<bool> write)
{
    // Turns a thrown exception into a value, so that callers can check their QPointer before they
    // react to it. Three results are possible: stored, refused (not stored and no failure) and
    // failed (failure set).
    WriteOutcome outcome;
    try {
        outcome.stored = co_await std::move(write);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// The common end of an edit. A failure undoes, tells the error and stops without a reload; a
// refusal undoes, reloads and then tells the refusal; a stored edit tells its success and reloads.
// Each path clears the syncing flag if this object still exists. The caller must have checked that
// it does before calling.
QCoro::Task<void> ChildDeviceControlViewModel::finishEdit(WriteOutcome outcome, std::function<void()> undo,
                                                          EditTexts texts)
{
    QPointer<ChildDeviceControlViewModel> self(this);
    if (outcome.failure) {
        failEdit(outcome.failure, undo, texts.errorLog);
        co_return;
    }
    if (outcome.stored) {
        setSuccessMessage(texts.success);
        if (!texts.successLog.isEmpty())
            platform::consoleLine(texts.successLog);
    } else {
        // The undo has to come before the reload. Run afterwards, it would put the old snapshot
        // over the list the service has just sent.
        undo();
    }
    co_await loadRestrictions();
    if (!self)
        co_return;
    // The reload starts by clearing the error shown: a refusal is told once it has ended.
    if (!outcome.stored)
        setErrorMessage(texts.refusal);
    setSyncing(false);
}

// Awaits the write and hands its outcome to finishEdit(), for edits whose texts are known before
// the write. An edit whose refusal text depends on what the write found uses outcomeOf() and
// finishEdit() itself.
QCoro::Task<void> ChildDeviceControlViewModel::writeEdit(QCoro::Task<bool> write, std::function<void()> undo,
                                                         EditTexts texts)
{
    QPointer<ChildDeviceControlViewModel> self(this);
    auto reading = outcomeOf(std::move(write));
    // The undo functions capture this as a plain pointer, so they may run only after the check
    // that follows the wait.
    const WriteOutcome outcome = co_await std::move(reading);
    if (!self)
        co_return;
    auto ending = finishEdit(outcome, std::move(undo), std::move(texts));
    co_await std::move(ending);
}

void ChildDeviceControlViewModel::failEdit(const std::exception_ptr& failure, const std::function<void()>& undo,
                                           const QString& errorLog)
{
    // The undo comes first, so that a view hearing the error already sees the former list. No
    // reload follows a failure, which makes this the state that stays.
    undo();
    setErrorMessage(parentalErrorDescription(failure));
    platform::consoleLine(errorLog + parentalErrorDescription(failure));
    setSyncing(false);
}

// Builds the row shown while the write is under way. It is not what is sent: the repository's edit
// makes its own item from the same values.
RestrictedItem ChildDeviceControlViewModel::localItem(const QString& packageName, std::optional<BlockingMode> mode,
                                                      std::optional<qint64> duration,
                                                      QList<BlockSchedule> schedules) const
{
    RestrictedItem item;
    item.id = newItemId();
    item.type = RestrictedItemType::app;
    item.value = packageName;
    item.blockingMode = mode;
    // Only a quick block runs from a moment, so only it gets a start time. Without one
    // isQuickBlockExpired() would never find it over.
    if (mode == BlockingMode::quick)
        item.startTimestamp = isoSeconds(trustedNow());
    item.duration = duration;
    item.schedules = std::move(schedules);
    return item;
}

bool ChildDeviceControlViewModel::hasBlockItem(const QString& packageName) const
{
    return hasBlockOf(m_blockedApps, packageName, trustedNow());
}

InstalledApp ChildDeviceControlViewModel::installedAppNamed(const QString& packageName) const
{
    for (const InstalledApp& app : m_device.installedApps) {
        if (app.packageName == packageName)
            return app;
    }
    // An application missing from the device's report can still have a limit. Its package name
    // then stands in for the display name.
    return InstalledApp{packageName, packageName, false};
}

// Adds a site in up to two writes: first the site blocker's switch, if it is off, then the site
// itself. Neither a text that names no host nor a site already listed reaches the service.
QCoro::Task<void> ChildDeviceControlViewModel::addBlockedUrl(QString url)
{
    QPointer<ChildDeviceControlViewModel> self(this);
    const QString typed = url.trimmed();
    // The site is stored as its host; a text that names none changes nothing (not even the switch).
    const std::optional<QString> host = validatedDomain(typed);
    if (typed.isEmpty() || typed.contains(QLatin1Char(' ')) || !host) {
        setErrorMessage(tr("Please enter a valid URL"));
        co_return;
    }
    const QString trimmed = *host;
    // Sites are compared without regard to case, so Example.com is refused when example.com is
    // listed.
    const QString lowered = trimmed.toLower();
    for (const QString& blocked : std::as_const(m_blockedUrls)) {
        if (blocked.toLower() == lowered) {
            setErrorMessage(tr("This URL is already blocked"));
            co_return;
        }
    }
    setSyncing(true);
    setErrorMessage(std::nullopt);
    setBlockedUrls(m_blockedUrls + QStringList{trimmed});
    // Takes out only the site added here instead of restoring a snapshot, so other changes made to
    // the list during the wait survive.
    const auto undo = [this, trimmed] {
        QStringList urls = m_blockedUrls;
        urls.removeAll(trimmed);
        setBlockedUrls(urls);
    };
    const QString errorLog = QStringLiteral("[ChildDeviceControlVM] Error adding blocked URL: ");
    const QString feature = QLatin1String(siteBlockerFeature);
    const EditTexts texts{tr("URL added to blocked list"),
                          QStringLiteral("[ChildDeviceControlVM] Successfully added blocked URL: ") + trimmed,
                          tr("Failed to add URL"), errorLog};
    if (!isFeatureEnabled(feature)) {
        // The switch first: a refused or failed switch ends the edit before the site is written.
        auto switching = outcomeOf(m_repository.toggleFeature(deviceIds(), feature, true));
        const WriteOutcome switched = co_await std::move(switching);
        if (!self)
            co_return;
        if (switched.failure || !switched.stored) {
            auto ending = finishEdit(switched, undo, texts);
            co_await std::move(ending);
            co_return;
        }
        // From here on the switch is stored, and the undo leaves it alone: if writing the site
        // fails, the blocker stays on, as it is at the service.
        setFeatureState(feature, true);
    }
    auto call = writeEdit(m_repository.addBlockedUrl(deviceIds(), trimmed), undo, texts);
    co_await std::move(call);
}

// The site goes from the shown list at once, and the edit removes it from the items the repository
// reads. The blocker's switch is not part of this edit, so it stays on even when the last site is
// removed.
QCoro::Task<void> ChildDeviceControlViewModel::removeBlockedUrl(QString url)
{
    setSyncing(true);
    setErrorMessage(std::nullopt);
    // Taken before the change, as the undo puts the whole list back, which also keeps the site's
    // place in it.
    const QStringList before = m_blockedUrls;
    QStringList urls = m_blockedUrls;
    urls.removeAll(url);
    setBlockedUrls(urls);
    RestrictionEdit edit;
    // Captures the url by value, because the repository calls this function later, on the items it
    // works with.
    edit.editItems = [url](QList<RestrictedItemInput> items) {
        return RestrictionRepository::removeWebItems(std::move(items), url);
    };
    auto call = writeEdit(
        m_repository.updateRestrictionItems(deviceIds(), QLatin1String(siteBlockerFeature), std::nullopt, edit),
        [this, before] { setBlockedUrls(before); },
        {tr("URL removed from blocked list"),
         QStringLiteral("[ChildDeviceControlVM] Successfully removed blocked URL: ") + url, tr("Failed to remove URL"),
         QStringLiteral("[ChildDeviceControlVM] Error removing blocked URL: ")});
    co_await std::move(call);
}

// Blocks an application and switches the application blocker on in the same edit. The block is
// checked twice: against the list shown here, then against the service's list when the edit runs.
QCoro::Task<void> ChildDeviceControlViewModel::blockApp(QString packageName, BlockingMode mode,
                                                        std::optional<qint64> durationMinutes)
{
    setSyncing(true);
    setErrorMessage(std::nullopt);
    // A daily limit of the same application is no block: the block goes beside it.
    if (hasBlockItem(packageName)) {
        setErrorMessage(tr("App is already blocked"));
        // This return skips finishEdit(), which would otherwise clear the flag, so it is cleared
        // here.
        setSyncing(false);
        co_return;
    }
    // Both old values have to be read before the list and the switch are changed below, or the
    // undo would restore the new state.
    const QList<RestrictedItem> before = m_blockedApps;
    const bool blockerWasOn = isFeatureEnabled(QLatin1String(appBlockerFeature));
    const RestrictedItem item = localItem(packageName, mode, durationMinutes, {});
    setBlockedApps(m_blockedApps + QList<RestrictedItem>{item});
    setFeatureState(QLatin1String(appBlockerFeature), true);
    const std::function<QDateTime()> now = trustedNowSource();
    RestrictionEdit edit;
    // Judged again on the service's own list: a block there (not yet seen here) is never replaced, or a
    // quick block could end a standing one without the PIN.
    auto blocked = std::make_shared<bool>(false);
    // The flag is shared because the lambda runs as a copy inside the edit. A plain bool captured
    // by value would be set in that copy only, and the refusal text below would never learn why
    // nothing was written.
    edit.shouldSkip = [packageName, blocked, now](const std::optional<Restriction>& restriction) {
        *blocked = restriction && hasBlockOf(restriction->restrictedItems, packageName, now());
        return *blocked;
    };
    // The time is asked for when the edit runs, not when it is built, so a wait before the write
    // does not shorten a quick block.
    edit.editItems = [packageName, mode, durationMinutes, now](QList<RestrictedItemInput> items) {
        return RestrictionRepository::putAppItem(std::move(items), packageName, mode, durationMinutes, std::nullopt,
                                                 now());
    };
    QPointer<ChildDeviceControlViewModel> self(this);
    auto writing =
        outcomeOf(m_repository.updateRestrictionItems(deviceIds(), QLatin1String(appBlockerFeature), true, edit));
    const WriteOutcome outcome = co_await std::move(writing);
    if (!self)
        co_return;
    // An edit that turned the switch on has to take that back too; if the blocker was on before,
    // the undo leaves it on.
    const auto undo = [this, before, blockerWasOn] {
        setBlockedApps(before);
        setFeatureState(QLatin1String(appBlockerFeature), blockerWasOn);
    };
    // Reads the shared flag only now, after the write, which is why this method does not use
    // writeEdit() with texts fixed beforehand.
    auto ending = finishEdit(outcome, undo,
                             {tr("App blocked successfully"), QStringLiteral("[ChildDeviceControlVM] Successfully blocked app"),
                              *blocked ? tr("App is already blocked") : tr("Failed to block app"),
                              QStringLiteral("[ChildDeviceControlVM] Error blocking app: ")});
    co_await std::move(ending);
}

// Gives the application a scheduled block, or turns its block into an always block when the list
// of schedules is empty. There is no check for an existing block, since replacing one is the
// purpose; requestUpdateAppSchedules() asks the PIN for that case.
QCoro::Task<void> ChildDeviceControlViewModel::updateAppSchedules(QString packageName, QList<BlockSchedule> schedules)
{
    setSyncing(true);
    setErrorMessage(std::nullopt);
    const BlockingMode mode = schedules.isEmpty() ? BlockingMode::always : BlockingMode::schedule;
    const QList<RestrictedItem> before = m_blockedApps;
    RestrictedItem item = localItem(packageName, mode, std::nullopt, schedules);
    QList<RestrictedItem> apps = m_blockedApps;
    // The application's block is replaced (keeping its identity); a daily limit beside it stays.
    const auto existing = std::find_if(apps.begin(), apps.end(), [&](const RestrictedItem& entry) {
        return entry.value == packageName && !entry.isUsageLimit();
    });
    // With the old id the row remains the same entry at the same place; a new application is added
    // at the end.
    if (existing != apps.end()) {
        item.id = existing->id;
        *existing = item;
    } else {
        apps << item;
    }
    const bool blockerWasOn = isFeatureEnabled(QLatin1String(appBlockerFeature));
    setBlockedApps(apps);
    setFeatureState(QLatin1String(appBlockerFeature), true);
    // No schedules are sent as an unset value rather than as an empty list, in step with the
    // always mode chosen above.
    std::optional<QList<BlockSchedule>> sent;
    if (!schedules.isEmpty())
        sent = schedules;
    const std::function<QDateTime()> now = trustedNowSource();
    RestrictionEdit edit;
    edit.editItems = [packageName, mode, sent, now](QList<RestrictedItemInput> items) {
        return RestrictionRepository::putAppItem(std::move(items), packageName, mode, std::nullopt, sent, now());
    };
    auto call = writeEdit(
        m_repository.updateRestrictionItems(deviceIds(), QLatin1String(appBlockerFeature), true, edit),
        [this, before, blockerWasOn] {
            setBlockedApps(before);
            setFeatureState(QLatin1String(appBlockerFeature), blockerWasOn);
        },
        {schedules.isEmpty() ? tr("App blocked (always)") : tr("Schedule updated successfully"),
         QStringLiteral("[ChildDeviceControlVM] Successfully updated app schedules"), tr("Failed to update schedule"),
         QStringLiteral("[ChildDeviceControlVM] Error updating app schedules: ")});
    co_await std::move(call);
}

// Removes every block of the application but keeps its daily limit: an application with an always
// block and a limit of 60 minutes keeps the limit. The list shown here and the service's items are
// filtered by the same rule, so the reload should bring no surprise.
QCoro::Task<void> ChildDeviceControlViewModel::unblockApp(QString packageName)
{
    setSyncing(true);
    setErrorMessage(std::nullopt);
    const QList<RestrictedItem> before = m_blockedApps;
    QList<RestrictedItem> apps;
    for (const RestrictedItem& item : before) {
        if (item.value != packageName || item.isUsageLimit())
            apps << item;
    }
    setBlockedApps(apps);
    RestrictionEdit edit;
    edit.editItems = [packageName](QList<RestrictedItemInput> items) {
        return RestrictionRepository::removeAppItems(std::move(items), packageName, AppItemKind::block);
    };
    auto call = writeEdit(
        m_repository.updateRestrictionItems(deviceIds(), QLatin1String(appBlockerFeature), std::nullopt, edit),
        [this, before] { setBlockedApps(before); },
        {tr("App unblocked successfully"), QStringLiteral("[ChildDeviceControlVM] Successfully unblocked app"),
         tr("Failed to unblock app"), QStringLiteral("[ChildDeviceControlVM] Error unblocking app: ")});
    co_await std::move(call);
}

// The counterpart of unblockApp(): the daily limits of the application go and its blocks stay. The
// limit feature's switch is not touched, even when no limit is left.
QCoro::Task<void> ChildDeviceControlViewModel::removeUsageLimit(QString packageName)
{
    setSyncing(true);
    setErrorMessage(std::nullopt);
    const QList<RestrictedItem> before = m_blockedApps;
    QList<RestrictedItem> apps;
    for (const RestrictedItem& item : before) {
        if (item.value != packageName || !item.isUsageLimit())
            apps << item;
    }
    setBlockedApps(apps);
    RestrictionEdit edit;
    edit.editItems = [packageName](QList<RestrictedItemInput> items) {
        return RestrictionRepository::removeAppItems(std::move(items), packageName, AppItemKind::usageLimit);
    };
    auto call = writeEdit(
        m_repository.updateRestrictionItems(deviceIds(), QLatin1String(appBlockerFeature), std::nullopt, edit),
        [this, before] { setBlockedApps(before); },
        {tr("Usage limit removed"), QStringLiteral("[ChildDeviceControlVM] Successfully removed a usage limit"),
         tr("Failed to remove usage limit"), QStringLiteral("[ChildDeviceControlVM] Error removing usage limit: ")});
    co_await std::move(call);
}

// Sets or changes a daily limit in up to two writes: the limit feature's switch, if it is off,
// then the item in the application blocker. The order matters, because a refused switch ends the
// edit before an item is written.
QCoro::Task<void> ChildDeviceControlViewModel::setUsageLimit(InstalledApp app, qint64 minutes)
{
    QPointer<ChildDeviceControlViewModel> self(this);
    const QString packageName = app.packageName;
    // A limit never takes a block's place: the parent unblocks the application first. A limit already
    // listed beside the block is changed as any other.
    if (hasBlockItem(packageName) && listedLimitMinutes(m_blockedApps, packageName) == 0) {
        setErrorMessage(tr("This app is blocked. Unblock it before setting a time limit."));
        co_return;
    }
    // Both refusals stand before setSyncing(true), so they can return without clearing it.
    if (minutes < 1) {
        setErrorMessage(tr("Choose a valid time limit"));
        co_return;
    }
    setSyncing(true);
    setErrorMessage(std::nullopt);
    const QList<RestrictedItem> before = m_blockedApps;
    QList<RestrictedItem> apps;
    // Every limit listed for the application is left out before the new one is added, so several
    // old ones are reduced to one. Its blocks are kept.
    for (const RestrictedItem& item : before) {
        if (item.value != packageName || !item.isUsageLimit())
            apps << item;
    }
    // An always item with a duration is how a daily limit is represented, and this is why
    // requestBlockApp() refuses a duration for an always block.
    apps << localItem(packageName, BlockingMode::always, minutes, {});
    setBlockedApps(apps);
    const QString feature = QLatin1String(usageLimitFeature);
    // The switch shows on at once; until the service has stored it on, an undo turns it back.
    auto switchShownOnly = std::make_shared<bool>(!isFeatureEnabled(feature));
    // The undo shares the flag instead of copying its value. Before the switch is stored it
    // restores the rows and the switch; afterwards it restores only the rows, as the service
    // already has the feature on.
    const auto undo = [this, before, feature, switchShownOnly] {
        setBlockedApps(before);
        if (*switchShownOnly)
            setFeatureState(feature, false);
    };
    const QString errorLog = QStringLiteral("[ChildDeviceControlVM] Error setting usage limit: ");
    const QString refusal = tr("Failed to set usage limit");
    if (*switchShownOnly) {
        setFeatureState(feature, true);
        auto switching = outcomeOf(m_repository.toggleFeature(deviceIds(), feature, true));
        const WriteOutcome switched = co_await std::move(switching);
        if (!self)
            co_return;
        // The success texts are left empty, because this outcome is either a failure or a refusal
        // and finishEdit() does not use them then.
        if (switched.failure || !switched.stored) {
            auto ending = finishEdit(switched, undo, {{}, {}, refusal, errorLog});
            co_await std::move(ending);
            co_return;
        }
        *switchShownOnly = false;
    }
    // Judged again on the service's own list: a block there (not yet seen here) stops the write.
    auto blocked = std::make_shared<bool>(false);
    const std::function<QDateTime()> now = trustedNowSource();
    RestrictionEdit edit;
    // The same rule as at the start, applied to the service's items: a block without a limit stops
    // the write, while a block beside a limit of 30 minutes lets that limit be changed.
    edit.shouldSkip = [packageName, blocked, now](const std::optional<Restriction>& restriction) {
        *blocked = restriction && hasBlockOf(restriction->restrictedItems, packageName, now())
            && listedLimitMinutes(restriction->restrictedItems, packageName) == 0;
        return *blocked;
    };
    edit.editItems = [packageName, minutes, now](QList<RestrictedItemInput> items) {
        return RestrictionRepository::putAppItem(std::move(items), packageName, BlockingMode::always, minutes,
                                                 std::nullopt, now());
    };
    const QString success = tr("Set %1/day limit for %2")
                                .arg(formatLimitDuration(minutes), app.appName.isEmpty() ? packageName : app.appName);
    // The row's switch governs its blocks only, so it is left as it is (a row made here is made switched off).
    auto writing = outcomeOf(
        m_repository.updateRestrictionItems(deviceIds(), QLatin1String(appBlockerFeature), std::nullopt, edit));
    const WriteOutcome outcome = co_await std::move(writing);
    if (!self)
        co_return;
    // The empty second text means that a success is not written to the console.
    auto ending = finishEdit(outcome, undo,
                             {success, {},
                              *blocked ? tr("This app is blocked. Unblock it before setting a time limit.")
                                       : refusal,
                              errorLog});
    co_await std::move(ending);
}

QCoro::Task<void> ChildDeviceControlViewModel::updateUsageLimit(QString packageName, qint64 minutes)
{
    // Only the package name is known here, so the display name for the success message is looked
    // up first. Otherwise a change is the same as setting the limit.
    auto call = setUsageLimit(installedAppNamed(packageName), minutes);
    co_await std::move(call);
}

QCoro::Task<void> ChildDeviceControlViewModel::disableUsageLimits()
{
    QPointer<ChildDeviceControlViewModel> self(this);
    const QString feature = QLatin1String(usageLimitFeature);
    setSyncing(true);
    setErrorMessage(std::nullopt);
    // The former state is remembered instead of assumed to be on, so an undo leaves a feature that
    // was already off as it was.
    const bool wasOn = isFeatureEnabled(feature);
    setFeatureState(feature, false);
    // Only the switch is written: the limits stay in the application blocker and come back with it.
    bool stored = false;
    std::exception_ptr failure;
    try {
        auto call = m_repository.toggleFeature(deviceIds(), feature, false);
        stored = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        setFeatureState(feature, wasOn);
        setErrorMessage(parentalErrorDescription(failure));
        platform::consoleLine(QStringLiteral("[ChildDeviceControlVM] Error disabling usage limit blocker: %1")
                                  .arg(parentalErrorDescription(failure)));
        setSyncing(false);
        co_return;
    }
    // A refused write is undone before the reload and told after it, since loadRestrictions()
    // clears the error when it starts.
    if (stored)
        setSuccessMessage(tr("Screen time limits disabled"));
    else
        setFeatureState(feature, wasOn);
    co_await loadRestrictions();
    if (!self)
        co_return;
    if (!stored)
        setErrorMessage(tr("Failed to update feature"));
    setSyncing(false);
}

// Drops the quick blocks whose time is over with a single edit, however many there are. A cheap
// check of the list shown here comes first, so calling this often costs no request while nothing
// has run out.
QCoro::Task<void> ChildDeviceControlViewModel::removeExpiredQuickBlocks()
{
    const std::function<QDateTime()> now = trustedNowSource();
    // One reading for the whole list, so that all rows are judged at the same instant.
    const QDateTime seenNow = now();
    QList<RestrictedItem> kept;
    for (const RestrictedItem& item : std::as_const(m_blockedApps)) {
        if (!isQuickBlockExpired(item, seenNow))
            kept << item;
    }
    // Nothing here has run out: nothing is asked of the service.
    if (kept.size() == m_blockedApps.size())
        co_return;

    QPointer<ChildDeviceControlViewModel> self(this);
    setSyncing(true);
    setErrorMessage(std::nullopt);
    const QList<RestrictedItem> before = m_blockedApps;
    setBlockedApps(kept);

    // Judged on the service's list as the edit reads it, at the trusted time of that reading: one write
    // drops every quick block that has run out; with none left to drop nothing is written.
    struct Judgement {
        // Invalid until the repository's reading sets it; the edit below uses that to see whether
        // the time has been taken. The structure is shared by both functions of the edit and by
        // the code after the wait.
        QDateTime now;
        bool nothingExpired = false;
    };
    auto judgement = std::make_shared<Judgement>();
    const auto expired = [judgement](const RestrictedItemInput& item) {
        return item.type == RestrictedItemType::app
            && isQuickBlockExpired(item.blockingMode, item.startTimestamp, item.duration, judgement->now);
    };
    RestrictionEdit edit;
    // Takes the time once and keeps it for editItems. If each function asked for its own time, a
    // block ending between the two calls could be skipped by one and removed by the other.
    edit.shouldSkip = [judgement, now](const std::optional<Restriction>& restriction) {
        judgement->now = now();
        judgement->nothingExpired = !restriction
            || std::none_of(restriction->restrictedItems.cbegin(), restriction->restrictedItems.cend(),
                            [&](const RestrictedItem& item) {
                                return item.type == RestrictedItemType::app
                                    && isQuickBlockExpired(item, judgement->now);
                            });
        return judgement->nothingExpired;
    };
    edit.editItems = [judgement, now, expired](QList<RestrictedItemInput> items) {
        // Makes sure there is a valid time to judge by if this function is called without
        // shouldSkip having run before it.
        if (!judgement->now.isValid())
            judgement->now = now();
        items.removeIf(expired);
        return items;
    };
    // Counted on the list shown here and used only for the log; the number removed at the service
    // may differ.
    const qsizetype count = before.size() - kept.size();
    bool stored = false;
    std::exception_ptr failure;
    try {
        auto call =
            m_repository.updateRestrictionItems(deviceIds(), QLatin1String(appBlockerFeature), std::nullopt, edit);
        stored = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    const auto undo = [this, before] { setBlockedApps(before); };
    if (failure) {
        failEdit(failure, undo, QStringLiteral("[ChildDeviceControlVM] Error removing expired quick blocks: "));
        co_return;
    }
    // Three cases besides a failure. Stored: success. Nothing expired at the service: the rows
    // stay away and no error is told, since the service had nothing to remove. Refused with
    // expired blocks still there: the rows come back.
    if (stored) {
        setSuccessMessage(tr("App unblocked successfully"));
        platform::consoleLine(
            QStringLiteral("[ChildDeviceControlVM] Removed %1 expired quick block(s) in one edit").arg(count));
    } else if (!judgement->nothingExpired) {
        undo();
    }
    co_await loadRestrictions();
    if (!self)
        co_return;
    // Told after the reload, which would have cleared it, and not when there was simply nothing to
    // remove.
    if (!stored && !judgement->nothingExpired)
        setErrorMessage(tr("Failed to unblock app"));
    setSyncing(false);
}

// ---- From QML ---------------------------------------------------------------------------------------

namespace {

// "HH:mm" with an hour 00-23 and a minute 00-59.
bool isClockTime(const QString& text)
{
    // 09:30 and 23:59 match; 9:30 and 24:00 do not. The anchors are \A and \z because $ would also
    // accept a line break at the end. The pattern is static, so it is built only once.
    static const QRegularExpression pattern(QStringLiteral("\\A([01][0-9]|2[0-3]):[0-5][0-9]\\z"));
    return pattern.match(text).hasMatch();
}

// A schedule from QML: {name, startTime, endTime, daysOfWeek: [raw], isEnabled}. Nothing when a time is
// not "HH:mm", a day is not a raw value, or there is no day.
std::optional<BlockSchedule> scheduleFromMap(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    BlockSchedule schedule;
    const QString name = map.value(QStringLiteral("name")).toString();
    if (!name.isEmpty())
        schedule.name = name;
    const QString start = map.value(QStringLiteral("startTime")).toString();
    const QString end = map.value(QStringLiteral("endTime")).toString();
    // Only the form is checked, not which time comes first, so a schedule from 22:00 to 06:00 is
    // accepted.
    if (!isClockTime(start) || !isClockTime(end))
        return std::nullopt;
    schedule.startTime = start;
    schedule.endTime = end;
    // Anything that is not a list gives no days here and is refused below. One unknown day refuses
    // the whole schedule instead of storing it with a day missing.
    for (const QVariant& day : map.value(QStringLiteral("daysOfWeek")).toList()) {
        const std::optional<DayOfWeek> parsed = dayOfWeekFromRawValue(day.toString());
        if (!parsed)
            return std::nullopt;
        schedule.daysOfWeek << *parsed;
    }
    if (schedule.daysOfWeek.isEmpty())
        return std::nullopt;
    // A map without this key gives an enabled schedule.
    schedule.isEnabled = map.value(QStringLiteral("isEnabled"), true).toBool();
    return schedule;
}

} // namespace

// Runs the work through the PIN gate. The view model may be gone when the gate calls back, so the
// lambda tests the QPointer and passes the object in; work should use that reference and not
// capture this.
void ChildDeviceControlViewModel::behindPin(std::function<void(ChildDeviceControlViewModel&)> work)
{
    QPointer<ChildDeviceControlViewModel> self(this);
    m_pinGate->run([self, work = std::move(work)] {
        if (self)
            work(*self);
    });
}

// The returned task is dropped on purpose here and in the other requests: a QCoro coroutine starts
// when called and runs to its end without it. This is also why the coroutines take their
// parameters by value, as the caller's strings may be gone after the first wait.
void ChildDeviceControlViewModel::requestLoadRestrictions() { loadRestrictions(); }

void ChildDeviceControlViewModel::requestToggleFeature(const QString& featureId, bool enabled)
{
    if (featureId.isEmpty()) {
        setErrorMessage(tr("Failed to update feature"));
        return;
    }
    // Switching a protection on needs no PIN; switching it off does.
    if (enabled) {
        toggleFeature(featureId, true);
        return;
    }
    behindPin([featureId](ChildDeviceControlViewModel& model) { model.toggleFeature(featureId, false); });
}

// Another blocked site only tightens the protection, so no PIN is asked, while removing one goes
// through the gate.
void ChildDeviceControlViewModel::requestAddBlockedUrl(const QString& url) { addBlockedUrl(url); }

void ChildDeviceControlViewModel::requestRemoveBlockedUrl(const QString& url)
{
    behindPin([url](ChildDeviceControlViewModel& model) { model.removeBlockedUrl(url); });
}

void ChildDeviceControlViewModel::requestBlockApp(const QString& packageName, const QString& mode,
                                                  int durationMinutes)
{
    // Empty when QML sends a word that is no mode; the request is then refused like one without a
    // package name.
    const std::optional<BlockingMode> parsed = blockingModeFromRawValue(mode);
    std::optional<qint64> duration;
    bool valid = !packageName.isEmpty() && parsed;
    if (valid && *parsed == BlockingMode::quick) {
        // A quick block needs its length; an always block has none (with one it would be a daily limit);
        // a scheduled block comes with its schedules (requestUpdateAppSchedules).
        valid = durationMinutes > 0;
        // Set even when the length is not valid, which does no harm because the check below
        // returns before it is used. Quick with 30 passes and quick with 0 is refused; always with
        // 0 passes and always with 30 is refused.
        duration = durationMinutes;
    } else if (valid) {
        valid = *parsed == BlockingMode::always && durationMinutes <= 0;
    }
    if (!valid) {
        setErrorMessage(tr("Choose an app and how to block it"));
        return;
    }
    blockApp(packageName, *parsed, duration);
}

void ChildDeviceControlViewModel::requestUpdateAppSchedules(const QString& packageName, const QVariantList& schedules)
{
    // All schedules are read before anything is started, so one bad entry refuses the whole
    // request. An empty list is accepted and leads to an always block.
    QList<BlockSchedule> parsed;
    for (const QVariant& value : schedules) {
        const std::optional<BlockSchedule> schedule = scheduleFromMap(value);
        if (!schedule) {
            setErrorMessage(tr("Choose a valid schedule"));
            return;
        }
        parsed << *schedule;
    }
    if (packageName.isEmpty()) {
        setErrorMessage(tr("Choose an app and how to block it"));
        return;
    }
    // Changing the schedule of a block in force may open the application: that asks the PIN, as an
    // unblock does; a new block does not.
    if (hasBlockItem(packageName)) {
        behindPin([packageName, parsed](ChildDeviceControlViewModel& model) {
            model.updateAppSchedules(packageName, parsed);
        });
        return;
    }
    updateAppSchedules(packageName, parsed);
}

void ChildDeviceControlViewModel::requestUnblockApp(const QString& packageName)
{
    behindPin([packageName](ChildDeviceControlViewModel& model) { model.unblockApp(packageName); });
}

void ChildDeviceControlViewModel::requestSetUsageLimit(const QString& packageName, int minutes)
{
    if (packageName.isEmpty() || minutes < 1) {
        setErrorMessage(tr("Choose a valid time limit"));
        return;
    }
    // Setting a limit the application already has to a longer one loosens it: the PIN, as for a change.
    const qint64 current = listedLimitMinutes(m_blockedApps, packageName);
    // From 30 to 60 minutes asks the PIN; from 60 to 30 does not. With no limit listed the current
    // value is 0, and a first limit of any length needs no PIN.
    if (current > 0 && minutes > current) {
        behindPin([packageName, minutes](ChildDeviceControlViewModel& model) {
            // The name is looked up when the work runs, on the model the gate's callback passes
            // in, so it comes from the device as it is by then.
            model.setUsageLimit(model.installedAppNamed(packageName), minutes);
        });
        return;
    }
    setUsageLimit(installedAppNamed(packageName), minutes);
}

void ChildDeviceControlViewModel::requestUpdateUsageLimit(const QString& packageName, int minutes)
{
    if (packageName.isEmpty() || minutes < 1) {
        setErrorMessage(tr("Choose a valid time limit"));
        return;
    }
    // A longer daily limit loosens the protection: it asks the PIN, as removing the limit does.
    const qint64 current = listedLimitMinutes(m_blockedApps, packageName);
    if (current > 0 && minutes > current) {
        behindPin([packageName, minutes](ChildDeviceControlViewModel& model) {
            model.updateUsageLimit(packageName, minutes);
        });
        return;
    }
    updateUsageLimit(packageName, minutes);
}

void ChildDeviceControlViewModel::requestRemoveUsageLimit(const QString& packageName)
{
    // Taking a limit away loosens the protection whatever its length, so there is no comparison as
    // there is for a change.
    behindPin([packageName](ChildDeviceControlViewModel& model) { model.removeUsageLimit(packageName); });
}

void ChildDeviceControlViewModel::requestDisableUsageLimits()
{
    behindPin([](ChildDeviceControlViewModel& model) { model.disableUsageLimits(); });
}

// Needs no PIN, because only blocks whose time is over are removed and nothing still in force is
// loosened.
void ChildDeviceControlViewModel::requestRemoveExpiredQuickBlocks() { removeExpiredQuickBlocks(); }

// 45 gives 45m, 120 gives 2h and 90 gives 1.5h. Other lengths are rounded to a tenth of an hour,
// so 100 gives 1.7h and 61 gives 1.0h.
QString ChildDeviceControlViewModel::formatLimitDuration(qint64 minutes)
{
    if (minutes < 60)
        return QStringLiteral("%1m").arg(minutes);
    if (minutes % 60 == 0)
        return QStringLiteral("%1h").arg(minutes / 60);
    return QString::asprintf("%.1fh", double(minutes) / 60.0);
}

QVariantMap ChildDeviceControlViewModel::deviceMap() const
{
    QVariantList apps;
    for (const InstalledApp& app : m_device.installedApps)
        apps << installedAppMap(app);
    return {{QStringLiteral("id"), m_device.id},
            {QStringLiteral("uniqueDeviceId"), m_device.uniqueDeviceId},
            {QStringLiteral("deviceName"), m_device.deviceName},
            {QStringLiteral("deviceType"), deviceTypeRawValue(m_device.deviceType)},
            {QStringLiteral("childUserName"), m_device.childUserName},
            {QStringLiteral("childUserEmail"), m_device.childUserEmail.value_or(QString())},
            {QStringLiteral("dnsUrl"), m_device.dnsUrl.value_or(QString())},
            {QStringLiteral("installedApps"), apps}};
}

// QML cannot read the hash directly, so it is copied into a map with the feature ids as keys. A
// feature without an entry is undefined in QML, not false.
QVariantMap ChildDeviceControlViewModel::featureStatesMap() const
{
    QVariantMap map;
    for (auto it = m_featureStates.cbegin(); it != m_featureStates.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// Contains blocks and daily limits together, in the order of m_blockedApps; usageLimitItemsList()
// gives the limits alone.
QVariantList ChildDeviceControlViewModel::blockedAppsList() const
{
    QVariantList list;
    for (const RestrictedItem& item : m_blockedApps)
        list << itemMap(item);
    return list;
}

QVariantList ChildDeviceControlViewModel::usageLimitItemsList() const
{
    QVariantList list;
    for (const RestrictedItem& item : usageLimitItems())
        list << itemMap(item);
    return list;
}

// Each name once, in the order of its first item: an application with both a block and a limit
// appears a single time. The set from blockedPackageNames() holds the same names but has no fixed
// order, which would make a view's rows jump.
QStringList ChildDeviceControlViewModel::blockedPackageNamesList() const
{
    QStringList names;
    for (const RestrictedItem& item : m_blockedApps) {
        if (!names.contains(item.value))
            names << item.value;
    }
    return names;
}

// Keeps the order of the items and leaves out repeated names, for an application that has more
// than one limit listed.
QStringList ChildDeviceControlViewModel::usageLimitedPackageNamesList() const
{
    QStringList names;
    for (const RestrictedItem& item : usageLimitItems()) {
        if (!names.contains(item.value))
            names << item.value;
    }
    return names;
}

// System applications are left out here, whereas deviceMap() lists every reported application with
// its isSystemApp mark.
QVariantList ChildDeviceControlViewModel::userInstalledAppsList() const
{
    QVariantList list;
    for (const InstalledApp& app : userInstalledApps())
        list << installedAppMap(app);
    return list;
}
