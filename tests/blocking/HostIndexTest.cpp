#include "blocking/BlockCounts.h"
#include "blocking/BlockList.h"
#include "blocking/HostIndex.h"
#include "blocking/HostNormalization.h"
#include "blocking/WebContentSettings.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

// --- The rules as they were before the index: every entry compared, and normalised, on every call. ---

bool referenceWithin(const QString& host, const QString& domain)
{
    if (host == domain)
        return true;
    return host.size() > domain.size() && host.endsWith(domain)
        && host.at(host.size() - domain.size() - 1) == QLatin1Char('.');
}

// The filter policy's sets: every entry normalised, empty ones kept; the host already normalised.
bool referenceDomainSet(const QStringList& entries, const QString& host)
{
    for (const QString& entry : entries) {
        if (referenceWithin(host, normalizeHost(entry)))
            return true;
    }
    return false;
}

// The block reason's lists: the host as given, the entries normalised, empty ones matching nothing.
bool referenceAny(const QString& host, const QStringList& entries)
{
    for (const QString& entry : entries) {
        const QString domain = normalizeHost(entry);
        if (!domain.isEmpty() && referenceWithin(host, domain))
            return true;
    }
    return false;
}

// The first domain in list order, compared as given.
std::optional<QString> referenceFirst(const QString& host, const QStringList& domains)
{
    for (const QString& domain : domains) {
        if (referenceWithin(host, domain))
            return domain;
    }
    return std::nullopt;
}

QStringList normalizedEach(const QStringList& texts)
{
    QStringList result;
    for (const QString& text : texts)
        result << normalizeHost(text);
    return result;
}

// --- Generated lists and hosts ---------------------------------------------------------------------

// Texts as people and organisations type them: few distinct labels, so that hosts and entries meet
// often, dressed in the forms normalisation has to undo, and a few it leaves alone.
class Generator {
public:
    explicit Generator(unsigned seed)
        : m_random(seed)
    {
    }

    QString domain()
    {
        static const char* const labels[] = {
            "example", "notexample", "www", "a", "b", "news", "com", "org", "co", "uk", "xn--bcher-kva",
            "bücher", "EXAMPLE", "Com", "wwwexample", "shop", "",
        };
        const int count = pick(1, 4);
        QStringList parts;
        for (int i = 0; i < count; ++i)
            parts << QString::fromUtf8(labels[pick(0, int(std::size(labels)) - 1)]);
        return parts.join(QLatin1Char('.'));
    }

    // A domain in one of the forms a stored entry or an address's host can take.
    QString text()
    {
        QString t = domain();
        switch (pick(0, 14)) {
        case 0: t = QStringLiteral("www.") + t; break;
        case 1: t = QStringLiteral("WWW.") + t.toUpper(); break;
        case 2: t += QStringLiteral("."); break;
        case 3: t += QStringLiteral("..."); break;
        case 4: t = QStringLiteral("https://") + t + QStringLiteral("/path"); break;
        case 5: t = QStringLiteral("  ") + t + QStringLiteral(" \n"); break;
        case 6: t += QStringLiteral(":8080"); break;
        case 7: t = QStringLiteral(".") + t; break;
        case 8: t = QString(); break;
        case 9: t = QStringLiteral("www."); break;
        case 10: t = QStringLiteral("/") + t; break; // nothing is left of it
        case 11: t = QStringLiteral("not") + t; break;
        default: break;
        }
        return t;
    }

    QStringList list()
    {
        QStringList texts;
        const int count = pick(0, 12);
        for (int i = 0; i < count; ++i)
            texts << text();
        return texts;
    }

    // A host to judge: unrelated, or made from an entry of `entries` (itself, under it, a look-alike,
    // or one of its parts).
    QString hostFor(const QStringList& entries)
    {
        if (entries.isEmpty() || pick(0, 3) == 0)
            return text();
        const QString entry = entries.at(pick(0, int(entries.size()) - 1));
        const QString bare = normalizeHost(entry);
        switch (pick(0, 6)) {
        case 0: return entry;
        case 1: return bare;
        case 2: return domain() + QLatin1Char('.') + bare;
        case 3: return QStringLiteral("not") + bare;
        case 4: return bare.mid(bare.indexOf(QLatin1Char('.')) + 1);
        case 5: return bare + QLatin1Char('.');
        default: return QStringLiteral("www.") + bare.toUpper();
        }
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    std::mt19937 m_random;
};

QList<WebDomain> webDomains(const QStringList& texts)
{
    QList<WebDomain> result;
    for (const QString& text : texts)
        result << WebDomain{text};
    return result;
}

} // namespace

