#include "RuzavTestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace {
std::optional<platform::CodeSignature::KeyPair> buildKey()
{
    const auto seed = platform::CodeSignature::seedFromText(readTestFile(VESK_TEST_SIGNING_KEY_FILE));
    return seed ? platform::CodeSignature::keyPairFromSeed(*seed) : std::nullopt;
}

QProcess* startDaemon(const QString& root, const QStringList& arguments)
{
    auto* process = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VESK_ROOT", root);
    process->setProcessEnvironment(environment);
    process->start(VESK_RUZAV_PROGRAM, arguments);
    return process;
}
} // namespace

// The real program: without a readable configuration `watch` ends at once with a non-zero status; with
// one it refreshes the stash from a newer installed version on its first tick, 3 seconds in.
TEST(RuzavProgram, WatchesARealRoot)
{
    const auto key = buildKey();
    ASSERT_TRUE(key) << "no build signing key at " VESK_TEST_SIGNING_KEY_FILE;
    RuzavMachine m;

    std::unique_ptr<QProcess> idle(startDaemon(m.root, {"watch"}));
    ASSERT_TRUE(idle->waitForFinished(5000));
    EXPECT_EQ(idle->exitCode(), 1);
    EXPECT_TRUE(idle->readAllStandardError().startsWith("ruzav: watch: cannot read "));

    m.configure(std::nullopt);
    makeSignedBundle(m.paths.stash, "1", key->secretKey, "stash");
    makeSignedBundle(m.paths.defaultApp, "2", key->secretKey, "installed");
    std::unique_ptr<QProcess> watcher(startDaemon(m.root, {"watch"}));
    ASSERT_TRUE(watcher->waitForStarted(5000));
    QElapsedTimer waited;
    waited.start();
    while (markerOf(m.paths.stash) != "installed" && waited.elapsed() < 8000
           && watcher->state() == QProcess::Running)
        QThread::msleep(100);
    EXPECT_EQ(markerOf(m.paths.stash), "installed");
    EXPECT_GE(waited.elapsed(), 2000); // not before the first tick
    EXPECT_EQ(watcher->state(), QProcess::Running) << watcher->readAllStandardError().toStdString();
    watcher->kill();
    watcher->waitForFinished(5000);
}
