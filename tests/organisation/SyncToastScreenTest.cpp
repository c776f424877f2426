#include "organisation/SyncToast.h"

#include "platform/Clock.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(SyncToast, ShowsForTwoAndAHalfSecondsFromTheLastCall)
{
    KitTestEnvironment kit;
    platform::ManualClock clock;
    SyncToast toast(clock);
    QSignalSpy changes(&toast, &SyncToast::messageChanged);
    EXPECT_EQ(toast.message(), "");

    toast.show("Settings updated");
    EXPECT_EQ(toast.message(), "Settings updated");
    clock.advance(2499ms);
    EXPECT_EQ(toast.message(), "Settings updated");
    clock.advance(1ms);
    EXPECT_EQ(toast.message(), "");
    EXPECT_EQ(changes.count(), 2);

    // A second call a second later shows its text at once and restarts the time.
    toast.show("Settings updated");
    clock.advance(1s);
    toast.show("Another text");
    EXPECT_EQ(toast.message(), "Another text");
    clock.advance(2499ms);
    EXPECT_EQ(toast.message(), "Another text") << "3.499 s after the first call";
    clock.advance(1ms);
    EXPECT_EQ(toast.message(), "");
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

namespace {

const QByteArray overlayScene = "import VeskRuzav.Organisation\n"
                                "Window {\n"
                                "    width: 520; height: 200; visible: true\n"
                                "    color: Theme.palette(contentItem).appBackground\n"
                                "    AppLanguageModifier {\n"
                                "        anchors.fill: parent\n"
                                "        SyncToastOverlay { objectName: \"overlay\"; anchors.fill: parent }\n"
                                "    }\n"
                                "}\n";

} // namespace

// The overlay with and without a message, in English, Arabic and dark, to PNG files beside the test program.
TEST(SyncToastScreens, RenderWithAndWithoutAMessageInEveryLook)
{
    for (const char* look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look);
        QmlWarningGuard warnings;
        {
            KitTestEnvironment kit;
            if (QByteArray(look) == "ar")
                kit.language->setSelectedLanguage(QStringLiteral("ar"));
            if (QByteArray(look) == "dark")
                AppAppearance::save(AppAppearance::dark);
            platform::ManualClock clock;
            SyncToast toast(clock);
            SyncToast::setShared(&toast);
            {
                KitScene scene(overlayScene);
                ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
                ASSERT_TRUE(scene.exposed);
                QQuickItem* pill = scene.find("syncToastPill");
                ASSERT_NE(pill, nullptr);
                EXPECT_FALSE(pill->isVisible()) << "no message, nothing shown";
                saveScreen(scene.root.get(), QStringLiteral("sync-toast-none-%1").arg(look), 50);

                toast.show(QString::fromLatin1(SyncToast::settingsUpdated));
                ASSERT_TRUE(QTest::qWaitFor([&] { return pill->y() == 16 && pill->opacity() == 1; }));
                EXPECT_EQ(scene.find("toastText")->property("text").toString(), toast.message());
                EXPECT_EQ(toast.message(), QByteArray(look) == "ar" ? QString::fromUtf8("تم تحديث الإعدادات")
                                                                    : QStringLiteral("Settings updated"));
                EXPECT_NEAR(pill->x() + pill->width() / 2, scene.root->width() / 2, 1);
                QQuickItem* mark = scene.find("toastCheckMark");
                QQuickItem* words = scene.find("toastText");
                const bool markFirst = mark->mapToScene(QPointF()).x() < words->mapToScene(QPointF()).x();
                EXPECT_EQ(markFirst, QByteArray(look) != "ar") << "the check mark on the leading side";
                saveScreen(scene.root.get(), QStringLiteral("sync-toast-shown-%1").arg(look), 50);

                clock.advance(SyncToast::showTime);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !pill->isVisible(); }));
            }
            SyncToast::setShared(nullptr);
        }
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
}
