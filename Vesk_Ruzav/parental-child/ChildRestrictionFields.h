#pragma once

#include <QString>
#include <QtGlobal>

#include <limits>

// Metadata entries of the parent's restrictions that a child Mac reads and writes.
inline const QString platformKey = QStringLiteral("platform");
inline const QString macPlatform = QStringLiteral("macos");
inline const QString siteModeKey = QStringLiteral("site_block_mode");
inline const QString allowedURLsKey = QStringLiteral("allowed_urls");

// The longest quick block or session a child Mac reads, in minutes: its length in milliseconds must fit
// the 64-bit integers dates are counted in. Longer ones have no sound reading and are left out.
inline constexpr qint64 maximumMinutes = std::numeric_limits<qint64>::max() / 60'000;
