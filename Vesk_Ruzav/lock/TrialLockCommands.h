#pragma once

#include "platform/TrialCommands.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class LockServices;
namespace platform {
class Platform;
}

// The PIN lock's and the emergency pass's commands of a trial run:
//
//   pin-set <digits>           the user sets the application PIN
//   pin-try <digits>           the PIN pad is given <digits>; prints whether it matched, or the lockout
//   pass-claim                 the user holds "claim" on the emergency pass sheet
//   pass-code <digits>         the user types a support code into the pass sheet
//   blocking                   prints what blocks now: the menu-bar label, the sessions in force and the
//                              pass's state
//
// Time moves with "wait" and "skip" (TrialRun.h).
class TrialLockCommands : public QObject, public TrialCommandArea {
    Q_OBJECT
public:
    // What the commands reach in the application the run drives now (each none while a script is only
    // read), and what the shell's menu-bar item shows: the sessions in force (counted afresh) and its
    // label.
    struct Reach {
        std::function<platform::Platform*()> platform;
        std::function<LockServices*()> lock;
        std::function<QStringList()> sessionsInForce;
        std::function<QString()> menuBarLabel;
    };
    explicit TrialLockCommands(Reach reach, QObject* parent = nullptr);

    void registerCommands(TrialCommandRegistry& registry) override;
    // Follows a started application (again after each restart).
    void attach() override;

private:
    static std::optional<QString> checkArguments(const QString& command, const QStringList& arguments);
    // Runs one of the commands above.
    void run(int line, const QString& command, const QStringList& arguments);
    void printBlocking();
    void printPassChanges();

    Reach m_reach;
    QString m_lastPassState;
};
