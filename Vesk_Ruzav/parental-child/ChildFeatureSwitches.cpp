/*
 * Turns a parent's switches on this Mac into edits of one restriction each on the account service.
 * Each public switch packs its edit into a write function and passes it to one common frame, which
 * checks the unlock and the record id, awaits the write, reports the outcome and then waits for a
 * forced check-in. The frame turns the repository's exceptions into a false answer. The two
 * helpers that take device ids directly have neither the gates nor that catch, so their callers
 * have to provide both.
 */
#include "parental-child/ChildFeatureSwitches.h"

#include "account/DeviceRoleState.h"
#include "account/OrgCheckInLink.h"
#include "account/StorageKeys.h"
#include "backend/RestrictionRepository.h"
#include "parental-child/ChildRestrictionHelpers.h"
#include "platform/Defaults.h"
#include "ui-kit/Localization.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>

#include <coroutine>

namespace {

// Awaits one forced check-in through the link; the coroutine goes on from the event loop.
struct ForcedCheckIn {
    OrgCheckInLink* link;
    // With no link there is nothing to wait for, so the coroutine goes straight on and
    // await_suspend never touches the null pointer.
    bool await_ready() const noexcept { return link == nullptr; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        // The link's callback is the only thing that wakes the coroutine. Queuing the resume lets
        // the link finish its own callback first, so whatever the coroutine does next cannot
        // re-enter it.
        link->requestForcedTick([waiting] {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [waiting] { waiting.resume(); },
                                      Qt::QueuedConnection);
        });
    }
    void await_resume() const noexcept {}
};


Q_LOGGING_CATEGORY(lcSwitches, "vesk.parental-child.switches", QtInfoMsg)

const QString mindfulPause = QStringLiteral("mindful_pause");
const QString riskyWordBlock = QStringLiteral("risky_word_block");
const QString uninstallPrevention = QStringLiteral("uninstall_prevention");

void logNotWritten(const std::exception& error)
{
    qCInfo(lcSwitches, "The restriction was not written: %s", error.what());
}

// Both parameters are taken by value so that they live in the coroutine's frame while the task is
// awaited; a reference to the caller's objects could dangle by then.
QCoro::Task<void> deliverWhenDone(QCoro::Task<bool> task, std::function<void(bool)> done)
{
    const bool written = co_await std::move(task);
    if (done)
        done(written);
}

} // namespace

ChildFeatureSwitches::ChildFeatureSwitches(DeviceRoleState& roles, platform::Defaults& defaults,
                                           RestrictionRepository& repository, SetLastError setLastError,
                                           QObject* parent)
    : QObject(parent)
    , m_roles(roles)
    , m_defaults(defaults)
    , m_repository(repository)
    , m_setLastError(std::move(setLastError))
{
}

void ChildFeatureSwitches::report(bool written) const
{
    if (!m_setLastError)
        return;
    if (written)
        m_setLastError(std::nullopt);
    else
        m_setLastError(appLocalized(QString::fromLatin1(unreachableText)));
}

std::optional<QString> ChildFeatureSwitches::deviceRecordId() const
{
    // An empty stored id counts as no id, so a switch stops at the gate instead of addressing a
    // device with a blank name.
    std::optional<QString> id = m_defaults.string(StorageKeys::deviceRecordId);
    if (id && id->isEmpty())
        return std::nullopt;
    return id;
}

QCoro::Task<bool> ChildFeatureSwitches::run(Write write)
{
    if (!m_roles.isParentUnlocked())
        co_return false;
    const std::optional<QString> recordId = deviceRecordId();
    if (!recordId)
        co_return false;

    // The object can be destroyed while the write is awaited; the pointer is what tells afterwards
    // whether members may still be used.
    QPointer<ChildFeatureSwitches> self(this);
    const QStringList deviceIds(*recordId);
    // Stays false when the write throws, so an exception and a refused write are reported alike.
    bool written = false;
    try {
        written = co_await write(deviceIds);
    } catch (const std::exception& error) {
        logNotWritten(error);
    }
    // With the object gone there is no error callback left to use, but the caller still gets the
    // true outcome of the write.
    if (!self)
        co_return written;
    // Reported before the check-in, so the user sees a failure without waiting for it. The
    // check-in is asked for after a failed write as well.
    report(written);
    // The download that follows applies the edit as any change of the parent's; the switch answers once
    // it has, so that a screen reading the local setting then sees the new one.
    if (OrgCheckInLink* link = OrgCheckInLink::shared())
        co_await ForcedCheckIn{link};
    // Only a local is read after the check-in, so it does no harm if the object was destroyed
    // during that second wait.
    co_return written;
}

