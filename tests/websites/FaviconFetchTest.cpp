#include "websites/ItemRow.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "support/InstalledServicesConfiguration.h"
#include "support/Eventually.h"
#include "support/LocalHttpServer.h"
#include "support/TestPlatform.h"
#include "websites/WebsitesServices.h"

#include <QBuffer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

QByteArray encoded(const char* format, QColor color = QColor(200, 40, 40), QSize size = QSize(16, 16),
                   QImage::Format pixels = QImage::Format_ARGB32)
{
    QImage image(size, pixels);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

LocalHttpServer::Handler answer(int status, QByteArray body, QByteArray type = "image/x-icon")
{
    return [=](const LocalHttpServer::Request&) { return LocalHttpServer::Response{status, body, type}; };
}

// The loader pointed at a local server over plain HTTP (the test allowance), on a manual clock.
class FaviconFetch : public ::testing::Test {
protected:
    void SetUp() override
    {
        SiteFaviconLoader::clearCache();
        ASSERT_TRUE(server.start());
        FaviconServiceSettings settings;
        settings.baseUrl = server.url(QString());
        settings.allowLoopbackHttp = true;
        loader = std::make_unique<SiteFaviconLoader>(clock, settings);
    }
    void TearDown() override { SiteFaviconLoader::clearCache(); }

    struct Outcome {
        bool answered = false;
        std::optional<QImage> image;
    };

    // Loads and waits for the answer.
    Outcome fetch(const QString& domain)
    {
        auto outcome = std::make_shared<Outcome>();
        auto load = loader->loadFavicon(domain, [outcome](std::optional<QImage> image) {
            outcome->answered = true;
            outcome->image = std::move(image);
        });
        eventually([&] { return outcome->answered; });
        return *outcome;
    }

    qsizetype requestsFor(const QString& path) const
    {
        qsizetype count = 0;
        for (const auto& request : server.requests())
            count += request.path == path;
        return count;
    }

    platform::ManualClock clock;
    LocalHttpServer server;
    std::unique_ptr<SiteFaviconLoader> loader;
};

} // namespace

TEST(FaviconAddress, HttpsOnlyWithTheServicePath)
{
    const std::pair<const char*, bool> addresses[] = {
        {"https://icons.example.net/ip3/a.com.ico", true},
        {"http://icons.example.net/ip3/a.com.ico", false},
        {"http://127.0.0.1:8080/ip3/a.com.ico", false}, // only with the test allowance
        {"ftp://icons.example.net/a.ico", false},
        {"https://user@icons.example.net/a.ico", false},
        {"https:///a.ico", false},
        {"file:///etc/passwd", false},
    };
    for (const auto& [address, allowed] : addresses)
        EXPECT_EQ(SiteFaviconLoader::isAllowedAddress(QUrl(address), false), allowed) << address;
    EXPECT_TRUE(SiteFaviconLoader::isAllowedAddress(QUrl("http://127.0.0.1:8080/ip3/a.com.ico"), true));
    EXPECT_FALSE(SiteFaviconLoader::isAllowedAddress(QUrl("http://localhost:8080/ip3/a.com.ico"), true));

    platform::ManualClock clock;
    FaviconServiceSettings settings;
    settings.baseUrl = QUrl("https://icons.example.net/");
    SiteFaviconLoader loader(clock, settings);
    EXPECT_EQ(loader.iconAddress("example.com"), QUrl("https://icons.example.net/ip3/example.com.ico"));
    EXPECT_EQ(loader.iconAddress(QString::fromUtf8("bücher.de")).value().host(), "icons.example.net");
    for (const char* domain : {"", "example.com:8080", "a/b.com", "a?.com", "../x.com"})
        EXPECT_EQ(loader.iconAddress(domain), std::nullopt) << domain;

    // A service address that is not HTTPS fetches nothing.
    settings.baseUrl = QUrl("http://icons.example.net");
    SiteFaviconLoader plain(clock, settings);
    EXPECT_EQ(plain.iconAddress("example.com"), std::nullopt);
}

