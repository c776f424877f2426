#pragma once

#include <QString>

// One of platform::ax_attribute's names as the text the AX helpers take.
inline QString attribute(const char* name) { return QString::fromLatin1(name); }
