/*
 * Tests the home card in two layers: first the model's figures as plain values, then the QML card
 * drawn from such models. A model either reads its figures through a pair of callbacks or has them
 * injected by the constructor, and injected figures must survive every reload. The screen test
 * feeds four injected models to one window and repeats that in English, Arabic and dark
 * appearance. QML warnings are gathered across all the looks and checked once at the end.
 */
#include "SetupTestSupport.h"

#include "mindful-pause/MindfulPauseHomeCardModel.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

// Backs a model with figures a test can alter later. The callbacks capture this object's address,
// so it must outlive the card and stay where it is.
struct Figures {
    int appCount = 0;
    MindfulPauseRate::Today today;
    int reads = 0;

    MindfulPauseHomeCardModel::Source source()
    {
        return {[this] {
                    // Counts calls to the application count alone, enough to show whether a model
                    // touched its source.
                    ++reads;
                    return appCount;
                },
                [this] { return today; }};
    }
};

} // namespace

TEST(HomeCardFigures, StatusPercentAndTintFollowTodaysFigures)
{
    // Amber needs at least one known application, at least one trigger and a share below 70%. The
    // percentage is cut, not rounded: 2 of 3 gives 66%, and 69999 of 100000 gives 69% and is still
    // amber. 29 of 100 must show 29%, although 0.29 * 100 in floating point falls just under 29.
    const struct {
        int apps, letGo, triggered;
        const char* status;
        const char* percent;
        bool amber;
        const char* figure;
    } cases[] = {
        {0, 0, 0, "New", "0%", false, "0 of 0"},
        {0, 1, 5, "New", "20%", false, "1 of 5"}, // nothing known: green whatever today says
        {3, 0, 0, "calm", "0%", false, "0 of 0"},
        {3, 7, 10, "steady", "70%", false, "7 of 10"},
        {3, 2, 3, "building", "66%", true, "2 of 3"},
        {3, 0, 5, "building", "0%", true, "0 of 5"},
        {3, 29, 100, "building", "29%", true, "29 of 100"},
        {3, 69999, 100000, "building", "69%", true, "69999 of 100000"},
        {3, 5, 5, "steady", "100%", false, "5 of 5"},
    };
    for (const auto& c : cases) {
        Figures figures;
        // Today takes the triggered count first and the let-go count second, the reverse of the
        // table's columns.
        MindfulPauseHomeCardModel card(figures.source(), c.apps, {c.triggered, c.letGo}, true);
        EXPECT_EQ(card.statusWord(), c.status) << c.letGo << "/" << c.triggered;
        EXPECT_EQ(card.percentText(), c.percent) << c.letGo << "/" << c.triggered;
        EXPECT_EQ(card.isAmber(), c.amber) << c.letGo << "/" << c.triggered;
        EXPECT_EQ(card.tintName(), c.amber ? "mindfulPauseAmber" : "mindfulPauseGreen");
        EXPECT_EQ(card.figureText(), c.figure);
        // Without triggers there is nothing to divide by, so no rate exists even though the text
        // reads "0%".
        EXPECT_EQ(card.hasRate(), c.triggered > 0);
    }
}

TEST(HomeCardFigures, ReloadReadsTheStatisticsUnlessInjected)
{
    Figures figures{4, {10, 7}};
    MindfulPauseHomeCardModel card(figures.source());
    // Construction does not read the source; the count stays 0 until the first reload.
    EXPECT_EQ(card.appCount(), 0);
    card.reload();
    EXPECT_EQ(card.appCount(), 4);
    EXPECT_EQ(card.today(), (MindfulPauseRate::Today{10, 7}));
    EXPECT_DOUBLE_EQ(card.rate(), 0.7);

    // Coming back to the application reads them again.
    figures.today = {11, 7};
    // Emits the application's own signal by name, which reaches the card directly on this thread,
    // so the new figures can be checked on the next line without a reload.
    QMetaObject::invokeMethod(qGuiApp, "applicationStateChanged", Q_ARG(Qt::ApplicationState, Qt::ApplicationActive));
    EXPECT_EQ(card.triggered(), 11);

    // Figures unlike the injected ones, so that a stray read would show in the values as well as
    // in the counter.
    Figures other{9, {3, 1}};
    MindfulPauseHomeCardModel injected(other.source(), 2, {4, 4}, true);
    injected.reload();
    QMetaObject::invokeMethod(qGuiApp, "applicationStateChanged", Q_ARG(Qt::ApplicationState, Qt::ApplicationActive));
    EXPECT_EQ(injected.appCount(), 2);
    EXPECT_EQ(injected.today(), (MindfulPauseRate::Today{4, 4}));
    EXPECT_EQ(other.reads, 0);
}

