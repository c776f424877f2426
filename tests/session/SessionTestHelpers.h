#pragma once

// Values the session tests share.

#include <QString>

// The access token of the stored session.
inline const QString accessToken = QStringLiteral("tok-secret-7f3a");
