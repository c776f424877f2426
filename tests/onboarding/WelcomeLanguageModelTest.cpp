/*
 * Checks the language choice of the welcome step: which cards are offered, what is stored, when
 * the interface language changes and which analytics events go out. The models work through shared
 * state that IntroWorld provides, so a world is built before any model. A card is chosen on the
 * welcome model directly, while the sheet is a separate model that stores its own choice and is
 * attached to the welcome model, which is told when it closes. takeNames() returns the recorded
 * events and empties the record, which lets a test look at one action alone.
 */
#include "IntroTestSupport.h"

#include "onboarding/LanguageSheetModel.h"
#include "onboarding/WelcomeLanguageModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QStringList codes(const QVariantList& cards, const char* field = "code")
{
    QStringList out;
    for (const QVariant& card : cards)
        out << card.toMap().value(QString::fromLatin1(field)).toString();
    return out;
}

// Gives a list rather than one code so that no marked row and two marked rows both show up as a
// failed comparison.
QStringList selectedCodes(const QVariantList& rows)
{
    QStringList out;
    for (const QVariant& row : rows) {
        if (row.toMap().value("selected").toBool())
            out << row.toMap().value("code").toString();
    }
    return out;
}

// Narrows an event to the properties under test, since it carries others such as step_name. A key
// the event lacks is inserted with an invalid value, so the comparison with the expected map fails
// instead of passing over it.
QVariantMap own(const platform::RecordingAnalytics::Event& event, const QStringList& keys)
{
    QVariantMap picked;
    for (const QString& key : keys)
        picked.insert(key, event.properties.value(key));
    return picked;
}

} // namespace

// The usual six are en bn ar ms id tr. A stored language among them leaves that order alone; a
// supported one outside them goes first and pushes tr off the end, so "ja-JP" gives ja en bn ar ms
// id. "pt-BR" and an empty text leave the usual six.
TEST(WelcomeLanguageModel, TheCardsKeepSixAndPutASheetLanguageFirst)
{
    const struct {
        const char* stored;
        const char* cards;
    } cases[] = {
        {"tr", "en bn ar ms id tr"},
        {"en", "en bn ar ms id tr"},
        {"ru", "ru en bn ar ms id"},
        {"zh-hans", "zh-Hans en bn ar ms id"},
        {"ja-JP", "ja en bn ar ms id"},
        {"pt-BR", "en bn ar ms id tr"},
        {"", "en bn ar ms id tr"},
    };
    for (const auto& c : cases) {
        QStringList got;
        for (LanguageEnum language : WelcomeLanguageModel::primaryLanguages(QString::fromLatin1(c.stored)))
            got << language.code();
        EXPECT_EQ(got.join(' '), QString::fromLatin1(c.cards)) << c.stored;
    }
}

// With nothing stored the desktop's locale decides: ru_RU puts ru first and marks it, although no
// language is written to the defaults.
TEST(WelcomeLanguageModel, ARussianDesktopWithNothingStored)
{
    IntroWorld w(QStringLiteral("ru_RU"));
    WelcomeLanguageModel model;
    model.appear();
    EXPECT_FALSE(w.stored("language").isValid()); // the default needs no writing
    EXPECT_EQ(codes(model.cards()), QStringList({"ru", "en", "bn", "ar", "ms", "id"}));
    EXPECT_EQ(codes(model.cards(), "nativeName").first(), QString::fromUtf8("Русский"));
    EXPECT_EQ(selectedCodes(model.cards()), QStringList{"ru"});
    EXPECT_EQ(w.takeNames(), QStringList{"onboard_first_language_opened"});
}

