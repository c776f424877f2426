/*
 * Runs the emergency quit dialogs as real QML windows and checks what they say, where they sit and
 * what their buttons do. The fixture joins a controller to its presenter: a quit request opens the
 * alert, the first button there starts the countdown panel, and the panel's button or Escape ends
 * the attempt. Time comes from a manual clock that the tests move by hand, and both windows get a
 * fixed screen area. The remaining tests use the presenter without a controller, for the time text
 * in several zones and for pictures and text contrast in each look. QML warnings make the window
 * tests fail.
 */
#include "lock/EmergencyQuitAlert.h"
#include "lock/EmergencyQuitController.h"
#include "lock/EmergencyQuitPanel.h"
#include "lock/EmergencyQuitPresenter.h"

#include "protection/MacRelaunchRuzav.h"
#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/TextContrast.h"
#include "ui-kit/KitLooks.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <iostream>

using namespace std::chrono_literals;
using Controller = EmergencyQuitController;

namespace {

// Starts at y 25 rather than 0, so a position measured from the top of the display instead of the
// top of this area fails the checks. Its centre in whole pixels is (719, 462).
const QRect screenArea(0, 25, 1440, 875);

// The controller with the presenter the application installs, on a fixed screen.
class EmergencyQuitScreen : public ::testing::Test {
protected:
    EmergencyQuitScreen()
    {
        guard.setSessionActive(true);
        presenter.install(controller);
        presenter.panel().setScreenAreaSource([] { return std::optional<QRect>(screenArea); });
        presenter.alert().setScreenAreaSource([] { return std::optional<QRect>(screenArea); });
    }
    ~EmergencyQuitScreen() override
    {
        // The members are still alive here, so this covers what QML reported during setup and the
        // test body.
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }

