// The two guard editors on the guard sheet's dark backdrop, in English, Arabic and the dark appearance,
// failing on any QML warning, rendered to PNG files beside the test program.
#include "home/RiskyWordEditorModel.h"
#include "home/VpnAllowedAppsEditorModel.h"

#include "EditorsWorld.h"

#include "support/QmlWarningGuard.h"
#include "support/ScratchIconTheme.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>

namespace {

const QByteArray editorsScene = R"(
    import VeskRuzav.Home
    Window {
        width: 420; height: 420; visible: true
        color: "#101012"
        AppLanguageModifier {
            anchors.fill: parent
            Column {
                anchors.fill: parent
                anchors.topMargin: 20
                spacing: 24
                RiskyWordEditor { objectName: "words"; width: parent.width }
                VpnAllowedAppsEditor { objectName: "apps"; width: parent.width }
            }
        }
    }
)";

} // namespace

TEST(EditorsScreens, RenderInEveryLook)
{
    for (const char* look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look);
        QmlWarningGuard warnings;
        {
            KitTestEnvironment kit;
            const bool arabic = QByteArray(look) == "ar";
            if (arabic)
                kit.language->setSelectedLanguage(QStringLiteral("ar"));
            if (QByteArray(look) == "dark")
                AppAppearance::save(AppAppearance::dark);
            EditorsWorld w;
            w.store(RiskyWordSettings::userCustomWordsKey,
                    {QStringLiteral("gambling"), QStringLiteral("<b>bold</b>"), QStringLiteral("\u0642\u0645\u0627\u0631")});
            w.store("org_custom_risky_words", {QStringLiteral("casino"), QStringLiteral("poker"), QStringLiteral("betting")});
            w.store(RedavPreferences::vpnAllowedAppsKey,
                    {QStringLiteral("com.example.WorkVPN"), QStringLiteral("org.torproject.browser"),
                     QStringLiteral("com.example.<i>Tunnel</i>"), QStringLiteral("net.mullvad.app")});
            RiskyWordEditorModel::setEnvironment(w.env);
            VpnAllowedAppsEditorModel::setEnvironment(w.env);

            KitScene scene(editorsScene);
            ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
            ASSERT_TRUE(scene.exposed);
            QTest::qWait(100);

            // The chips wrap in rows at the editor's width, leading edge first.
            QQuickItem* flow = scene.find("vpnFlow");
            ASSERT_NE(flow, nullptr);
            QQuickItem* first = scene.find("vpnChip_com.example.<i>Tunnel</i>");
            QQuickItem* last = scene.find("vpnChip_org.torproject.browser");
            ASSERT_TRUE(first && last);
            EXPECT_EQ(first->y(), 0);
            EXPECT_GT(last->y(), 0) << "four chips do not fit in one row of 380 points";
            if (arabic)
                EXPECT_DOUBLE_EQ(first->x() + first->width(), flow->width());
            else
                EXPECT_EQ(first->x(), 0);
            EXPECT_EQ(KitScene::findItem(first, QStringLiteral("chipTitle"))->property("text").toString(),
                      QStringLiteral("<i>Tunnel</i>"));

            // Wider, the same chips lay out again in one row.
            scene.find("apps")->setWidth(1000);
            QTest::qWait(50);
            EXPECT_EQ(last->y(), 0);
            scene.find("apps")->setWidth(420);
            QTest::qWait(50);
            EXPECT_GT(last->y(), 0);

            // A refused change is said under the chips.
            w.becomes(QStringLiteral("child"));
            scene.click(first);
            QTest::qWait(50);
            QQuickItem* message = KitScene::findItem(scene.find("apps"), QStringLiteral("vpnMessage"));
            ASSERT_NE(message, nullptr);
            EXPECT_TRUE(message->isVisible());
            saveScreen(scene.root.get(), QStringLiteral("guard-editors-%1").arg(QLatin1String(look)));

            RiskyWordEditorModel::setEnvironment({});
            VpnAllowedAppsEditorModel::setEnvironment({});
        }
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
}

