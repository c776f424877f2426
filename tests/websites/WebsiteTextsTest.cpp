#include "ui-kit/CatalogueCheck.h"
#include "websites/WebsiteCategory.h"

#include <gtest/gtest.h>

TEST(WebsiteTexts, TheFieldAndRowTextsAreInEnglishAndArabic)
{
    const QStringList keys{"Type any domain or website name", "Add", "Show websites", "Remove",
                           "Enter a domain, like example.com"};
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList());
}

TEST(WebsiteTexts, EveryCategoryHasANameAndADescriptionInEnglishAndArabic)
{
    const TranslationCatalogues builtIn;
    const auto english = builtIn.open(QStringLiteral("en"));
    const auto arabic = builtIn.open(QStringLiteral("ar"));
    ASSERT_TRUE(english && arabic);
    for (const WebsiteCategory& category : WebsiteCategory::catalogue()) {
        for (const QString& key : {category.nameKey, category.descriptionKey}) {
            const std::optional<QString> en = catalogueTranslation(*english, key);
            const std::optional<QString> ar = catalogueTranslation(*arabic, key);
            EXPECT_TRUE(en && *en != key && !en->isEmpty()) << key.toStdString();
            EXPECT_TRUE(ar && *ar != key && *ar != en.value_or(QString())) << key.toStdString();
        }
    }
}
