/*
 * Checks that the pickers' texts are present in both English and Arabic, by passing their keys to
 * the shared catalogue check.
 */
#include "ui-kit/CatalogueCheck.h"

#include <gtest/gtest.h>

TEST(WebsitePickerTexts, ThePickersTextsAreInEnglishAndArabic)
{
    // Keys are the English texts themselves, placeholders such as %lld included, so a changed
    // wording in the pickers has to be changed here too.
    const QStringList keys{
        "Select Websites", "Close", "Save", "Cancel", "Remove",
        "Block specific websites", "Only the sites you choose are blocked. Everything else works as usual.",
        "Allow only specific websites", "Only the sites you choose will open. Every other site is blocked.",
        "Only whole sites can be blocked", "Or block a whole category",
        "Nothing blocked yet", "Add a website above or pick a category.",
        "Nothing allowed yet", "Add the websites you need. Everything else will be blocked.",
        "%lld websites blocked", "Everything else opens normally.", "Every website is blocked",
        "Add at least one website you need.", "Only %lld websites open", "Everything else is blocked.",
        "%lld websites", "%lld of %lld websites", "Tap to collapse", "Tap to expand",
        "Uncheck any site you still need.", "Clear all", "Block all %lld", "No Websites Selected"};
    // Comparing with an empty list makes a failure print the keys concerned.
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList());
}
