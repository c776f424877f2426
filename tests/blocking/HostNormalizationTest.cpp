/*
 * Runs two tables of literal cases, one for reducing typed text to a bare host and one for
 * deciding whether a host falls under a domain.
 */
#include "blocking/HostNormalization.h"

#include <gtest/gtest.h>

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
    // EXPECT lets the remaining rows run after a failure, and the streamed text tells which row
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(normalizeHost(c.text), QString(c.host)) << c.text;
}

TEST(HostNormalization, ADomainHoldsItselfAndItsSubdomainsOnly)
{
    // A shared ending is not enough: "myexample.com" ends with "example.com", but a "y" stands
    // where the dot must be. The relation runs one way, so a parent is not within its subdomain.
    const struct {
        const char* host;
        const char* domain;
        bool within;
    } cases[] = {
        {"example.com", "example.com", true},
        {"a.b.example.com", "example.com", true},
        {"myexample.com", "example.com", false},
        {"example.com.evil.net", "example.com", false},
        {"example.com", "news.example.com", false},
        {"org", "other.org", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hostIsWithinDomain(c.host, c.domain), c.within) << c.host << " in " << c.domain;
}