TEST(HomeCardScreen, EachStateRendersInEveryLook)
{
    QmlWarningGuard guard;
    const struct {
        const char* name;
        int apps, letGo, triggered;
        const char* shown;
        const char* line;
    } states[] = {
        {"new", 0, 0, 0, "homeCardSetUp", nullptr},
        {"calm", 3, 0, 0, "homeCardCalm", "nothing pulled at you"},
        {"steady", 3, 7, 10, "homeCardFigure", "70% let go today"},
        {"building", 3, 2, 3, "homeCardFigure", "66% let go today"},
    };
    for (const char* look : {"en", "ar", "dark"}) {
        // A fresh environment for each look, with language and appearance set before the scene is
        // built.
        KitTestEnvironment kit;
        if (QByteArray(look) == "ar")
            kit.language->setSelectedLanguage(QStringLiteral("ar"));
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        KitScene scene(R"(
import QtQuick.Layouts
import VeskRuzav.MindfulPause
Window {
    id: win
    width: 4 * 260 + 5 * 16; height: 260 + 32; visible: true
    color: Theme.appBackground
    property var cards: []
    property int taps: 0
    AppLanguageModifier { anchors.fill: parent
        RowLayout {
            anchors.fill: parent; anchors.margins: 16; spacing: 16
            Repeater {
                model: win.cards
                delegate: MindfulPauseHomeCard {
                    required property var modelData
                    required property int index
                    objectName: "card" + index
                    Layout.preferredWidth: 260; Layout.fillHeight: true
                    model: modelData
                    onTapped: win.taps++
                }
            }
        }
    }
})");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        // Held by pointer because QML keeps the address of each model, which must not move when
        // the vector grows.
        std::vector<std::unique_ptr<MindfulPauseHomeCardModel>> models;
        QVariantList cards;
        for (const auto& s : states) {
            // The callbacks can be left empty because injected models do not call them.
            models.push_back(std::make_unique<MindfulPauseHomeCardModel>(
                MindfulPauseHomeCardModel::Source{}, s.apps, MindfulPauseRate::Today{s.triggered, s.letGo}, true));
            cards << QVariant::fromValue(models.back().get());
        }
        // The repeater creates its cards from this list; events are then processed so that they
        // are laid out before being searched and clicked.
        scene.root->setProperty("cards", cards);
        QCoreApplication::processEvents();
        for (int i = 0; i < int(std::size(states)); ++i) {
            QQuickItem* card = scene.find(QByteArray("card" + QByteArray::number(i)).constData());
            ASSERT_NE(card, nullptr);
            // Searches within one card, since all four contain items with the same names.
            const auto findIn = [&](const char* name) { return KitScene::findItem(card, QString::fromLatin1(name)); };
            EXPECT_TRUE(findIn(states[i].shown)->isVisible()) << states[i].name;
            // Wording is compared in English alone; the visible part of each state is checked in
            // every look.
            if (QByteArray(look) == "en") {
                EXPECT_EQ(findIn("homeCardStatus")->property("text").toString(),
                          models[i]->statusWord()) << states[i].name;
                if (states[i].line) {
                    EXPECT_EQ(findIn("homeCardLine")->property("text").toString(), states[i].line);
                }
                if (states[i].apps > 0) {
                    EXPECT_EQ(findIn("homeCardSubtitle")->property("text").toString(), "3 apps · breathe first");
                }
            }
        }
        // The card for a new user must take taps too, and one click must count once.
        scene.click(scene.find("card0"));
        EXPECT_EQ(scene.root->property("taps").toInt(), 1);
        saveScreen(scene.root.get(), QStringLiteral("mindful-home-card-%1").arg(look));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
