#include "backend/AccountServiceAddress.h"

#include "platform/ServiceDefaults.h"
#include "support/InstalledServicesConfiguration.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

TEST(AccountServiceAddress, PlainHttpOnlyForThisMachine)
{
    const struct {
        const char* configured;
        const char* used; // empty: refused
    } cases[] = {
        {"https://id.example.org", "https://id.example.org/"},
        {"https://id.example.org/v2?x=1#y", "https://id.example.org/v2/"},
        {"http://127.0.0.1:5300", "http://127.0.0.1:5300/"},
        {"http://127.8.9.10:80/api", "http://127.8.9.10:80/api/"},
        {"http://localhost:8080/", "http://localhost:8080/"},
        {"http://[::1]:5300/", "http://[::1]:5300/"},
        {"http://id.example.org/", ""},
        {"http://10.0.0.5/", ""},
        {"http://localhost.example.org/", ""},
        {"http://127.0.0.1.example.org/", ""},
        {"ftp://127.0.0.1/", ""},
        {"/just/a/path", ""},
        {"https://", ""},
    };
    for (const auto& c : cases) {
        QString refusal;
        const std::optional<QUrl> root = AccountServiceAddress::configuredRoot(QString::fromUtf8(c.configured), &refusal);
        if (c.used[0]) {
            ASSERT_TRUE(root) << c.configured;
            EXPECT_EQ(root->toString(), QString::fromUtf8(c.used)) << c.configured;
        } else {
            EXPECT_FALSE(root) << c.configured;
            EXPECT_FALSE(refusal.isEmpty()) << c.configured;
        }
    }
}

TEST(AccountServiceAddress, ARefusedAddressKeepsTheServiceOwnAndSaysSoOnce)
{
    AccountServiceAddress::setOverride(QStringLiteral("http://id.example.org/"));
    StdoutCapture capture;
    EXPECT_EQ(AccountServiceAddress::root(), AccountServiceAddress::defaultRoot());
    EXPECT_EQ(AccountServiceAddress::root(), AccountServiceAddress::defaultRoot());
    const QString printed = capture.finish();
    EXPECT_EQ(printed.count(QStringLiteral("VESK_ACCOUNT_SERVICE_URL is not used")), 1) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("loopback"))) << printed.toStdString();
    AccountServiceAddress::setOverride(std::nullopt);
}

TEST(AccountServiceAddress, TheEnvironmentMovesTheAddressOnlyWhereATrialRunTakesIt)
{
    qputenv(AccountServiceAddress::environmentVariable, "http://127.0.0.1:5300");
    EXPECT_EQ(AccountServiceAddress::root(), AccountServiceAddress::defaultRoot());
    AccountServiceAddress::overrideFromEnvironment();
    EXPECT_EQ(AccountServiceAddress::root(), QUrl("http://127.0.0.1:5300/"));
    qunsetenv(AccountServiceAddress::environmentVariable);
    AccountServiceAddress::setOverride(std::nullopt);
    EXPECT_EQ(AccountServiceAddress::root(), AccountServiceAddress::defaultRoot());
}

TEST(AccountServiceAddress, TheMachineConfigurationMovesItAndATrialOverrideWins)
{
    {
        const InstalledServicesConfiguration machine("account = http://127.0.0.1:5300/id\n");
        EXPECT_EQ(AccountServiceAddress::root(), QUrl("http://127.0.0.1:5300/id/"));
        EXPECT_EQ(AccountServiceAddress::resolve(AccountServiceAddress::root(), QStringLiteral("graphql")),
                  QUrl("http://127.0.0.1:5300/id/graphql"));
        AccountServiceAddress::setOverride(QStringLiteral("http://127.0.0.1:6400"));
        EXPECT_EQ(AccountServiceAddress::root(), QUrl("http://127.0.0.1:6400/"));
        // A refused override leaves the machine's address, not the build's.
        AccountServiceAddress::setOverride(QStringLiteral("http://id.example.org/"));
        StdoutCapture quiet;
        EXPECT_EQ(AccountServiceAddress::root(), QUrl("http://127.0.0.1:5300/id/"));
        AccountServiceAddress::setOverride(std::nullopt);
    }
    EXPECT_EQ(AccountServiceAddress::root(), AccountServiceAddress::defaultRoot());
    EXPECT_EQ(AccountServiceAddress::defaultRoot(), QUrl(QString::fromLatin1(platform::serviceDefaults::account)));
}
