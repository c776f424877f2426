/*
 * Drives the emergency pass card and sheet in a QML window and checks both what they show and what
 * they do to the pass manager. PassWorld builds a manager whose state follows from stored defaults
 * and a fixed clock; Screen loads the window, hands it that manager and finds items by object
 * name. The tests then click, type, hold the mouse or advance the clock, and read back item
 * properties or the manager's state. A PassWorld has to outlive its Screen, because the window
 * keeps a bare pointer to the manager.
 */
#include "blocking/EngineTestSupport.h"

#include "backend/AnalyticsManager.h"
#include "blocking/EmergencyClockFloor.h"
#include "blocking/SessionControl.h"
#include "lock/EmergencyPassManager.h"
#include "lock/EmergencyPassSheetModel.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/TextContrast.h"
#include "ui-kit/KitLooks.h"
#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The manager starts as null because the window is loaded first and Screen sets the property
// afterwards, so the section has to load without one. The modal host comes last so that it stacks
// above the section.
constexpr const char* window = R"(
import VeskRuzav.Lock
Window {
    id: win
    width: 900; height: 700; visible: true
    color: Theme.appBackground
    property EmergencyPassManager manager: null
    EmergencyPassSection { objectName: "section"; x: 40; y: 40; width: 340; height: 190; manager: win.manager }
    MacModalHost { anchors.fill: parent }
}
)";

// A pass manager over the engine world, its decision set by what is stored before it is made.
struct PassWorld : EngineFixture {
    // Each value leads to a different screen: the hold area, the nothing-to-pause note, the used
    // note, the countdown, or no card.
    enum class Setup { free, nothingToPause, used, running, managed };

    explicit PassWorld(Setup setup)
        : EngineFixture(setup == Setup::managed ? DeviceRole::fleet : DeviceRole::personal)
    {
        // Set before anything is stored, since the claim and expiry dates below are counted from
        // now().
        t.clock().setNow(QDateTime(QDate(2026, 1, 5), QTime(12, 0), QTimeZone::utc()));
        if (setup != Setup::nothingToPause)
            defaults().set(EmergencyPassManager::guardedItemsKey, QStringList{"com.example.game"});
        // Two days lies inside the weekly limit, so the pass counts as used.
        if (setup == Setup::used)
            defaults().set("emergencyPass.lastClaimAt", now().addDays(-2));
        // 61 seconds starts the countdown at 1:01, one second before the text for the last minute
        // takes over.
        if (setup == Setup::running)
            defaults().set("emergencyPass.expiryAt", now().addSecs(61));
        // The manager is built from references to the control and the floor, so both must exist
        // before it.
        control.emplace(t->defaultCenter(), analytics);
        floor.emplace(defaults(), t->keychain(), t.clock(), [this] { return std::chrono::milliseconds(0); });
        manager.emplace(t.platform(), *services, *engine, *control, *floor,
                        [setup] { return setup != Setup::managed; });
        // Stands in for the real code check: 123456 is today's code and any other code fails,
        // whatever the date.
        manager->setSupportCodeCheck([](const QString& code, const QDateTime&) {
            return code == "123456" ? EmergencyPassManager::SupportCodeMatch::today
                                    : EmergencyPassManager::SupportCodeMatch::noMatch;
        });
    }

    // Members are destroyed in reverse order, so the manager goes before the floor, control and
    // analytics it was built on.
    AnalyticsManager analytics{t->analytics()};
    std::optional<SessionControl> control;
    std::optional<EmergencyClockFloor> floor;
    std::optional<EmergencyPassManager> manager;
};

struct Screen {
    explicit Screen(PassWorld& world)
        : scene(window)
    {
        // A window that failed to load leaves root null; the constructor then does nothing and the
        // test reports the load errors itself.
        if (scene.root)
            scene.root->setProperty("manager", QVariant::fromValue(&*world.manager));
    }
    // Clicks the card and waits for the sheet to appear. Returns null when the card is missing or
    // hidden, or when no sheet comes before the wait times out.
    QQuickItem* openSheet()
    {
        QQuickItem* card = scene.find("passSectionCard");
        if (!card || !card->isVisible())
            return nullptr;
        scene.click(card);
        if (!QTest::qWaitFor([&] { return scene.find("passSheet") != nullptr; }))
            return nullptr;
        return scene.find("passSheet");
    }
    // A missing item and a hidden one both count as not shown.
    bool shows(const char* name)
    {
        QQuickItem* item = scene.find(name);
        return item && item->isVisible();
    }
    // The named item must exist, as the result of find is used unchecked.
    QString text(const char* name) { return scene.find(name)->property("text").toString(); }
    EmergencyPassSheetModel* model()
    {
        QQuickItem* sheet = scene.find("passSheet");
        return sheet ? sheet->property("model").value<EmergencyPassSheetModel*>() : nullptr;
    }
    // Sends one key click per character to the window, so the target field needs the focus first.
    // Only Latin-1 characters survive the conversion.
    void type(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(scene.root.get(), c.toLatin1());
    }

