// The root daemon at rest: one watch tick in its steady state (the application installed at the
// stash's version, its job loaded, its owner at the console with a copy running, so the tick reads the
// process table), and the real program's resident memory and CPU time over a few idle seconds.
#include "RuzavDaemon.h"

#include "platform/CodeSignature.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void makeBundle(const QString& path, const QByteArray& secretKey)
{
    write(path + "/Contents/Info.plist",
          *platform::plist::toXml(QVariantMap{{"CFBundleIdentifier", "com.quorle.veskruzav.mac"},
                                              {"CFBundleExecutable", "Vesk Redav"},
                                              {"CFBundleVersion", "5"}}));
    for (int i = 0; i < 40; ++i)
        write(path + QStringLiteral("/Contents/Resources/file%1").arg(i), QByteArray(4096, char('a' + i % 26)));
    write(path + "/Contents/MacOS/Vesk Redav", "#!/bin/sh\n");
    platform::CodeSignature::signBundle(path, "com.quorle.veskruzav.mac", secretKey);
}

struct Root {
    QTemporaryDir dir{QCoreApplication::applicationDirPath() + "/ruzav-bench-XXXXXX"};
    platform::Paths platformPaths = platform::Paths::underRoot(dir.path());
    RuzavPaths paths = RuzavPaths::under(platformPaths);
    platform::JobRegistry jobs{platformPaths.fixed(RuzavPaths::jobRegistryFolder)};
    QString seatFile = platformPaths.fixed(RuzavPaths::seatFile);

    Root()
    {
        const auto key = platform::CodeSignature::generateKeyPair();
        makeBundle(paths.defaultApp, key.secretKey);
        makeBundle(paths.stash, key.secretKey);
        RuzavConfig{paths.defaultApp, quint32(::geteuid())}.write(paths.config);
        const QString job = dir.path() + "/job.plist";
        write(job, *platform::plist::toXml(QVariantMap{{"Label", RuzavPaths::appJobLabel},
                                                        {"ProgramArguments", QStringList{"x", "install"}}}));
        jobs.bootstrap("system", job);
        platform::ConsoleUserSource::writeSeatFile(seatFile, platform::ConsoleUser{::geteuid(), "bench"});
    }
};

void BM_WatchTick(benchmark::State& state)
{
    Root root;
    RuzavDaemon daemon(root.paths, root.jobs, RuzavSystem::real(root.seatFile), RuzavTrustRule::forThisProcess(), {});
    daemon.startWatching();
    for (auto _ : state)
        benchmark::DoNotOptimize(daemon.watchTick());
}
BENCHMARK(BM_WatchTick)->Unit(benchmark::kMicrosecond);

long statusKilobytes(qint64 pid, const char* field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).simplified().split(' ').first().toLong();
    return -1;
}

// A field of /proc/<pid>/smaps_rollup: "Pss:" counts shared library pages divided among their users.
long rollupKilobytes(qint64 pid, const char* field)
{
    QFile f(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).simplified().split(' ').first().toLong();
    return -1;
}

double cpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = f.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(::sysconf(_SC_CLK_TCK));
}

// The real watcher over an idle root for 7 seconds (two ticks after start-up).
void reportProgramAtRest()
{
    const QString program = QCoreApplication::applicationDirPath() + "/../Vesk Redav.app/Contents/MacOS/VeskRuzavRuzav";
    if (!QFileInfo::exists(program))
        return;
    Root root;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VESK_ROOT", root.dir.path());
    process.setProcessEnvironment(environment);
    process.start(program, {"watch"});
    if (!process.waitForStarted())
        return;
    QThread::msleep(1000);
    const double cpuAfterStart = cpuSeconds(process.processId());
    QThread::msleep(6000);
    const double cpu = cpuSeconds(process.processId()) - cpuAfterStart;
    std::printf("watcher at rest: resident %ld kB (peak %ld kB; proportional %ld kB, private %ld kB), "
                "CPU %.3f s over 6 s\n",
                statusKilobytes(process.processId(), "VmRSS:"), statusKilobytes(process.processId(), "VmHWM:"),
                rollupKilobytes(process.processId(), "Pss:"),
                rollupKilobytes(process.processId(), "Private_Clean:")
                    + rollupKilobytes(process.processId(), "Private_Dirty:"),
                cpu);
    process.kill();
    process.waitForFinished();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runTable();
    benchmark::Shutdown();
    reportProgramAtRest();
    return 0;
}
