#pragma once

// Values the account tests share.

#include <QString>

// The scheme the browser sign-in is given for its return address.
inline const QString scheme = QStringLiteral("com.quorle.veskruzav");
