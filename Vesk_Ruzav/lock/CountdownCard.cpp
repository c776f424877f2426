#include "lock/CountdownCard.h"

#include <algorithm>
#include <cmath>
#include <limits>

QString CountdownCard::timeText(double seconds)
{
    // NaN reads as nothing left; the cap keeps a wild value from overflowing.
    const double clamped =
        std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, double(std::numeric_limits<int>::max()));
    const qint64 whole = qint64(std::ceil(clamped));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}
