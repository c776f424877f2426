#include "blocker-home/TrialBlockerCommands.h"

#include "blocker-home/BlockerHomeServices.h"
#include "blocker-home/LimitHUD.h"
#include "blocker-home/TimeLimitSetupModel.h"
#include "blocker-home/TimeLimitsModel.h"

#include "platform/Console.h"

using platform::consoleLine;

void TrialBlockerCommands::registerCommands(TrialCommandRegistry& registry)
{
    const auto handler = [this](int line, const QString& command, const QStringList& arguments) {
        run(line, command, arguments);
    };
    registry.add(QStringLiteral("limit-new"), {3, -1},
                 QStringLiteral("<minutes> apps|sites <targets…>  the user adds a daily time limit and saves"),
                 handler, &TrialBlockerCommands::checkArguments);
    registry.add(QStringLiteral("limits"), {0, 0},
                 QStringLiteral("prints the time-limits screen's rows"),
                 handler, &TrialBlockerCommands::checkArguments);
    registry.add(QStringLiteral("pill"), {0, 0},
                 QStringLiteral("prints the time-left pill: its text, or that it is hidden"),
                 handler, &TrialBlockerCommands::checkArguments);
}

std::optional<QString> TrialBlockerCommands::checkArguments(const QString& command, const QStringList& arguments)
{
    if (command != QLatin1String("limit-new"))
        return std::nullopt;
    bool ok = false;
    if (arguments[0].toInt(&ok) <= 0 || !ok)
        return QStringLiteral("limit-new needs the daily minutes first, not '%1'").arg(arguments[0]);
    if (arguments[1] != QLatin1String("apps") && arguments[1] != QLatin1String("sites"))
        return QStringLiteral("limit-new limits apps or sites, not '%1'").arg(arguments[1]);
    return std::nullopt;
}

TrialBlockerCommands::TrialBlockerCommands(std::function<BlockerHomeServices*()> services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

TrialBlockerCommands::~TrialBlockerCommands() = default;

void TrialBlockerCommands::run(int line, const QString& command, const QStringList& arguments)
{
    if (!m_services()) {
        consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
        return;
    }
    if (command == QLatin1String("pill")) {
        const LimitHUD& pill = *m_services()->limitHUD;
        consoleLine(pill.isShown() ? QStringLiteral("Pill: %1").arg(pill.text()) : QStringLiteral("Pill: hidden"));
        return;
    }
    TimeLimitsModel screen;
    screen.appeared();
    if (command == QLatin1String("limit-new")) {
        screen.cardTapped();
        TimeLimitSetupModel* sheet = screen.setup();
        if (!sheet) {
            consoleLine(QStringLiteral("trial: line %1: the setup sheet did not open").arg(line));
            return;
        }
        sheet->appeared();
        const QStringList targets = arguments.mid(2);
        if (arguments[1] == QLatin1String("apps"))
            sheet->setApps(targets);
        else
            sheet->setSites(targets);
        sheet->setAllowedMinutes(arguments[0].toInt());
        consoleLine(QStringLiteral("Time limit: %1 — %2").arg(sheet->headline(), sheet->scheduleLine()));
        if (!sheet->canSave() || !sheet->save())
            consoleLine(QStringLiteral("Time limit: not saved"));
    }
    printLimits(screen);
    screen.disappeared();
}

void TrialBlockerCommands::printLimits(TimeLimitsModel& screen)
{
    const QVariantList rows = screen.limits();
    if (rows.isEmpty())
        consoleLine(QStringLiteral("Time limits: none"));
    for (const QVariant& row : rows) {
        const QVariantMap map = row.toMap();
        consoleLine(QStringLiteral("Time limit \"%1\": %2, %3")
                        .arg(map.value(QStringLiteral("name")).toString(),
                             map.value(QStringLiteral("allowance")).toString(),
                             map.value(QStringLiteral("summary")).toString()));
    }
}
