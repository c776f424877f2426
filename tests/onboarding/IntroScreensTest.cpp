#include "IntroTestSupport.h"
#include "ui-kit/KitLooks.h"

#include "onboarding/WelcomeLanguageModel.h"

#include "onboarding/ScreenTimeAnalysis.h"
#include "support/AnimationClock.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/CatalogueCheck.h"

#include <QFile>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

void applyLook(IntroWorld& w, const char* look)
{
    if (QByteArray(look) == "ar")
        w.kit.defaults.set("language", "ar");
    else
        w.kit.defaults.set("language", "en");
    if (QByteArray(look) == "dark")
        w.kit.appearance.save(AppAppearance::dark);
}

// A window like the application's: the screen under the language modifier, the card stack over it.
QByteArray windowWith(const QByteArray& screen, int width = 800, int height = 700)
{
    return "import VeskRuzav.Onboarding\n"
           "Window {\n"
           "    width: " + QByteArray::number(width) + "; height: " + QByteArray::number(height) + "; visible: true\n"
           "    color: Theme.appBackground\n"
           "    AppLanguageModifier {\n"
           "        anchors.fill: parent\n"
           "        Item {\n"
           "            " + screen + "\n"
           "            MacModalHost { anchors.fill: parent }\n"
           "        }\n"
           "    }\n"
           "}\n";
}

QString textOf(KitScene& scene, const char* name)
{
    QQuickItem* item = scene.find(name);
    return item ? item->property("text").toString() : QStringLiteral("(missing)");
}

// The names of the events sent so far, but for the welcome step's being shown (again each time the
// views are rebuilt in a new language).
QStringList eventNames(IntroWorld& w)
{
    QStringList names;
    for (const auto& event : w.events())
        if (event.name != QLatin1String("onboard_first_language_opened"))
            names << event.name;
    return names;
}

QList<platform::RecordingAnalytics::Event> events(IntroWorld& w)
{
    QList<platform::RecordingAnalytics::Event> kept;
    for (const auto& event : w.events())
        if (event.name != QLatin1String("onboard_first_language_opened"))
            kept << event;
    return kept;
}

// What the guard caught, but for the font system's notes that no installed face shapes a script (the
// Bengali name on a desktop without a Bengali font).
// Runs the animations on `clock` frame by frame until `done` holds; false once `limit` of animation time
// has gone by without it.
bool introAnimateUntil(AnimationClock& clock, const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    for (std::chrono::milliseconds run{0}; run < limit; run += AnimationClock::frame) {
        if (done())
            return true;
        clock.advance(AnimationClock::frame);
    }
    return done();
}

QStringList qmlWarnings(const QmlWarningGuard& guard)
{
    QStringList kept;
    for (const QString& warning : guard.warnings())
        if (!warning.trimmed().startsWith(QLatin1String("OpenType support missing for")))
            kept << warning;
    return kept;
}

} // namespace

// The welcome step in every look; each of the six cards clicked in turn is stored at once and marked.
TEST(IntroScreens, WelcomeInEveryLookAndEachCardSelected)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        IntroWorld w;
        applyLook(w, look);
        KitScene scene(windowWith("WelcomeLanguageViewV2 { objectName: \"welcome\"; anchors.fill: parent }"));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        const bool arabic = QByteArray(look) == "ar";
        EXPECT_EQ(textOf(scene, "welcomeTo"), arabic ? QString::fromUtf8("مرحبًا بك في") : QStringLiteral("Welcome to"));
        QQuickItem* english = scene.find("languageCard_en");
        QQuickItem* bengali = scene.find("languageCard_bn");
        ASSERT_TRUE(english && bengali);
        // Two columns, English first: on the right in Arabic.
        EXPECT_EQ(english->x() > bengali->x(), arabic);
        saveScreen(scene.root.get(), QStringLiteral("welcome-%1").arg(look));
    }
    IntroWorld w;
    KitScene scene(windowWith("WelcomeLanguageViewV2 { objectName: \"welcome\"; anchors.fill: parent }"));
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    for (const char* code : {"bn", "ar", "ms", "id", "tr", "en"}) {
        SCOPED_TRACE(code);
        QQuickItem* card = scene.find((QByteArray("languageCard_") + code).constData());
        ASSERT_NE(card, nullptr);
        scene.click(card);
        EXPECT_EQ(w.stored("language").toString(), QString::fromLatin1(code));
        auto* model = scene.find("welcome")->property("model").value<WelcomeLanguageModel*>();
        ASSERT_NE(model, nullptr);
        QStringList marked;
        for (const QVariant& c : model->cards())
            if (c.toMap().value("selected").toBool())
                marked << c.toMap().value("code").toString();
        EXPECT_EQ(marked, QStringList{QString::fromLatin1(code)});
        saveScreen(scene.root.get(), QStringLiteral("welcome-card-%1").arg(QString::fromLatin1(code)));
    }
    EXPECT_EQ(qmlWarnings(guard), QStringList());
}

