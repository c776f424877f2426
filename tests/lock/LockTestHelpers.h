#pragma once

// Values the lock tests share.

#include <QString>

// The PIN the tests set before they type one.
inline const QString pin = QStringLiteral("24680");