// An allowed application's chip draws the icon its desktop entry names in the icon theme; one the
// theme lacks draws the generic application icon.
TEST(EditorsScreens, ChipsDrawThemeIcons)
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
            ScratchIconTheme theme;
            theme.addThemeIcon(QStringLiteral("org.example.Tunnel"), QColor(0x43, 0xa0, 0x47));
            EditorsWorld w;
            w.env.appInfo = [](const QString& id) -> std::optional<InstalledApps::Info> {
                return InstalledApps::Info{id.section(QLatin1Char('.'), -1), id};
            };
            w.store(RedavPreferences::vpnAllowedAppsKey,
                    {QStringLiteral("org.example.Tunnel"), QStringLiteral("org.example.Unthemed")});
            RiskyWordEditorModel::setEnvironment(w.env);
            VpnAllowedAppsEditorModel::setEnvironment(w.env);

            KitScene scene(editorsScene);
            ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
            QTest::qWait(50);
            QQuickItem* themed = KitScene::findItem(scene.find("vpnChip_org.example.Tunnel"), QStringLiteral("chipIcon"));
            QQuickItem* unthemed = KitScene::findItem(scene.find("vpnChip_org.example.Unthemed"), QStringLiteral("chipIcon"));
            ASSERT_TRUE(themed && unthemed);
            EXPECT_TRUE(QTest::qWaitFor([&] { return themed->isVisible(); }));
            EXPECT_FALSE(unthemed->isVisible());
            saveScreen(scene.root.get(), QStringLiteral("guard-editors-theme-icons-%1").arg(QLatin1String(look)));

            RiskyWordEditorModel::setEnvironment({});
            VpnAllowedAppsEditorModel::setEnvironment({});
        }
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
}

// The editors' empty state and the add button's look with too short a draft.
TEST(EditorsScreens, EmptyEditorsShowTheirHints)
{
    QmlWarningGuard warnings;
    {
        KitTestEnvironment kit;
        EditorsWorld w;
        RiskyWordEditorModel::setEnvironment(w.env);
        VpnAllowedAppsEditorModel::setEnvironment(w.env);
        KitScene scene(editorsScene);
        ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
        QTest::qWait(50);
        EXPECT_TRUE(scene.find("riskyWordHint")->isVisible());
        EXPECT_FALSE(scene.find("riskyWordChips")->isVisible());
        EXPECT_TRUE(scene.find("vpnHint")->isVisible());
        auto* words = scene.find("words")->property("viewModel").value<RiskyWordEditorModel*>();
        ASSERT_NE(words, nullptr);
        words->setDraft(QStringLiteral(" ab "));
        QTest::qWait(20);
        QQuickItem* add = scene.find("riskyWordAdd");
        EXPECT_FALSE(add->isEnabled());
        EXPECT_DOUBLE_EQ(add->opacity(), 0.6);
        words->setDraft(QStringLiteral("abc"));
        EXPECT_TRUE(add->isEnabled());
        saveScreen(scene.root.get(), QStringLiteral("guard-editors-empty"));
        RiskyWordEditorModel::setEnvironment({});
        VpnAllowedAppsEditorModel::setEnvironment({});
    }
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

// Every fixed text of the editors has an English and an Arabic entry.
TEST(EditorsScreens, TextsAreInTheCatalogues)
{
    QSet<QString> keys = {QStringLiteral("Ask a parent to unlock this computer first."),
                          QString::fromLatin1(ChildRestrictionWriters::unreachableMessage)};
    const QRegularExpression literal(QStringLiteral(R"re(qsTrId\("((?:[^"\\]|\\.)+)")re"));
    for (const char* file : {"RiskyWordEditor.qml", "VpnAllowedAppsEditor.qml", "GuardEditorChip.qml"}) {
        QFile qml(QStringLiteral(":/qt/qml/VeskRuzav/Home/") + QLatin1String(file));
        ASSERT_TRUE(qml.open(QIODevice::ReadOnly)) << file;
        const QString text = QString::fromUtf8(qml.readAll());
        for (auto m = literal.globalMatch(text); m.hasNext();)
            keys.insert(m.next().captured(1));
    }
    EXPECT_GE(keys.size(), 7);
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList());
}
