#pragma once

#include <QStringList>
#include <QTextStream>

#include <functional>

// The root daemon's command line. Only the first argument counts: `install`, `watch` or `dns` runs
// that verb (its status is the exit status); anything else writes the usage line to `err` and gives 2.
struct RuzavVerbs {
    std::function<int()> install;
    std::function<int()> watch;
    std::function<int()> dns;
};

int runRuzavCommand(const QStringList& arguments, QTextStream& err, const RuzavVerbs& verbs);
