/*
 * Checks the functions that turn amounts, commission rates, links and failures into the texts and
 * addresses of the referral screens. They are called directly with tables of inputs, without a
 * service or a model. The last test checks the translation catalogue against a list of keys kept
 * by hand, so a new text has to be added there too.
 */
#include "profile/ReferralText.h"

#include "backend/GraphQLError.h"
#include "backend/URLError.h"
#include "ui-kit/CatalogueCheck.h"

#include <gtest/gtest.h>

TEST(ReferralText, AmountsCarryTheServicesCurrencyOnly)
{
    // A fixed locale keeps the grouping comma and the decimal point independent of the machine's
    // settings.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto draws = [](const QString&) { return true; };
    const auto drawsNothing = [](const QString&) { return false; };
    // At most two decimals are kept and trailing zeros dropped: 0.004 becomes 0, 99.999 becomes
    // 100, 12.34 stays. A symbol that cannot be drawn gives way to the currency code and a
    // no-break space; XTS keeps its code even when everything can be drawn. Without a currency the
    // number stands alone.
    const struct {
        double value;
        std::optional<QString> currency;
        std::function<bool(const QString&)> drawable;
        const char* expected;
    } cases[] = {
        {1234.5, "BDT", draws, "৳1,234.5"},
        {10, "BDT", draws, "৳10"},
        {0.004, "BDT", draws, "৳0"},
        {99.999, "USD", draws, "$100"},
        {12.34, "EUR", draws, "€12.34"},
        {1234.5, "BDT", drawsNothing, "BDT\u00a01,234.5"},
        {5, "XTS", draws, "XTS\u00a05"},
        {1234.5, std::nullopt, draws, "1,234.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(referral_text::amount(c.value, c.currency, english, c.drawable), QString::fromUtf8(c.expected));
    }
}

TEST(ReferralText, TheCommissionHeadline)
{
    // The rate is a fraction and the sentence follows the rounded percentage: 0.005 is 0.5 percent
    // and rounds up to 1, while 0.004 rounds to 0 and gets the sentence without a number instead
    // of "Earn 0%". Negative rates count as 0.
    const struct {
        double rate;
        qint64 percent;
        const char* text;
    } cases[] = {
        {0.004, 0, "Earn rewards on every premium purchase"},
        {0, 0, "Earn rewards on every premium purchase"},
        {-0.3, 0, "Earn rewards on every premium purchase"},
        {0.005, 1, "Earn 1% commission on every premium purchase"},
        {0.2, 20, "Earn 20% commission on every premium purchase"},
        {0.256, 26, "Earn 26% commission on every premium purchase"},
        // 0.145 × 100 is just below 14.5 in double precision.
        {0.145, 14, "Earn 14% commission on every premium purchase"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(referral_text::commissionPercent(c.rate), c.percent);
        EXPECT_EQ(referral_text::commissionText(c.rate), c.text);
    }
}

TEST(ReferralText, OnlyWebAddressesAreShared)
{
    const struct {
        const char* link;
        bool shareable;
    } cases[] = {
        {"https://id.example.com/r/ABC", true}, {"http://id.example.com/r/ABC", true},
        {"id.example.com/r/ABC", false},        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},          {"https://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(referral_text::shareableLink(c.link).has_value(), c.shareable);
        // Sharing applies the same rule to the link, so a refused link gives no page either.
        EXPECT_EQ(referral_text::sharePage("whatsapp", c.link).has_value(), c.shareable);
    }
    const std::optional<QUrl> page = referral_text::sharePage("x", "https://id.example.com/r/ABC");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->host(), "x.com");
    // The link travels as a query value, so its colon and slashes must be escaped. FullyEncoded
    // keeps those escapes visible in the text.
    EXPECT_TRUE(page->toString(QUrl::FullyEncoded).contains("url=https%3A%2F%2Fid.example.com%2Fr%2FABC"));
    // The link is valid here; it is the destination that has no share page.
    EXPECT_FALSE(referral_text::sharePage("instagram", "https://id.example.com/r/ABC"));
}

TEST(ReferralText, AFailureIsToldInTheApplicationsWords)
{
    // A timeout and a missing connection share one sentence, and an expired sign-in has its own.
    // The remaining failures, including a null one, get the general sentence, so the service's
    // message about SQL is not repeated to the user.
    const struct {
        std::exception_ptr failure;
        const char* text;
    } cases[] = {
        {std::make_exception_ptr(URLError(URLError::Code::timedOut)), "Couldn't reach Vesk ID. Check your internet connection."},
        {std::make_exception_ptr(GraphQLError::noInternet()), "Couldn't reach Vesk ID. Check your internet connection."},
        {std::make_exception_ptr(GraphQLError::unauthorized()), "Your sign-in has expired. Sign in again."},
        {std::make_exception_ptr(GraphQLError::graphQLError("SQL error near 'referrals'")),
         "Vesk ID couldn't give your referral details right now."},
        {std::make_exception_ptr(GraphQLError::coded("X", "internal")), "Vesk ID couldn't give your referral details right now."},
        {nullptr, "Vesk ID couldn't give your referral details right now."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(referral_text::loadFailure(c.failure), c.text);
}

// Every text of the referral screens has its English and Arabic entry.
TEST(ReferralText, EveryTextHasItsTranslations)
{
    // These are catalogue keys, not finished texts: in the commission line %d takes the number and
    // %% stands for a percent sign.
    const QStringList keys{
        "REFER & EARN", "Join the Referral Program", "Earn rewards every time someone buys premium with your link",
        "Join now", "View Details", "Referral Code", "Your Referral Code", "Your Referral Link", "Copy Link", "Copied",
        "Copied!", "Share Link", "Registrations", "Purchases", "Total Earnings", "Available Balance", "Retry",
        "View Full Dashboard", "Withdraw Balance", "Active", "Suspended", "Banned",
        "Couldn't load your referral data. Please try again.", "Earn rewards on every premium purchase",
        "Earn %d%% commission on every premium purchase",
        "Join Vesk Redav Premium using my referral link and get safe internet protection for your family!",
        "Couldn't reach Vesk ID. Check your internet connection.", "Your sign-in has expired. Sign in again.",
        "Vesk ID couldn't give your referral details right now."};
    // Comparing with an empty list makes a failure print the keys that lack an entry.
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList());
}