TEST(HostIndex, GivesTheAnswersOfTheListRulesOnGeneratedListsAndHosts)
{
    Generator generate(20261216);
    int matched = 0;
    for (int round = 0; round < 4000; ++round) {
        const QStringList entries = generate.list();
        const QString host = generate.hostFor(entries);
        const QString bare = normalizeHost(host);
        const auto trace = [&] {
            return "host [" + host.toStdString() + "] entries [" + entries.join(QStringLiteral("|")).toStdString()
                + "]";
        };

        // The filter policy's sets.
        const bool inSet = referenceDomainSet(entries, bare);
        matched += inSet;
        EXPECT_EQ(HostIndex::ofDomainEntries(webDomains(entries), HostIndex::EmptyEntries::keep).contains(bare), inSet)
            << trace();

        // The block reason's lists, judged with the host as given and as normalised.
        const HostIndex reasonIndex = BlockCounts::hostListIndex(QSet<QString>(entries.cbegin(), entries.cend()));
        EXPECT_EQ(reasonIndex.contains(host), referenceAny(host, entries)) << trace();
        EXPECT_EQ(reasonIndex.contains(bare), referenceAny(bare, entries)) << trace();
        EXPECT_EQ(HostIndex::ofHosts(entries, HostIndex::EmptyEntries::drop).contains(bare), referenceAny(bare, entries))
            << trace();

        // The first matching domain in list order: entries as given, and normalised as the guarded sites are.
        EXPECT_EQ(HostIndex::ofDomains(entries).firstMatch(host), referenceFirst(host, entries)) << trace();
        EXPECT_EQ(HostIndex::ofDomains(entries).contains(host), referenceFirst(host, entries).has_value()) << trace();
        EXPECT_EQ(HostIndex::ofHosts(entries, HostIndex::EmptyEntries::keep).firstMatch(bare),
                  referenceFirst(bare, normalizedEach(entries)))
            << trace();
    }
    // The generator is only worth its rounds if hosts are both in and out of their lists often.
    EXPECT_GT(matched, 800);
    EXPECT_LT(matched, 3200);
}

TEST(HostIndex, TrickyHostsAndEntries)
{
    const struct {
        const char* host; // as given to the index
        QStringList entries;
        bool keptEmpty;  // entries normalised, empty ones kept (the filter policy)
        bool droppedEmpty; // entries normalised, empty ones dropped (the block reason)
    } cases[] = {
        {"example.com", {"example.com"}, true, true},
        {"a.b.example.com", {"other.org", "example.com"}, true, true},
        {"notexample.com", {"example.com"}, false, false},
        {"example.com", {"notexample.com", "sub.example.com"}, false, false},
        {"example.com.evil.net", {"example.com"}, false, false},
        {"example.com", {"https://WWW.Example.com./path"}, true, true},
        {"example.com", {"  EXAMPLE.COM... "}, true, true},
        {"Shop.Example.com", {"example.com"}, false, false}, // the host is taken as given
        {"example.com:8080", {"example.com"}, false, false}, // a port stays part of the host
        {"xn--bcher-kva.example", {"xn--bcher-kva.example"}, true, true},
        {"xn--bcher-kva.example", {"bücher.example"}, false, false}, // no conversion to or from punycode
        {"shop.bücher.example", {"Bücher.example"}, true, true},
        {"", {""}, true, false},
        {"", {"example.com"}, false, false},
        {"example.com.", {""}, true, false}, // an empty entry holds every host ending with a dot
        {"example.com", {"", "www.", "/"}, false, false},
        {"www", {"www."}, true, true},
        {"a..com", {".com"}, true, true},
        {"x.com", {".com"}, false, false},
        // A listed top-level domain or public suffix holds every host under it, and only those.
        {"example.com", {"com"}, true, true},
        {"com", {"COM."}, true, true},
        {"example.org", {"com"}, false, false},
        {"shop.example.co.uk", {"co.uk"}, true, true},
        {"example.uk", {"co.uk"}, false, false},
        {"notco.uk", {"co.uk"}, false, false},
        {"example.com", {}, false, false},
    };
    for (const auto& c : cases) {
        const QString host = QString::fromUtf8(c.host);
        EXPECT_EQ(HostIndex::ofHosts(c.entries, HostIndex::EmptyEntries::keep).contains(host), c.keptEmpty) << c.host;
        EXPECT_EQ(HostIndex::ofHosts(c.entries, HostIndex::EmptyEntries::drop).contains(host), c.droppedEmpty)
            << c.host;
        EXPECT_EQ(referenceDomainSet(c.entries, host), c.keptEmpty) << c.host << " (reference)";
        EXPECT_EQ(referenceAny(host, c.entries), c.droppedEmpty) << c.host << " (reference)";
    }
}

