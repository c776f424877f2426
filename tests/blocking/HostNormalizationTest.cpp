#include "blocking/HostNormalization.h"

#include <QList>

#include <gtest/gtest.h>

namespace {
struct Domain {
    QString domain;
};
} // namespace

TEST(HostNormalization, NormalizeHostGivesTheBareHostKey)
{
    const struct {
        const char* text;
        const char* host;
    } cases[] = {
        {"  HTTPS://WWW.Example.COM./path/page?q=1 \n", "example.com"},
        {"www.www.example.com", "www.example.com"},
        {"example.com:8080/x", "example.com:8080"},
        {"http://www.example.com:443", "example.com:443"},
        {"example.com...", "example.com"},
        {"ftp://user@host.example/a://b", "user@host.example"},
        {"https://a.com/?u=https://b.com", "a.com"}, // only the first "://" is a scheme
        {"wwwexample.com", "wwwexample.com"},
        {"www.", "www"}, // trailing dots go before the www label is looked at
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizeHost(c.text), QString(c.host)) << c.text;
}

TEST(HostNormalization, MatchersTakeTheDomainAndItsSubdomainsOnly)
{
    const QStringList domains{"news.example.com", "example.com", "other.org"};
    const struct {
        const char* host;
        std::optional<QString> first;
    } cases[] = {
        {"example.com", "example.com"},
        {"a.b.example.com", "example.com"},
        {"news.example.com", "news.example.com"}, // list order decides
        {"myexample.com", std::nullopt},
        {"example.com.evil.net", std::nullopt},
        {"org", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstMatchingDomain(c.host, domains), c.first) << c.host;
        EXPECT_EQ(hostIsWithinDomain(c.host, "example.com") || hostIsWithinDomain(c.host, "other.org")
                      || hostIsWithinDomain(c.host, "news.example.com"),
                  c.first.has_value())
            << c.host;
    }
}

TEST(HostNormalization, DomainSetEntriesAreNormalisedBeforeMatching)
{
    const QList<Domain> set{{"HTTPS://WWW.Example.com/"}, {"Other.org."}};
    EXPECT_TRUE(hostMatchesDomainSet(set, "example.com"));
    EXPECT_TRUE(hostMatchesDomainSet(set, "shop.example.com"));
    EXPECT_TRUE(hostMatchesDomainSet(set, "other.org"));
    EXPECT_FALSE(hostMatchesDomainSet(set, "myexample.com"));
    EXPECT_FALSE(hostMatchesDomainSet(QList<Domain>{}, "example.com"));
}
