/*
 * Exercises the result sheet first as bare objects, checking the model's defaults and the
 * presentation's clear-then-follow-up order, and then as QML in a live window. The screen tests
 * take the presentation object out of the window, present models on it from C++ and read the
 * outcome back from items found by object name. Both levels share the two sample models and the
 * scene text, whose 600 by 400 size the position checks count on.
 */
#include "UiKitTestSupport.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/MacCardEnvironment.h"
#include "ui-kit/ResultSheet.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// A failure with no symbol given leaves the choice to the style; passing one overrides it.
ResultSheetModel failed(std::optional<QString> symbol = std::nullopt)
{
    ResultSheetModel model;
    model.style = ResultSheetStyle::failure;
    model.title = QStringLiteral("Sign-in failed");
    model.subtitle = QStringLiteral("Check your connection and try again");
    model.symbol = std::move(symbol);
    return model;
}

// The style is left unset, so the checkmark expected for this model also pins success as the
// default style.
ResultSheetModel succeeded()
{
    ResultSheetModel model;
    model.title = QStringLiteral("All set");
    model.subtitle = QStringLiteral("Your device is paired");
    return model;
}

// Has no imports of its own, because KitScene puts them in front. The alias is what lets a test
// reach the presentation from the root window.
constexpr const char* window = R"(
Window {
    width: 600; height: 400; visible: true
    property alias presentation: result
    ResultSheetPresentation { id: result }
    ResultSheetHost { objectName: "host"; anchors.fill: parent; presentation: result }
}
)";

} // namespace

