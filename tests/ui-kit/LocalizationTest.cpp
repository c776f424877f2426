#include "UiKitTestSupport.h"

#include "ui-kit/Localization.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString updateAvailable = QStringLiteral("Update available");
const QString updateAvailableFr = QString::fromUtf8("Mise à jour disponible");
const QString updateAvailableAr = QString::fromUtf8("يتوفر تحديث");
const QString untranslated = QStringLiteral("A text no catalogue has");

} // namespace

TEST(Localization, CandidateCatalogueNames)
{
    const struct {
        const char* code;
        QStringList candidates;
    } cases[] = {
        {"zh-Hans", {"zh-Hans", "zh"}},
        {"zh_CN", {"zh-CN", "zh"}},
        {"en", {"en"}},
        {"", {}},
        {"-", {"-"}},
        {"pt-BR-x", {"pt-BR-x", "pt"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lprojCandidates(QString::fromUtf8(c.code)), c.candidates) << c.code;
}

TEST(Localization, EveryLanguageHasACatalogueAndEnglishIsComplete)
{
    const TranslationCatalogues builtIn;
    for (LanguageEnum language : LanguageEnum::allCases())
        EXPECT_NE(builtIn.open(language.code()), nullptr) << language.code().toStdString();

    // Every key a view looks up must have its English text: dotted keys have no other.
    const auto english = builtIn.open(QStringLiteral("en"));
    ASSERT_NE(english, nullptr);
    const QRegularExpression lookup(QStringLiteral(R"re(qsTrId\(\s*"((?:[^"\\]|\\.)+)"\s*\))re"));
    QStringList missing;
    QDirIterator files(QStringLiteral(VESK_SOURCE_DIR "/Vesk_Ruzav"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int keys = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Comments may show lookups as examples.
        QStringList code;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (!line.trimmed().startsWith(QLatin1String("//")))
                code << line;
        }
        const QString source = code.join(QLatin1Char('\n'));
        for (auto match = lookup.globalMatch(source); match.hasNext();) {
            ++keys;
            // The key as the QML string literal means it: escaped quotes and backslashes read as themselves,
            // "\n" as a line feed.
            const QString literal = match.next().captured(1);
            QString key;
            for (qsizetype i = 0; i < literal.size(); ++i) {
                if (literal.at(i) == QLatin1Char('\\') && i + 1 < literal.size()) {
                    const QChar escaped = literal.at(++i);
                    key += escaped == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : escaped;
                } else {
                    key += literal.at(i);
                }
            }
            if (!catalogueTranslation(*english, key))
                missing << QStringLiteral("%1: %2").arg(file.fileName(), key);
        }
    }
    EXPECT_GT(keys, 0);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

// Nothing stored on a desktop whose first language is French: the interface speaks French at once,
// appLocalized answers from the French catalogue, "language" stays absent and "AppleLanguages" names
// French after start.
TEST(Localization, FrenchDesktopWithNothingStored)
{
    const QString systemDefault = LanguageEnum::systemDefaultCode({QStringLiteral("fr-FR"), QStringLiteral("en-US")},
                                                                  QStringLiteral("en_US"));
    ASSERT_EQ(systemDefault, "fr");
    KitTestEnvironment kit(QStringLiteral("fr-FR"));

    kit.language->applyLanguage();

    EXPECT_FALSE(kit.defaults.contains(QStringLiteral("language")));
    EXPECT_EQ(kit.defaults.stringArray(QStringLiteral("AppleLanguages")), QStringList{"fr"});
    EXPECT_EQ(appLocalized(updateAvailable), updateAvailableFr);
    EXPECT_EQ(qtTrId("Update available"), updateAvailableFr);
    // A lookup in any context finds the same text, so qsTr works in every file.
    EXPECT_EQ(QCoreApplication::translate("SomeScreen", "Update available"), updateAvailableFr);
    EXPECT_EQ(kit.language->locale().language(), QLocale::French);
    EXPECT_FALSE(kit.language->isRightToLeft());
}

TEST(Localization, ApplyLanguageNormalisesTheStoredCode)
{
    const struct {
        const char* stored; // nullptr: nothing stored
        const char* language; // nullptr: stays absent
        const char* appleLanguage;
    } cases[] = {
        {"zh_CN", "zh-Hans", "zh-Hans"},
        {"pt", "en", "en"},
        {"", "en", "en"},
        {"AR", "ar", "ar"},
        {"de", "de", "de"},
        {nullptr, nullptr, "ja"},
    };
    for (const auto& c : cases) {
        KitTestEnvironment kit(QStringLiteral("ja_JP"));
        if (c.stored)
            kit.defaults.set(QStringLiteral("language"), QString::fromUtf8(c.stored));
        kit.startLanguageManager();
        kit.language->applyLanguage();
        if (c.language)
            EXPECT_EQ(kit.defaults.string(QStringLiteral("language")), QString::fromUtf8(c.language)) << c.stored;
        else
            EXPECT_FALSE(kit.defaults.contains(QStringLiteral("language")));
        EXPECT_EQ(kit.defaults.stringArray(QStringLiteral("AppleLanguages")), QStringList{c.appleLanguage})
            << (c.stored ? c.stored : "(nothing)");
        EXPECT_EQ(kit.language->languageCode(), QString::fromUtf8(c.appleLanguage));
    }
}

// The lookup's chain: the stored language's catalogues by candidate name, then the application's own
// translations (the interface language over English), then the fallback, then the key.
class AppLocalizedChain : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // A catalogue named "zh" (French texts) behind a damaged "zh-Hans"; a German catalogue whose
        // texts equal their keys; the real French and English ones.
        ASSERT_TRUE(copyCatalogue(QStringLiteral("fr"), folder.path(), QStringLiteral("zh")));
        ASSERT_TRUE(writeDamagedCatalogue(folder.path(), QStringLiteral("zh-Hans")));
        ASSERT_TRUE(copyCatalogue(QStringLiteral("en"), folder.path(), QStringLiteral("de")));
        ASSERT_TRUE(copyCatalogue(QStringLiteral("fr"), folder.path(), QStringLiteral("fr")));
        ASSERT_TRUE(copyCatalogue(QStringLiteral("ar"), folder.path(), QStringLiteral("ar")));
        ASSERT_TRUE(copyCatalogue(QStringLiteral("en"), folder.path(), QStringLiteral("en")));
    }

    QTemporaryDir folder;
};

TEST_F(AppLocalizedChain, FollowsTheStoredLanguageOnEveryCall)
{
    // The interface started in Arabic; later writes to "language" made without the manager (the
    // first-run step's own binding) are read afresh by every lookup, and the interface follows them.
    KitTestEnvironment kit(QStringLiteral("en"), folder.path());
    kit.defaults.set(QStringLiteral("language"), QStringLiteral("ar"));
    kit.startLanguageManager();

    const struct {
        QVariant stored; // invalid: nothing stored
        const char* key;
        std::optional<QString> fallback;
        QString expected;
    } cases[] = {
        {QStringLiteral("ar"), "Update available", std::nullopt, updateAvailableAr},
        {QStringLiteral("fr"), "Update available", std::nullopt, updateAvailableFr},
        // "zh-Hans" cannot be read, "zh" answers.
        {QStringLiteral("zh_CN"), "Update available", std::nullopt, updateAvailableFr},
        // A translation equal to its key counts as missing: the application's own translations answer.
        {QStringLiteral("de"), "Update available", std::nullopt, QStringLiteral("Update available")},
        // A language without a catalogue: the application's own translations (English) answer.
        {QStringLiteral("es"), "progress.today", std::nullopt, QStringLiteral("Today's Progress")},
        {QStringLiteral("fr"), "A text no catalogue has", QStringLiteral("Today's Progress"), QStringLiteral("Today's Progress")},
        {QStringLiteral("fr"), "A text no catalogue has", std::nullopt, untranslated},
        // Something other than text counts as nothing stored: the desktop's language (English).
        {QVariant(5), "progress.today", std::nullopt, QStringLiteral("Today's Progress")},
        {QVariant(), "Update available", std::nullopt, QStringLiteral("Update available")},
        {QStringLiteral("ar"), "progress.today", std::nullopt, QString::fromUtf8("تقدّم اليوم")},
    };
    for (const auto& c : cases) {
        kit.defaults.set(QStringLiteral("language"), c.stored);
        EXPECT_EQ(appLocalized(QString::fromUtf8(c.key), c.fallback), c.expected)
            << c.stored.toString().toStdString() << " / " << c.key;
    }
}

TEST_F(AppLocalizedChain, EnglishAnswersForAnInterfaceLanguageWithoutCatalogue)
{
    KitTestEnvironment kit(QStringLiteral("es"), folder.path());
    EXPECT_EQ(appLocalized(QStringLiteral("progress.today")), QStringLiteral("Today's Progress"));
    EXPECT_EQ(qtTrId("progress.today"), QStringLiteral("Today's Progress"));
}

TEST_F(AppLocalizedChain, WithoutCataloguesTheFallbackOrTheKeyAnswers)
{
    QTemporaryDir empty;
    KitTestEnvironment kit(QStringLiteral("fr"), empty.path());
    EXPECT_EQ(appLocalized(updateAvailable), updateAvailable);
    EXPECT_EQ(appLocalized(QStringLiteral("progress.today"), QStringLiteral("Today's Progress")),
              QStringLiteral("Today's Progress"));

    LanguageManager::setShared(nullptr);
    EXPECT_EQ(appLocalized(QStringLiteral("progress.today"), QStringLiteral("Fallback")), QStringLiteral("Fallback"));
}

TEST_F(AppLocalizedChain, BundleOfTheStoredLanguageFormatsCounts)
{
    KitTestEnvironment kit(QStringLiteral("en"), folder.path());

    kit.defaults.set(QStringLiteral("language"), QStringLiteral("zh_CN"));
    EXPECT_EQ(appLocalizedBundle().name(), QStringLiteral("zh"));
    EXPECT_EQ(appLocalizedBundle().localized(updateAvailable), updateAvailableFr);

    kit.defaults.set(QStringLiteral("language"), QStringLiteral("ru"));
    const LocalizedBundle russian = appLocalizedBundle();
    EXPECT_EQ(russian.name(), QString());
    EXPECT_EQ(russian.locale().language(), QLocale::Russian);
    EXPECT_EQ(russian.localized(QStringLiteral("%n minutes"), 1500), QString::fromUtf8("1\u00a0500 minutes"));
    EXPECT_EQ(russian.localized(QStringLiteral("progress.today")), QStringLiteral("Today's Progress"));
}
