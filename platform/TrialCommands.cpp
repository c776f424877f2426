#include "platform/TrialCommands.h"

#include <algorithm>

bool TrialCommandRegistry::add(const QString& name, Arity arity, const QString& usage, Handler handler, Check check)
{
    return insert(name, Command{arity, usage, std::move(check), std::move(handler), {}});
}

bool TrialCommandRegistry::addHolding(const QString& name, Arity arity, const QString& usage, HoldingHandler handler,
                                      Check check)
{
    return insert(name, Command{arity, usage, std::move(check), {}, std::move(handler)});
}

bool TrialCommandRegistry::insert(const QString& name, Command command)
{
    if (name.isEmpty() || m_commands.contains(name) || (!command.handler && !command.holdingHandler))
        return false;
    m_commands.insert(name, std::move(command));
    return true;
}

const TrialCommandRegistry::Command* TrialCommandRegistry::find(const QString& name) const
{
    const auto found = m_commands.constFind(name);
    return found == m_commands.cend() ? nullptr : &*found;
}

std::optional<QString> TrialCommandRegistry::problem(const QString& name, const QStringList& arguments) const
{
    const Command* command = find(name);
    if (!command)
        return QStringLiteral("unknown command '%1'").arg(name);
    if (arguments.size() < command->arity.min || (command->arity.max >= 0 && arguments.size() > command->arity.max))
        return QStringLiteral("wrong number of arguments for '%1'").arg(name);
    if (command->check)
        return command->check(name, arguments);
    return std::nullopt;
}

QStringList TrialCommandRegistry::usage() const
{
    QStringList names = m_commands.keys();
    std::sort(names.begin(), names.end());
    QStringList lines;
    for (const QString& name : names)
        lines << QStringLiteral("%1  %2").arg(name, m_commands.value(name).usage);
    return lines;
}