TEST(FaviconServiceAddress, TheMachineConfigurationNamesTheService)
{
    const struct {
        QByteArray configured; // services.conf
        const char* icon;      // of "a.com"; null: the build's service's
    } cases[] = {
        {"", nullptr},
        {"site-icons = https://icons.example.org/base/", "https://icons.example.org/base/ip3/a.com.ico"},
        {"site-icons = http://127.0.0.1:5303", "http://127.0.0.1:5303/ip3/a.com.ico"},
        // Refused by the configuration: the build's service stays.
        {"site-icons = http://icons.example.org", nullptr},
    };
    for (const auto& c : cases) {
        const InstalledServicesConfiguration machine(c.configured);
        platform::ManualClock clock;
        SiteFaviconLoader loader(clock, FaviconServiceSettings::fromConfiguration());
        QString built = QString::fromLatin1(FaviconServiceSettings::defaultBaseUrl);
        while (built.endsWith(QLatin1Char('/')))
            built.chop(1);
        const QUrl expected(c.icon ? QString::fromUtf8(c.icon) : built + QStringLiteral("/ip3/a.com.ico"));
        EXPECT_EQ(loader.iconAddress("a.com"), expected) << c.configured.toStdString();
    }
}

TEST(FaviconDecoding, OnlyPngAndIco)
{
    EXPECT_TRUE(SiteFaviconLoader::decodeIcon(encoded("PNG")));
    const std::optional<QImage> ico = SiteFaviconLoader::decodeIcon(encoded("ICO"));
    ASSERT_TRUE(ico);
    EXPECT_EQ(ico->size(), QSize(16, 16));
    for (const char* format : {"JPEG", "BMP", "GIF", "PPM"}) {
        const QByteArray body = encoded(format);
        if (!body.isEmpty()) {
            EXPECT_FALSE(SiteFaviconLoader::decodeIcon(body)) << format;
        }
    }
    QByteArray truncated = encoded("PNG");
    truncated.truncate(20);
    EXPECT_FALSE(SiteFaviconLoader::decodeIcon(truncated));
    EXPECT_FALSE(SiteFaviconLoader::decodeIcon("<html>not an icon</html>"));
}

// The size is read before the pixels: a small file that declares a large image is refused without
// decoding it, and a large-but-bounded one is read scaled down to the icon bound.
TEST(FaviconDecoding, ReadsTheSizeFirstAndBoundsThePixels)
{
    const struct {
        const char* format;
        QSize size;
        QImage::Format pixels;
        std::optional<QSize> decoded;
    } cases[] = {
        {"PNG", {16, 16}, QImage::Format_ARGB32, QSize(16, 16)},
        {"PNG", {256, 256}, QImage::Format_ARGB32, QSize(256, 256)},
        {"PNG", {512, 512}, QImage::Format_ARGB32, QSize(256, 256)},
        {"PNG", {1024, 512}, QImage::Format_ARGB32, QSize(256, 128)},
        {"ICO", {48, 48}, QImage::Format_ARGB32, QSize(48, 48)},
        {"PNG", {1025, 16}, QImage::Format_Mono, std::nullopt},
        {"PNG", {5000, 5000}, QImage::Format_Mono, std::nullopt}, // a few KB on the wire, 100 MB decoded
    };
    for (const auto& c : cases) {
        const QByteArray body = encoded(c.format, Qt::black, c.size, c.pixels);
        ASSERT_LT(body.size(), FaviconServiceSettings::defaultMaximumBytes) << c.size.width();
        const std::optional<QImage> image = SiteFaviconLoader::decodeIcon(body);
        EXPECT_EQ(image ? std::optional<QSize>(image->size()) : std::nullopt, c.decoded)
            << c.format << " " << c.size.width() << "x" << c.size.height();
    }
}

TEST_F(FaviconFetch, ATwoHundredWithAnIconIsCachedAndServedFromTheCache)
{
    server.route("GET", "/ip3/example.com.ico", answer(200, encoded("ICO")));
    const Outcome first = fetch("example.com");
    ASSERT_TRUE(first.image);
    EXPECT_EQ(first.image->pixelColor(8, 8), QColor(200, 40, 40));
    ASSERT_TRUE(SiteFaviconLoader::cachedIcon("example.com"));

    EXPECT_TRUE(fetch("example.com").image);
    EXPECT_EQ(requestsFor("/ip3/example.com.ico"), 1);
}

