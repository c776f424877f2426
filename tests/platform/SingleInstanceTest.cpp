#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>

using namespace std::chrono_literals;
using platform::SingleInstanceChannel;

namespace {

const QString bundleId = QStringLiteral("com.quorle.veskruzav.mac");

// Runs a blocking second-launch call on its own thread while this thread serves the listening copy.
template <typename Call>
auto whileServing(Call call)
{
    auto result = std::async(std::launch::async, std::move(call));
    while (result.wait_for(0ms) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    return result.get();
}

// What a raw peer gets back for one line.
QByteArray exchange(const QString& path, const QByteArray& line)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(3000))
        return "not connected";
    socket.write(line);
    socket.waitForBytesWritten(3000);
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(3000))
            return "no answer";
    }
    return socket.readLine();
}

} // namespace

// A launch argument travels as it was written: the receiver sees the host's case, which a parsed address
// would have lost; text that is not one absolute address never leaves.
TEST(SingleInstance, ALinkTravelsAsItWasWritten)
{
    TestPlatform t;
    SingleInstanceChannel& running = t->singleInstance();
    ASSERT_TRUE(running.listen());
    QSignalSpy links(&running, &SingleInstanceChannel::linkReceived);
    const QString path = running.socketPath();

    const QString link = QStringLiteral("com.quorle.veskruzav://Pause?item=app:com.example.Game");
    EXPECT_TRUE(whileServing([&] { return SingleInstanceChannel::handOff(path, link); }));
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links.first().first().toString(), link);

    for (const QString& refused : {QStringLiteral("relative/path"), QStringLiteral("a://b\nc://d"), QString()})
        EXPECT_FALSE(SingleInstanceChannel::handOff(path, refused, 500ms)) << refused.toStdString();
    EXPECT_EQ(links.count(), 1);
}

TEST(SingleInstance, SecondLaunchHandsItsAddressToTheRunningCopy)
{
    TestPlatform t;
    SingleInstanceChannel& running = t->singleInstance();
    EXPECT_TRUE(platform::isPathInside(running.socketPath(), t.root())) << running.socketPath().toStdString();
    QSignalSpy received(&running, &SingleInstanceChannel::urlReceived);

    const QUrl callback(QStringLiteral("com.quorle.veskruzav://auth?state=abc%3D&token=t0k%2Ben"));
    EXPECT_FALSE(SingleInstanceChannel::handOff(running.socketPath(), callback, 500ms)) << "nobody listens yet";
    ASSERT_TRUE(running.listen());

    SingleInstanceChannel second(running.socketPath());
    EXPECT_FALSE(second.listen()) << "a live copy already listens";
    EXPECT_TRUE(running.isListening());

    const QString path = running.socketPath();
    EXPECT_TRUE(whileServing([&] { return SingleInstanceChannel::handOff(path, callback); }));
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.first().first().toUrl(), callback);
    EXPECT_EQ(received.first().first().toUrl().toEncoded(), callback.toEncoded()) << "byte for byte";

    // Lines that are no absolute address are answered "no" and reach nobody.
    for (const QByteArray& line : {QByteArray("relative/path\n"), QByteArray("http://exa mple.com/\n"), QByteArray("\n")})
        EXPECT_EQ(whileServing([&] { return exchange(path, line); }), "no\n") << line.constData();
    EXPECT_EQ(whileServing([&] { return exchange(path, QByteArray(SingleInstanceChannel::maxMessageBytes + 10, 'a')); }),
              "no answer")
        << "an oversized message is cut off";
    EXPECT_EQ(received.count(), 1);
    EXPECT_FALSE(SingleInstanceChannel::handOff(path, QUrl(QStringLiteral("relative")))) << "refused before sending";

    running.close();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(second.listen()) << "the next copy takes over";
}

TEST(SingleInstance, SocketLeftByACopyThatEndedIsReplaced)
{
    QTemporaryDir root;
    const QString path = SingleInstanceChannel::socketPathFor(platform::Paths::underRoot(root.path()), bundleId);
    SingleInstanceChannel channel(path);
    ASSERT_TRUE(channel.listen());
    channel.close();

    // A socket bound and abandoned without being removed, as after a crash.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));

    EXPECT_FALSE(SingleInstanceChannel::handOff(path, QUrl(QStringLiteral("x://auth")), 500ms));
    EXPECT_TRUE(channel.listen());
}

