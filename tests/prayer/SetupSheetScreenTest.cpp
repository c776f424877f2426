#include "ui-kit/KitLooks.h"

#include "prayer/PrayerSetupSheetModel.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/UiKitTestSupport.h"

#include "support/QmlWarningGuard.h"

#include <gtest/gtest.h>

namespace {

// The application window with its card stack, and the set-up card's presenter installed over it.
struct SetupScreen {
    explicit SetupScreen(const char* look)
    {
        if (QByteArray(look) == "ar")
            kit.language->setSelectedLanguage(QStringLiteral("ar"));
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        scene = std::make_unique<KitScene>(R"(import VeskRuzav.Prayer
Window {
    width: 800; height: 700; visible: true
    AppLanguageModifier { anchors.fill: parent
        Rectangle { anchors.fill: parent; color: "#808080" }
    }
    MacModalHost { anchors.fill: parent }
})");
        PrayerSetupSheetPresenter::Environment environment;
        environment.engine = &scene->engine;
        environment.applySetupChoice = [this](const QSet<PrayerReminderWaqt>& selected, PrayerReminderSound sound) {
            choices.append({selected, sound});
        };
        presenter = std::make_unique<PrayerSetupSheetPresenter>(environment);
        PrayerSetupSheetPresenter::setShared(presenter.get());
    }

    // The window goes first: its card reads the presenter's model while it lives.
    ~SetupScreen()
    {
        scene.reset();
        PrayerSetupSheetPresenter::setShared(nullptr);
    }

    void settle()
    {
        QCoreApplication::processEvents();
        QTest::qWait(250);
    }
    bool shown(const char* name) const
    {
        QQuickItem* item = scene->find(name);
        return item && item->isVisible();
    }

    KitTestEnvironment kit;
    std::unique_ptr<KitScene> scene;
    std::unique_ptr<PrayerSetupSheetPresenter> presenter;
    QList<std::pair<QSet<PrayerReminderWaqt>, PrayerReminderSound>> choices;
};

} // namespace

TEST(PrayerSetupSheetScreen, OpensWithTheDefaultChoiceAndGreysTurnOnWhenNothingIsChosen)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        SetupScreen s(look);
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        s.presenter->present(QStringLiteral("Kuala Lumpur"));
        s.settle();
        ASSERT_EQ(s.kit.presenter.count(), 1);
        EXPECT_EQ(s.kit.presenter.topCardId(), PrayerSetupSheetPresenter::cardIdText());
        saveScreen(s.scene->root.get(), QStringLiteral("prayer-setup-default-%1").arg(look));
        EXPECT_TRUE(s.shown("prayerSetupTitle"));
        EXPECT_TRUE(s.scene->find("prayerSetupSwitch_fajr")->property("on").toBool());
        EXPECT_FALSE(s.scene->find("prayerSetupSwitch_duha")->property("on").toBool());
        EXPECT_FALSE(s.scene->find("prayerSetupSwitch_tahajjut")->property("on").toBool());
        EXPECT_TRUE(s.scene->find("prayerSetupTurnOn")->isEnabled());
        EXPECT_TRUE(s.scene->find("prayerSetupTurnOn")->property("gradientShown").toBool());
        // The explanation is the same text in every language.
        EXPECT_EQ(s.scene->find("prayerSetupExplanation")->property("text").toString(),
                  QString::fromUtf8("\u202A" "Get the adhan at prayer time in Kuala Lumpur. Choose the prayers — you "
                                    "can fine-tune sounds and timing later in Prayer Settings." "\u202C"));

        for (const char* name : {"prayerSetupSwitch_fajr", "prayerSetupSwitch_dhuhr", "prayerSetupSwitch_asr",
                                 "prayerSetupSwitch_maghrib", "prayerSetupSwitch_isha"})
            s.scene->click(s.scene->find(name));
        QCoreApplication::processEvents();
        saveScreen(s.scene->root.get(), QStringLiteral("prayer-setup-all-off-%1").arg(look));
        EXPECT_FALSE(s.scene->find("prayerSetupTurnOn")->isEnabled());
        EXPECT_FALSE(s.scene->find("prayerSetupTurnOn")->property("gradientShown").toBool());
        s.scene->click(s.scene->find("prayerSetupTurnOn"));
        EXPECT_TRUE(s.choices.isEmpty());
        EXPECT_EQ(s.kit.presenter.count(), 1);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(PrayerSetupSheetScreen, TurnOnStoresTheChoiceAndCloses)
{
    QmlWarningGuard guard;
    SetupScreen s("en");
    ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
    s.presenter->present(QStringLiteral("Istanbul"));
    s.settle();
    s.scene->click(s.scene->find("prayerSetupSwitch_tahajjut"));
    s.presenter->model()->setSound(int(PrayerReminderSound::beep));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.scene->find("prayerSetupSound")->property("currentIndex").toInt(), int(PrayerReminderSound::beep));
    s.scene->click(s.scene->find("prayerSetupTurnOn"));
    s.settle();
    ASSERT_EQ(s.choices.size(), 1);
    EXPECT_EQ(s.choices.first().first,
              (QSet<PrayerReminderWaqt>{PrayerReminderWaqt::fajr, PrayerReminderWaqt::dhuhr, PrayerReminderWaqt::asr,
                                        PrayerReminderWaqt::maghrib, PrayerReminderWaqt::isha,
                                        PrayerReminderWaqt::tahajjut}));
    EXPECT_EQ(s.choices.first().second, PrayerReminderSound::beep);
    EXPECT_EQ(s.kit.presenter.count(), 0);
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(PrayerSetupSheetScreen, EveryOtherWayOutOnlyCloses)
{
    QmlWarningGuard guard;
    const char* const ways[] = {"not now", "close", "backdrop", "escape"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        SetupScreen s("en");
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        ASSERT_TRUE(s.scene->activate());
        s.presenter->present(QStringLiteral("Lagos"));
        s.settle();
        ASSERT_EQ(s.kit.presenter.count(), 1);
        const QByteArray w(way);
        if (w == "not now")
            s.scene->click(s.scene->find("prayerSetupNotNow"));
        else if (w == "close")
            s.scene->click(s.scene->find("prayerSetupClose"));
        else if (w == "backdrop")
            s.scene->click(QPointF(30, 30));
        else
            QTest::keyClick(s.scene->root.get(), Qt::Key_Escape);
        s.settle();
        EXPECT_EQ(s.kit.presenter.count(), 0);
        EXPECT_TRUE(s.choices.isEmpty());
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(PrayerSetupSheetScreen, PresentingAgainReplacesTheOneCard)
{
    QmlWarningGuard guard;
    SetupScreen s("en");
    ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
    s.presenter->present(QStringLiteral("Lagos"));
    s.settle();
    s.presenter->present(QStringLiteral("Accra"));
    s.settle();
    EXPECT_EQ(s.kit.presenter.count(), 1);
    EXPECT_EQ(s.presenter->model()->city(), "Accra");
    EXPECT_TRUE(s.scene->find("prayerSetupExplanation")->property("text").toString().contains(QStringLiteral("Accra")));
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