QCoro::Task<bool> ChildFeatureSwitches::syncMindfulPause(bool add, QString key)
{
    Write write = [this, add, key](QStringList ids) {
        RestrictionRepository::Edit edit;
        edit.editItems = [add, key](QList<RestrictedItemInput> items) {
            return ChildBlocker::itemsSettingWebsite(items, key, add);
        };
        // Adding a key also asks for the restriction to be on, while removing one passes no switch
        // value: add = true sends true, add = false sends nullopt.
        return m_repository.updateRestrictionItems(ids, mindfulPause, add ? std::optional<bool>(true) : std::nullopt,
                                                   edit);
    };
    co_return co_await run(std::move(write));
}

QCoro::Task<bool> ChildFeatureSwitches::setMindfulPause(qint64 graceSeconds)
{
    Write write = [this, graceSeconds](QStringList ids) {
        RestrictionRepository::Edit edit;
        // The edit works on the metadata handed to it when the write runs, not on a copy kept on
        // this Mac.
        edit.editMetadata = [graceSeconds](RestrictionMetadata metadata) {
            return ChildBlocker::withGraceSeconds(std::move(metadata), graceSeconds);
        };
        return m_repository.updateRestrictionItems(ids, mindfulPause, std::nullopt, edit);
    };
    co_return co_await run(std::move(write));
}

QCoro::Task<bool> ChildFeatureSwitches::setRuzav(QString featureId, bool enabled)
{
    // Goes through switchFeature rather than straight to the toggle, so that the special case for
    // switching off the risky words holds here too.
    Write write = [this, featureId, enabled](QStringList ids) { return switchFeature(ids, featureId, enabled); };
    co_return co_await run(std::move(write));
}

QCoro::Task<bool> ChildFeatureSwitches::setRiskyWordBlock(RiskyWords::List list, bool enabled)
{
    Write write = [this, list, enabled](QStringList ids) {
        RestrictionRepository::Edit edit;
        edit.editMetadata = [list, enabled](RestrictionMetadata metadata) {
            return ChildBlocker::withRiskLevel(std::move(metadata), list, enabled);
        };
        return m_repository.updateRestrictionItems(ids, riskyWordBlock, std::nullopt, edit);
    };
    co_return co_await run(std::move(write));
}

// `transform` runs later, inside the write, on the words found there. It must own whatever it
// captures, because the caller's locals may be gone by that time.
QCoro::Task<bool> ChildFeatureSwitches::setCustomRiskyWords(std::function<QSet<QString>(QSet<QString>)> transform)
{
    Write write = [this, transform](QStringList ids) {
        RestrictionRepository::Edit edit;
        edit.editMetadata = [transform](RestrictionMetadata metadata) {
            return ChildBlocker::withCustomWords(std::move(metadata), transform);
        };
        return m_repository.updateRestrictionItems(ids, riskyWordBlock, std::nullopt, edit);
    };
    co_return co_await run(std::move(write));
}

QCoro::Task<bool> ChildFeatureSwitches::switchFeature(QStringList deviceIds, QString featureId, bool enabled)
{
    if (featureId == riskyWordBlock && !enabled) {
        // An edit without callbacks changes neither items nor metadata, which leaves the switch
        // value false as the only thing to write.
        const RestrictionRepository::Edit keepAll;
        co_return co_await m_repository.updateRestrictionItems(deviceIds, featureId, false, keepAll);
    }
    co_return co_await m_repository.toggleFeature(deviceIds, featureId, enabled);
}

QCoro::Task<bool> ChildFeatureSwitches::ensureUninstallPrevention(QStringList deviceIds)
{
    // Also guards the call to first() below, which needs a list that is not empty.
    if (deviceIds.isEmpty())
        co_return false;
    // The first id is the only one looked up and decides for the whole list: if it has the
    // restriction, nothing is written.
    const QList<Restriction> restrictions = co_await m_repository.fetchRestrictions(deviceIds.first());
    if (firstRestriction(restrictions, uninstallPrevention))
        co_return true;
    const QString featureId = uninstallPrevention;
    co_return co_await m_repository.toggleFeature(deviceIds, featureId, true);
}

void ChildFeatureSwitches::deliver(QCoro::Task<bool> task, std::function<void(bool)> done)
{
    // The returned task can be dropped: a QCoro task starts at once, and its coroutine runs to its
    // end without anyone holding it.
    deliverWhenDone(std::move(task), std::move(done));
}
