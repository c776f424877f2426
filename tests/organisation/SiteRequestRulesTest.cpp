/*
 * Feeds fixed tables of input to the free functions in SiteRequestRules and compares each result,
 * with no server, clock or browser involved. The functions cover a request in the order it is
 * made: the host is normalised or refused, the policies decide whether the block may be asked
 * about, the block gets its reason code, the user's text is prepared, and a sending error becomes
 * a failure with its text. The tests share no state, so they run in any order. The helpers at the
 * top build host sets, policies and exception pointers, so that a table row stays short.
 */
#include "organisation/SiteRequestRules.h"

#include "backend/GraphQLError.h"
#include "backend/JsonDecodingError.h"
#include "backend/URLError.h"
#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

using WebContentSettings::FilterPolicy;
namespace rules = SiteRequestRules;

namespace {

QSet<WebDomain> domains(const QStringList& texts)
{
    QSet<WebDomain> set;
    for (const QString& text : texts)
        set.insert(WebDomain{text});
    return set;
}

// Each inner list of `allowOnly` becomes a set of its own and they are not merged, so
// `{{"school.org"}}` is one allow-only list with one site. Left out, it gives a policy that blocks
// by its list alone.
FilterPolicy policy(const QStringList& blocked, const QList<QStringList>& allowOnly = {})
{
    FilterPolicy p;
    p.blocked = domains(blocked);
    for (const QStringList& list : allowOnly)
        p.allowOnly << domains(list);
    return p;
}

template <typename E>
std::exception_ptr thrown(const E& error)
{
    // make_exception_ptr stores its own copy under the static type E. The temporary error in a
    // table row may therefore end at once, and the type that mapRequestError has to tell apart is
    // kept.
    return std::make_exception_ptr(error);
}

} // namespace

