/*
 * Checks the shield that covers a blocked window or screen, first its plain rules and then a real
 * window with its web page. The geometry and navigation tests call static functions on tables of
 * cases and open no window. The fixture tests show the shield over a temporary bundle and follow
 * the block to the recorder, the window and the loaded page. Two kinds of time run side by side:
 * pages load in real time, while the dismissal follows the test platform's clock.
 */
#include "watchers/ShieldOverlay.h"

#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"

#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace std::chrono_literals;
using Nav = QWebEngineNavigationRequest;

TEST(ShieldGeometry, WholeScreenIsTheOneUnderTheMouseElseTheMainElseTheFirst)
{
    const QRect primary(0, 0, 1440, 900);
    // Begins where the primary ends and reaches 100 pixels above it, so (2000, 500) lies only on
    // this screen and (-50, 2000) on neither.
    const QRect right(1440, -100, 1920, 1080);
    const struct {
        QList<QRect> screens;
        std::optional<QRect> main;
        QPoint mouse;
        QRect expected;
    } cases[] = {
        {{primary, right}, std::nullopt, {2000, 500}, right},
        {{primary, right}, right, {100, 100}, primary},
        {{primary, right}, right, {-50, 2000}, right}, // off every screen: the main one
        {{primary, right}, std::nullopt, {-50, 2000}, primary},
        {{}, std::nullopt, {10, 10}, QRect(0, 0, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShieldOverlay::screenUnderMouse({c.screens, c.main, c.mouse}), c.expected) << c.mouse.x();
}

TEST(ShieldGeometry, TargetFrameIsMeasuredFromThePrimaryScreensTopLeft)
{
    const ShieldOverlay::ScreenLayout atOrigin{{QRect(0, 0, 1440, 900)}, std::nullopt, {}};
    // The first screen listed counts as the primary, even though the second one sits at the
    // origin. A target at (0, 0) therefore lands at x = 1920.
    const ShieldOverlay::ScreenLayout shifted{{QRect(1920, 0, 1440, 900), QRect(0, 0, 1920, 1080)}, std::nullopt, {}};
    // Fractions grow outwards: the third target spans 10.5 to 110.5 and 20.25 to 70.25, so its
    // window spans 10 to 111 and 20 to 71, which is 101 by 51. An empty or negative size, or a
    // layout without screens, gives no rectangle.
    const struct {
        QRectF target;
        ShieldOverlay::ScreenLayout layout;
        std::optional<QRect> expected;
    } cases[] = {
        {QRectF(0, 0, 800, 600), atOrigin, QRect(0, 0, 800, 600)},
        {QRectF(0, 0, 800, 600), shifted, QRect(1920, 0, 800, 600)},
        {QRectF(10.5, 20.25, 100, 50), atOrigin, QRect(10, 20, 101, 51)}, // covers every partial pixel
        {QRectF(0, 0, 0, 600), atOrigin, std::nullopt},
        {QRectF(0, 0, 800, -1), atOrigin, std::nullopt},
        {QRectF(0, 0, 800, 600), ShieldOverlay::ScreenLayout{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShieldOverlay::windowRectForTarget(c.target, c.layout), c.expected) << c.target.x();
}

TEST(ShieldBridge, OnlyTheWindowsOwnLoadsAndReloadsInTheMainFrameGoAhead)
{
    const struct {
        Nav::NavigationType type;
        bool mainFrame;
        bool allowed;
    } cases[] = {
        {Nav::TypedNavigation, true, true},          {Nav::ReloadNavigation, true, true},
        {Nav::TypedNavigation, false, false},        {Nav::ReloadNavigation, false, false},
        {Nav::LinkClickedNavigation, true, false},   {Nav::FormSubmittedNavigation, true, false},
        {Nav::BackForwardNavigation, true, false},   {Nav::OtherNavigation, true, false},
        {Nav::RedirectNavigation, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShieldBridge::allowsNavigation(c.type, c.mainFrame), c.allowed) << int(c.type) << c.mainFrame;
}

namespace {

struct Block {
    QString subject;
    BlockReason reason;
    bool operator==(const Block&) const = default;
};

// A shield over a laid-out bundle holding the page, one 1440 by 900 screen with the mouse on it, and
// a recorder of counted blocks.
class ShieldOverlayTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared below: the directory, the bundle path in
    // it, the platform on that path, then the overlay on the platform. Moving a declaration would
    // hand a constructor an unbuilt member.
    ShieldOverlayTest()
        : bundle(root.filePath("Vesk Redav.app"))
        , platform(bundle)
        , overlay(platform.clock(), platform->standardDefaults(), bundle)
    {
        QDir().mkpath(bundle + "/Contents/Resources");
        // Copying does not create directories, so the path has to exist first. The page comes from
        // the resources built into the program, whose file names begin with a colon.
        QFile::copy(":" + QUrl(ShieldOverlay::builtInPageUrl).path(), bundle + "/Contents/Resources/shield.html");
        platform->standardDefaults().set(ShieldOverlay::languageKey, QStringLiteral("en"));
        overlay.setScreenLayoutSource([] { return ShieldOverlay::ScreenLayout{{screen}, std::nullopt, {100, 100}}; });
        overlay.setBlockRecorder([this](const QString& subject, BlockReason reason) { blocks.push_back({subject, reason}); });
    }

    QObject* view() const { return overlay.window()->findChild<QObject*>("shieldPage"); }

    // Waits until the window shows the page of the last show with the page's script run (it titles
    // the page with its headline); false when that did not happen within 20 seconds.
    bool pageShows(const QString& headline)
    {
        // Waiting spins the event loop in real time and leaves the platform's clock alone, so even
        // a slow load does not bring the dismissal nearer.
        return QTest::qWaitFor(
            [&] {
                // The address tells this page from one shown earlier, the finished load from one
                // still arriving, and the title proves that the script ran.
                return view()->property("url").toUrl() == overlay.pageAddress()
                    && !view()->property("loading").toBool() && view()->property("title").toString() == headline;
            },
            20000);
    }

    void runScript(const QString& script) { QMetaObject::invokeMethod(view(), "runJavaScript", Q_ARG(QString, script)); }

    // The result of an expression, passed back through the document title.
    QString evaluate(const QString& expression)
    {
        // The running number keeps the title left by an earlier evaluation from passing as this
        // one's: the first waits for "result 1:", the next for "result 2:".
        const QString marker = QStringLiteral("result %1:").arg(++evaluations);
        // Both placeholders are filled in one call, so a percent sign and digit inside the
        // expression stay as they are. The headline is overwritten, so pageShows() cannot succeed
        // again until the page sets its title anew.
        runScript(QStringLiteral("document.title = '%1' + String(%2);").arg(marker, expression));
        (void)QTest::qWaitFor([&] { return view()->property("title").toString().startsWith(marker); }, 10000);
        return view()->property("title").toString().mid(marker.size());
    }

    // The warnings of a guard, less the web engine's note that it renders without a GPU.
    static QStringList unexpected(const QmlWarningGuard& guard)
    {
        QStringList warnings = guard.warnings();
        warnings.removeIf([](const QString& w) { return w.trimmed() == QLatin1String("No suitable graphics backend found"); });
        return warnings;
    }

    static constexpr QRect screen{0, 0, 1440, 900};
    QTemporaryDir root;
    QString bundle;
    TestPlatform platform;
    ShieldOverlay overlay;
    std::vector<Block> blocks;
    int evaluations = 0;
};

} // namespace

TEST_F(ShieldOverlayTest, ShowCountsTheBlockCoversTheTargetAndHidesItselfAfterSixSeconds)
{
    QmlWarningGuard guard;
    overlay.show("example.com", BlockReason::site, QRectF(10, 20, 800, 600), false);

    EXPECT_EQ(blocks, (std::vector<Block>{{"example.com", BlockReason::site}}));
    QQuickWindow* window = overlay.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(overlay.isShown());
    EXPECT_EQ(window->geometry(), QRect(10, 20, 800, 600));
    EXPECT_TRUE(window->flags().testFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) << "the blocked application keeps the focus";
    EXPECT_EQ(overlay.pageAddress(),
              QUrl::fromLocalFile(bundle + "/Contents/Resources/shield.html").toString()
                  + "?reason=site&lang=en&host=app&foot=web#d=example.com");
    ASSERT_TRUE(pageShows("This site is blocked"));

    platform.clock().advance(ShieldOverlay::dismissDelay - 1ms);
    EXPECT_TRUE(overlay.isShown());
    platform.clock().advance(1ms);
    EXPECT_FALSE(overlay.isShown());
    EXPECT_EQ(platform.clock().activeTimerCount(), 0);
    EXPECT_TRUE(unexpected(guard).isEmpty()) << unexpected(guard).join('\n').toStdString();
}

TEST_F(ShieldOverlayTest, SecondShowReusesTheWindowWithTheNewPageAndRestartsTheSixSeconds)
{
    QmlWarningGuard guard;
    overlay.show("example.com", BlockReason::site, QRectF(10, 20, 800, 600), false);
    QQuickWindow* first = overlay.window();
    // Four seconds are spent here and the second show starts over, so the shield goes at four plus
    // six, ten seconds after the first show.
    platform.clock().advance(4s);

    // Without a target: the whole screen under the mouse, and the shield takes the focus.
    overlay.show("Mail", BlockReason::appBlock, std::nullopt, true);
    EXPECT_EQ(overlay.window(), first);
    EXPECT_EQ(first->geometry(), screen);
    EXPECT_FALSE(first->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(QTest::qWaitForWindowActive(first));
    EXPECT_TRUE(overlay.pageAddress().toString().endsWith("?reason=app_block&lang=en&host=app#d=Mail"));
    ASSERT_TRUE(pageShows("This app is blocked"));
    EXPECT_EQ(blocks.size(), 2u);

    platform.clock().advance(4s);
    EXPECT_TRUE(overlay.isShown()) << "eight seconds after the first show, four after the second";
    platform.clock().advance(2s);
    EXPECT_FALSE(overlay.isShown());
    EXPECT_TRUE(unexpected(guard).isEmpty()) << unexpected(guard).join('\n').toStdString();
}

TEST_F(ShieldOverlayTest, AShowForAnotherSubjectOfTheSameReasonNamesTheNewSubject)
{
    // The two addresses differ only after the "#": the page must still show the new subject.
    overlay.show("First", BlockReason::appBlock, std::nullopt, true);
    ASSERT_TRUE(pageShows("This app is blocked"));
    ASSERT_EQ(evaluate("document.getElementById('subject-name').textContent"), "First");
    overlay.show("Second", BlockReason::appBlock, std::nullopt, true);
    // The headline is the same for both subjects, so only the name can tell the pages apart. An
    // early poll may still read "First" from the old page; the wait goes on until the new name
    // appears.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return evaluate("document.getElementById('subject-name').textContent") == QLatin1String("Second"); },
        20000));
}

TEST_F(ShieldOverlayTest, WithoutThePageTheWindowStillShowsAndHidesAfterSixSeconds)
{
    // The fixture has already copied the page in, so it is taken away again. The block must still
    // cover the screen: address and view stay empty, but the window and its timer work as usual.
    ASSERT_TRUE(QFile::remove(bundle + "/Contents/Resources/shield.html"));
    overlay.show("Mail", BlockReason::orgApp, std::nullopt, true);
    EXPECT_TRUE(overlay.isShown());
    EXPECT_TRUE(overlay.pageAddress().isEmpty());
    EXPECT_TRUE(view()->property("url").toUrl().isEmpty());
    platform.clock().advance(ShieldOverlay::dismissDelay);
    EXPECT_FALSE(overlay.isShown());
}

TEST_F(ShieldOverlayTest, PagesShieldMessageClosesTheWindow)
{
    overlay.show("Telegram search", BlockReason::telegramSearch, QRectF(0, 0, 600, 400), true);
    ASSERT_TRUE(pageShows("Telegram search is blocked"));
    // Clicks the page's own button, so the message travels the whole way from the page to the
    // window. The clock is not advanced in this test, so the shield cannot have closed by its
    // timer.
    runScript("document.getElementById('close').click();");
    EXPECT_TRUE(QTest::qWaitFor([this] { return !overlay.isShown(); }, 10000));
    EXPECT_EQ(platform.clock().activeTimerCount(), 0);
}

TEST_F(ShieldOverlayTest, SubjectIsShownAsTextAndTheArabicPageRunsRightToLeft)
{
    platform->standardDefaults().set(ShieldOverlay::languageKey, QStringLiteral("ar"));
    // Put in as markup, this would create an image whose failed load runs the script. As text it
    // leaves no image and no window.injected, which gives "0/true" below.
    const QString subject = QStringLiteral("C++ <img src=x onerror=\"window.injected=1\">");
    overlay.show(subject, BlockReason::riskyWord, std::nullopt, true);
    ASSERT_TRUE(pageShows(QStringLiteral("تم حظر محتوى خطِر")));
    EXPECT_EQ(evaluate("document.getElementById('subject-name').textContent"), subject);
    EXPECT_EQ(evaluate("document.images.length + '/' + (window.injected === undefined)"), "0/true");
    EXPECT_EQ(evaluate("document.documentElement.dir + '/' + document.documentElement.lang"), "rtl/ar");
}

namespace {
// Records each navigation request of the web view with the decision taken on it.
class NavigationRecorder : public QObject {
    Q_OBJECT
public:
    struct Seen {
        Nav::NavigationType type;
        bool accepted;
    };
    std::vector<Seen> seen;

    bool saw(Nav::NavigationType type) const
    {
        return std::any_of(seen.begin(), seen.end(), [type](const Seen& s) { return s.type == type; });
    }

public slots:
    void record(QWebEngineNavigationRequest* request)
    {
        // Qt 6.4 tells the decision only through the deprecated action property (0 accept, 0xFF
        // ignore), which notes its deprecation on every read; that note is kept out of the log.
        previous = qInstallMessageHandler(&NavigationRecorder::quiet);
        const bool accepted = request->property("action").toInt() == 0;
        qInstallMessageHandler(previous);
        seen.push_back({request->navigationType(), accepted});
    }

private:
    // A message handler is a plain function with no object behind it, which is why the earlier
    // handler is kept in a static member. Everything but the deprecation note is passed on to that
    // handler, if there was one.
    static void quiet(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (!message.contains(QLatin1String("action/setAction are deprecated")) && previous)
            previous(type, context, message);
    }
    static inline QtMessageHandler previous = nullptr;
};
} // namespace

TEST_F(ShieldOverlayTest, LinksFollowedInsideThePageAreCancelledAndReloadsAllowed)
{
    overlay.show("example.com", BlockReason::site, QRectF(0, 0, 600, 400), false);
    ASSERT_TRUE(pageShows("This site is blocked"));

    // Connected after the bridge, so it sees the bridge's decision.
    NavigationRecorder recorder;
    ASSERT_TRUE(QObject::connect(view(), SIGNAL(navigationRequested(QWebEngineNavigationRequest*)), &recorder,
                                 SLOT(record(QWebEngineNavigationRequest*))));
    // The relative link resolves beside shield.html. The test needs no such file: the request is
    // announced before anything is loaded, and only the decision on it counts.
    runScript("const a = document.createElement('a'); a.href = 'other.html'; document.body.appendChild(a); a.click();");
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.saw(Nav::LinkClickedNavigation); }, 10000));
    EXPECT_FALSE(recorder.seen.back().accepted);

    // Shows that the view is not simply locked: it can still load its own page again, and the
    // headline returns once the script has rerun.
    QMetaObject::invokeMethod(view(), "reload");
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.saw(Nav::ReloadNavigation); }, 10000));
    EXPECT_TRUE(recorder.seen.back().accepted);
    EXPECT_TRUE(pageShows("This site is blocked"));
}

#include "ShieldOverlayTest.moc"