    KitScene scene;
};

} // namespace

TEST(EmergencyPassScreens, SheetShowsTheStateAreaOfTheDecision)
{
    QmlWarningGuard guard;
    using S = PassWorld::Setup;
    // A null pill marks the running case, whose pill holds the remaining time instead of a fixed
    // word.
    const struct {
        S setup;
        const char* pill;
        const char* shown;
    } cases[] = {
        {S::free, "Available", "passHoldArea"},
        {S::nothingToPause, "Available", "passNothingToPause"},
        {S::used, "Used", "passUsed"},
        {S::running, nullptr, "passRunning"},
    };
    const char* areas[] = {"passHoldArea", "passNothingToPause", "passUsed", "passRunning"};
    for (const auto& c : cases) {
        PassWorld world(c.setup);
        KitTestEnvironment kit;
        Screen screen(world);
        ASSERT_TRUE(screen.scene.root) << screen.scene.errors.join('\n').toStdString();
        if (c.pill)
            EXPECT_EQ(screen.text("passPillText"), c.pill);
        else
            EXPECT_EQ(screen.text("passPillText"), QStringLiteral("⚡ 1:01"));
        ASSERT_NE(screen.openSheet(), nullptr) << c.shown;
        // Checks all four areas, so a second one showing beside the right one fails too. The
        // QByteArray makes this compare the text and not the pointers.
        for (const char* area : areas)
            EXPECT_EQ(screen.shows(area), QByteArray(area) == c.shown) << c.shown << " / " << area;
    }

    // The last minute turns the countdown red with its own sentence.
    PassWorld world(S::running);
    KitTestEnvironment kit;
    Screen screen(world);
    ASSERT_NE(screen.openSheet(), nullptr);
    EXPECT_EQ(screen.text("passCountdown"), "1:01");
    EXPECT_EQ(screen.text("passRunningNote"), "Blocking is paused. It comes back automatically.");
    // Exactly 60 seconds remain now, which already counts as the last minute.
    world.t.clock().advance(std::chrono::seconds(1));
    EXPECT_EQ(screen.text("passCountdown"), "1:00");
    EXPECT_EQ(screen.text("passRunningNote"), "Blocking comes back in under a minute.");
    // The running setup stored an expiry but no claim date, so the end of the pause leads back to
    // the hold area and not to the used note.
    world.t.clock().advance(std::chrono::seconds(60));
    EXPECT_TRUE(screen.shows("passHoldArea")) << "the hour is over and the weekly pass was never claimed";

    // A managed Mac has no card at all.
    PassWorld managed(S::managed);
    Screen none(managed);
    EXPECT_FALSE(none.shows("passSectionCard"));
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(EmergencyPassScreens, HoldingTenSecondsClaimsOnceAndAnEarlyReleaseNothing)
{
    QmlWarningGuard guard;
    PassWorld world(PassWorld::Setup::free);
    KitTestEnvironment kit;
    Screen screen(world);
    ASSERT_NE(screen.openSheet(), nullptr);
    QQuickItem* area = screen.scene.find("holdArea");
    ASSERT_NE(area, nullptr);
    const QPoint centre = area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();

    QTest::mousePress(screen.scene.root.get(), Qt::LeftButton, {}, centre);
    // 100 ms short of the ten seconds.
    world.t.clock().advance(std::chrono::milliseconds(9900));
    EXPECT_EQ(screen.text("holdLabel"), "Keep holding…");
    QTest::mouseMove(screen.scene.root.get(), centre + QPoint(5, 0)); // moving neither restarts nor speeds it
    QTest::mouseRelease(screen.scene.root.get(), Qt::LeftButton, {}, centre + QPoint(5, 0));
    // 10.9 seconds after the press: a hold that went on counting after the release would have
    // claimed by now.
    world.t.clock().advance(std::chrono::seconds(1));
    EXPECT_EQ(world.manager->state(), EmergencyPassManager::State::Idle);
    EXPECT_EQ(screen.text("holdLabel"), "Hold to pause blocking for 1 hour");

    QTest::mousePress(screen.scene.root.get(), Qt::LeftButton, {}, centre);
    // The second hold must count from zero; with the first 9.9 seconds carried over it would claim
    // during this step.
    world.t.clock().advance(std::chrono::milliseconds(9950));
    EXPECT_EQ(world.manager->state(), EmergencyPassManager::State::Idle);
    // Completes 10,000 ms with the button still down, so the claim comes from the time held and
    // not from the release.
    world.t.clock().advance(std::chrono::milliseconds(50));
    EXPECT_EQ(world.manager->state(), EmergencyPassManager::State::Active);
    QTest::mouseRelease(screen.scene.root.get(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(screen.shows("passRunning"));
    EXPECT_EQ(screen.text("passCountdown"), "60:00");
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(EmergencyPassScreens, CodeFieldKeepsSixDigitsAndSaysWhyACodeIsRefused)
{
    // Separators, spaces and letters are dropped, the rest is cut to six, and Arabic-Indic digits
    // are kept as typed.
    const struct {
        QString typed, kept;
    } filtering[] = {{"12-34-56", "123456"}, {"abc", ""}, {"12345678", "123456"}, {"١٢٣٤٥٦", "١٢٣٤٥٦"}, {" 12 3", "123"}};
    for (const auto& f : filtering)
        EXPECT_EQ(EmergencyPassSheetModel::filteredCode(f.typed), f.kept) << f.typed.toStdString();

    QmlWarningGuard guard;
    PassWorld world(PassWorld::Setup::used);
    KitTestEnvironment kit;
    Screen screen(world);
    ASSERT_NE(screen.openSheet(), nullptr);
    screen.scene.click(screen.scene.find("passCodeLink"));
    ASSERT_TRUE(screen.shows("passCodeEntry"));
    QQuickItem* field = screen.scene.find("passCodeField");
    QQuickItem* use = screen.scene.find("passUseCode");
    field->forceActiveFocus();
    // The x and the dash are dropped, which leaves exactly six nines and enables the button.
    screen.type("9x9-9999");
    EXPECT_EQ(field->property("text").toString(), "999999");
    EXPECT_TRUE(use->isEnabled());
    screen.scene.click(use);
    EXPECT_EQ(screen.text("passCodeError"), "Invalid code");
    EXPECT_EQ(field->property("text").toString(), "999999") << "the code stays after a refusal";
    // Five digits remain, too few for the button.
    QTest::keyClick(screen.scene.root.get(), Qt::Key_Backspace);
    EXPECT_FALSE(screen.shows("passCodeError")) << "an edit clears the message";
    EXPECT_FALSE(use->isEnabled());

    // Without this the five nines would stay in front, leaving room for just one more digit.
    field->setProperty("text", QString());
    screen.type("123456");
    screen.scene.click(use);
    // A valid code starts the pause even though the weekly pass is already used.
    EXPECT_EQ(world.manager->state(), EmergencyPassManager::State::Active);
    EXPECT_TRUE(screen.shows("passRunning"));
    EXPECT_FALSE(screen.shows("passCodeEntry"));

    using R = EmergencyPassManager::RedeemResult;
    // Checked on the mapping directly, without bringing the manager into these states. An
    // unavailable pass reads the same as a wrong code.
    EXPECT_EQ(EmergencyPassSheetModel::messageFor(R::AlreadyUsedToday), "This code was already used today");
    EXPECT_EQ(EmergencyPassSheetModel::messageFor(R::PassUnavailable), "Invalid code");
    EXPECT_EQ(EmergencyPassSheetModel::messageFor(R::LockedOut), "Too many attempts. Try again later.");
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// The card and the sheet in English, Arabic and dark, to PNG files beside the test program.
TEST(EmergencyPassScreens, RenderInEveryLook)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        for (auto setup : {PassWorld::Setup::used, PassWorld::Setup::free}) {
            PassWorld world(setup);
            KitTestEnvironment kit;
            applyLook(kit, look);
            Screen screen(world);
            ASSERT_TRUE(screen.scene.root) << screen.scene.errors.join('\n').toStdString();
            // Grabbed before the sheet opens, so the picture shows the card uncovered.
            const QImage card = screen.scene.root->grabWindow();
            const bool used = setup == PassWorld::Setup::used;
            ASSERT_NE(screen.openSheet(), nullptr);
            if (used) {
                screen.scene.click(screen.scene.find("passCodeLink"));
                // Sets an incomplete code through the model, so the picture shows a partly filled
                // field. The model is there because the sheet has just opened.
                screen.model()->setCode("12");
            }
            QTest::qWait(300);
            const QString dir = QCoreApplication::applicationDirPath();
            const QString kind = used ? "used" : "free";
            ASSERT_TRUE(card.save(dir + QStringLiteral("/pass-card-%1-%2.png").arg(kind, look)));
            ASSERT_TRUE(saveScreen(screen.scene.root.get(), QStringLiteral("pass-sheet-%1-%2").arg(kind, look), 0));
            // Runs for each look and setup, so button titles are checked in every combination that
            // is drawn.
            expectButtonTitlesRead(screen.scene.root->contentItem(), QStringLiteral("pass-sheet-%1-%2").arg(kind, look));
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