// "Get Started" clicked twice reports once.
TEST(IntroScreens, GetStartedReportsOnce)
{
    QmlWarningGuard guard;
    IntroWorld w;
    KitScene scene(windowWith("WelcomeLanguageViewV2 { objectName: \"welcome\"; anchors.fill: parent }"));
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    QSignalSpy next(scene.find("welcome"), SIGNAL(continueRequested()));
    QQuickItem* button = scene.find("mainCTAButtonPill");
    ASSERT_NE(button, nullptr);
    scene.click(button);
    scene.click(button);
    EXPECT_EQ(next.count(), 1);
    EXPECT_EQ(eventNames(w).count("onboard_get_started_tapped"), 1);
    EXPECT_EQ(qmlWarnings(guard), QStringList());
}

// From the welcome step, the sheet opens over the window; a language picked there is stored at once, the
// step comes back in it, and the sheet's dismissal says the language changed.
TEST(IntroScreens, TheLanguageSheetStoresAtOnceAndTheDismissalTellsTheTruth)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        IntroWorld w;
        applyLook(w, look);
        const QString before = w.stored("language").toString();
        AnimationClock animations;
        KitScene scene(windowWith("WelcomeLanguageViewV2 { objectName: \"welcome\"; anchors.fill: parent }"));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.click(scene.find("moreLanguagesButton"));
        ASSERT_TRUE(introAnimateUntil(animations, [&] { return scene.find("languageRow_de") != nullptr; }));
        animations.advance(250ms); // the card's fade
        EXPECT_EQ(scene.find("languageRow_" + before.toLatin1())->property("selected").toBool(), true);
        saveScreen(scene.root.get(), QStringLiteral("language-sheet-%1").arg(look));

        w.takeNames();
        scene.click(scene.find("languageRow_de"));
        // Stored at once, before anything else runs.
        EXPECT_EQ(w.stored("language").toString(), "de");
        EXPECT_EQ(w.kit.defaults.stringArray("AppleLanguages"), QStringList{"de"});
        ASSERT_TRUE(introAnimateUntil(animations, [&] { return scene.find("languageRow_de") == nullptr; }));
        const auto events = ::events(w);
        ASSERT_EQ(eventNames(w), QStringList({"onboard_language_selected", "onboard_language_sheet_dismissed"}));
        EXPECT_EQ(events[0].properties.value("source"), "sheet");
        EXPECT_EQ(events[1].properties.value("changed"), true);
        EXPECT_EQ(events[1].properties.value("language"), "de");
        // The step is shown in German now, with the German card first and marked.
        auto* model = scene.find("welcome")->property("model").value<WelcomeLanguageModel*>();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->cards().first().toMap().value("code"), "de");
        EXPECT_TRUE(model->cards().first().toMap().value("selected").toBool());
        EXPECT_FALSE(model->sheetShown());
        saveScreen(scene.root.get(), QStringLiteral("welcome-after-sheet-%1").arg(look));

        // Opened again and closed with its button: nothing changed.
        w.takeNames();
        scene.click(scene.find("moreLanguagesButton"));
        ASSERT_TRUE(introAnimateUntil(animations, [&] { return scene.find("sheetCloseButton") != nullptr; }));
        animations.advance(250ms);
        scene.click(scene.find("sheetCloseButton"));
        ASSERT_TRUE(introAnimateUntil(animations, [&] { return scene.find("languageRow_de") == nullptr; }));
        const auto closed = ::events(w);
        ASSERT_EQ(eventNames(w), QStringList({"onboard_more_languages_tapped", "onboard_language_sheet_dismissed"}));
        EXPECT_EQ(closed[1].properties.value("changed"), false);
        EXPECT_EQ(w.stored("language").toString(), "de");
    }
    EXPECT_EQ(qmlWarnings(guard), QStringList());
}