    static QQuickItem* item(QQuickWindow* window, const char* name)
    {
        // Objects given to deleteLater stay in the item tree until this event is delivered.
        // Without it the search could return an item that is already on its way out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window ? KitScene::findItem(window->contentItem(), QString::fromLatin1(name)) : nullptr;
    }
    static QString text(QQuickWindow* window, const char* name)
    {
        QQuickItem* found = item(window, name);
        // A missing item yields a text such as "<no countdownTime>", so the comparison fails with
        // the item's name instead of dereferencing null.
        return found ? found->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    static void click(QQuickWindow* window, const char* name)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QQuickItem* target = item(window, name);
        ASSERT_NE(target, nullptr) << name;
        QTest::mouseClick(window, Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    // Members are built from here down and destroyed in reverse. The controller takes the clock,
    // defaults, keychain and guard, so these must be declared before it, and the presenter goes
    // away first.
    QmlWarningGuard warnings;
    KitTestEnvironment kit;
    TestPlatform t;
    MacRelaunchRuzav guard{t.platform()};
    // Counts calls of the controller's last callback, which is how a test sees that a quit was
    // carried out.
    int quits = 0;
    Controller controller{t.clock(), t->standardDefaults(), t->keychain(), guard, [] { return true; },
                          [this] { ++quits; }};
    EmergencyQuitPresenter presenter{t.clock()};
};

} // namespace

// Confirmed, the panel counts down at the top centre of the screen; its button keeps protection on
// without using up the day, and the confirmation shows again; Escape declines.
TEST_F(EmergencyQuitScreen, ConfirmCountdownAndKeepProtectionOn)
{
    EmergencyQuitAlert& alert = presenter.alert();
    EmergencyQuitPanel& panel = presenter.panel();
    // False means no quit now: the request has only opened the alert.
    EXPECT_FALSE(controller.requestQuit());
    ASSERT_TRUE(alert.isShown());
    QQuickWindow* alertWindow = alert.window();
    EXPECT_EQ(text(alertWindow, "alertMessage"), QStringLiteral("Quit Vesk Redav in 5 minutes?"));
    EXPECT_TRUE(text(alertWindow, "alertInformative").startsWith(QStringLiteral("Blocking stays on for the next 5 minutes")));
    EXPECT_EQ(alert.buttons(), (QStringList{QStringLiteral("Start 5-minute timer"), QStringLiteral("Keep protection on")}));
    // Centres are rounded to whole pixels, so one pixel of difference on each axis is allowed.
    EXPECT_LE((alertWindow->geometry().center() - screenArea.center()).manhattanLength(), 2);
    click(alertWindow, "alertButton0");
    EXPECT_FALSE(alert.isShown());

    ASSERT_TRUE(controller.isCountingDown());
    ASSERT_TRUE(panel.isShown());
    QQuickWindow* panelWindow = panel.window();
    EXPECT_EQ(text(panelWindow, "countdownTime"), QStringLiteral("5:00"));
    EXPECT_EQ(text(panelWindow, "countdownTitle"), QStringLiteral("Vesk Redav quits in"));
    const QRect frame = panelWindow->geometry();
    EXPECT_GT(frame.width(), 100);
    // 25 + 24 puts the top edge at y 49.
    EXPECT_EQ(frame.top(), screenArea.top() + 24);
    EXPECT_LE(std::abs(frame.center().x() - screenArea.center().x()), 1);
    EXPECT_TRUE(panelWindow->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panelWindow->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panelWindow->flags().testFlag(Qt::WindowDoesNotAcceptFocus));

    // 300 - 61 leaves 239 seconds, shown as 3:59, so the minutes and both digits of the seconds
    // change.
    t.clock().advance(61s);
    EXPECT_EQ(text(panelWindow, "countdownTime"), QStringLiteral("3:59"));
    EXPECT_EQ(panelWindow->geometry(), frame) << "the card keeps its size while the digits change";

    click(panelWindow, "keepProtectionOn");
    EXPECT_FALSE(controller.isCountingDown());
    EXPECT_FALSE(panel.isShown());
    // No use was recorded, which is why the next request asks again instead of refusing.
    EXPECT_FALSE(controller.lastUsedAt().has_value());

    EXPECT_FALSE(controller.requestQuit());
    ASSERT_TRUE(alert.isShown()) << "the day's quit is not used up: asked again";
    // Keys go to the item with focus, so Escape sent earlier could be lost. The pointer from the
    // first showing is used again, so the alert has to keep its window between showings.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alertWindow->activeFocusItem() != nullptr; }));
    QTest::keyClick(alertWindow, Qt::Key_Escape);
    EXPECT_FALSE(alert.isShown());
    EXPECT_FALSE(controller.isCountingDown());
    EXPECT_EQ(quits, 0);
}

// Used up: the alert names the time of day the quit is possible again, and OK closes it.
TEST_F(EmergencyQuitScreen, AlreadyUsedNamesTheTimeItIsPossibleAgain)
{
    // An hour ago on the manual clock. It is stored after the controller was built, so requestQuit
    // must see a value that changed since then.
    t->standardDefaults().set(QString::fromLatin1(Controller::lastUsedAtKey), t.clock().now().addSecs(-3600));
    EXPECT_FALSE(controller.requestQuit());
    EmergencyQuitAlert& alert = presenter.alert();
    ASSERT_TRUE(alert.isShown());
    EXPECT_EQ(text(alert.window(), "alertMessage"), QStringLiteral("You've already used emergency quit today"));
    // Only the start is compared, because the time after it depends on zone and locale; the next
    // test fixes both.
    EXPECT_TRUE(text(alert.window(), "alertInformative").startsWith(QStringLiteral("You can quit again after ")));
    EXPECT_EQ(alert.buttons(), QStringList{QStringLiteral("OK")});
    click(alert.window(), "alertButton0");
    EXPECT_FALSE(alert.isShown());
    EXPECT_FALSE(controller.isCountingDown());
}

TEST(EmergencyQuitPresenter, AvailableAgainTextIsTheTimeOfDayInTheClocksZone)
{
    KitTestEnvironment kit;
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const QDateTime at(QDate(2026, 1, 5), QTime(21, 30), QTimeZone::utc());
    // Offsets are seconds from UTC. 21:30 plus 3 hours passes midnight and reads 00:30 without a
    // date; minus 19800 seconds, 5 hours 30 minutes, reads 16:00.
    const std::pair<int, const char*> cases[] = {
        {0, "You can quit again after 21:30."},
        {3 * 3600, "You can quit again after 00:30."},
        {-5 * 3600 - 1800, "You can quit again after 16:00."},
    };
    for (const auto& [offset, expected] : cases)
        EXPECT_EQ(EmergencyQuitPresenter::availableAgainText(at, QTimeZone(offset), british), QString::fromUtf8(expected))
            << offset;
}

namespace {

// Each text of the alert against the colour it is drawn on: the texts on the card, each button's title
// on the button's fill.
void expectAlertTextsRead(QQuickWindow* window)
{
    const auto find = [window](const QString& name) { return KitScene::findItem(window->contentItem(), name); };
    const auto colourOf = [](QObject* item) { return item->property("color").value<QColor>(); };
    QQuickItem* card = find(QStringLiteral("alertCard"));
    ASSERT_NE(card, nullptr);
    const QColor surface = colourOf(card);
    for (const char* text : {"alertMessage", "alertInformative"})
        EXPECT_GE(contrastRatio(laidOver(colourOf(find(QString::fromLatin1(text))), surface), surface), 4.5) << text;
    // Stops at the first missing number, so buttons must be numbered from 0 without gaps. This
    // lets one helper serve the alert with two buttons and the one with a single button.
    for (int i = 0;; ++i) {
        QQuickItem* button = find(QStringLiteral("alertButton%1").arg(i));
        if (!button)
            break;
        // The fill may be translucent, so it is blended over the card first; the title is then
        // blended over that result, not over the card.
        const QColor fill = laidOver(colourOf(button->property("background").value<QObject*>()), surface);
        const QColor title = laidOver(colourOf(button->property("contentItem").value<QObject*>()), fill);
        EXPECT_GE(contrastRatio(title, fill), 4.5) << "button " << i;
    }
}

} // namespace

// The panel and both alerts in English, Arabic and dark, to PNG files beside the test program; every
// text of the alerts reads on what it is drawn on.
TEST(EmergencyQuitScreens, RenderInEveryLook)
{
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        // Declared outside the inner block so that it outlives the presenter and the kit, and
        // warnings raised while they are torn down count too.
        QmlWarningGuard warnings;
        {
            KitTestEnvironment kit;
            // Set before the presenter exists, so its windows are created in this look.
            applyLook(kit, look);
            platform::ManualClock clock;
            EmergencyQuitPresenter presenter(clock);

            // The half second is counted up: 299.5 reads 5:00, where cutting it off would give
            // 4:59.
            presenter.panel().show(299.5);
            QQuickWindow* panel = presenter.panel().window();
            ASSERT_NE(panel, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
            QQuickItem* time = KitScene::findItem(panel->contentItem(), QStringLiteral("countdownTime"));
            QQuickItem* keep = KitScene::findItem(panel->contentItem(), QStringLiteral("keepProtectionOn"));
            ASSERT_TRUE(time && keep);
            EXPECT_EQ(time->property("text").toString(), QStringLiteral("5:00"));
            // Compares left edges in the scene. Arabic mirrors the row, so only there does the
            // button come before the time.
            const bool keepFirst = keep->mapToScene(QPointF()).x() < time->mapToScene(QPointF()).x();
            EXPECT_EQ(keepFirst, QByteArray(look) == "ar") << "the button on the trailing side";
            saveScreen(panel, QStringLiteral("emergency-quit-panel-%1").arg(look), 50);
            expectButtonTitlesRead(panel->contentItem(), QStringLiteral("emergency-quit-panel-%1").arg(look));

            presenter.confirmStart([](bool) {});
            ASSERT_TRUE(QTest::qWaitForWindowExposed(presenter.alert().window()));
            saveScreen(presenter.alert().window(), QStringLiteral("emergency-quit-confirm-%1").arg(look), 50);
            expectAlertTextsRead(presenter.alert().window());
            // The confirmation is still open at this point, so the alert has to replace its
            // content while shown.
            presenter.showAlreadyUsed(clock.now().addSecs(3600));
            saveScreen(presenter.alert().window(), QStringLiteral("emergency-quit-used-%1").arg(look), 50);
            expectAlertTextsRead(presenter.alert().window());
            presenter.alert().choose(0);
        }
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
}
