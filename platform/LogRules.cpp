#include "platform/LogRules.h"

#include <QLoggingCategory>
#include <QString>

namespace platform {

void installDefaultLogRules()
{
    // Rules set here rank below the environment's: QT_LOGGING_RULES still turns everything back on.
    QLoggingCategory::setFilterRules(QString::fromLatin1(defaultLogRules).replace(QLatin1Char(';'), QLatin1Char('\n')));
}

} // namespace platform
