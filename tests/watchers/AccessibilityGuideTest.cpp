#include "watchers/AccessibilityGuidePanel.h"
#include "watchers/AccessibilityPermissionManager.h"

#include "platform/DesktopSettingsOpener.h"
#include "platform/PropertyList.h"
#include "support/QmlWarningGuard.h"
#include "support/QtPrinters.h"
#include "support/TestPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Panel = AccessibilityGuidePanel;

namespace {

const QString settingsID = QString::fromLatin1(Panel::systemSettingsBundleID);

// One 1440 × 900 screen at the origin with a 25-point bar at the top.
const Panel::Screen primary{QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)};
const Panel::Screen second{QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1040)};

platform::WindowInfo windowOf(qint64 pid, const QRectF& bounds, int layer = 0)
{
    return platform::WindowInfo{pid, QStringLiteral("owner"), layer, bounds};
}

} // namespace

TEST(AccessibilityGuideGeometry, PanelDocksInsideTheWindowAndStaysInTheVisibleFrame)
{
    const QRectF visible = primary.visibleFrame;
    const struct {
        const char* what;
        QRectF settings;
        QRectF visible;
        QRectF expected;
    } cases[] = {
        {"docked: 46 in from the right, 18 up from the bottom", QRectF(100, 100, 900, 700), visible,
         QRectF(442, 389, 512, 393)},
        {"window at the right and bottom edges", QRectF(1000, 500, 600, 500), visible, QRectF(928, 507, 512, 393)},
        {"window at the top left", QRectF(0, 30, 400, 400), visible, QRectF(0, 25, 512, 393)},
        {"visible frame smaller than the panel: left and bottom edges", QRectF(0, 0, 900, 700),
         QRectF(0, 0, 400, 300), QRectF(0, -93, 512, 393)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Panel::guidePanelFrame(c.settings, c.visible), c.expected) << c.what;
}

TEST(AccessibilityGuideGeometry, PanelGoesToTheScreenThatHoldsTheWindow)
{
    const QRectF onSecond(1500, 100, 1000, 800);
    const struct {
        const char* what;
        QRectF windowListFrame;
        Panel::ScreenLayout layout;
        std::optional<QRectF> expected;
    } cases[] = {
        {"second display", onSecond, {{primary, second}, primary}, QRectF(1942, 489, 512, 393)},
        {"off every screen: the main screen", QRectF(-3000, 100, 900, 700), {{primary, second}, second},
         Panel::guidePanelFrame(QRectF(-3000, 100, 900, 700), second.visibleFrame)},
        {"off every screen, no main screen", QRectF(-3000, 100, 900, 700), {{primary}, std::nullopt},
         QRectF(0, 0, 512, 393)},
        {"primary screen placed away from the origin", QRectF(100, 100, 900, 700),
         {{Panel::Screen{QRectF(200, 50, 1440, 900), QRectF(200, 75, 1440, 875)}}, std::nullopt},
         QRectF(642, 439, 512, 393)},
        {"no screens", QRectF(100, 100, 900, 700), {}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Panel::panelFrameFor(c.windowListFrame, c.layout), c.expected) << c.what;
}

TEST(AccessibilityGuideGeometry, SettingsWindowIsTheFrontmostLargeOrdinaryOne)
{
    TestPlatform t;
    auto& workspace = t->simulatedWorkspace();
    auto& windows = t->simulatedWindowList();
    EXPECT_EQ(Panel::systemSettingsWindowFrame(workspace, windows), std::nullopt) << "settings not running";

    const qint64 other = workspace.launch({QStringLiteral("com.example.Other"), QStringLiteral("Other")});
    const qint64 settings = workspace.launch({settingsID, QStringLiteral("System Settings")});
    const struct {
        const char* what;
        QList<platform::WindowInfo> windows;
        std::optional<QRectF> expected;
    } cases[] = {
        {"no window", {}, std::nullopt},
        {"front to back, passing over others, other layers and small windows",
         {windowOf(other, QRectF(0, 0, 800, 800)), windowOf(settings, QRectF(5, 5, 800, 800), 3),
          windowOf(settings, QRectF(10, 10, 300, 800)), windowOf(settings, QRectF(20, 20, 800, 300)),
          windowOf(settings, QRectF(30, 30, 301, 301)), windowOf(settings, QRectF(40, 40, 900, 900))},
         QRectF(30, 30, 301, 301)},
        {"only a minimised (tiny) window", {windowOf(settings, QRectF(0, 0, 60, 40))}, std::nullopt},
    };
    for (const auto& c : cases) {
        windows.setWindows(c.windows);
        EXPECT_EQ(Panel::systemSettingsWindowFrame(workspace, windows), c.expected) << c.what;
    }
    workspace.quit(settings);
    windows.setWindows({windowOf(settings, QRectF(0, 0, 900, 900))});
    EXPECT_EQ(Panel::systemSettingsWindowFrame(workspace, windows), std::nullopt) << "its process is gone";
}

TEST(AccessibilityGuideView, AppNameIsTheDisplayNameElseTheNameElseTheBuiltIn)
{
    QTemporaryDir root;
    const struct {
        const char* what;
        QVariantMap info;
        QByteArray localized;
        QString expected;
    } cases[] = {
        {"display name", {{"CFBundleDisplayName", "Shown"}, {"CFBundleName", "Plain"}}, {}, "Shown"},
        {"name only", {{"CFBundleName", "Plain"}}, {}, "Plain"},
        {"display name not text", {{"CFBundleDisplayName", 7}, {"CFBundleName", "Plain"}}, {}, "Plain"},
        {"neither", {{"CFBundleIdentifier", "x.y"}}, {}, "Vesk Redav"},
        {"localised display name", {{"CFBundleDisplayName", "Shown"}}, "\"CFBundleDisplayName\" = \"Local\";", "Local"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString bundle = root.filePath(QStringLiteral("B%1.app").arg(++n));
        QDir().mkpath(bundle + "/Contents/Resources/en.lproj");
        QFile info(bundle + "/Contents/Info.plist");
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(*platform::plist::toXml(c.info));
        info.close();
        if (!c.localized.isEmpty()) {
            QFile strings(bundle + "/Contents/Resources/en.lproj/InfoPlist.strings");
            ASSERT_TRUE(strings.open(QIODevice::WriteOnly));
            strings.write(c.localized);
        }
        EXPECT_EQ(Panel::appNameOfBundle(bundle), c.expected) << c.what;
    }
    EXPECT_EQ(Panel::appNameOfBundle(QString()), "Vesk Redav") << "not running from a bundle";
    EXPECT_EQ(Panel::appNameOfBundle(root.filePath("Missing.app")), "Vesk Redav");
}

namespace {

// A guide over a simulated session: a permission manager on the platform's trust answer, one screen,
// and the settings pages the guide opened. System Settings is started by the test when it needs it.
class AccessibilityGuideTest : public ::testing::Test {
protected:
    AccessibilityGuideTest()
    {
        t->simulatedAccessibility().setTrusted(false);
        panel.setScreenLayoutSource([] { return Panel::ScreenLayout{{primary}, primary}; });
        panel.setDesktopSettings(&desktopSettings);
    }
    ~AccessibilityGuideTest() override { EXPECT_EQ(unexpected(), QStringList()); }

    qint64 startSettings(const QRectF& frame)
    {
        settings = t->simulatedWorkspace().launch({settingsID, QStringLiteral("System Settings")});
        t->simulatedWindowList().setWindows({windowOf(settings, frame)});
        return settings;
    }
    void tick(int ticks = 1) { t.clock().advance(Panel::trackInterval * ticks); }
    QRect placed() const { return panel.window()->geometry(); }

    QStringList unexpected() const
    {
        QStringList warnings = guard.warnings();
        // Offscreen windows cannot be raised; the guide raises its panel on every tick.
        warnings.removeIf([](const QString& w) { return w.startsWith(QLatin1String("This plugin does not support")); });
        return warnings;
    }

    QmlWarningGuard guard;
    TestPlatform t;
    AccessibilityPermissionManager permissions{t->simulatedAccessibility(), t->standardDefaults(), t->defaultCenter(), t.clock()};
    Panel panel{t->simulatedWorkspace(), t->simulatedWindowList(), t.clock(), permissions, QString()};
    platform::RecordingDesktopSettingsOpener desktopSettings;
    qint64 settings = 0;
};

} // namespace

TEST_F(AccessibilityGuideTest, PanelWaitsForTheSettingsWindowThenFollowsIt)
{
    panel.show();
    EXPECT_EQ(desktopSettings.opened(), QList{platform::DesktopSettingsPage::accessibility});
    ASSERT_TRUE(panel.isOpen());
    EXPECT_FALSE(panel.isShown()) << "nothing to dock to yet";
    EXPECT_EQ(panel.missedTicks(), 1);
    const Qt::WindowFlags flags = panel.window()->flags();
    EXPECT_TRUE(flags.testFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus));

    tick(5);
    EXPECT_EQ(panel.missedTicks(), 6);
    startSettings(QRectF(100, 100, 900, 700));
    tick();
    EXPECT_TRUE(panel.isShown());
    EXPECT_EQ(panel.missedTicks(), 0);
    EXPECT_EQ(placed(), QRect(442, 389, 512, 393));

    t->simulatedWindowList().setWindows({windowOf(settings, QRectF(300, 150, 800, 600))});
    tick();
    EXPECT_EQ(placed(), QRect(542, 339, 512, 393)) << "follows within one tick";

    // Shrunk to 300 points: hidden, then back.
    t->simulatedWindowList().setWindows({windowOf(settings, QRectF(300, 150, 300, 600))});
    tick();
    EXPECT_FALSE(panel.isShown());
    EXPECT_EQ(panel.missedTicks(), 1);
    t->simulatedWindowList().setWindows({windowOf(settings, QRectF(100, 100, 900, 700))});
    tick();
    EXPECT_TRUE(panel.isShown());
    EXPECT_EQ(panel.missedTicks(), 0);
}

TEST_F(AccessibilityGuideTest, ThirtyTwoMissesInARowCloseTheGuide)
{
    startSettings(QRectF(100, 100, 900, 700));
    panel.show();
    ASSERT_TRUE(panel.isShown());
    t->simulatedWindowList().setWindows({});
    tick(31);
    EXPECT_TRUE(panel.isOpen());
    EXPECT_FALSE(panel.isShown());
    EXPECT_EQ(panel.missedTicks(), 31);
    tick();
    EXPECT_FALSE(panel.isOpen());
    EXPECT_EQ(panel.missedTicks(), 0);
    EXPECT_EQ(t.clock().activeTimerCount(), 0);

    // Shown again: a fresh panel that docks as soon as the window is back.
    t->simulatedWindowList().setWindows({windowOf(settings, QRectF(100, 100, 900, 700))});
    panel.show();
    EXPECT_TRUE(panel.isShown());
    EXPECT_EQ(desktopSettings.opened().size(), 2);
}

TEST_F(AccessibilityGuideTest, HeldPermissionCloseAndReshowBehave)
{
    startSettings(QRectF(100, 100, 900, 700));
    panel.show();
    QQuickWindow* first = panel.window();
    tick(3);

    // Shown again while open: the link again, the same panel, the count reset, one timer.
    t->simulatedWindowList().setWindows({});
    tick();
    EXPECT_EQ(panel.missedTicks(), 1);
    t->simulatedWindowList().setWindows({windowOf(settings, QRectF(100, 100, 900, 700))});
    panel.show();
    EXPECT_EQ(panel.window(), first);
    EXPECT_EQ(panel.missedTicks(), 0);
    EXPECT_EQ(desktopSettings.opened().size(), 2);
    EXPECT_EQ(t.clock().activeTimerCount(), 1);

    // The permission arrives: the next tick closes the guide.
    t->simulatedAccessibility().setTrusted(true);
    permissions.recheck();
    EXPECT_TRUE(panel.isOpen());
    tick();
    EXPECT_FALSE(panel.isOpen());
    EXPECT_EQ(t.clock().activeTimerCount(), 0);

    panel.close(); // closing a closed guide changes nothing
    EXPECT_FALSE(panel.isOpen());
    EXPECT_EQ(desktopSettings.opened().size(), 2);
}

TEST_F(AccessibilityGuideTest, ViewShowsTheNameAndTheHandLoopsOverTheRow)
{
    startSettings(QRectF(100, 100, 900, 700));
    panel.show();
    ASSERT_TRUE(panel.isShown());
    QQuickWindow* window = panel.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* view = window->findChild<QQuickItem*>("accessibilityGuideView");
    auto* hand = window->findChild<QQuickItem*>("guideHand");
    auto* row = window->findChild<QQuickItem*>("guideAppRow");
    ASSERT_TRUE(view && hand && row);

    EXPECT_EQ(window->findChild<QObject*>("guideHint")->property("text").toString(),
              QString::fromUtf8("I'm Vesk Redav — drag me into the list above."));
    EXPECT_EQ(window->findChild<QObject*>("guideAppName")->property("text").toString(), "Vesk Redav");

    // The loop's poses: at rest on the row, bobbing, up in the list, and back where it began.
    const struct {
        double time;
        QPointF pose;
    } poses[] = {{0, {86, 31}}, {500, {86, 34}}, {1000, {86, 31}}, {1500, {86, 34}}, {2050, {86, 31}},
                 {2500, {257, 315}}, {2900, {86, 31}}};
    for (const auto& p : poses) {
        QVariant pose;
        ASSERT_TRUE(QMetaObject::invokeMethod(view, "handPose", Q_RETURN_ARG(QVariant, pose), Q_ARG(QVariant, p.time)));
        EXPECT_EQ(pose.toPointF(), p.pose) << p.time;
    }
    QVariant nearEnd;
    QMetaObject::invokeMethod(view, "handPose", Q_RETURN_ARG(QVariant, nearEnd), Q_ARG(QVariant, 2899.9));
    EXPECT_NEAR(nearEnd.toPointF().y(), 31, 0.01) << "the next cycle begins without a jump";

    // The hand rests on the row; pressing there starts the row's drag of the bundle's address.
    const QRectF handRect = hand->mapRectToScene(QRectF(0, 0, hand->width(), hand->height()));
    const QRectF rowRect = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
    ASSERT_TRUE(rowRect.intersects(handRect));
    QObject* drag = nullptr;
    for (QObject* child : row->children()) {
        if (QByteArray(child->metaObject()->className()) == "QQuickDragAttached")
            drag = child;
    }
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->property("mimeData").toMap().value("text/uri-list").toString(), panel.bundleUrl().toString());

    QObject* rowDrag = window->findChild<QObject*>("guideRowDrag");
    ASSERT_NE(rowDrag, nullptr);
    QSignalSpy activeChanges(rowDrag, SIGNAL(activeChanged()));
    const QPoint press = (handRect & rowRect).center().toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, press);
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(window, press + QPoint(step * 6, -step * 6));
    QTest::mouseRelease(window, Qt::LeftButton, {}, press + QPoint(36, -36));
    EXPECT_GE(activeChanges.count(), 1) << "the hand let the press through to the row";
}
