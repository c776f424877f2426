#pragma once

// Values the prayer-core tests share.

#include <QTimeZone>

inline const QTimeZone riyadh("Asia/Riyadh");
