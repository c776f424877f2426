/*
 * Keeps the rows, totals and today's figures that the mindful pause screen shows, and checks the
 * person's rights before changing a setting. The constructor reads only the reset choice; rows and
 * figures stay empty until the first reload, which policy notices and a return to the application
 * repeat. A reset choice takes one of two routes: the local store, or on a parent-unlocked Mac the
 * parent's writer, whose answer arrives through a callback. Without a context the getters give
 * empty or default values and the actions refuse.
 */
#include "mindful-pause/MindfulPauseHomeViewModel.h"

#include "mindful-pause/MindfulPauseSetupModel.h"

#include <QQmlEngine>

#include "account/DeviceRoleState.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "ui-kit/DisplayFormat.h"
#include "watchers/WebMindfulPause.h"

#include <QGuiApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace MindfulScreenTexts;

MindfulPauseHomeViewModel::MindfulPauseHomeViewModel(QObject* parent)
    : MindfulPauseHomeViewModel(MindfulScreensContext::shared(), parent)
{
}

MindfulPauseHomeViewModel::MindfulPauseHomeViewModel(MindfulScreensContext* context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    if (!m_context)
        return;
    // Runs the work at once when the notice arrives on this object's own thread, and otherwise
    // queues it there. Queued work is dropped if the object is destroyed first.
    const auto onGuiThread = [this](auto work) { QMetaObject::invokeMethod(this, work, Qt::AutoConnection); };
    m_policyObserver = m_context->defaultCenter().addObserver(QString::fromLatin1(policyChangedNotification),
                                                              [this, onGuiThread](const platform::Notification&) {
                                                                  onGuiThread([this] { reload(); });
                                                              });
    m_setupObserver = m_context->defaultCenter().addObserver(QString::fromLatin1(openSetupNotification),
                                                             [this, onGuiThread](const platform::Notification&) {
                                                                 onGuiThread([this] { openSetup(); });
                                                             });
    if (DeviceRoleState* roles = m_context->roleState()) {
        connect(roles, &DeviceRoleState::canChangeSettingsChanged, this, &MindfulPauseHomeViewModel::rightsChanged);
        connect(roles, &DeviceRoleState::isParentUnlockedChanged, this, &MindfulPauseHomeViewModel::rightsChanged);
        // A role change sends reloaded without reading the rows again; orgTitle asks the context
        // at each call and so follows the new role.
        connect(roles, &DeviceRoleState::roleChanged, this, &MindfulPauseHomeViewModel::reloaded);
    }
    // The parent's unlock answers the question.
    connect(this, &MindfulPauseHomeViewModel::rightsChanged, this, [this] {
        // rightsChanged also comes when rights are lost, so the question is withdrawn only if
        // changes are allowed now.
        if (canChangeSettings())
            setAskingParent(false);
    });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                reload();
        });
    }
    // Assigned directly instead of through setReset, because nothing can be connected to
    // resetChanged during construction.
    m_resetSeconds = nearestResetSeconds();
}

void MindfulPauseHomeViewModel::reload()
{
    if (!m_context)
        return;
    const MindfulScreensContext::Core& core = m_context->core();
    m_apps.clear();
    const QHash<QString, MindfulPauseStats::Totals> perApp = core.totalsByApp();
    // A tracked item without totals still gets its row, because value() then returns a default
    // Totals.
    for (const QString& key : core.trackedApps()) {
        m_apps << QVariantMap{{QStringLiteral("key"), key},
                              {QStringLiteral("name"), m_context->displayName(key)},
                              {QStringLiteral("minutesText"), minutesText(perApp.value(key).minutes)}};
    }

    const OrgMindfulPause::Policy policy = m_context->org().policy();
    QStringList keys = policy.apps.keys();
    // Sorted so that the rows keep one order from reload to reload, whatever order the policy's
    // container yields.
    std::sort(keys.begin(), keys.end());
    m_orgApps.clear();
    for (const QString& key : keys) {
        // A policy key that is not valid gets no row, and removeManaged, which looks at the rows,
        // then refuses it as well.
        if (core.isValidKey(key))
            m_orgApps << orgRow(key, policy);
    }

    setReset(nearestResetSeconds());
    m_totals = core.totals(std::nullopt, std::nullopt);
    m_today = core.today();
    // Sent last, so that listeners find rows, totals and today's figures from the same reading.
    emit reloaded();
}