TEST(WelcomeLanguageModel, ShowingTheStepNormalisesTheStoredText)
{
    // appear() rewrites the stored text as a language code: differences in case are corrected
    // (zh-hans), a region is dropped (en-US becomes en), and a text that names no language (xx)
    // becomes en. A proper code such as tr stays as it is.
    const struct {
        const char* stored;
        const char* after;
        const char* selected;
    } cases[] = {
        {"zh-hans", "zh-Hans", "zh-Hans"},
        {"en-US", "en", "en"},
        {"AR", "ar", "ar"},
        {"xx", "en", "en"},
        {"tr", "tr", "tr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        IntroWorld w;
        w.kit.defaults.set("language", QString::fromLatin1(c.stored));
        WelcomeLanguageModel model;
        // A card is marked by the stored text itself, so only a stored code marks one before the step shows.
        const bool isCode = QByteArray(c.stored) == c.after;
        EXPECT_EQ(selectedCodes(model.cards()), isCode ? QStringList{QString::fromLatin1(c.after)} : QStringList());
        model.appear();
        EXPECT_EQ(w.stored("language").toString(), QString::fromLatin1(c.after));
        EXPECT_EQ(selectedCodes(model.cards()), QStringList{QString::fromLatin1(c.selected)});
        EXPECT_EQ(w.kit.language->languageCode(), QString::fromLatin1(c.selected));
    }
}

TEST(WelcomeLanguageModel, ACardStoresItsLanguageAtOnceEvenWhenAlreadySelected)
{
    IntroWorld w;
    WelcomeLanguageModel model;
    QSignalSpy interface(w.kit.language.get(), &LanguageManager::selectedLanguageChanged);
    model.appear();
    w.takeNames();
    // The repeated bn separates two effects: each click stores the code and sends its own event,
    // while the interface signal is raised only when the language really changes.
    for (const char* code : {"bn", "bn", "ar"}) {
        model.selectCard(QString::fromLatin1(code));
        EXPECT_EQ(w.stored("language").toString(), QString::fromLatin1(code));
        EXPECT_EQ(w.kit.language->languageCode(), QString::fromLatin1(code));
        ASSERT_EQ(w.events().size(), 1);
        EXPECT_EQ(w.events().first().name, "onboard_language_selected");
        EXPECT_EQ(own(w.events().first(), {"language", "source"}),
                  (QVariantMap{{"language", QString::fromLatin1(code)}, {"source", "card"}}));
        EXPECT_EQ(w.events().first().properties.value("step_name"), "none");
        w.takeNames();
    }
    EXPECT_EQ(interface.count(), 2); // bn, ar: the second bn changed nothing
    // A card click does not touch the platform's preferred languages.
    EXPECT_FALSE(w.stored("AppleLanguages").isValid());
    // selectCard() wants the exact code, unlike appear(), which accepts AR for ar. "EN" is
    // ignored: ar stays stored and no event is sent.
    model.selectCard(QStringLiteral("EN"));
    EXPECT_EQ(w.stored("language").toString(), "ar");
    EXPECT_TRUE(w.takeNames().isEmpty());
}

// The sheet stores its choice at once, before it closes: the dismissal reports what is stored then.
TEST(WelcomeLanguageModel, TheSheetsDismissalTellsWhetherTheLanguageChanged)
{
    const struct {
        const char* what;
        const char* picked; // nullptr: closed without a choice
        bool changed;
        const char* language;
        int interfaceChanges;
    } cases[] = {
        {"closed without a choice", nullptr, false, "en", 0},
        {"the same language", "en", false, "en", 0},
        {"another language", "de", true, "de", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IntroWorld w;
        w.kit.defaults.set("language", "en");
        WelcomeLanguageModel welcome;
        LanguageSheetModel sheet;
        // Links the two models, so that a choice made in the sheet also appears as an
        // onboard_language_selected event with the source "sheet".
        welcome.attachSheet(&sheet);
        QSignalSpy interface(w.kit.language.get(), &LanguageManager::selectedLanguageChanged);
        QSignalSpy dismiss(&sheet, &LanguageSheetModel::dismissRequested);
        welcome.appear();
        w.takeNames();

        welcome.openMoreLanguages();
        EXPECT_TRUE(welcome.sheetShown());
        EXPECT_EQ(selectedCodes(sheet.rows()), QStringList{"en"});
        if (c.picked) {
            sheet.choose(QString::fromLatin1(c.picked));
            // choose() only asks for the sheet to be closed; the welcome model counts it as shown
            // until sheetDismissed() is called.
            EXPECT_EQ(dismiss.count(), 1);
            // Stored at once, with the platform's preferred languages; nothing waits on the clock.
            EXPECT_EQ(w.stored("language").toString(), QString::fromLatin1(c.picked));
            EXPECT_EQ(w.kit.defaults.stringArray("AppleLanguages"), QStringList{QString::fromLatin1(c.picked)});
            EXPECT_EQ(w.t.clock().activeTimerCount(), 0);
            EXPECT_EQ(selectedCodes(sheet.rows()), QStringList{QString::fromLatin1(c.picked)});
        } else {
            // Without a choice the closing is reported here and again below, yet a single
            // dismissed event is expected. After a choice the call below is the first report.
            welcome.sheetDismissed();
        }
        welcome.sheetDismissed(); // a second report of the same closing counts once
        EXPECT_FALSE(welcome.sheetShown());
        EXPECT_EQ(interface.count(), c.interfaceChanges);

        const QList<platform::RecordingAnalytics::Event> events = w.events();
        QStringList names;
        for (const auto& event : events)
            names << event.name;
        // Choosing the language already in use still sends onboard_language_selected; what differs
        // is the changed flag of the dismissal. Starting from en, picking en gives false and
        // picking de gives true.
        QStringList expected{"onboard_more_languages_tapped"};
        if (c.picked)
            expected << "onboard_language_selected";
        expected << "onboard_language_sheet_dismissed";
        ASSERT_EQ(names, expected);
        if (c.picked)
            EXPECT_EQ(own(events[1], {"language", "source"}),
                      (QVariantMap{{"language", QString::fromLatin1(c.picked)}, {"source", "sheet"}}));
        EXPECT_EQ(own(events.last(), {"changed", "language"}),
                  (QVariantMap{{"changed", c.changed}, {"language", QString::fromLatin1(c.language)}}));
    }
}

TEST(WelcomeLanguageModel, GetStartedActsOnce)
{
    IntroWorld w;
    w.kit.defaults.set("language", "ms");
    WelcomeLanguageModel model;
    QSignalSpy next(&model, &WelcomeLanguageModel::continueRequested);
    // Called without appear(), so the one event recorded is the tap itself, carrying the stored
    // language ms. The second call neither signals nor sends.
    model.getStarted();
    model.getStarted();
    EXPECT_EQ(next.count(), 1);
    EXPECT_TRUE(model.started());
    ASSERT_EQ(w.events().size(), 1);
    EXPECT_EQ(w.events().first().name, "onboard_get_started_tapped");
    EXPECT_EQ(w.events().first().properties.value("language"), "ms");
}

TEST(WelcomeLanguageModel, WithoutAnEnvironmentNothingIsStoredOrSent)
{
    IntroWorld w;
    // Comes after the world is built and before the model. The world stays alive so that its
    // defaults and its event record can show that nothing reached them.
    IntroStepEnvironment::setShared(std::nullopt);
    WelcomeLanguageModel model;
    QSignalSpy next(&model, &WelcomeLanguageModel::continueRequested);
    model.appear();
    model.selectCard(QStringLiteral("ar"));
    model.openMoreLanguages();
    model.sheetSelected(QStringLiteral("ar"));
    model.sheetDismissed();
    model.getStarted();
    EXPECT_FALSE(w.stored("language").isValid());
    EXPECT_TRUE(w.takeNames().isEmpty());
    // The user can still move on: getStarted() signals the next step even with nowhere to store or
    // send, and the six cards are still offered.
    EXPECT_EQ(next.count(), 1);
    EXPECT_EQ(codes(model.cards()).size(), 6);

    // The sheet works through the language manager, so that is taken away as well. choose() then
    // stores nothing, while the rows still mark exactly one language.
    LanguageManager::setShared(nullptr);
    LanguageSheetModel sheet;
    sheet.choose(QStringLiteral("ar"));
    EXPECT_FALSE(w.stored("language").isValid());
    EXPECT_EQ(selectedCodes(sheet.rows()).size(), 1);
}
