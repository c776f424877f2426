#include "platform/TrialSwitches.h"

#include "platform/Paths.h"

#include <QRegularExpression>
#include <QTimeZone>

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

std::optional<QDateTime> trialStartTime(const QString& text, const QTimeZone& zone)
{
    static const QRegularExpression shape(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}(:\\d{2})?(Z|[+-]\\d{2}:\\d{2})?$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDateTime written = QDateTime::fromString(text, Qt::ISODate);
    if (!written.isValid())
        return std::nullopt;
    if (written.timeSpec() != Qt::LocalTime)
        return written;
    // Without an offset the text is a wall-clock time: read in the given zone, not the process's.
    const QDateTime wall(written.date(), written.time(), zone);
    // A wall-clock time the zone skips (the hour a summer time begins) is none.
    if (!wall.isValid() || wall.time() != written.time())
        return std::nullopt;
    return wall;
}

} // namespace platform