QVariantMap MindfulPauseHomeViewModel::orgRow(const QString& key, const OrgMindfulPause::Policy& policy) const
{
    // A policy length below 1 is shown as 1, the same lower bound the coordinator applies when it
    // presents the pause.
    const qint64 pauseSeconds = policy.pauseSeconds ? std::max<qint64>(1, *policy.pauseSeconds) : defaultPauseSeconds;
    // Read as a double and checked before the cast to whole seconds further down, since converting
    // NaN or a too large double to an integer is undefined. The cast drops fractions: 30.9 is
    // shown as 30.
    double grace = m_context->org().graceSeconds(key).value_or(MindfulPauseGrace::resetSeconds(m_context->standardDefaults()));
    // A stored value outside whole seconds (never written by this application) reads as the default.
    if (!std::isfinite(grace) || grace < 0 || grace > double(std::numeric_limits<int>::max()))
        grace = MindfulPauseGrace::defaultResetSeconds;
    const qint64 limit = policy.apps.value(key);
    QString opens;
    // A limit of 0 or less means there is no count to show: the text stays empty and the opens are
    // not looked up.
    if (limit >= 1) {
        const qint64 today = m_context->org().opens(key, m_context->clock().now());
        opens = localizedWith(QStringLiteral("Opens today: %lld of %lld"),
                              {DisplayFormat::count(today), DisplayFormat::count(limit)});
    }
    const bool website = key.startsWith(QString::fromLatin1(GuardedItemsStore::webPrefix));
    return {{QStringLiteral("key"), key},
            {QStringLiteral("name"), m_context->displayName(key)},
            {QStringLiteral("iconPath"), m_context->iconPath(key)},
            {QStringLiteral("iconUrl"), m_context->iconUrl(key)},
            {QStringLiteral("isWebsite"), website},
            {QStringLiteral("breathesText"), localizedWith(QStringLiteral("Breathes for %@"), {pauseSecondsText(pauseSeconds)})},
            {QStringLiteral("pausesAgainText"),
             localizedWith(QStringLiteral("Pauses again after %@"), {pauseSecondsText(qint64(grace))})},
            {QStringLiteral("opensText"), opens}};
}

// Taken from the rows of the last reload, not from the context, so the keys match what is on
// screen.
QStringList MindfulPauseHomeViewModel::appKeys() const
{
    QStringList keys;
    for (const QVariant& app : m_apps)
        keys << app.toMap().value(QStringLiteral("key")).toString();
    return keys;
}

QStringList MindfulPauseHomeViewModel::orgKeys() const
{
    QStringList keys;
    for (const QVariant& app : m_orgApps)
        keys << app.toMap().value(QStringLiteral("key")).toString();
    return keys;
}

QString MindfulPauseHomeViewModel::orgTitle() const
{
    return m_context && m_context->isFamilyChild() ? QStringLiteral("Family protected")
                                                   : QStringLiteral("Set by your organisation");
}

QString MindfulPauseHomeViewModel::appsSubtitle() const
{
    return m_apps.isEmpty() ? QStringLiteral("Add an app to guard. Vesk Redav will pause it before it opens.")
                            : QStringLiteral("Time each app has given back to you.");
}

QString MindfulPauseHomeViewModel::percentText() const
{
    // The qualification is needed: inside the class the member of the same name hides the free
    // function.
    return MindfulScreenTexts::percentText(m_today.letGo, m_today.triggered);
}

