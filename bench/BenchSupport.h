#pragma once

// What several benchmark programs share: keeping the stores' console lines off the figures, and a
// console reporter that remembers each benchmark's median so that a program can print figures made
// of several benchmarks (a ratio) after the run.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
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

// The console reporter, keeping the median CPU and real time (in the benchmark's unit) of every run
// name that reported a "median" aggregate (run with repetitions).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    struct Median {
        double cpu = 0;
        double real = 0;
        benchmark::TimeUnit unit = benchmark::kNanosecond;
    };

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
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

// A benchmark program's whole main: a Qt application object (the stores and the network need its event
// loop), then every benchmark the command line selects.
inline int runBenchmarks(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
