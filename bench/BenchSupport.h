#pragma once

// What several benchmark programs share: keeping the application's log lines off the figures, and a
// console reporter that remembers each benchmark's median so that a program can print figures made
// of several benchmarks (a ratio) after the run.
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

// Sends standard output to /dev/null for the life of the object (the stores write a line per load or
// save straight to file descriptor 1); the write calls still happen and count.
class QuietStdout {
public:
    QuietStdout()
    {
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int m_saved = -1;
};

namespace detail {
// The program's real standard output while a TableOnly keeps descriptor 1 on /dev/null; -1 otherwise.
inline int& tableDescriptor()
{
    static int descriptor = -1;
    return descriptor;
}
// The warnings dropped: their count, and the first few distinct texts with their own counts.
struct DroppedMessages {
    int warnings = 0;
    QList<std::pair<QString, int>> kinds;
};
inline DroppedMessages& droppedMessages()
{
    static DroppedMessages dropped;
    return dropped;
}
inline void dropMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    DroppedMessages& dropped = droppedMessages();
    ++dropped.warnings;
    for (auto& [text, count] : dropped.kinds) {
        if (text == message) {
            ++count;
            return;
        }
    }
    if (dropped.kinds.size() < 3)
        dropped.kinds.append({message, 1});
}
} // namespace detail

// Keeps a benchmark program's standard output to its table for the life of the object: the console
// lines of the stores (written straight to descriptor 1) go to /dev/null, Qt's messages (the
// application's log lines, QML's) are dropped, and the reporters below write the table to the real
// standard output. At the end one line on standard error counts the warnings dropped, so that a screen
// that failed to load is still noticed.
class TableOnly {
public:
    TableOnly()
    {
        m_previousHandler = qInstallMessageHandler(&detail::dropMessage);
        std::fflush(stdout);
        m_table = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
        detail::tableDescriptor() = m_table;
    }
    ~TableOnly()
    {
        std::fflush(stdout);
        dup2(m_table, STDOUT_FILENO);
        close(m_table);
        detail::tableDescriptor() = -1;
        qInstallMessageHandler(m_previousHandler);
        const detail::DroppedMessages& dropped = detail::droppedMessages();
        if (dropped.warnings > 0) {
            std::fprintf(stderr, "(%d warnings kept off the table)\n", dropped.warnings);
            for (const auto& [text, count] : dropped.kinds)
                std::fprintf(stderr, "(  %d x %s)\n", count, qPrintable(text.left(300)));
        }
    }
    TableOnly(const TableOnly&) = delete;
    TableOnly& operator=(const TableOnly&) = delete;

private:
    QtMessageHandler m_previousHandler = nullptr;
    int m_table = -1;
};

// Within a TableOnly: descriptor 1 is the real standard output again for the life of the object (for the
// table's own lines).
class TableWrite {
public:
    TableWrite()
    {
        if (detail::tableDescriptor() < 0)
            return;
        std::fflush(stdout);
        m_quiet = dup(STDOUT_FILENO);
        dup2(detail::tableDescriptor(), STDOUT_FILENO);
    }
    ~TableWrite()
    {
        if (m_quiet < 0)
            return;
        std::fflush(stdout);
        dup2(m_quiet, STDOUT_FILENO);
        close(m_quiet);
    }
    TableWrite(const TableWrite&) = delete;
    TableWrite& operator=(const TableWrite&) = delete;

private:
    int m_quiet = -1;
};

// The console reporter, writing through TableWrite.
class TableReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    TableReporter()
        : ConsoleReporter(isatty(detail::tableDescriptor() >= 0 ? detail::tableDescriptor() : STDOUT_FILENO)
                              ? OO_ColorTabular
                              : OO_Tabular)
    {
    }

    bool ReportContext(const Context& context) override
    {
        TableWrite table;
        const bool ok = ConsoleReporter::ReportContext(context);
        GetOutputStream().flush();
        return ok;
    }
    void ReportRuns(const std::vector<Run>& reports) override
    {
        TableWrite table;
        ConsoleReporter::ReportRuns(reports);
        GetOutputStream().flush();
    }
    void Finalize() override
    {
        TableWrite table;
        ConsoleReporter::Finalize();
        GetOutputStream().flush();
    }
};

// The console reporter, keeping the median CPU and real time (in the benchmark's unit) of every run
// name that reported a "median" aggregate (run with repetitions).
class MedianReporter : public TableReporter {
public:
    struct Median {
        double cpu = 0;
        double real = 0;
        benchmark::TimeUnit unit = benchmark::kNanosecond;
    };

    void ReportRuns(const std::vector<Run>& reports) override
    {
        TableReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                m_medians[nameOf(run)] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime(), run.time_unit};
        }
    }

    // The median of the run `name`: the function and its arguments ("HostJudge/100000"); nullptr when
    // it did not run.
    const Median* median(const std::string& name) const
    {
        const auto it = m_medians.find(name);
        return it == m_medians.end() ? nullptr : &it->second;
    }

private:
    static std::string nameOf(const Run& run)
    {
        return run.run_name.args.empty() ? run.run_name.function_name
                                         : run.run_name.function_name + "/" + run.run_name.args;
    }

    std::map<std::string, Median> m_medians;
};

// Every benchmark the command line selects, with only the table on standard output.
inline void runTable()
{
    TableOnly quiet;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

// A benchmark program's whole main: a Qt application object (the stores and the network need its event
// loop), then every benchmark the command line selects.
inline int runBenchmarks(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    runTable();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
