/*
 * Loads QML windows holding the referral cards or the programme screen and compares what they
 * display with the models inside them, once per look. A world first prepares the fake service and
 * installs the environment; the scene is built afterwards, because its models work through that
 * installed environment. Answers arrive asynchronously, so a test waits on the model before it
 * reads the items that depend on an answer. One warning guard spans all the scenes of a test, and
 * its list is judged at the end.
 */
#include "profile/ReferralCardModel.h"
#include "profile/ReferralViewModel.h"

#include "ProfileTestHelpers.h"

#include "profile/ReferralTestWorld.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/DisplayFormat.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Answer = FakeAccountService::Answer;

namespace {

// Only "ar" changes the expected texts below; "dark" is checked against the English ones.
const char* const looks[] = {"en", "ar", "dark"};

// Wraps the body in a complete QML document, so a test supplies only the item it is about. The
// body sits inside AppLanguageModifier, which fills the window; an anchors.fill in the body
// therefore covers the whole width and height given here.
QByteArray window(int width, int height, const QByteArray& body)
{
    return "import VeskRuzav.Profile\nWindow {\n    width: " + QByteArray::number(width) + "; height: "
        + QByteArray::number(height) + "; visible: true\n    color: Theme.appBackground\n"
          "    AppLanguageModifier {\n        anchors.fill: parent\n" + body + "\n    }\n}\n";
}

// The base class is built first, so environment() already has its service when it is installed.
// The destructor withdraws the environment before the members it points to are destroyed. Declare
// the scene after the world, so that its models go first.
struct ScreenWorld : ReferralTestWorld {
    explicit ScreenWorld(const QString& look) { applyLook(kit, look); ReferralEnvironment::install(environment()); }
    ~ScreenWorld() { ReferralEnvironment::install(std::nullopt); }
    KitTestEnvironment kit;
};

QString text(KitScene& scene, const char* name)
{
    QQuickItem* item = scene.find(name);
    return item ? item->property("text").toString() : QStringLiteral("<none>");
}

// isVisible() is also false when a parent is hidden. An item that does not exist counts as not
// shown, so parts that are never created pass the same check as hidden ones.
bool shown(KitScene& scene, const char* name)
{
    QQuickItem* item = scene.find(name);
    return item && item->isVisible();
}

} // namespace

