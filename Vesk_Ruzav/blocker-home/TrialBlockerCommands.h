#pragma once

#include "platform/TrialCommands.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <functional>
#include <optional>

class TimeLimitsModel;
class BlockerHomeServices;

// The time limits' commands of a trial run:
//
//   limit-new <minutes> apps|sites <targets…>   the user opens the time-limits screen, taps to add a
//                                               limit, chooses the applications or sites and the daily
//                                               allowance, and saves
//   limits                                      prints the time-limits screen's rows
//   pill                                        prints the time-left pill: its text, or that it is hidden
class TrialBlockerCommands : public QObject, public TrialCommandArea {
    Q_OBJECT
public:
    // `services` are the area's objects in the application the run drives now (none while a script is
    // only read).
    explicit TrialBlockerCommands(std::function<BlockerHomeServices*()> services, QObject* parent = nullptr);
    ~TrialBlockerCommands() override;

    void registerCommands(TrialCommandRegistry& registry) override;

private:
    static std::optional<QString> checkArguments(const QString& command, const QStringList& arguments);
    // Runs one of the commands above.
    void run(int line, const QString& command, const QStringList& arguments);
    void printLimits(TimeLimitsModel& screen);

    std::function<BlockerHomeServices*()> m_services;
};