// The appearance sheet stores and applies a choice at once and stays open; its mark follows the stored
// text, whoever writes it, and an unknown text marks nothing.
TEST(IntroScreens, TheAppearanceSheet)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        IntroWorld w;
        applyLook(w, look);
        KitScene scene(windowWith("AppearanceSelectionSheet { anchors.fill: parent }", 560, 360));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        saveScreen(scene.root.get(), QStringLiteral("appearance-sheet-%1").arg(look));
    }
    IntroWorld w;
    KitScene scene(windowWith("AppearanceSelectionSheet { anchors.fill: parent }", 560, 360));
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    const auto marked = [&] {
        QStringList rows;
        for (const char* raw : {"system", "light", "dark"})
            if (scene.find((QByteArray("appearanceRow_") + raw).constData())->property("selected").toBool())
                rows << QString::fromLatin1(raw);
        return rows;
    };
    EXPECT_EQ(marked(), QStringList{"system"}); // nothing stored counts as the system's
    scene.click(scene.find("appearanceRow_dark"));
    EXPECT_EQ(w.stored("appAppearance").toString(), "dark");
    EXPECT_TRUE(w.kit.appearance.isDark());
    EXPECT_EQ(marked(), QStringList{"dark"});
    // QTest's clicks never pair into a double click: their times are its own, half a second apart.
    scene.click(scene.find("appearanceRow_system"));
    EXPECT_EQ(w.stored("appAppearance").toString(), "system");
    EXPECT_EQ(marked(), QStringList{"system"});
    w.kit.defaults.set("appAppearance", "light");
    EXPECT_EQ(marked(), QStringList{"light"});
    w.kit.defaults.set("appAppearance", "DARK");
    EXPECT_EQ(marked(), QStringList());
    w.kit.defaults.remove("appAppearance");
    EXPECT_EQ(marked(), QStringList{"system"});
    EXPECT_EQ(qmlWarnings(guard), QStringList());
}

// The sheet opened from elsewhere with "language" unset on a German desktop marks Deutsch; a stored
// zh-hans marks the Chinese row.
TEST(IntroScreens, TheLanguageSheetMarksTheStoredLanguage)
{
    QmlWarningGuard guard;
    const struct {
        const char* desktop;
        const char* stored;
        const char* row;
    } cases[] = {{"de_DE", nullptr, "de"}, {"en", "zh-hans", "zh-Hans"}, {"en", "xx", "en"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        IntroWorld w(QString::fromLatin1(c.desktop));
        if (c.stored)
            w.kit.defaults.set("language", QString::fromLatin1(c.stored));
        KitScene scene(windowWith("LanguageSelectionSheet { anchors.fill: parent }", 560, 640));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        int rows = 0;
        for (LanguageEnum language : LanguageEnum::allCases()) {
            QQuickItem* row = scene.find(("languageRow_" + language.code()).toLatin1().constData());
            ASSERT_NE(row, nullptr);
            ++rows;
            EXPECT_EQ(row->property("selected").toBool(), language.code() == QString::fromLatin1(c.row))
                << language.code().toStdString();
        }
        EXPECT_EQ(rows, 12);
    }
    EXPECT_EQ(qmlWarnings(guard), QStringList());
}

// The questions unanswered and answered in every look; "Continue" waits for both and reports once.
TEST(IntroScreens, TheQuestions)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        IntroWorld w;
        applyLook(w, look);
        AnimationClock animations;
        KitScene scene(windowWith("ScreenTimeAndAgeView { objectName: \"questions\"; anchors.fill: parent }"));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        QSignalSpy completed(scene.find("questions"), SIGNAL(completed(QString, QString)));
        QQuickItem* next = scene.find("mainCTAButtonPill");
        ASSERT_NE(next, nullptr);
        EXPECT_FALSE(next->isEnabled());
        saveScreen(scene.root.get(), QStringLiteral("questions-empty-%1").arg(look));
        scene.click(scene.find("choice_sixToNine"));
        EXPECT_FALSE(next->isEnabled());
        scene.click(next);
        EXPECT_EQ(completed.count(), 0);
        scene.click(scene.find("choice_age25to40"));
        EXPECT_TRUE(next->isEnabled());
        animations.advance(250ms);
        saveScreen(scene.root.get(), QStringLiteral("questions-answered-%1").arg(look));
        scene.click(next);
        scene.click(next);
        ASSERT_EQ(completed.count(), 1);
        EXPECT_EQ(completed.first(), (QVariantList{"sixToNine", "age25to40"}));
    }
    EXPECT_EQ(qmlWarnings(guard), QStringList());
}

