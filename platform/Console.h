#pragma once

#include <QString>

namespace platform {

// Writes one line (the text and a line feed) to standard output in a single write, so that lines of
// different threads never interleave.
void consoleLine(const QString& text);

} // namespace platform
