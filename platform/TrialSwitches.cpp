#include "platform/TrialSwitches.h"

namespace platform {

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
