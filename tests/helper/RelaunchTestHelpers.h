#pragma once

// Values the relaunch helper's tests share.

#include <QString>

// The bundle identifier of the application the helper relaunches.
inline const QString appId = QStringLiteral("com.quorle.veskruzav.mac");
