#include "platform/TrialSwitches.h"

#include "platform/Paths.h"

namespace platform {

QStringList reopenArguments(const QProcessEnvironment& environment)
{
    const QString root = environment.value(QString::fromLatin1(Paths::rootVariable));
    const QString script = environment.value(QString::fromLatin1(trialScriptVariable));
    if (root.isEmpty() || script.isEmpty())
        return {};
    return {QStringLiteral("--simulate"), script, QStringLiteral("--real-relaunch-helper")};
}

std::optional<QString> setAsideTrialSwitches(const QStringList& names)
{
    QStringList set;
    for (const QString& name : names) {
        const QByteArray variable = name.toLatin1();
        if (!qEnvironmentVariableIsSet(variable.constData()))
            continue;
        set << name;
        qunsetenv(variable.constData());
    }
    if (set.isEmpty())
        return std::nullopt;
    return QStringLiteral("%1 %2 set but ignored outside trial runs")
        .arg(set.join(QStringLiteral(", ")), set.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
}

} // namespace platform
