#pragma once

#include "app/TrialShellCommands.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TimeLimitsModel;
class VeskRuzavMacApp;

// The time limits' commands of a trial run:
//
//   limit-new <minutes> apps|sites <targets…>   the user opens the time-limits screen, taps to add a
//                                               limit, chooses the applications or sites and the daily
//                                               allowance, and saves
//   limits                                      prints the time-limits screen's rows
//   pill                                        prints the time-left pill: its text, or that it is hidden
class TrialBlockerCommands : public QObject {
    Q_OBJECT
public:
    using Arity = TrialShellCommands::Arity;
    static const QHash<QString, Arity>& commands();
    static std::optional<QString> checkArguments(const QString& command, const QStringList& arguments);

    explicit TrialBlockerCommands(QObject* parent = nullptr);
    ~TrialBlockerCommands() override;

    // Follows a started application (again after each restart).
    void attach(VeskRuzavMacApp& app);
    // Runs one of the commands above; false when `command` is not one of them.
    bool run(int line, const QString& command, const QStringList& arguments);

private:
    void printLimits(TimeLimitsModel& screen);

    VeskRuzavMacApp* m_app = nullptr;
};
