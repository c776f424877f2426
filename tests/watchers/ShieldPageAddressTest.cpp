/*
 * Checks how the shield page's address is put together and which page and language go into it,
 * without opening a window. Reason, language and request items travel in the query, the names in
 * the fragment. The first test goes through the overlay's window address and the second through
 * the address builder with its optional items; the last two cover the language lookup and the
 * place of the page.
 */
#include "blocking/BlockReason.h"
#include "watchers/ShieldOverlay.h"

#include "support/TestPlatform.h"
#include "ui-kit/LanguageEnum.h"

#include <QDir>
#include <QFile>
#include <QUrlQuery>

#include <gtest/gtest.h>

using ShieldPage::Ask;

namespace {
const QUrl page = QUrl::fromLocalFile(QStringLiteral("/Vesk Redav.app/Contents/Resources/shield.html"));
// The blank in the path is percent-encoded here, so the addresses are compared fully encoded as
// well. It is built from the constant above and must stay below it.
const QString pageText = page.toString(QUrl::FullyEncoded);
} // namespace

TEST(ShieldPageAddress, WindowAddressCarriesTheReasonLanguageHostAndSubject)
{
    // In these rows foot=web appears just where forApp is false, while host=app appears in each.
    // In the row with delimiters, an unescaped "&n=" would be read as a second name, the key used
    // in the next test.
    const struct {
        const char* subject;
        BlockReason reason;
        const char* lang;
        bool forApp;
        const char* address; // after the page's own address
    } cases[] = {
        {"Safari", BlockReason::appBlock, "en", true, "?reason=app_block&lang=en&host=app#d=Safari"},
        {"example.com", BlockReason::site, "de", false, "?reason=site&lang=de&host=app&foot=web#d=example.com"},
        // The page never learns the name of an adult or gambling site.
        {"adult.example", BlockReason::filtered, "en", false, "?reason=filtered&lang=en&host=app&foot=web"},
        {"bet.example", BlockReason::gambling, "ar", true, "?reason=gambling&lang=ar&host=app"},
        // A plus sign survives a page that reads "+" as a blank; a blank is percent-encoded as usual.
        {"C++ Notes", BlockReason::appLimit, "zh-Hans", true, "?reason=app_limit&lang=zh-Hans&host=app#d=C%2B%2B%20Notes"},
        // Item delimiters, the fragment mark and the percent sign cannot break out of the value.
        {"a&n=x#y%z", BlockReason::riskyWord, "en", true, "?reason=risky_word&lang=en&host=app#d=a%26n%3Dx%23y%25z"},
        {"Müller's (App)!", BlockReason::orgApp, "tr", true, "?reason=org_app&lang=tr&host=app#d=M%C3%BCller's%20(App)!"},
        {"WhatsApp Updates", BlockReason::whatsappStatus, "ms", true,
         "?reason=whatsapp_status&lang=ms&host=app#d=WhatsApp%20Updates"},
    };
    for (const auto& c : cases) {
        const QUrl url = ShieldOverlay::windowPageAddress(page, c.subject, c.reason, c.lang, c.forApp);
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), pageText + c.address) << c.subject;
        // Addresses for these two reasons have no fragment, so there is no name to read back.
        if (c.reason != BlockReason::filtered && c.reason != BlockReason::gambling) {
            // Read back as a query string, the fragment gives the subject unchanged.
            const QUrlQuery fragment(url.fragment(QUrl::FullyEncoded));
            EXPECT_EQ(fragment.queryItemValue("d", QUrl::FullyDecoded), QString(c.subject));
        }
    }
}

TEST(ShieldPageAddress, TabItemsAskAndRidTravelTogetherAndTheSecondNameFollowsTheSubject)
{
    const auto items = [](std::optional<Ask> ask, std::optional<QString> rid, std::optional<QString> subject,
                          std::optional<QString> second) {
        ShieldPage::Items i;
        i.reason = BlockReason::orgSite;
        i.lang = "fr";
        i.ask = ask;
        i.requestId = rid;
        i.subject = subject;
        i.secondName = second;
        return i;
    };
    // Ask and rid appear only as a pair: a row with one of them alone keeps neither. A second name
    // without a subject opens the fragment itself, as "#n=" and not after an "&".
    const struct {
        ShieldPage::Items items;
        const char* address;
    } cases[] = {
        {items(Ask::on, "R 1+2", "example.com", "Example+Site"),
         "?reason=org_site&lang=fr&ask=on&rid=R%201%2B2#d=example.com&n=Example%2BSite"},
        {items(Ask::expired, "R1", std::nullopt, "Only N"), "?reason=org_site&lang=fr&ask=expired&rid=R1#n=Only%20N"},
        {items(Ask::sent, std::nullopt, "example.com", std::nullopt), "?reason=org_site&lang=fr#d=example.com"},
        {items(std::nullopt, "R1", std::nullopt, std::nullopt), "?reason=org_site&lang=fr"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShieldPage::address(page, c.items).toString(QUrl::FullyEncoded), pageText + c.address) << c.address;

    // Both names are given and still dropped for this reason, but the ask and its request stay in
    // the query.
    ShieldPage::Items gambling = items(Ask::on, "R1", "bet.example", "Bet");
    gambling.reason = BlockReason::gambling;
    EXPECT_EQ(ShieldPage::fragment(gambling), QString());
    EXPECT_EQ(ShieldPage::address(page, gambling).toString(QUrl::FullyEncoded),
              pageText + "?reason=gambling&lang=fr&ask=on&rid=R1");
    // An address that cannot be built is the plain page address.
    EXPECT_EQ(ShieldPage::address(QUrl(), gambling), QUrl());
}

TEST(ShieldPageAddress, LanguageIsTheStoredOneElseTheSystemsAsOneOfTheTwelve)
{
    TestPlatform platform;
    auto& defaults = platform->standardDefaults();
    // Nothing is stored yet. The expected value is worked out from the system's own code, so the
    // test holds whatever language the machine uses.
    EXPECT_EQ(ShieldOverlay::languageCode(defaults), LanguageEnum::fromIdentifier(LanguageEnum::systemDefaultCode()).code());
    // An underscore becomes a hyphen, a region is dropped, case is ignored and an unknown code
    // falls back to English.
    const struct {
        const char* stored;
        const char* code;
    } cases[] = {{"ar", "ar"}, {"zh_Hans", "zh-Hans"}, {"fr-CA", "fr"}, {"JA", "ja"}, {"xx", "en"}};
    for (const auto& c : cases) {
        defaults.set(ShieldOverlay::languageKey, QString(c.stored));
        EXPECT_EQ(ShieldOverlay::languageCode(defaults), QString(c.code)) << c.stored;
    }
}

TEST(ShieldPageAddress, PageComesFromTheBundleResourcesOrTheBuiltInCopyOutsideABundle)
{
    QTemporaryDir root;
    const QString bundle = root.filePath("Vesk Redav.app");
    ASSERT_TRUE(QDir().mkpath(bundle + "/Contents/Resources"));
    EXPECT_EQ(ShieldOverlay::pageResource(bundle), QUrl()) << "a bundle without the page has none";

    const QString file = bundle + "/Contents/Resources/shield.html";
    ASSERT_TRUE(QFile::copy(":" + QUrl(ShieldOverlay::builtInPageUrl).path(), file));
    EXPECT_EQ(ShieldOverlay::pageResource(bundle), QUrl::fromLocalFile(file));
    // An empty path means there is no bundle; the answer is then the built-in page's address and
    // not that of a file.
    EXPECT_EQ(ShieldOverlay::pageResource(QString()), QUrl(ShieldOverlay::builtInPageUrl));
}