// The questions fit the application's 800 × 700 window in every look, also when the screen reaches that
// size from another one (the first-run host makes a step's view at its own size, which is nothing while
// the window's content is still being laid out): "Continue" lies inside the window, and every answer is
// a one-line pill inside its question's section.
TEST(IntroScreens, TheQuestionsFitTheWindow)
{
    QmlWarningGuard guard;
    const QSize window(800, 700);
    const QSize firstSizes[] = {window, QSize(0, 0), QSize(320, 240), QSize(1280, 1000)};
    for (const char* look : looks) {
        for (const QSize& first : firstSizes) {
            SCOPED_TRACE(std::string(look) + " from " + std::to_string(first.width()) + "x" + std::to_string(first.height()));
            IntroWorld w;
            applyLook(w, look);
            AnimationClock animations;
            KitScene scene(windowWith("ScreenTimeAndAgeView { objectName: \"questions\"; width: " +
                                      QByteArray::number(first.width()) + "; height: " + QByteArray::number(first.height()) + " }"));
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            QQuickItem* screen = scene.find("questions");
            ASSERT_NE(screen, nullptr);
            screen->setSize(QSizeF(window));
            animations.advance(250ms);
            QCoreApplication::processEvents();
            const QRectF windowRect(QPointF(0, 0), QSizeF(window));
            const auto rectOf = [](QQuickItem* item) {
                return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            };
            QQuickItem* next = scene.find("mainCTAButtonPill");
            ASSERT_NE(next, nullptr);
            EXPECT_TRUE(windowRect.contains(rectOf(next))) << "Continue at " << rectOf(next).y() << "+" << rectOf(next).height();
            const struct {
                const char* section;
                std::vector<const char*> answers;
            } questions[] = {
                {"rangeQuestion", {"underThree", "threeToSix", "sixToNine", "moreThanNine"}},
                {"ageQuestion", {"under25", "age25to40", "age40to60", "over60"}},
            };
            for (const auto& [section, answers] : questions) {
                QQuickItem* question = scene.find(section);
                ASSERT_NE(question, nullptr);
                const QRectF sectionRect = rectOf(question);
                EXPECT_TRUE(windowRect.contains(sectionRect)) << section;
                for (const char* raw : answers) {
                    QQuickItem* cell = scene.find((QByteArray("choice_") + raw).constData());
                    ASSERT_NE(cell, nullptr) << raw;
                    const QRectF cellRect = rectOf(cell);
                    EXPECT_TRUE(sectionRect.contains(cellRect)) << raw << " at " << cellRect.y() << "+" << cellRect.height();
                    EXPECT_LT(cellRect.height(), 70) << raw << " is " << cellRect.width() << " by " << cellRect.height();
                }
            }
            if (first == window)
                saveScreen(scene.root.get(), QStringLiteral("questions-fit-%1").arg(look));
        }
    }
    EXPECT_EQ(qmlWarnings(guard), QStringList());
}

// The loading screen mid-way in every look; hidden before its time, it never completes.
TEST(IntroScreens, TheLoadingScreen)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        IntroWorld w;
        applyLook(w, look);
        AnimationClock animations;
        KitScene scene(windowWith("ScreenTimeLoadingView { objectName: \"loading\"; anchors.fill: parent }"));
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        QQuickItem* loading = scene.find("loading");
        QSignalSpy completed(loading, SIGNAL(completed()));
        EXPECT_EQ(textOf(scene, "loadingStatus"),
                  QByteArray(look) == "ar" ? QString::fromUtf8("جارٍ الحساب") : QStringLiteral("Calculating"));
        animations.advance(450ms);
        saveScreen(scene.root.get(), QStringLiteral("loading-start-%1").arg(look));
        w.t.clock().advance(600ms);
        animations.advance(500ms); // the text's and the bar's animations
        EXPECT_EQ(textOf(scene, "loadingStatus"), QByteArray(look) == "ar" ? QString::fromUtf8("جارٍ إعداد التقرير...")
                                                                          : QStringLiteral("Preparing report..."));
        saveScreen(scene.root.get(), QStringLiteral("loading-%1").arg(look));
        loading->setVisible(false);
        w.t.clock().advance(1s);
        EXPECT_EQ(completed.count(), 0);
        loading->setVisible(true);
        w.t.clock().advance(1s);
        EXPECT_EQ(completed.count(), 1);
    }
    EXPECT_EQ(qmlWarnings(guard), QStringList());
}