TEST(HostIndex, TheFirstMatchFollowsListOrderNotNearness)
{
    const QStringList domains{"news.example.com", "example.com", "other.org", "example.com"};
    const struct {
        const char* host;
        std::optional<QString> first;
    } cases[] = {
        {"example.com", "example.com"},
        {"a.b.example.com", "example.com"},
        {"news.example.com", "news.example.com"},
        {"x.news.example.com", "news.example.com"},
        {"myexample.com", std::nullopt},
        {"org", std::nullopt},
    };
    const HostIndex index = HostIndex::ofDomains(domains);
    const HostIndex reversed = HostIndex::ofDomains({"example.com", "news.example.com"});
    for (const auto& c : cases)
        EXPECT_EQ(index.firstMatch(c.host), c.first) << c.host;
    EXPECT_EQ(reversed.firstMatch("x.news.example.com"), "example.com");
    EXPECT_EQ(index.size(), 3) << "each domain once";
    EXPECT_TRUE(HostIndex().isEmpty());
    EXPECT_FALSE(HostIndex().contains(""));
}

TEST(HostIndex, APolicyJudgesByIndexesThatFollowItsSets)
{
    using WebContentSettings::FilterPolicy;
    FilterPolicy policy;
    policy.blocked = {WebDomain{"Example.com"}};
    EXPECT_TRUE(policy.blockedIndex().contains("shop.example.com"));
    EXPECT_FALSE(policy.exceptIndex().contains("shop.example.com"));

    // A copy judges the same; changing a set is seen by the next judgement, and only by its owner.
    FilterPolicy copy = policy;
    EXPECT_TRUE(copy.blockedIndex().contains("example.com"));
    copy.blocked.insert(WebDomain{"other.org"});
    copy.allowOnly << QSet<WebDomain>{WebDomain{"school.example"}};
    EXPECT_TRUE(copy.blockedIndex().contains("a.other.org"));
    ASSERT_EQ(copy.allowOnlyIndexes().size(), 1);
    EXPECT_TRUE(copy.allowOnlyIndexes().first().contains("school.example"));
    EXPECT_FALSE(policy.blockedIndex().contains("a.other.org"));
    EXPECT_TRUE(policy.allowOnlyIndexes().isEmpty());

    // The indexes are no part of what a policy is.
    FilterPolicy fresh;
    fresh.blocked = {WebDomain{"Example.com"}};
    EXPECT_EQ(fresh, policy);
    EXPECT_NE(copy, policy);
    copy.blocked.remove(WebDomain{"other.org"});
    EXPECT_FALSE(copy.blockedIndex().contains("a.other.org"));
}

TEST(HostIndex, ABlockListsIndexesFollowItsSitesCategoriesAndAllowedSites)
{
    BlockList list;
    list.sites = {WebsiteItem{QUuid(), "WWW.Games.example"}};
    WebsiteCategory news;
    news.websites = {"news.example", ""};
    list.webCategories = {news};
    EXPECT_TRUE(list.siteIndex().contains("games.example"));
    ASSERT_EQ(list.categoryIndexes().size(), 1);
    EXPECT_TRUE(list.categoryIndexes().first().contains("a.news.example"));
    EXPECT_FALSE(list.categoryIndexes().first().contains("")) << "an empty website matches nothing";
    EXPECT_TRUE(list.allowedSiteIndex().isEmpty());

    const BlockList copy = list;
    list.sites.clear();
    list.allowedSites = {WebsiteItem{QUuid(), "school.example"}};
    EXPECT_FALSE(list.siteIndex().contains("games.example"));
    EXPECT_TRUE(list.allowedSiteIndex().contains("school.example"));
    EXPECT_TRUE(copy.siteIndex().contains("games.example"));
}

TEST(DerivedCache, WorksOutOncePerListAndCopiesShareUntilTheirListChanges)
{
    struct Owner {
        QStringList list;
        DerivedCache<QStringList, int> cache;
        int* made;
        int size() const
        {
            return cache.get(list, [this](const QStringList& l) {
                ++*made;
                return int(l.size());
            });
        }
    };
    int made = 0;
    Owner owner{{"a", "b"}, {}, &made};
    EXPECT_EQ(owner.size(), 2);
    EXPECT_EQ(owner.size(), 2);
    EXPECT_EQ(made, 1);

    // An equal list that shares no data with the first is no change.
    owner.list = QStringList{QString("a"), QString("b")};
    EXPECT_EQ(owner.size(), 2);
    EXPECT_EQ(made, 1);

    Owner copy = owner;
    EXPECT_EQ(copy.size(), 2);
    EXPECT_EQ(made, 1) << "a copy shares what was worked out";
    copy.list << "c";
    EXPECT_EQ(copy.size(), 3);
    EXPECT_EQ(owner.size(), 2);
    EXPECT_EQ(copy.size(), 3);
    EXPECT_EQ(made, 2) << "the changed copy works out its own and leaves the original its own";

    // An owner that was moved from and given a list again works it out anew.
    Owner moved = std::move(copy);
    copy.list = QStringList{"x"};
    EXPECT_EQ(copy.size(), 1);
    EXPECT_EQ(moved.size(), 3);
}
