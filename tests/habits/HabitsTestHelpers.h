#pragma once

// Values the habit tests share.

#include <QDate>
#include <QTimeZone>

// The day the tests take as today, a Thursday.
inline const QDate today(2026, 12, 17);

inline const QTimeZone utc = QTimeZone::utc();