TEST(SiteRequestRules, RequestHostIsTheNormalisedHostOrNothing)
{
    const QString long63 = QString(63, QLatin1Char('a'));
    const QString long64 = QString(64, QLatin1Char('a'));
    // Several rows come in pairs that fix a boundary. A label of 63 letters passes and one of 64
    // does not; "nas.home" is refused while "homely.com" passes, so a reserved ending counts as a
    // whole label; "example.123" is refused while "example.1a" passes, so a last label is refused
    // for being all digits, not for holding one.
    const struct {
        QString host;
        std::optional<QString> expected;
    } cases[] = {
        {"WWW.News.Example.COM", QStringLiteral("news.example.com")},
        {"example.com.", QStringLiteral("example.com")},
        {"a-b.example.org", QStringLiteral("a-b.example.org")},
        {long63 + ".com", long63 + ".com"},
        {long64 + ".com", std::nullopt},
        {"example", std::nullopt},
        {"localhost", std::nullopt},
        {"printer.local", std::nullopt},
        {"local", std::nullopt},
        {"files.corp", std::nullopt},
        {"router.home.arpa", std::nullopt},
        {"x.intranet", std::nullopt},
        {"site.internal", std::nullopt},
        {"box.lan", std::nullopt},
        {"nas.home", std::nullopt},
        {"homely.com", QStringLiteral("homely.com")},
        {"192.168.1.1", std::nullopt},
        {"example.123", std::nullopt},
        {"example.1a", QStringLiteral("example.1a")},
        {"a..com", std::nullopt},
        {".example.com", std::nullopt},
        {"-bad.com", std::nullopt},
        {"bad-.com", std::nullopt},
        {"under_score.com", std::nullopt},
        {"exämple.com", std::nullopt},
        {"example.com:8080", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules::requestHost(c.host), c.expected) << c.host.toStdString();

    // 253 bytes pass, 254 do not.
    QString at253 = QString(63, 'a') + "." + QString(63, 'b') + "." + QString(63, 'c') + "." + QString(61, 'd');
    // 63 + 63 + 63 + 61 letters and three dots make 253. The further "d" below brings the last
    // label to 62, still within the label limit, so the total length alone can refuse it.
    ASSERT_EQ(at253.size(), 253);
    EXPECT_EQ(rules::requestHost(at253), at253);
    EXPECT_EQ(rules::requestHost(at253 + "d"), std::nullopt);
}

TEST(SiteRequestRules, OnlyBlocksOfTheOrganisationsOwnListsMayBeAskedFor)
{
    const QUrl news(QStringLiteral("https://news.example.com/today"));
    FilterPolicy orgOnly = policy({"news.example.com"});
    FilterPolicy withPath = orgOnly;
    withPath.pathRules = {URLPathRule{"youtube_shorts", "news.example.com", {"/today"}, "Shorts"}};
    // `full` is the policy with the organisation's sites and `bare` the one without them. A block
    // counts as the organisation's when `full` blocks the page and `bare` does not: "example.com"
    // in `bare` covers news.example.com too, so opening the organisation's list would not help. A
    // path rule on the page rules a request out as well.
    const struct {
        const char* what;
        std::optional<FilterPolicy> full;
        std::optional<FilterPolicy> bare;
        bool expected;
    } cases[] = {
        {"no policy", std::nullopt, std::nullopt, false},
        {"not blocked", policy({"other.com"}), std::nullopt, false},
        {"the organisation's list alone", orgOnly, std::nullopt, true},
        {"the organisation's list; the user's own block elsewhere", orgOnly, policy({"other.com"}), true},
        {"also the user's own session", orgOnly, policy({"example.com"}), false},
        {"a path rule", withPath, std::nullopt, false},
        {"the allow-only list", policy({}, {{"school.org"}}), std::nullopt, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules::isRequestable(news, c.full, c.bare), c.expected) << c.what;
}

TEST(SiteRequestRules, BlockReasonNamesTheOrganisationsListOrTheAllowOnlyList)
{
    const QStringList sites{"WWW.Example.com", "games.net"};
    EXPECT_EQ(rules::blockReason("example.com", sites), "BLOCKED_SITE");
    EXPECT_EQ(rules::blockReason("news.example.com", sites), "BLOCKED_SITE");
    EXPECT_EQ(rules::blockReason("myexample.com", sites), "NOT_ON_ALLOW_LIST");
    EXPECT_EQ(rules::blockReason("games.net", sites), "BLOCKED_SITE");
    EXPECT_EQ(rules::blockReason("school.org", {}), "NOT_ON_ALLOW_LIST");
}

TEST(SiteRequestRules, ReasonsAreCleanedTrimmedAndClippedToWholeCharacters)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    // Two units, one joiner and two units make 5. After 196 letters that is 201, one over the
    // limit of 200, so the whole cluster goes at the clipping test below.
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"); // man ZWJ woman
    // The limit is 200 UTF-16 units. 199 letters and a smile make 201, so the smile goes whole and
    // 199 remain; 198 letters and a smile make exactly 200 and stay, without the "z".
    const struct {
        const char* what;
        QString text;
        QString expected;
    } cases[] = {
        {"250 letters", QString(250, 'x'), QString(200, 'x')},
        {"exactly 200", QString(200, 'y'), QString(200, 'y')},
        {"a pair across the limit", QString(199, 'x') + smile + "z", QString(199, 'x')},
        {"a pair inside the limit", QString(198, 'x') + smile + "z", QString(198, 'x') + smile},
        {"blanks and line ends", " \n\t \r\n ", ""},
        {"zero-width and controls", QString::fromUtf8("Home\xE2\x80\x8Bwork\x07 \xE2\x80\x8C\xE2\x80\x8Dplease\n"),
         "Homework please"},
        {"trimmed after cleaning", QString::fromUtf8("\xE2\x80\x8B  Research  \x01"), "Research"},
        {"non-Latin", QString::fromUtf8("للواجب"), QString::fromUtf8("للواجب")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules::preparedReason(c.text), c.expected) << c.what;

    // Clipping alone keeps line ends; cleaning alone does not trim.
    EXPECT_EQ(rules::clipRequestReason(QString(150, 'a') + "\n" + QString(100, 'b')),
              QString(150, 'a') + "\n" + QString(49, 'b'));
    // The tab is removed, not turned into a blank, so "a" and "b" move together while the outer
    // blanks stay.
    EXPECT_EQ(rules::cleanReason(" a\tb "), " ab ");
    // A joined cluster is never cut in the middle (the zero-width joiner only goes at cleaning).
    EXPECT_EQ(rules::clipRequestReason(QString(196, 'x') + family), QString(196, 'x'));
}

TEST(SiteRequestRules, ErrorsMapToFailuresWithTheirTexts)
{
    KitTestEnvironment kit;
    using F = rules::Failure;
    // The null pointer in the last row matters because rethrowing a null exception_ptr is
    // undefined behaviour: mapRequestError has to handle it first. A GraphQLError without internet
    // and a URLError from the transport end in the same failure.
    const struct {
        const char* what;
        std::exception_ptr error;
        F expected;
        const char* text;
    } cases[] = {
        {"requests off", thrown(GraphQLError::coded("REQUESTS_DISABLED", "off")), F::disabled,
         "Your organisation has turned off site requests."},
        {"daily limit", thrown(GraphQLError::coded("DAILY_LIMIT_REACHED", "x")), F::dailyLimit,
         "You have sent as many requests as you can today. Try again tomorrow."},
        {"pending limit", thrown(GraphQLError::coded("PENDING_LIMIT_REACHED", "x")), F::pendingLimit,
         "Too many requests are still waiting for an answer. Try again later."},
        {"another code", thrown(GraphQLError::coded("FORBIDDEN", "x")), F::generic,
         "The request could not be sent. Try again."},
        {"no internet", thrown(GraphQLError::noInternet()), F::offline, "No internet connection. Try again."},
        {"transport", thrown(URLError(URLError::Code::timedOut)), F::offline, "No internet connection. Try again."},
        {"http", thrown(GraphQLError::httpError(500)), F::generic, "The request could not be sent. Try again."},
        {"decoding", thrown(JsonDecodingError(QStringLiteral("bad"))), F::generic,
         "The request could not be sent. Try again."},
        {"nothing", nullptr, F::generic, "The request could not be sent. Try again."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules::mapRequestError(c.error), c.expected) << c.what;
        EXPECT_EQ(rules::userText(c.expected), QString::fromUtf8(c.text)) << c.what;
    }
    // No error in the table maps to notBlocked, so its text is checked apart.
    EXPECT_EQ(rules::userText(F::notBlocked), "This site is not blocked any more. Try again.");
}