TEST_F(FaviconFetch, AnythingElseGivesNoImageAndIsNotCached)
{
    QByteArray oversized = encoded("PNG", Qt::blue, QSize(16, 16));
    oversized.append(QByteArray(300 * 1024, '\0')); // a valid PNG start, past the 256 KB cap
    const std::tuple<const char*, int, QByteArray> cases[] = {
        {"nocontent.com", 204, QByteArray()},
        {"missing.com", 404, encoded("PNG")},
        {"html.com", 200, "<html>hello</html>"},
        {"jpeg.com", 200, encoded("JPEG")},
        {"big.com", 200, oversized},
    };
    for (const auto& [domain, status, body] : cases)
        server.route("GET", QStringLiteral("/ip3/%1.ico").arg(QLatin1String(domain)), answer(status, body));
    for (const auto& [domain, status, body] : cases) {
        const Outcome outcome = fetch(QLatin1String(domain));
        EXPECT_TRUE(outcome.answered) << domain;
        EXPECT_FALSE(outcome.image) << domain;
        EXPECT_FALSE(SiteFaviconLoader::cachedIcon(QLatin1String(domain))) << domain;
    }
    // A second try asks again: failures are not remembered.
    fetch("html.com");
    EXPECT_EQ(requestsFor("/ip3/html.com.ico"), 2);
}

TEST_F(FaviconFetch, RedirectsOnlyWithinTheSameSchemeAndHost)
{
    const QByteArray icon = encoded("PNG");
    server.route("GET", "/icons/a.png", answer(200, icon, "image/png"));
    const auto redirectTo = [](QString location) {
        return [location](const LocalHttpServer::Request&) {
            return LocalHttpServer::Response{302, {}, "text/plain", {{"Location", location.toUtf8()}}};
        };
    };
    const QString port = QString::number(server.port());
    server.route("GET", "/ip3/same.com.ico", redirectTo("/icons/a.png"));
    server.route("GET", "/ip3/otherhost.com.ico", redirectTo("http://localhost:" + port + "/icons/a.png"));
    server.route("GET", "/ip3/otherscheme.com.ico", redirectTo("https://127.0.0.1:" + port + "/icons/a.png"));
    server.route("GET", "/ip3/file.com.ico", redirectTo("file:///etc/hostname"));

    EXPECT_TRUE(fetch("same.com").image);
    EXPECT_EQ(requestsFor("/icons/a.png"), 1);
    for (const char* domain : {"otherhost.com", "otherscheme.com", "file.com"}) {
        const Outcome outcome = fetch(QLatin1String(domain));
        EXPECT_TRUE(outcome.answered) << domain;
        EXPECT_FALSE(outcome.image) << domain;
    }
    EXPECT_EQ(requestsFor("/icons/a.png"), 1);
}

TEST_F(FaviconFetch, ASlowServiceTimesOutAfterFiveSecondsOnTheClock)
{
    server.route("GET", "/ip3/slow.com.ico", [&](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, encoded("PNG"), "image/png", {}, std::chrono::seconds(30)};
    });
    Outcome outcome;
    auto load = loader->loadFavicon("slow.com", [&](std::optional<QImage> image) {
        outcome.answered = true;
        outcome.image = std::move(image);
    });
    ASSERT_TRUE(load);
    ASSERT_TRUE(eventually([&] { return requestsFor("/ip3/slow.com.ico") == 1; }));
    clock.advance(std::chrono::milliseconds(4999));
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcome.answered);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(outcome.answered);
    EXPECT_FALSE(outcome.image);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    server.stop();
}

TEST_F(FaviconFetch, DestroyingTheLoadCancelsItsCallback)
{
    server.route("GET", "/ip3/gone.com.ico", [&](const LocalHttpServer::Request&) {
        return LocalHttpServer::Response{200, encoded("PNG"), "image/png", {}, std::chrono::milliseconds(200)};
    });
    bool answered = false;
    auto load = loader->loadFavicon("gone.com", [&](std::optional<QImage>) { answered = true; });
    ASSERT_TRUE(eventually([&] { return requestsFor("/ip3/gone.com.ico") == 1; }));
    load.reset();
    EXPECT_EQ(clock.activeTimerCount(), 0);
    eventually([] { return false; }, std::chrono::milliseconds(400));
    EXPECT_FALSE(answered);
    EXPECT_FALSE(SiteFaviconLoader::cachedIcon("gone.com"));
}

