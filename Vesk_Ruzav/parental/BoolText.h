#pragma once

#include <QString>

// "true" or "false", as the sync log lines write a request's success.
inline QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
