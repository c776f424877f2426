/*
 * Renders the time limits screen in a QML window three times, in English, Arabic and dark, and
 * drives it through the view model that the QML view holds. One world, one writer and one
 * environment are built first and handed over with TimeLimitsModel::setEnvironment, ahead of the
 * first scene. A pass then walks a fixed path: the list, the strict alert, the edit sheet, a new
 * sheet and the primer, with a picture saved at each stop. The environment's lambdas read locals
 * of the test by reference, so flipping a local changes what the screen is told next.
 */
#include "blocker-home/LimitWriter.h"
#include "blocker-home/TimeLimitsModel.h"

#include "BlockerHomeWorld.h"

#include "backend/AnalyticsManager.h"
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QQmlProperty>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// A fatal assertion ends just this helper: after a failed write the test counts as failed but
// carries on. A second picture of the same name would replace the first, so callers put the look
// into the name.
void savePng(QQuickWindow* window, const QString& name)
{
    AnimationClock::wait(std::chrono::milliseconds(50));
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name + QStringLiteral(".png");
    ASSERT_TRUE(window->grabWindow().save(path));
    std::cout << "Time limits: " << path.toStdString() << std::endl;
}

// MacModalHost is declared after the language modifier, and later siblings are drawn on top, so it
// covers the screen. The dark pass sets colorScheme on the root from outside.
const char* screenScene = R"(
import VeskRuzav.BlockerHome
Window {
    width: 720; height: 760; visible: true
    property string colorScheme: "light"
    AppLanguageModifier {
        anchors.fill: parent
        BlockerView { objectName: "screen"; anchors.fill: parent }
    }
    MacModalHost { anchors.fill: parent }
}
)";

} // namespace

TEST(LimitsScreens, TheScreenAndTheSheetRenderInEnglishArabicAndDark)
{
    QmlWarningGuard guard;
    BlockerHomeWorld w;
    AnalyticsManager analytics{w.t->analytics()};
    PinCodeManager pins{w.t->keychain(), w.t.clock()};
    PinGate gate{&pins};
    SessionEditPolicy policy{w.roles, &pins};
    LimitWriter writer{{policy, gate, w.t->defaultCenter(), analytics, [&] { return w.usage; }}};

    AppLimit sites = limit("SITES", 45, {"com.example.chat", "com.example.game", "org.gone.app"});
    sites.name = "Evenings <b>online</b>";
    sites.sites = QStringList{"example.com", "news.example.org", "video.example.net"};
    sites.selectedDays = QSet<Day>{Day::monday, Day::friday};
    AppLimit blocked = limit("BLOCKED", 90);
    blocked.blockedUntilDate = w.at(20);
    blocked.isStrict = true;
    w.storeLimits({sites, blocked});
    w.usage.seconds.insert("com.example.video", 3600);

    bool permission = true;
    TimeLimitsEnvironment env;
    env.makeStore = [&] { return std::make_unique<AppLimitStore>(w.t->standardDefaults(), w.t.clock(), w.services.childBlocker); };
    env.writer = &writer;
    env.analytics = &analytics;
    env.defaultCenter = &w.t->defaultCenter();
    env.clock = &w.t.clock();
    env.hasPermission = [&] { return permission; };
    env.checkPermission = [] { return false; };
    env.isFamilyChild = [] { return false; };
    // These values are minutes, while usage is kept in seconds: Video's 3600 s are exactly its 60
    // minutes, so that limit is reached.
    env.orgUsageLimits = [] { return QMap<QString, qint64>{{"com.example.video", 60}, {"com.example.chat", 125}}; };
    env.appInfo = &BlockerHomeWorld::appInfo;
    env.usage = [&] { return w.usage; };
    env.setup.analytics = &analytics;
    env.setup.appInfo = &BlockerHomeWorld::appInfo;
    TimeLimitsModel::setEnvironment(env);

    for (const char* look : {"en", "ar", "dark"}) {
        KitTestEnvironment kit(QByteArray(look) == "ar" ? QStringLiteral("ar") : QStringLiteral("en"));
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        // The sheets' slides run on the test's clock.
        AnimationClock animations;
        KitScene scene(screenScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        if (QByteArray(look) == "dark")
            scene.root->setProperty("colorScheme", "dark");
        QQuickItem* screen = scene.find("screen");
        ASSERT_TRUE(screen);
        auto* vm = qobject_cast<TimeLimitsModel*>(QQmlProperty::read(screen, "viewModel").value<QObject*>());
        ASSERT_TRUE(vm);
        QCoreApplication::processEvents();
        ASSERT_TRUE(scene.find("limitRow_SITES"));
        EXPECT_TRUE(scene.find("orgLimits")->isVisible());
        savePng(scene.root.get(), QStringLiteral("time-limits-screen-%1").arg(QLatin1String(look)));

        vm->rowTapped("BLOCKED");
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene.find("strictAlert")->isVisible());
        savePng(scene.root.get(), QStringLiteral("time-limits-locked-%1").arg(QLatin1String(look)));
        // The alert is taken down by hand so that it does not stand over the sheet in the next
        // pictures.
        vm->setShowStrictAlert(false);

        vm->rowTapped("SITES");
        animations.advance(std::chrono::milliseconds(300));
        ASSERT_NE(vm->setup(), nullptr);
        ASSERT_TRUE(scene.find("limitSave"));
        vm->setup()->setUntilTomorrow(false);
        QCoreApplication::processEvents();
        savePng(scene.root.get(), QStringLiteral("time-limit-sheet-edit-%1").arg(QLatin1String(look)));
        vm->setup()->close();
        QCoreApplication::processEvents();
        // The sheet slides out before its model goes, so setup() is checked for null after the
        // animation clock has moved on.
        animations.advance(std::chrono::milliseconds(400));
        EXPECT_EQ(vm->setup(), nullptr);

        vm->cardTapped();
        animations.advance(std::chrono::milliseconds(300));
        ASSERT_NE(vm->setup(), nullptr);
        savePng(scene.root.get(), QStringLiteral("time-limit-sheet-new-%1").arg(QLatin1String(look)));
        vm->setup()->close();
        animations.advance(std::chrono::milliseconds(400));

        // hasPermission reads this local, so the screen now finds the permission gone. It is given
        // back at the end of the pass, because cardTapped opens no sheet without it.
        permission = false;
        vm->continuePrimer();
        vm->setShowPrimer(true);
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene.find("permissionWarningCard")->isVisible());
        savePng(scene.root.get(), QStringLiteral("time-limits-primer-%1").arg(QLatin1String(look)));
        permission = true;
    }
    // The environment points at the writer, the analytics and other locals of this test, so it is
    // cleared before they are destroyed.
    TimeLimitsModel::setEnvironment({});
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