// The image is decoded on the loader's pool, never on the GUI thread: with the pool's one thread held,
// the answer waits; let go, it comes. A load destroyed while its image decodes never calls back.
TEST_F(FaviconFetch, DecodesOffTheGuiThread)
{
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    FaviconServiceSettings settings = loader->settings();
    settings.decodePool = &pool;
    loader = std::make_unique<SiteFaviconLoader>(clock, settings);
    server.route("GET", "/ip3/held.com.ico", answer(200, encoded("PNG")));
    server.route("GET", "/ip3/dropped.com.ico", answer(200, encoded("PNG")));

    QSemaphore hold;
    pool.start([&hold] { hold.acquire(); });
    bool answered = false;
    auto held = loader->loadFavicon("held.com", [&](std::optional<QImage> image) { answered = image.has_value(); });
    ASSERT_TRUE(eventually([&] { return requestsFor("/ip3/held.com.ico") == 1; }));
    eventually([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(answered);
    hold.release();
    EXPECT_TRUE(eventually([&] { return answered; }));

    pool.start([&hold] { hold.acquire(); });
    bool droppedAnswered = false;
    auto dropped = loader->loadFavicon("dropped.com", [&](std::optional<QImage>) { droppedAnswered = true; });
    ASSERT_TRUE(eventually([&] { return requestsFor("/ip3/dropped.com.ico") == 1; }));
    eventually([] { return false; }, std::chrono::milliseconds(300));
    dropped.reset();
    hold.release();
    pool.waitForDone();
    eventually([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_FALSE(droppedAnswered);
    EXPECT_FALSE(SiteFaviconLoader::cachedIcon("dropped.com"));
}

// The cache keeps the most recently used icons up to its byte bound.
TEST_F(FaviconFetch, TheCacheIsBounded)
{
    const QByteArray icon = encoded("PNG", Qt::green, QSize(256, 256)); // 256 KB decoded
    const int count = int(SiteFaviconLoader::cacheMaximumBytes / (256 * 256 * 4)) + 8;
    for (int i = 0; i < count; ++i)
        server.route("GET", QStringLiteral("/ip3/site%1.com.ico").arg(i), answer(200, icon));
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(fetch(QStringLiteral("site%1.com").arg(i)).image) << i;
        if (i >= 1) {
            EXPECT_TRUE(SiteFaviconLoader::cachedIcon("site1.com")) << i; // used each round, so kept
        }
    }
    EXPECT_LE(SiteFaviconLoader::cachedBytes(), SiteFaviconLoader::cacheMaximumBytes);
    EXPECT_FALSE(SiteFaviconLoader::cachedIcon("site0.com"));
    EXPECT_TRUE(SiteFaviconLoader::cachedIcon(QStringLiteral("site%1.com").arg(count - 1)));
}

TEST_F(FaviconFetch, RefusedDomainsMakeNoRequest)
{
    for (const char* domain : {"", "example.com:8080", "a b.com"}) {
        bool answered = false;
        auto load = loader->loadFavicon(domain, [&](std::optional<QImage> image) { answered = !image; });
        EXPECT_FALSE(load) << domain;
        EXPECT_TRUE(answered) << domain;
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(WebsitesServices, TheSharedLoaderTakesTheMachinesServiceAddressNotTheUsers)
{
    TestPlatform platform;
    const InstalledServicesConfiguration machine("site-icons = https://icons.example.org\n");
    platform->standardDefaults().set(QStringLiteral("favicon.serviceURL"), QStringLiteral("https://elsewhere.example.org"));
    {
        WebsitesServices services(platform.platform());
        services.installShared();
        ASSERT_EQ(SiteFaviconLoader::shared(), services.favicons.get());
        EXPECT_EQ(SiteFaviconLoader::shared()->iconAddress("a.com"), QUrl("https://icons.example.org/ip3/a.com.ico"));
        EXPECT_EQ(SiteFaviconLoader::shared()->settings().timeout, std::chrono::seconds(5));
        EXPECT_EQ(SiteFaviconLoader::shared()->settings().maximumBytes, 256 * 1024);
        EXPECT_FALSE(SiteFaviconLoader::shared()->settings().allowLoopbackHttp);
    }
    EXPECT_EQ(SiteFaviconLoader::shared(), nullptr);
}
