/*
 * Turns script commands into calls on the lock services and prints each outcome as a console line.
 * registerCommands gives the commands one shared handler, which leads to run, and one argument
 * check, which looks at the digits beforehand. The application is reached through the functions in
 * m_reach at the time of use, because a restart replaces it. Apart from the commands, attach
 * subscribes to the pass, so that its state changes are printed as they occur.
 */
#include "lock/TrialLockCommands.h"

#include "lock/EmergencyPassManager.h"
#include "lock/LockServices.h"
#include "lock/PinCodeManager.h"

#include "platform/Console.h"
#include "platform/Platform.h"

#include <QMetaEnum>

using platform::consoleLine;

namespace {

bool allDigits(const QString& text)
{
    // all_of is true for an empty text, hence the separate test. The range admits ASCII 0 to 9
    // only, while QChar::isDigit would also accept the digits of other scripts.
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

template <typename Enum>
QString enumName(Enum value)
{
    // fromType needs an enum registered with Qt's meta-object system. A value without a key gives
    // a null pointer, which becomes an empty string here.
    return QString::fromLatin1(QMetaEnum::fromType<Enum>().valueToKey(int(value)));
}

} // namespace

void TrialLockCommands::registerCommands(TrialCommandRegistry& registry)
{
    // Captures this, so the object has to outlive any use the registry makes of the handler.
    const auto handler = [this](int line, const QString& command, const QStringList& arguments) {
        run(line, command, arguments);
    };
    registry.add(QStringLiteral("pin-set"), {1, 1},
                 QStringLiteral("<digits>  the user sets the application PIN"),
                 handler, &TrialLockCommands::checkArguments);
    registry.add(QStringLiteral("pin-try"), {1, 1},
                 QStringLiteral("<digits>  the PIN pad is given the digits; prints whether they matched, or the lockout"),
                 handler, &TrialLockCommands::checkArguments);
    registry.add(QStringLiteral("pass-claim"), {0, 0},
                 QStringLiteral("the user holds \"claim\" on the emergency pass sheet"),
                 handler, &TrialLockCommands::checkArguments);
    registry.add(QStringLiteral("pass-code"), {1, 1},
                 QStringLiteral("<digits>  the user types a support code into the pass sheet"),
                 handler, &TrialLockCommands::checkArguments);
    registry.add(QStringLiteral("blocking"), {0, 0},
                 QStringLiteral("prints what blocks now: the menu-bar label, the sessions in force and the pass's state"),
                 handler, &TrialLockCommands::checkArguments);
}

// Returns the message to show when the arguments are unfit, or nullopt when they pass. It reads
// arguments[0] unguarded for the three digit commands and so relies on an argument being there;
// the name test comes first, so commands without arguments never reach that read.
std::optional<QString> TrialLockCommands::checkArguments(const QString& command, const QStringList& arguments)
{
    if ((command == QLatin1String("pin-set") || command == QLatin1String("pin-try")
         || command == QLatin1String("pass-code"))
        && !allDigits(arguments[0]))
        return QStringLiteral("%1 takes digits").arg(command);
    return std::nullopt;
}

TrialLockCommands::TrialLockCommands(Reach reach, QObject* parent)
    : QObject(parent)
    , m_reach(std::move(reach))
{
}

void TrialLockCommands::attach()
{
    // Forgetting the last state lets the first change after a restart be printed even if it equals
    // the state seen before.
    m_lastPassState.clear();
    // The pass starting and ending by itself is printed as it happens.
    connect(m_reach.lock()->pass.get(), &EmergencyPassManager::decisionChanged, this, &TrialLockCommands::printPassChanges);
}

void TrialLockCommands::printPassChanges()
{
    const QString state = enumName(m_reach.lock()->pass->state());
    // decisionChanged may come without a new state; comparing names keeps the same line from being
    // printed twice in a row.
    if (state == m_lastPassState)
        return;
    m_lastPassState = state;
    consoleLine(QStringLiteral("Emergency pass: %1").arg(state.toLower()));
}

void TrialLockCommands::printBlocking()
{
    const QStringList sessions = m_reach.sessionsInForce();
    const QString label = m_reach.menuBarLabel();
    const EmergencyPassManager& pass = *m_reach.lock()->pass;
    // The remaining time is rounded to the nearest second, so 59.6 prints as 60 s left.
    const QString passText = pass.state() == EmergencyPassManager::State::Active
        ? QStringLiteral("a pass runs, %1 s left").arg(qRound64(pass.remaining()))
        : QStringLiteral("no pass runs");
    // The three texts go into one arg call, which fills the places in a single pass; a "%2" inside
    // a session name or label would stay as it is.
    consoleLine(QStringLiteral("Blocking: sessions in force [%1]; %2; menu bar: %3")
                    .arg(sessions.join(QStringLiteral(", ")), passText,
                         label.isEmpty() ? QStringLiteral("(the icon alone)") : label));
}

void TrialLockCommands::run(int line, const QString& command, const QStringList& arguments)
{
    // Tested before anything is dereferenced, as there may be no application at this point; the
    // script line is named so that the message can be traced.
    if (!m_reach.lock()) {
        consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
        return;
    }
    LockServices& lock = *m_reach.lock();
    if (command == QLatin1String("pin-set")) {
        consoleLine(lock.pins->setPin(arguments[0]) ? QStringLiteral("PIN: set") : QStringLiteral("PIN: not stored"));
    } else if (command == QLatin1String("pin-try")) {
        // The attempt is made first and the lockout read afterwards, so a wrong PIN that itself
        // starts a lockout is reported as locked out. A lockedUntil value alone does not decide
        // this: isLockedOut must agree, otherwise the plain wrong-PIN line with the failure count
        // is printed.
        if (lock.pins->verifyPin(arguments[0])) {
            consoleLine(QStringLiteral("PIN: accepted"));
        } else if (const std::optional<QDateTime> until = lock.pins->lockout().lockedUntil;
                   until && lock.pins->isLockedOut()) {
            // Measured on the platform's clock, not the system's, so that the seconds left fit the
            // time the trial runs in.
            consoleLine(QStringLiteral("PIN: refused; locked out for %1 s (%2 wrong so far)")
                            .arg(m_reach.platform()->clock().now().secsTo(*until))
                            .arg(lock.pins->lockout().failures));
        } else {
            consoleLine(QStringLiteral("PIN: wrong (%1 wrong so far)").arg(lock.pins->lockout().failures));
        }
    } else if (command == QLatin1String("pass-claim")) {
        if (lock.pass->claim()) {
            consoleLine(QStringLiteral("Emergency pass: claimed for one hour"));
        } else {
            // An invalid time means there is no next pass to name, and the pass's state is printed
            // as the reason instead.
            const QDateTime next = lock.pass->claimAvailableAt();
            consoleLine(next.isValid() ? QStringLiteral("Emergency pass: refused; the next weekly pass is available at %1")
                                             .arg(next.toString(Qt::ISODate))
                                       : QStringLiteral("Emergency pass: refused (%1)")
                                             .arg(enumName(lock.pass->state()).toLower()));
        }
        // Printed after a refusal as well, so the script's output shows what is in force either
        // way.
        printBlocking();
    } else if (command == QLatin1String("pass-code")) {
        // The result's name is printed with its own capitals, unlike the pass states, which are
        // put in lower case.
        consoleLine(QStringLiteral("Emergency pass, support code: %1")
                        .arg(enumName(lock.pass->redeemSupportCode(arguments[0]))));
    } else if (command == QLatin1String("blocking")) {
        printBlocking();
    }
}
