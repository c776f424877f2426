#pragma once

#include "app/TrialShellCommands.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class VeskRuzavMacApp;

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
class TrialLockCommands : public QObject {
    Q_OBJECT
public:
    using Arity = TrialShellCommands::Arity;
    static const QHash<QString, Arity>& commands();
    static std::optional<QString> checkArguments(const QString& command, const QStringList& arguments);

    explicit TrialLockCommands(QObject* parent = nullptr);

    // Follows a started application (again after each restart).
    void attach(VeskRuzavMacApp& app);
    // Runs one of the commands above; false when `command` is not one of them.
    bool run(int line, const QString& command, const QStringList& arguments);

private:
    void printBlocking();
    void printPassChanges();

    VeskRuzavMacApp* m_app = nullptr;
    QString m_lastPassState;
};
