/*
 * Pins down the language catalogue and the ways text is turned into one of its entries. The exact
 * lookup, fromRawValue, may come back empty, while fromIdentifier settles on a language for every
 * input tried here, with English as the last resort. systemDefaultCode is checked against the same
 * codes, so its answer can be fed back into the exact lookup. The expected lists are written out
 * by hand, so adding, removing or reordering a language means changing them too.
 */
#include "ui-kit/LanguageEnum.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(LanguageEnum, CatalogueOrderCodesAndFlags)
{
    QStringList codes;
    QStringList flags;
    for (LanguageEnum language : LanguageEnum::allCases()) {
        codes.append(language.code());
        flags.append(language.flagCode());
    }
    // Both lists are compared by position, so entry n of the codes and entry n of the flags belong
    // to the same language. The two often differ: "en" goes with "gb", "ar" with "sa", "ja" with
    // "jp".
    EXPECT_EQ(codes, QStringList({"en", "bn", "ar", "tr", "ms", "id", "de", "fr", "zh-Hans", "es", "ru", "ja"}));
    EXPECT_EQ(flags, QStringList({"gb", "bd", "sa", "tr", "my", "id", "de", "fr", "cn", "es", "ru", "jp"}));
    QStringList names;
    for (LanguageEnum language : LanguageEnum::allCases())
        names.append(language.nativeName());
    EXPECT_EQ(names, QString::fromUtf8("English|বাংলা|العربية|Türkçe|Melayu|Indonesia|Deutsch|Français|中文|Español|"
                                       "Русский|日本語")
                         .split(QLatin1Char('|')));

    // The two iterators come from separate calls, so allCases() has to return the same container
    // each time. A size of 12 proves that no two languages compare equal.
    QSet<LanguageEnum> all(LanguageEnum::allCases().begin(), LanguageEnum::allCases().end());
    EXPECT_EQ(all.size(), 12);
    // The hash must equal that of the code under the same seed.
    for (LanguageEnum language : LanguageEnum::allCases())
        EXPECT_EQ(qHash(language, 7), qHash(language.code(), 7));
}

TEST(LanguageEnum, EveryCodeMapsBackToItself)
{
    for (LanguageEnum language : LanguageEnum::allCases()) {
        // An empty optional compares unequal to a language, so a failed lookup is reported here
        // without being dereferenced.
        EXPECT_EQ(LanguageEnum::fromRawValue(language.code()), language) << language.code().toStdString();
        EXPECT_EQ(LanguageEnum::fromIdentifier(language.code()), language) << language.code().toStdString();
        EXPECT_EQ(LanguageEnum::fromIdentifier(language.code()).code(), language.code());
    }
}

TEST(LanguageEnum, RawValuesMatchExactly)
{
    // Case, region suffixes and English names all count as mismatches, and empty text gives no
    // language rather than English.
    for (const char* text : {"EN", "zh-hans", "en-US", "", "english"})
        EXPECT_FALSE(LanguageEnum::fromRawValue(QString::fromUtf8(text))) << text;
}

TEST(LanguageEnum, FromIdentifierMapsAnyTextToTheNearestLanguage)
{
    const struct {
        std::optional<QString> identifier;
        LanguageEnum expected;
    } cases[] = {
        {std::nullopt, LanguageEnum::english},
        {QString(""), LanguageEnum::english},
        {QString("-"), LanguageEnum::english},
        {QString("--_"), LanguageEnum::english},
        {QString("EN"), LanguageEnum::english},
        {QString("en-GB"), LanguageEnum::english},
        {QString("en_US"), LanguageEnum::english},
        {QString("zh_Hans"), LanguageEnum::chinese},
        {QString("ZH-HANS"), LanguageEnum::chinese},
        {QString("ZH_HANS"), LanguageEnum::chinese},
        {QString("zh-Hant-TW"), LanguageEnum::chinese},
        {QString("zh-TW"), LanguageEnum::chinese},
        {QString("zh"), LanguageEnum::chinese},
        {QString("zh_Hans_CN"), LanguageEnum::chinese},
        {QString("pt-BR"), LanguageEnum::english},
        {QString("sv-SE"), LanguageEnum::english},
        {QString("bn-BD"), LanguageEnum::bengali},
        {QString("id"), LanguageEnum::indonesian},
        {QString("id-ID"), LanguageEnum::indonesian},
        {QString("ms_MY"), LanguageEnum::malay},
        {QString("ja-JP"), LanguageEnum::japanese},
        {QString("ar-SA"), LanguageEnum::arabic},
        {QString("tr_TR"), LanguageEnum::turkish},
        {QString("de-AT"), LanguageEnum::german},
        {QString("fr-CA"), LanguageEnum::french},
        {QString("es-419"), LanguageEnum::spanish},
        {QString("ru_RU"), LanguageEnum::russian},
        {QString("qq-ZZ"), LanguageEnum::english},
        {QString("-fr-"), LanguageEnum::french},
        {QString("ZH-TW"), LanguageEnum::chinese},
        {QString("zh-hans-CN"), LanguageEnum::chinese},
        {QString("C"), LanguageEnum::english},
        {QString("en_US_POSIX"), LanguageEnum::english},
        {QString("AR"), LanguageEnum::arabic},
    };
    for (const auto& c : cases) {
        // An absent identifier has no text to print, so it gets a label instead of being
        // dereferenced.
        const std::string name = c.identifier ? c.identifier->toStdString() : "(absent)";
        EXPECT_EQ(LanguageEnum::fromIdentifier(c.identifier).code(), c.expected.code()) << name;
    }
}

TEST(LanguageEnum, SystemDefaultCodeFollowsTheFirstPreferredLanguage)
{
    // The locale counts only when the preferred list is empty: {"sv-SE"} with "fr_FR" gives "en",
    // not "fr".
    const struct {
        QStringList preferred;
        QString locale;
        const char* expected;
    } cases[] = {
        {{"fr-CA", "en-US"}, "en_US", "fr"},
        {{"sv-SE"}, "fr_FR", "en"},
        {{"zh-Hant-HK", "fr"}, "fr_FR", "zh-Hans"},
        {{}, "de_DE", "de"},
        {{}, "", "en"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageEnum::systemDefaultCode(c.preferred, c.locale), QString::fromLatin1(c.expected)) << c.expected;

    // Without arguments no particular language is expected, only a code that the exact lookup
    // accepts.
    const QString code = LanguageEnum::systemDefaultCode();
    EXPECT_TRUE(LanguageEnum::fromRawValue(code).has_value()) << code.toStdString();
}
