#include "RuzavCommand.h"

int runRuzavCommand(const QStringList& arguments, QTextStream& err, const RuzavVerbs& verbs)
{
    const QString verb = arguments.isEmpty() ? QString() : arguments.first();
    if (verb == QLatin1String("install"))
        return verbs.install();
    if (verb == QLatin1String("watch"))
        return verbs.watch();
    if (verb == QLatin1String("dns"))
        return verbs.dns();
    err << "usage: VeskRuzavRuzav install|watch|dns" << Qt::endl;
    return 2;
}
