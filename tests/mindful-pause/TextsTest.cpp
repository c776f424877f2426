#include "mindful-pause/MindfulPauseHomeCardModel.h"
#include "mindful-pause/MindfulPauseHomeViewModel.h"
#include "mindful-pause/MindfulPauseReset.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/Localization.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The keys written in the area's QML: qsTrId's literals, and the literal texts handed to the
// components' text properties (a row's label, a card's title and description, a step's detail).
QSet<QString> qmlKeys(int* files)
{
    QSet<QString> keys;
    const QRegularExpression literal(
        QStringLiteral(R"re((?:qsTrId\(|\b(?:title|label|detail|description|message|key):\s*)"((?:[^"\\]|\\.)+)")re"));
    QDirIterator it(QStringLiteral(":/qt/qml/VeskRuzav/MindfulPause"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    *files = 0;
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        ++*files;
        for (auto m = literal.globalMatch(QString::fromUtf8(file.readAll())); m.hasNext();)
            keys << m.next().captured(1);
    }
    // The pause window's title is the application's name, the same in every language.
    keys.remove(QStringLiteral("Vesk Redav"));
    return keys;
}

// The keys the area's C++ chooses: read from its public tables where it has them, named here where the
// text sits inside a function.
QSet<QString> codeKeys()
{
    QSet<QString> keys;
    for (const MindfulPauseReset::Option option : MindfulPauseReset::allCases())
        keys << MindfulPauseReset::label(option);
    // Nothing known; calm; steady; building.
    const struct {
        int apps;
        MindfulPauseRate::Today today;
    } figures[] = {{0, {}}, {1, {}}, {1, {10, 7}}, {1, {3, 2}}};
    for (const auto& f : figures)
        keys << MindfulPauseHomeCardModel({}, f.apps, f.today, true).statusWord();
    keys << QString::fromLatin1(MindfulPauseHomeViewModel::parentSaveFailedMessage);
    for (const char* key : {
             // The mindful-pause screen: the managed rows, the section title, the apps subtitle.
             "Opens today: %lld of %lld", "Breathes for %@", "Pauses again after %@", "Family protected",
             "Set by your organisation", "Add an app to guard. Vesk Redav will pause it before it opens.",
             "Time each app has given back to you.",
             // Minutes and hours of every figure.
             "%lld min", "%lldh",
             // The summary's first card.
             "Every time you back out of a guarded app, it lands here. Nothing yet — open one of your apps and "
             "take the breath.",
             "Every app you back out of gives you time back. Here is what that has added up to so far.",
             // The website pause page's items.
             "Breathe in", "Breathe out", "Attempts to open %@ within 24 hours.", "Wait for %llds",
             "I don't want to open %@", "Continue to %@"})
        keys << QString::fromUtf8(key);
    return keys;
}

} // namespace

// Every text the mindful pause shows has its English entry (the key itself) and a real Arabic one that
// keeps the key's placeholders, so that no screen falls back to the English key in Arabic and no value
// goes missing from a composed text.
TEST(MindfulPauseTexts, EveryTextHasEnglishAndArabic)
{
    int qmlFiles = 0;
    QSet<QString> keys = qmlKeys(&qmlFiles);
    EXPECT_GE(qmlFiles, 15);
    keys.unite(codeKeys());
    EXPECT_GT(keys.size(), 60);

    const QStringList missing = missingEnglishOrArabic(keys);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

// The home card's figure reads let go "of" triggered in the selected language, as the mindful-pause
// screen's count does.
TEST(MindfulPauseTexts, TheHomeCardsFigureIsInTheSelectedLanguage)
{
    QmlWarningGuard guard;
    for (const auto& [language, figure] : {std::pair{"en", "2 of 3"}, std::pair{"ar", "٢ من ٣"}}) {
        KitTestEnvironment kit;
        kit.language->setSelectedLanguage(QString::fromLatin1(language));
        MindfulPauseHomeCardModel model({}, 3, MindfulPauseRate::Today{3, 2}, true);
        KitScene scene(R"(
import VeskRuzav.MindfulPause
Window {
    width: 300; height: 300; visible: true
    property var card: null
    AppLanguageModifier { anchors.fill: parent
        MindfulPauseHomeCard { objectName: "card"; anchors.fill: parent; model: card }
    }
})");
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("card", QVariant::fromValue(&model));
        QCoreApplication::processEvents();
        QQuickItem* shown = scene.find("homeCardFigure");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->property("text").toString(), QString::fromUtf8(figure)) << language;
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