QVariant MindfulPauseHomeViewModel::rate() const
{
    // An invalid QVariant stands for "no rate", which differs from a rate of zero: 0 of 0 gives
    // none, while 0 of 3 gives 0.0. It also avoids dividing by zero.
    if (m_today.triggered < 1)
        return {};
    return double(m_today.letGo) / double(m_today.triggered);
}

bool MindfulPauseHomeViewModel::isSteady() const
{
    return MindfulScreenTexts::isSteady(m_today.letGo, m_today.triggered);
}

QString MindfulPauseHomeViewModel::preventionsText() const
{
    return timesText(m_totals.preventions);
}

QString MindfulPauseHomeViewModel::timeSavedText() const
{
    return minutesText(m_totals.minutes);
}

QString MindfulPauseHomeViewModel::resetLabel() const
{
    // The label is found by its seconds; if the current choice is not among the options the result
    // is empty.
    for (const QVariant& option : resetOptions()) {
        const QVariantMap map = option.toMap();
        if (map.value(QStringLiteral("seconds")).toInt() == m_resetSeconds)
            return map.value(QStringLiteral("label")).toString();
    }
    return {};
}

QVariantList MindfulPauseHomeViewModel::resetOptions() const
{
    QVariantList options;
    if (!m_context || !m_context->core().resetOptions)
        return options;
    for (const auto& [seconds, label] : m_context->core().resetOptions())
        options << QVariantMap{{QStringLiteral("seconds"), seconds}, {QStringLiteral("label"), label}};
    return options;
}

int MindfulPauseHomeViewModel::nearestResetSeconds() const
{
    if (!m_context || !m_context->core().nearestReset)
        return int(MindfulPauseGrace::defaultResetSeconds);
    // On a family child's Mac the policy's grace, when it has one, takes precedence over the
    // locally stored reset time. Elsewhere a policy grace is ignored here and the stored value is
    // used.
    const std::optional<qint64> policyGrace = m_context->org().policy().graceSeconds;
    const double grace = m_context->isFamilyChild() && policyGrace
                             ? double(*policyGrace)
                             : MindfulPauseGrace::resetSeconds(m_context->standardDefaults());
    return m_context->core().nearestReset(grace);
}

void MindfulPauseHomeViewModel::setReset(int seconds)
{
    if (m_resetSeconds == seconds)
        return;
    m_resetSeconds = seconds;
    emit resetChanged();
}

void MindfulPauseHomeViewModel::setMessage(const QString& message)
{
    if (m_message == message)
        return;
    m_message = message;
    emit messageChanged();
}

void MindfulPauseHomeViewModel::setShowSetup(bool show)
{
    // Opening goes through openSetup so that a property write cannot skip the rights check;
    // closing needs no rights.
    if (show) {
        openSetup();
        return;
    }
    if (!m_showSetup)
        return;
    m_showSetup = false;
    emit showSetupChanged();
}

void MindfulPauseHomeViewModel::setAskingParent(bool asking)
{
    if (asking == m_askingParent)
        return;
    m_askingParent = asking;
    emit askingParentChanged();
}

bool MindfulPauseHomeViewModel::mayChange()
{
    // Unlike openSetup, which refuses silently, a refusal here also raises the question to the
    // parent. The question is withdrawn by the rightsChanged handler set up in the constructor.
    if (canChangeSettings())
        return true;
    setAskingParent(true);
    return false;
}

bool MindfulPauseHomeViewModel::openSetup()
{
    if (!canChangeSettings())
        return false;
    if (!m_showSetup) {
        m_showSetup = true;
        emit showSetupChanged();
    }
    // Also true when the setup was already open; false means only that the rights are missing.
    return true;
}

bool MindfulPauseHomeViewModel::hidesHowItWorks() const
{
    return m_context && m_context->standardDefaults().boolValue(QString::fromLatin1(introSeenKey));
}