// The report and the good news of two answers in every look; each "Continue" reports once.
TEST(IntroScreens, TheReportAndTheGoodNews)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        const bool arabic = QByteArray(look) == "ar";
        for (const char* view : {"ScreenTimeReportView", "ScreenTimeGoodNewsView"}) {
            SCOPED_TRACE(view);
            IntroWorld w;
            applyLook(w, look);
            KitScene scene(windowWith(QByteArray(view) + " { objectName: \"report\"; anchors.fill: parent; "
                                                         "screenTime: \"underThree\"; ageGroup: \"under25\" }"));
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            const bool report = QByteArray(view) == "ScreenTimeReportView";
            const QString figure = textOf(scene, "reportFigure");
            if (!arabic)
                EXPECT_EQ(figure, report ? QStringLiteral("5 years") : QStringLiteral("3 years+"));
            else
                EXPECT_TRUE(figure.contains(report ? QString::fromUtf8("٥") : QString::fromUtf8("٣"))) << figure.toStdString();
            EXPECT_EQ(scene.find("reportFootnote")->isVisible(), report);
            if (report && !arabic)
                EXPECT_TRUE(textOf(scene, "reportLead").contains(" 34 "));
            saveScreen(scene.root.get(),
                       QStringLiteral("%1-%2").arg(report ? QStringLiteral("report") : QStringLiteral("good-news"), look));
            QSignalSpy next(scene.find("report"), SIGNAL(continueRequested()));
            scene.click(scene.find("mainCTAButtonPill"));
            scene.click(scene.find("mainCTAButtonPill"));
            EXPECT_EQ(next.count(), 1);
            EXPECT_EQ(eventNames(w), report ? QStringList({"onboard_analysis_report_viewed", "onboard_report_continue_tapped"})
                                            : QStringList({"onboard_good_news_viewed", "onboard_good_news_continue_tapped"}));
        }
    }
    EXPECT_EQ(qmlWarnings(guard), QStringList());
}

// Every text of these screens has its English and Arabic entry; the welcome step's own texts are in
// every language of the catalogue.
TEST(IntroScreens, EveryTextHasItsTranslations)
{
    QSet<QString> keys;
    const QRegularExpression literal(
        QStringLiteral(R"re((?:qsTrId\(|\b(?:title|subtitle):\s*)"((?:[^"\\]|\\.)+)")re"));
    for (const char* file : {"WelcomeLanguageViewV2.qml", "LanguageSelectionSheet.qml", "AppearanceSelectionSheet.qml",
                             "ChoiceSheetFrame.qml", "ScreenTimeAndAgeView.qml", "ChoiceSection.qml",
                             "ScreenTimeLoadingView.qml", "ScreenTimeReportView.qml", "ScreenTimeGoodNewsView.qml",
                             "ScreenTimeReportPage.qml"}) {
        QFile qml(QStringLiteral(":/qt/qml/VeskRuzav/Onboarding/") + QString::fromLatin1(file));
        ASSERT_TRUE(qml.open(QIODevice::ReadOnly)) << file;
        for (auto m = literal.globalMatch(QString::fromUtf8(qml.readAll())); m.hasNext();)
            keys << m.next().captured(1);
    }
    for (ScreenTimeRange range : ScreenTimeRange::allCases())
        keys << range.label();
    for (AgeGroup age : AgeGroup::allCases())
        keys << age.label();
    // The product's name and the bare number are the same in Arabic.
    keys.remove(QStringLiteral("Vesk Redav"));
    keys.remove(QStringLiteral(" %lld "));
    EXPECT_GT(keys.size(), 30);
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList());

    const TranslationCatalogues builtIn;
    for (LanguageEnum language : LanguageEnum::allCases()) {
        const auto catalogue = builtIn.open(language.code());
        ASSERT_NE(catalogue, nullptr) << language.code().toStdString();
        if (language == LanguageEnum::english)
            continue;
        for (const char* key : {"Welcome to", "Shield up against Online Harm", "More Languages", "Get Started",
                                "Select Language"}) {
            const std::optional<QString> text = catalogueTranslation(*catalogue, QString::fromLatin1(key));
            EXPECT_TRUE(text && *text != QLatin1String(key)) << language.code().toStdString() << ": " << key;
        }
    }
}
