#include "RuzavCommand.h"

#include "platform/SystemdServiceManager.h"

int runRuzavCommand(const QStringList& arguments, QTextStream& err, const RuzavVerbs& verbs)
{
    const QString verb = arguments.isEmpty() ? QString() : arguments.first();
    const std::pair<const char*, const std::function<int()>*> table[] = {
        {"install", &verbs.install},          {"install-units", &verbs.installUnits},
        {"remove-units", &verbs.removeUnits}, {"watch", &verbs.watch},
        {"dns", &verbs.dns},
    };
    for (const auto& [name, action] : table) {
        if (verb == QLatin1String(name) && *action)
            return (*action)();
    }
    err << "usage: VeskRuzavRuzav install|install-units|remove-units|watch|dns" << Qt::endl;
    return 2;
}

int runInstallUnits(const std::function<int()>& install, const QString& program,
                    const platform::SystemdUnitControl& units, QTextStream& err)
{
    if (const int status = install(); status != 0)
        return status;
    QString error;
    if (!units.install(program, &error)) {
        err << "ruzav: install-units: " << error << Qt::endl;
        return 1;
    }
    return 0;
}

int runRemoveUnits(const platform::SystemdUnitControl& units, QTextStream& err)
{
    QString error;
    if (!units.remove(&error)) {
        err << "ruzav: remove-units: " << error << Qt::endl;
        return 1;
    }
    return 0;
}