void MindfulPauseHomeViewModel::setHidesHowItWorks(bool hides)
{
    // There is no member copy of this flag: the comparison reads the stored defaults, and an equal
    // value is neither written nor signalled.
    if (!m_context || hides == hidesHowItWorks())
        return;
    m_context->standardDefaults().set(QString::fromLatin1(introSeenKey), hides);
    emit hidesHowItWorksChanged();
}

bool MindfulPauseHomeViewModel::canChangeSettings() const
{
    return m_context && m_context->canChangeSettings();
}

bool MindfulPauseHomeViewModel::isParentUnlocked() const
{
    return m_context && m_context->isParentUnlocked();
}

bool MindfulPauseHomeViewModel::applyReset(int seconds)
{
    // While a parent save is running a second choice is refused, so two answers cannot arrive out
    // of order and undo each other.
    if (!m_context || !canChangeSettings() || m_savingGrace)
        return false;
    // Only seconds that are on offer are accepted: with 30 and 60 offered, 45 is refused before
    // anything changes.
    bool known = false;
    for (const QVariant& option : resetOptions())
        known = known || option.toMap().value(QStringLiteral("seconds")).toInt() == seconds;
    if (!known)
        return false;
    setMessage({});
    // The choice is shown at once, before it is stored; the failing paths below put the stored one
    // back through nearestResetSeconds.
    setReset(seconds);
    if (!isParentUnlocked()) {
        m_context->core().storeReset(seconds);
        return true;
    }
    // A parent-unlocked child's Mac: the choice is the grace of the parent's restriction.
    const std::optional<qint64> policyGrace = m_context->org().policy().graceSeconds;
    // The policy already holds this grace, so there is nothing to send to the parent.
    if (policyGrace && *policyGrace == seconds)
        return true;
    const MindfulScreensContext::ParentMindfulPauseWriter& writer = m_context->parentMindfulPauseWriter();
    if (!writer) {
        setReset(nearestResetSeconds());
        setMessage(QString::fromLatin1(parentSaveFailedMessage));
        return false;
    }
    // Set before the writer is called, because its callback may run before the call returns;
    // setting it afterwards would then leave the flag on and block every later choice.
    m_savingGrace = true;
    emit savingGraceChanged();
    // The answer may come after the screen is gone, so the callback holds a guarded pointer that
    // turns null with the object.
    QPointer<MindfulPauseHomeViewModel> self(this);
    writer(true, seconds, [self](bool ok) {
        if (!self)
            return;
        if (!ok)
            self->setReset(self->nearestResetSeconds());
        self->m_savingGrace = false;
        emit self->savingGraceChanged();
    });
    // True means the save has been handed over, not that it succeeded; a failure shows later as
    // the choice going back.
    return true;
}

bool MindfulPauseHomeViewModel::removeManaged(const QString& key)
{
    // Needs the parent's unlock, not merely the right to change settings, and a key that is among
    // the rows now shown.
    if (!m_context || !isParentUnlocked() || !orgKeys().contains(key))
        return false;
    // The row goes with the reload that the parent's policy change brings.
    m_context->core().removeGuarded(key);
    return true;
}

QObject* MindfulPauseHomeViewModel::makeSetupModel()
{
    if (!m_context)
        return nullptr;
    std::unique_ptr<MindfulPauseSetupModel> model = m_context->makeSetupModel();
    // The model leaves here without an owner in C++: with JavaScript ownership the QML engine
    // deletes it once nothing refers to it. Without that mark nobody would delete a parentless
    // model returned from a getter or property, and a failed build simply passes on as null.
    if (model)
        QQmlEngine::setObjectOwnership(model.get(), QQmlEngine::JavaScriptOwnership);
    return model.release();
}

bool MindfulPauseHomeViewModel::makesSetup() const
{
    // Lets the screen ask whether a setup can be made without building a model to find out.
    return m_context && m_context->makesSetupModel();
}
