#pragma once

#include <QString>

// "1 app", "3 sites": the count and the noun, plural unless the count is one (the summaries of limits
// and block lists).
inline QString counted(qsizetype count, const char* noun)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(noun) + (count == 1 ? QString() : QStringLiteral("s"));
}