// The profile card's three faces: the placeholder, the invitation, and the cached code that a fresh
// answer then replaces.
TEST(ReferralScreens, TheProfileCard)
{
    QmlWarningGuard guard;
    for (const QString look : looks) {
        SCOPED_TRACE(look.toStdString());
        ScreenWorld w(look);
        ReferralInfo cached;
        cached.code = "CACHED1";
        cached.link = "https://id.example.com/r/CACHED1";
        cached.commissionRate = 0.2;
        // Stored before the scene exists, so the card has a cached record to start from. Its code
        // and its rate both differ from the fresh answer's, which makes the replacement visible.
        w.service->store(cached);
        QJsonObject fresh = FakeAccountService::referralFigures("FRESH22", 10);
        fresh.insert("commissionRate", 0.256);
        w.fake.setReferral("veskruzav", fresh);

        // The loading and join cards have no expectations of their own here; they are covered by
        // the scene loading without errors and by the warning guard.
        KitScene scene(window(600, 560, R"(
        Item {
            Column {
                x: 20; y: 20; width: 560; spacing: 16
                LoadingReferralCard { width: parent.width }
                JoinReferralCard { width: parent.width }
                ReferralProfileCard { objectName: "card"; width: parent.width }
            }
        })"));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        auto* model = scene.find("card")->property("model").value<ReferralCardModel*>();
        ASSERT_TRUE(model);
        // The cached record shows at once, with no spinner.
        EXPECT_EQ(model->state(), "active");
        // Has to come before the wait below, during which the fresh answer replaces this code.
        EXPECT_EQ(text(scene, "referralCardCode"), "CACHED1");
        ASSERT_TRUE(eventually([&] { return model->code() == "FRESH22"; }));
        EXPECT_EQ(text(scene, "referralCardCode"), "FRESH22");
        // The rate 0.256 is 25.6 percent and is shown rounded to 26; the cached 0.2 would have
        // given 20.
        EXPECT_EQ(text(scene, "referralCommission"),
                  look == "ar" ? QString::fromUtf8("اربح عمولة %1 على كل عملية شراء للنسخة المميزة").arg(DisplayFormat::percent(26))
                               : QStringLiteral("Earn 26% commission on every premium purchase"));
        // A Repeater is an item itself and counts among its parent's children beside the delegates
        // it creates.
        EXPECT_EQ(scene.find("referralDotGrid")->childItems().size(), 81); // 80 dots and the repeater
        EXPECT_TRUE(shown(scene, "referralCardShare"));
        saveScreen(scene.root.get(), QStringLiteral("referral-card-%1").arg(look));

        // The copy button puts the code on the clipboard and shows its check mark.
        scene.click(scene.find("referralCardCopy"));
        EXPECT_EQ(w.clipboard, "FRESH22");
        EXPECT_TRUE(model->didCopy());
        // The check mark ends on the test clock, so the full duration passes without real waiting.
        w.platform.clock().advance(ReferralCardModel::copiedDuration);
        EXPECT_FALSE(model->didCopy());
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// The programme screen in each of its states.
TEST(ReferralScreens, TheProgrammeScreen)
{
    // Each arrange step runs before the scene is built, because the screen sends its query by
    // itself. "join" arranges nothing: a product without a record already leads to notRegistered.
    const struct {
        const char* name;
        std::function<void(ScreenWorld&)> arrange;
        const char* state;
        const char* shownPart;
    } states[] = {
        {"loading",
         [](ScreenWorld& w) {
             // The delay leaves time to inspect the spinner. The answer holds no account data, so
             // this case ends in notRegistered once it arrives.
             w.fake.answer(ReferralService::query(), Answer::data(QJsonObject{{"me", QJsonValue::Null}}).after(700ms));
         },
         "loading", "referralProgramSpinner"},
        {"error",
         [](ScreenWorld& w) {
             w.fake.answer(ReferralService::query(), Answer::errors(QJsonArray{FakeAccountService::errorEntry("boom")}));
         },
         "error", "referralErrorCard"},
        {"join", [](ScreenWorld&) {}, "notRegistered", "referralJoinCard"},
        {"active",
         [](ScreenWorld& w) {
             w.fake.setReferral("veskruzav", FakeAccountService::referralFigures("ABC123", 10, "active"));
         },
         "active", "referralCodeCard"},
    };
    QmlWarningGuard guard;
    for (const QString look : looks) {
        for (const auto& s : states) {
            SCOPED_TRACE(look.toStdString() + " " + s.name);
            // A new world for each look and state, so an answer arranged for one case cannot reach
            // the next.
            ScreenWorld w(look);
            s.arrange(w);
            KitScene scene(window(640, 760, R"(
        ReferralProgramView { objectName: "screen"; anchors.fill: parent })"));
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            auto* model = scene.find("screen")->property("viewModel").value<ReferralViewModel*>();
            ASSERT_TRUE(model);
            // The loading case is checked without waiting, while its delayed answer is still on
            // the way.
            if (QByteArray(s.state) != "loading")
                ASSERT_TRUE(eventually([&] { return model->state() == s.state; })) << model->state().toStdString();
            EXPECT_EQ(model->state(), s.state);
            for (const char* part : {"referralProgramSpinner", "referralErrorCard", "referralJoinCard",
                                     "referralCodeCard", "referralLinkCard", "referralFigures"}) {
                // The table names one part per state. The active state also shows the link card
                // and the figures, so three of the six parts are expected there and exactly one in
                // each other state.
                const bool expected = QByteArray(part) == s.shownPart
                    || (QByteArray(s.state) == "active" && QByteArray(part).startsWith("referral") &&
                        (QByteArray(part) == "referralLinkCard" || QByteArray(part) == "referralFigures"));
                EXPECT_EQ(shown(scene, part), expected) << part;
            }
            EXPECT_EQ(shown(scene, "referralBottomBar"), QByteArray(s.state) == "active");
            if (QByteArray(s.state) == "active") {
                EXPECT_EQ(text(scene, "referralProgramCode"), "ABC123");
                EXPECT_EQ(text(scene, "referralStatusBadge"), look == "ar" ? QString::fromUtf8("نشط") : "Active");
                EXPECT_TRUE(shown(scene, "referralWithdraw"));
                // Compared with the model's own text: this test covers the binding, not the number
                // format.
                EXPECT_EQ(text(scene, "referralTotalEarnings"), model->totalEarnings());
                EXPECT_EQ(text(scene, "referralRegistrations"), look == "ar" ? QString::fromUtf8("١٥٠٠") : "1500");
            }
            if (QByteArray(s.state) == "error") {
                // The message comes from the model, and the service's own word "boom" must not
                // reach the screen.
                EXPECT_EQ(text(scene, "referralErrorMessage"), model->errorMessage());
                EXPECT_FALSE(text(scene, "referralErrorMessage").contains("boom"));
            }
            saveScreen(scene.root.get(), QStringLiteral("referral-program-%1-%2").arg(s.name, look));

            if (QByteArray(s.state) == "error") {
                // Retry asks again.
                w.fake.serveReferrals(ReferralService::query(), "tok-1");
                // The fake has to serve referrals again before the click, since the click sends
                // the query. This world has no record, so a successful retry ends in
                // notRegistered.
                scene.click(scene.find("referralRetry"));
                ASSERT_TRUE(eventually([&] { return model->state() == "notRegistered"; }));
            }
            // Lets the delayed answer arrive while the scene and its world still exist.
            if (QByteArray(s.state) == "loading")
                ASSERT_TRUE(eventually([&] { return model->state() == "notRegistered"; }));
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
