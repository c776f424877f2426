#pragma once

#include "platform/TrialCommands.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ProtectionServices;

// Uninstall protection's commands of a trial run:
//
//   protection on              the user switches uninstall protection on (the launch agent and the
//                              guard's job are registered); prints the state it reached
//   protection status          prints the state, the agent's health and the last error
//
// With the application's --real-relaunch-helper option, a protected session also starts the bundle's
// own helper program, which opens the application again when it is killed.
class TrialProtectionCommands : public QObject, public TrialCommandArea {
    Q_OBJECT
public:
    // `services` are the area's objects in the application the run drives now (none while a script is
    // only read).
    explicit TrialProtectionCommands(std::function<ProtectionServices*()> services, QObject* parent = nullptr);

    void registerCommands(TrialCommandRegistry& registry) override;

private:
    static std::optional<QString> checkArguments(const QString& command, const QStringList& arguments);
    // Runs one of the commands above.
    void run(int line, const QString& command, const QStringList& arguments);
    void printStatus();

    std::function<ProtectionServices*()> m_services;
};
