#pragma once

#include <QStringList>
#include <QTextStream>

// The root daemon's command line: `install` or `watch`; anything else is a usage error (status 2).
// Messages go to `err`. Returns the process exit status.
int runRuzavCommand(const QStringList& arguments, QTextStream& err);