TEST(SingleInstance, SocketPathIsPerUserAndFitsASocketAddress)
{
    QTemporaryDir root;
    const auto paths = platform::Paths::underRoot(root.path());
    EXPECT_EQ(SingleInstanceChannel::socketPathFor(paths, bundleId),
              paths.applicationSupport() + QStringLiteral("/VeskRuzav/com.quorle.veskruzav.mac.socket"));

    const auto deep = platform::Paths::underRoot(root.path() + QStringLiteral("/") + QString(120, QLatin1Char('d')));
    const QString fallback = SingleInstanceChannel::socketPathFor(deep, bundleId);
    EXPECT_LT(QFile::encodeName(fallback).size(), qsizetype(sizeof(sockaddr_un::sun_path)));
    EXPECT_TRUE(fallback.contains(QStringLiteral("-%1-").arg(geteuid()))) << fallback.toStdString();
    EXPECT_NE(fallback, SingleInstanceChannel::socketPathFor(
                            platform::Paths::underRoot(root.path() + QStringLiteral("/") + QString(120, QLatin1Char('e'))),
                            bundleId));
    SingleInstanceChannel channel(fallback);
    EXPECT_TRUE(channel.listen());
}

// Whatever the depth of the user's folders, the channel's socket can be made: a path that fits a socket
// address only without the private folder the socket is first made in (its access restricted to the
// user) is moved to the temporary folder as a longer one is.
TEST(SingleInstance, TheSocketCanBeMadeAtEveryDepthOfTheFolders)
{
    QTemporaryDir root;
    const qsizetype limit = qsizetype(sizeof(sockaddr_un::sun_path));
    const auto pathsAt = [&root](int depth) {
        return platform::Paths::underRoot(root.path() + QStringLiteral("/") + QString(depth, QLatin1Char('d')));
    };
    const auto directLength = [](const platform::Paths& paths) {
        return QFile::encodeName(paths.applicationSupport() + QStringLiteral("/VeskRuzav/") + bundleId
                                 + QStringLiteral(".socket")).size();
    };
    if (directLength(pathsAt(1)) > limit - 6)
        GTEST_SKIP() << "the temporary folder's path is too long to try the lengths below the limit";
    QList<qsizetype> tried;
    for (int depth = 1; depth <= 90; ++depth) {
        const auto paths = pathsAt(depth);
        const qsizetype direct = directLength(paths);
        if (direct < limit - 6 || direct > limit + 4)
            continue;
        tried << direct;
        const QString path = SingleInstanceChannel::socketPathFor(paths, bundleId);
        SingleInstanceChannel channel(path);
        EXPECT_TRUE(channel.listen()) << direct << " bytes: " << path.toStdString();
        EXPECT_TRUE(channel.isListening());
    }
    // The lengths around the limit were all tried.
    EXPECT_EQ(tried.size(), 11);
    EXPECT_TRUE(tried.contains(limit - 2) && tried.contains(limit - 1) && tried.contains(limit));
}

// The copy that survives a launch listens once the older copy that still answers has ended; a socket
// that answers is never taken from its copy.
TEST(SingleInstance, TheSurvivorTakesTheChannelOverOnceTheOlderCopyHasEnded)
{
    TestPlatform t;
    const QString path = t->singleInstance().socketPath();
    SingleInstanceChannel older(path);
    ASSERT_TRUE(older.listen());
    QSignalSpy heardByOlder(&older, &SingleInstanceChannel::urlReceived);

    SingleInstanceChannel survivor(path);
    QSignalSpy heardBySurvivor(&survivor, &SingleInstanceChannel::urlReceived);
    survivor.takeOver(t.clock(), 250ms);
    t.clock().advance(2s);
    EXPECT_FALSE(survivor.isListening());
    EXPECT_TRUE(whileServing([&] { return SingleInstanceChannel::handOff(path, QUrl("x://auth?1")); }))
        << "the older copy still answers on its own socket";
    EXPECT_EQ(heardByOlder.count(), 1);

    older.close();
    t.clock().advance(250ms);
    ASSERT_TRUE(survivor.isListening());
    EXPECT_TRUE(whileServing([&] { return SingleInstanceChannel::handOff(path, QUrl("x://auth?2")); }));
    ASSERT_EQ(heardBySurvivor.count(), 1);
    EXPECT_EQ(heardBySurvivor.first().first().toUrl(), QUrl("x://auth?2"));
    EXPECT_EQ(t.clock().activeTimerCount(), 0) << "no retry once it listens";

    // Closing while still waiting ends the waiting.
    SingleInstanceChannel late(path);
    late.takeOver(t.clock(), 250ms);
    late.close();
    survivor.close();
    t.clock().advance(1s);
    EXPECT_FALSE(late.isListening());
}
