/*
 * Registers script commands that drive pairing, unlocking and locking, and prints each outcome to
 * the console. Holding commands receive a done callback and call it when their asynchronous work
 * ends, which lets the script continue; the others finish before they return. The application's
 * objects are looked up through the reach functions when a command runs, not when it is
 * registered. Unlocking goes through the same prompt model as the user interface, so its signals
 * decide what is printed.
 */
#include "parental-child/TrialChildCommands.h"

#include "account/ParentUnlock.h"
#include "account/SessionHandOver.h"
#include "blocking/ChildBlockerLink.h"
#include "parental-child/ChildPairingClient.h"
#include "parental-child/ChildPairingSeed.h"
#include "parental-child/LockPinEntryModel.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Platform.h"

#include <QPointer>

using platform::consoleLine;

TrialChildCommands::TrialChildCommands(Reach reach, QObject* parent)
    : QObject(parent)
    , m_reach(std::move(reach))
{
}

TrialChildCommands::~TrialChildCommands() = default;

void TrialChildCommands::registerCommands(TrialCommandRegistry& registry)
{
    // A command that cannot run still lets the script go on, on a later turn of the event loop.
    const auto reachable = [this](int line, std::function<void()>& done) {
        // On success done is left untouched for the caller to pass on. It is moved away only on
        // the failure path, where the caller must not use it again.
        if (m_reach.platform() && m_reach.handOver() && m_reach.seed())
            return true;
        consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
        QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
        return false;
    };
    registry.addHolding(
        QStringLiteral("child-pair"), {2, 2},
        QStringLiteral("<name> <lock PIN>  pairs this Mac as a child (holds until paired or refused)"),
        [this, reachable](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
            if (reachable(line, done))
                pair(arguments[0], arguments[1], std::move(done));
        });
    registry.addHolding(
        QStringLiteral("child-unlock"), {1, 1},
        QStringLiteral("<lock PIN>  the parent enters the lock PIN (holds until the answer)"),
        [this, reachable](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
            if (reachable(line, done))
                unlock(arguments[0], std::move(done));
        });
    // Needs only the shared parent unlock, so it skips the reachable test and captures nothing.
    registry.add(QStringLiteral("child-lock"), {0, 0}, QStringLiteral("the parent's unlock ends"),
                 [](int line, const QString&, const QStringList&) {
                     ParentUnlock* unlock = ParentUnlock::shared();
                     if (!unlock) {
                         consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
                         return;
                     }
                     unlock->lock();
                     consoleLine(QStringLiteral("Parent unlock: locked"));
                 });
    registry.add(QStringLiteral("child-pushed"), {0, 0},
                 QStringLiteral("prints whether this Mac's edits have reached the parent's restrictions"),
                 [this](int line, const QString&, const QStringList&) {
                     if (!m_reach.childBlocker()) {
                         consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
                         return;
                     }
                     printPushed();
                 });
}

// The texts and the callback are taken by value because the coroutine outlives the caller's
// arguments once it suspends.
QCoro::Task<> TrialChildCommands::pair(QString name, QString pin, std::function<void()> done)
{
    // This object may be destroyed during either wait, so the pointer is tested after each one
    // before any member is used. In that case done is not called.
    QPointer<TrialChildCommands> self(this);
    platform::Platform& platform = *m_reach.platform();
    ChildPairingClient client(platform.clock());
    const RedeemStep step = co_await pairThisMac(client, *m_reach.handOver(), name, pin, m_reach.uniqueDeviceId(),
                                                 QStringLiteral("Trial Mac"), [](const ChildPairingCode& code) {
                                                     consoleLine(QStringLiteral("Pairing: code %1, for the parent at %2")
                                                                     .arg(code.code, code.verificationUrl));
                                                 });
    if (!self)
        co_return;
    // A paired result alone is not enough: seeding needs both the device record and the pairing
    // credential, so a session lacking either is reported as not paired, with the step's own kind
    // name.
    if (step.kind != RedeemStep::Kind::paired || !step.session || !step.session->device
        || !step.session->pairingCredential) {
        consoleLine(QStringLiteral("Pairing: not paired (%1)").arg(RedeemStep::kindName(step.kind)));
        done();
        co_return;
    }
    const QString recordId = step.session->device->id;
    consoleLine(QStringLiteral("Pairing: paired as a child (device record %1)").arg(recordId));
    // Seeding finishes before done is called, so the next script command starts with the seed step
    // over. The unlock state printed below is read after it for the same reason.
    co_await m_reach.seed()->seedAfterPairing(recordId, *step.session->pairingCredential, pin);
    if (!self)
        co_return;
    consoleLine(QStringLiteral("Pairing: seeded; the parent's unlock is %1")
                    .arg(ParentUnlock::shared() && ParentUnlock::shared()->isUnlocked() ? QStringLiteral("on")
                                                                                        : QStringLiteral("off")));
    done();
}

// Creates a prompt for this one command, using the shared environment installed for prompts made
// from QML. The answer arrives through one of two signals: unlocked for an adopted grant, or
// errorMessageChanged for a refusal.
void TrialChildCommands::unlock(QString pin, std::function<void()> done)
{
    auto* prompt = new LockPinEntryModel(this);
    // Runs inside one of the prompt's own signals, so the prompt is deleted later rather than at
    // once, while its code is still on the stack.
    const auto finish = [prompt, done](const QString& line) {
        consoleLine(line);
        prompt->deleteLater();
        done();
    };
    connect(prompt, &LockPinEntryModel::unlocked, this, [finish] {
        const ParentUnlock* unlock = ParentUnlock::shared();
        // Without a shared unlock or an expiry the date is invalid, and the printed line ends with
        // no time.
        const QDateTime until = unlock ? unlock->expiresAt().value_or(QDateTime()) : QDateTime();
        finish(QStringLiteral("Parent unlock: on until %1").arg(until.toString(QStringLiteral("HH:mm:ss"))));
    });
    connect(prompt, &LockPinEntryModel::errorMessageChanged, this, [prompt, finish] {
        // An empty message is not an outcome, so it leaves the command holding.
        if (!prompt->errorMessage().isEmpty())
            finish(QStringLiteral("Parent unlock: refused: %1").arg(prompt->errorMessage()));
    });
    // Both signals are connected before this point because submit can report a Mac that needs
    // pairing before it returns; a later connection would miss that and the script would wait
    // forever.
    prompt->setPin(pin);
    prompt->submit();
}

// The order of the tests matters: an unsent edit is reported first, with its failed tries, even if
// a push is pending too. Only when neither holds is everything said to have arrived. The last
// error is printed in addition, whichever state was chosen.
void TrialChildCommands::printPushed()
{
    const ChildBlockerLink& link = *m_reach.childBlocker();
    const ParentUnlock* unlock = ParentUnlock::shared();
    const QString error = unlock ? unlock->lastErrorText() : QString();
    if (link.hasUnsentEdit())
        consoleLine(QStringLiteral("Child blocker: an edit is not sent yet (%1 failed tries)").arg(link.failedAttempts()));
    else if (link.localPushPending())
        consoleLine(QStringLiteral("Child blocker: an edit is being sent"));
    else
        consoleLine(QStringLiteral("Child blocker: every edit has reached the parent's restrictions"));
    if (!error.isEmpty())
        consoleLine(QStringLiteral("Child blocker: last error: %1").arg(error));
}