TEST(ResultSheet, SymbolFollowsTheStyleUnlessOneIsGiven)
{
    const struct {
        ResultSheetModel model;
        const char* symbol;
    } cases[] = {
        {failed(), "xmark.circle.fill"},
        {failed(QStringLiteral("lock.fill")), "lock.fill"},
        {succeeded(), "checkmark.circle.fill"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.model.shownSymbol(), QString::fromLatin1(c.symbol));
    // The follow-up test below tells its sheets apart by this id, so two models with equal texts
    // must still differ in it.
    EXPECT_NE(failed().id, failed().id) << "every model is a new presentation";
    EXPECT_EQ(failed().buttonTitle, QStringLiteral("Okay"));
}

TEST(ResultSheet, ButtonClearsTheModelBeforeTheFollowUpAndOtherDismissalsRunNothing)
{
    ResultSheetPresentation presentation;
    QSignalSpy changes(&presentation, &ResultSheetPresentation::modelChanged);
    QStringList seen;

    // The follow-up finds the model cleared and may present the next sheet.
    const ResultSheetModel second = succeeded();
    // The lambda holds references to locals declared above it, and it runs inside okay(), while
    // they are still alive.
    presentation.present(failed(), [&] {
        seen << (presentation.isShown() ? QStringLiteral("shown") : QStringLiteral("cleared"));
        presentation.present(second);
    });
    presentation.okay();
    EXPECT_EQ(seen, QStringList{QStringLiteral("cleared")});
    ASSERT_TRUE(presentation.model().has_value());
    // Were the model cleared after the follow-up instead of before, the sheet presented from
    // inside it would be wiped and no id would be left to compare.
    EXPECT_EQ(presentation.model()->id, second.id);

    // Dismissed otherwise: cleared, its follow-up never runs.
    presentation.present(failed(), [&] { seen << QStringLiteral("ran"); });
    presentation.dismiss();
    EXPECT_FALSE(presentation.isShown());
    // With nothing shown, okay() must find no leftover follow-up: a kept one would append "ran"
    // and make the size 2.
    presentation.okay();
    EXPECT_EQ(seen.size(), 1);
    // The five are present, the clearing by okay(), the present inside the follow-up, the present
    // that replaces it, and dismiss. The last okay() changes nothing and so adds none.
    EXPECT_EQ(changes.count(), 5);
}

namespace {

class ResultSheetScreen : public ::testing::Test {
protected:
    // Runs after the test body's locals are gone, so QML warnings raised while the scene is torn
    // down count as well.
    ~ResultSheetScreen() override { EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString(); }
    QmlWarningGuard guard;
};

} // namespace

TEST_F(ResultSheetScreen, SheetShowsTheModelAndReportsBackThroughTheButtonBackdropAndEscape)
{
    // Declared before the scene so that it is destroyed after it: the QML never outlives the
    // shared instances it may use.
    KitTestEnvironment kit;
    KitScene scene(window);
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    ASSERT_TRUE(scene.activate());
    auto* presentation = scene.root->property("presentation").value<ResultSheetPresentation*>();
    ASSERT_NE(presentation, nullptr);
    EXPECT_FALSE(scene.find("host")->isVisible());

    int followUps = 0;
    presentation->present(failed(QStringLiteral("lock.fill")), [&] { ++followUps; });
    ASSERT_TRUE(scene.find("host")->isVisible());
    QQuickItem* panel = scene.find("resultSheetPanel");
    EXPECT_EQ(panel->height(), ResultSheetPresentation::sheetHeight);
    EXPECT_EQ(panel->mapToScene(QPointF(0, panel->height())).y(), 400) << "rises from the bottom";
    EXPECT_TRUE(scene.find("resultSheetDragIndicator")->isVisible());
    QQuickItem* symbol = scene.find("resultSymbol");
    EXPECT_EQ(symbol->property("name").toString(), QStringLiteral("lock.fill"));
    EXPECT_EQ(symbol->property("color").value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(scene.find("resultTitle")->property("text").toString(), QStringLiteral("Sign-in failed"));
    // Read while a failure is shown, to be compared again once a success has taken its place.
    const QColor buttonColor = scene.find("resultButton")->property("backgroundColor").value<QColor>();
    EXPECT_NE(buttonColor, QColor(Qt::red));

    // A success draws its symbol in the button's green; the button is the same whatever the style.
    presentation->present(succeeded(), [&] { ++followUps; });
    EXPECT_EQ(scene.find("resultSymbol")->property("name").toString(), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(scene.find("resultSymbol")->property("color").value<QColor>(), buttonColor);
    EXPECT_EQ(scene.find("resultButton")->property("backgroundColor").value<QColor>(), buttonColor);

    // The sheet is laid out with the next frame; its button sits inside it.
    QQuickItem* pill = KitScene::findItem(scene.find("resultButton"), QStringLiteral("mainCTAButtonPill"));
    // A click goes to the pill's centre in scene coordinates, so its lower edge must first have
    // come within the 400 high window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pill->mapToScene(QPointF(0, pill->height())).y() <= 400; }));
    scene.click(pill);
    // One rather than two: the failure's follow-up ran neither when the success replaced it nor on
    // this click.
    EXPECT_EQ(followUps, 1);
    EXPECT_FALSE(presentation->isShown());
    EXPECT_FALSE(scene.find("host")->isVisible());

    // The backdrop, Escape and macCardDismiss from inside close it without the follow-up.
    presentation->present(failed(), [&] { followUps += 10; });
    // A point 40 below the top edge hits the backdrop only while the panel is less than 360 high.
    scene.click(QPointF(300, 40));
    EXPECT_FALSE(presentation->isShown());
    presentation->present(failed(), [&] { followUps += 10; });
    QTest::keyClick(scene.root.get(), Qt::Key_Escape);
    EXPECT_FALSE(presentation->isShown());
    presentation->present(failed(), [&] { followUps += 10; });
    // Asked for on the title, an item inside the sheet, and created there if it has none yet.
    auto* environment = qobject_cast<MacCardEnvironment*>(
        qmlAttachedPropertiesObject<MacCardEnvironment>(scene.find("resultTitle"), true));
    environment->macCardDismiss();
    EXPECT_FALSE(presentation->isShown());
    // Each of the three follow-ups would have added 10, so a single stray run would give 11.
    EXPECT_EQ(followUps, 1);
}

TEST_F(ResultSheetScreen, RendersInEveryLook)
{
    // A fresh environment for each look keeps the language or appearance saved by one out of the
    // next.
    for (const char* look : {"en", "ar", "dark"}) {
        KitTestEnvironment kit;
        // Wrapped in QByteArray because comparing two plain char pointers would compare addresses,
        // not text.
        if (QByteArray(look) == "ar")
            kit.language->setSelectedLanguage(QStringLiteral("ar"));
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        KitScene scene(window);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        auto* presentation = scene.root->property("presentation").value<ResultSheetPresentation*>();
        presentation->present(QByteArray(look) == "dark" ? succeeded() : failed());
        // Gives the sheet time to be drawn before the window is grabbed.
        QTest::qWait(50);
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/result-sheet-%1.png").arg(look);
        ASSERT_TRUE(scene.root->grabWindow().save(path));
        std::cout << "result sheet: " << path.toStdString() << std::endl;
    }
}
