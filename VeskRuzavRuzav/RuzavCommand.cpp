#include "RuzavCommand.h"

int runRuzavCommand(const QStringList& arguments, QTextStream& err)
{
    const QString verb = arguments.size() == 1 ? arguments.first() : QString();
    if (verb == QLatin1String("install")) {
        err << "ruzav: install failed: installing is not available in this build" << Qt::endl;
        return 1;
    }
    if (verb == QLatin1String("watch")) {
        err << "ruzav: watch: watching is not available in this build" << Qt::endl;
        return 1;
    }
    err << "usage: VeskRuzavRuzav install|watch" << Qt::endl;
    return 2;
}
