#include "protection/TrialProtectionCommands.h"

#include "protection/ProtectionServices.h"
#include "protection/UninstallProtectionManager.h"

#include "platform/Console.h"

#include <QMetaEnum>

using platform::consoleLine;

void TrialProtectionCommands::registerCommands(TrialCommandRegistry& registry)
{
    const auto handler = [this](int line, const QString& command, const QStringList& arguments) {
        run(line, command, arguments);
    };
    registry.add(QStringLiteral("protection"), {1, 1},
                 QStringLiteral("on|status  switches uninstall protection on, or prints its state"),
                 handler, &TrialProtectionCommands::checkArguments);
}

std::optional<QString> TrialProtectionCommands::checkArguments(const QString& command, const QStringList& arguments)
{
    if (command == QLatin1String("protection") && arguments[0] != QLatin1String("on")
        && arguments[0] != QLatin1String("status"))
        return QStringLiteral("protection takes on or status, not '%1'").arg(arguments[0]);
    return std::nullopt;
}

TrialProtectionCommands::TrialProtectionCommands(std::function<ProtectionServices*()> services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

void TrialProtectionCommands::run(int line, const QString& command, const QStringList& arguments)
{
    if (!m_services()) {
        consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
        return;
    }
    UninstallProtectionManager& manager = *m_services()->uninstallProtection;
    if (arguments[0] == QLatin1String("on"))
        manager.arm();
    printStatus();
}

void TrialProtectionCommands::printStatus()
{
    const UninstallProtectionManager& manager = *m_services()->uninstallProtection;
    const QString state = QString::fromLatin1(
        QMetaEnum::fromType<UninstallProtectionManager::State>().valueToKey(int(manager.stateKind())));
    QString line = QStringLiteral("Uninstall protection: %1, agent %2").arg(state, manager.isAgentHealthy()
                                                                                    ? QStringLiteral("healthy")
                                                                                    : QStringLiteral("not healthy"));
    if (!manager.lastAgentError().isEmpty())
        line += QStringLiteral(" (%1)").arg(manager.lastAgentError());
    consoleLine(line);
}
