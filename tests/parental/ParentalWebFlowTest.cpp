#include "parental/ParentalWebFlow.h"

#include "account/BrowserSignIn.h"
#include "account/SignInCallback.h"
#include "platform/UrlOpener.h"

#include "ParentalControlTestDoubles.h"
#include "support/TestPlatform.h"

#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The web flows over the application's browser flow, with a browser that records the pages it is asked
// to open.
struct FlowFixture {
    FlowFixture()
        : browser(t.clock(), opener, scheme)
        , flows(&browser, QUrl(QStringLiteral("http://127.0.0.1:4000/identity/")), scheme)
        , ends(&flows, &ParentalWebFlow::ended)
    {
    }

    // The return address that the page opened `index`-th carries (with the flow's state).
    QUrl returnUrlOf(int index) const
    {
        const auto items = SignInCallback::queryItems(opener.opened().at(index));
        return QUrl(SignInCallback::firstValue(*items, "returnUrl").value_or(QString()));
    }
    QString selected() const { return flows.property("selectedFlow").toString(); }

    TestPlatform t;
    platform::RecordingUrlOpener opener;
    BrowserAuthFlow browser;
    ParentalWebFlow flows;
    QSignalSpy ends;
};

QUrl withQuery(QUrl url, const QString& query)
{
    url.setQuery(query);
    return url;
}

} // namespace

// A page address is the root, the page, and one returnUrl item that holds the callback address encoded
// whole; the flow types read back only from their exact raw values.
TEST(ParentalWebFlow, PageAddressesCarryTheEncodedReturnAddress)
{
    const struct {
        ParentalWebFlowType type;
        const char* root;
        const char* scheme;
        const char* expected;
    } cases[] = {
        {ParentalWebFlowType::addChild, "https://accounts.example.com/", "com.quorle.veskruzav",
         "https://accounts.example.com/join?returnUrl=com.quorle.veskruzav%3A%2F%2Fauth"},
        {ParentalWebFlowType::manageChildren, "https://accounts.example.com/", "com.quorle.veskruzav",
         "https://accounts.example.com/accounts?returnUrl=com.quorle.veskruzav%3A%2F%2Fauth"},
        {ParentalWebFlowType::addChild, "http://127.0.0.1:4000/identity", "vesk+dev",
         "http://127.0.0.1:4000/identity/join?returnUrl=vesk%2Bdev%3A%2F%2Fauth"},
    };
    for (const auto& c : cases) {
        const QUrl page = parentalWebFlowUrl(c.type, QUrl(c.root), c.scheme);
        EXPECT_EQ(page.toString(QUrl::FullyEncoded), c.expected);
        EXPECT_EQ(QUrlQuery(page).queryItemValue("returnUrl", QUrl::FullyDecoded), QString(c.scheme) + "://auth");
        EXPECT_EQ(BrowserAuthFlow::callbackHostOfReturnURL(page), QStringLiteral("auth"));
    }

    for (ParentalWebFlowType type : {ParentalWebFlowType::addChild, ParentalWebFlowType::manageChildren})
        EXPECT_EQ(parentalWebFlowFromRawValue(parentalWebFlowRawValue(type)), type);
    for (const char* other : {"AddChild", "addchild", "", "join"})
        EXPECT_FALSE(parentalWebFlowFromRawValue(other)) << other;
}

// Only a callback in the application's scheme carrying the flow's own state ends the flow; anything else
// leaves it waiting. The add-child page coming back reports a child added; the accounts page never does.
TEST(ParentalWebFlow, OnlyTheCallbackWithTheFlowsStateEndsIt)
{
    for (const auto& [type, childAdded] : {std::pair{ParentalWebFlowType::addChild, true},
                                           std::pair{ParentalWebFlowType::manageChildren, false}}) {
        SCOPED_TRACE(parentalWebFlowRawValue(type).toStdString());
        FlowFixture f;
        f.flows.setSelectedFlow(type);
        ASSERT_EQ(f.opener.opened().size(), 1);
        EXPECT_EQ(f.opener.opened().first().path(),
                  type == ParentalWebFlowType::addChild ? "/identity/join" : "/identity/accounts");
        const QUrl returnUrl = f.returnUrlOf(0);
        EXPECT_EQ(returnUrl.scheme(), scheme);
        EXPECT_EQ(returnUrl.host(), "auth");
        const QString state = QUrlQuery(returnUrl).queryItemValue("state");
        EXPECT_GE(state.size(), 20) << "a random state of at least 120 bits";

        const QUrl bare(scheme + "://auth");
        for (const QUrl& stray : {bare, withQuery(bare, "token=abc"), withQuery(bare, "state=" + state + "x"),
                                  withQuery(bare, "state=" + state + "&state=" + state),
                                  QUrl("otherapp://auth?state=" + state)}) {
            EXPECT_FALSE(f.browser.handleCallback(stray)) << stray.toString().toStdString();
            drainEvents();
        }
        EXPECT_EQ(f.ends.count(), 0);
        EXPECT_EQ(f.selected(), parentalWebFlowRawValue(type));
        EXPECT_TRUE(f.browser.isWaiting());

        EXPECT_TRUE(f.browser.handleCallback(withQuery(bare, "state=" + state)));
        drainEvents();
        ASSERT_EQ(f.ends.count(), 1);
        EXPECT_EQ(f.ends.first().first().toBool(), childAdded);
        EXPECT_EQ(f.selected(), "");
    }
}

// A flow that never comes back ends after 300 seconds; a browser that cannot open the page, or no browser
// flow at all, ends it at once. Each ends as failed and clears the selection.
TEST(ParentalWebFlow, ATimeOutOrNoBrowserEndsTheFlowAsFailed)
{
    {
        FlowFixture f;
        f.flows.setSelectedFlow(ParentalWebFlowType::addChild);
        f.t.clock().advance(299s);
        drainEvents();
        EXPECT_EQ(f.ends.count(), 0);
        EXPECT_EQ(f.selected(), "addChild");
        f.t.clock().advance(1s);
        drainEvents();
        ASSERT_EQ(f.ends.count(), 1);
        EXPECT_FALSE(f.ends.first().first().toBool());
        EXPECT_EQ(f.selected(), "");
    }
    {
        FlowFixture f;
        f.opener.setRefusing(true);
        f.flows.setSelectedFlow(ParentalWebFlowType::addChild);
        drainEvents();
        ASSERT_EQ(f.ends.count(), 1);
        EXPECT_FALSE(f.ends.first().first().toBool());
        EXPECT_EQ(f.selected(), "");
    }
    {
        ParentalWebFlow flows(nullptr);
        QSignalSpy ends(&flows, &ParentalWebFlow::ended);
        flows.select("addChild");
        EXPECT_EQ(flows.property("selectedFlow").toString(), "addChild");
        drainEvents();
        ASSERT_EQ(ends.count(), 1);
        EXPECT_FALSE(ends.first().first().toBool());
        EXPECT_EQ(flows.property("selectedFlow").toString(), "");
    }
}

// Another flow started while one waits ends the first at once as failed and keeps the second selected;
// the first page's state no longer ends anything, the second's ends the second. Selecting the running
// flow again opens nothing.
TEST(ParentalWebFlow, ASecondFlowEndsTheFirstAndKeepsItsOwnSelection)
{
    FlowFixture f;
    f.flows.select("addChild");
    f.flows.select("addChild");
    f.flows.select("bogus");
    ASSERT_EQ(f.opener.opened().size(), 1);
    const QUrl firstReturn = f.returnUrlOf(0);

    f.flows.select("manageChildren");
    drainEvents();
    ASSERT_EQ(f.opener.opened().size(), 2);
    ASSERT_EQ(f.ends.count(), 1);
    EXPECT_FALSE(f.ends.first().first().toBool());
    EXPECT_EQ(f.selected(), "manageChildren");
    EXPECT_TRUE(f.browser.isWaiting());

    EXPECT_FALSE(f.browser.handleCallback(firstReturn));
    drainEvents();
    EXPECT_EQ(f.ends.count(), 1);
    EXPECT_EQ(f.selected(), "manageChildren");

    EXPECT_TRUE(f.browser.handleCallback(f.returnUrlOf(1)));
    drainEvents();
    ASSERT_EQ(f.ends.count(), 2);
    EXPECT_FALSE(f.ends.at(1).first().toBool());
    EXPECT_EQ(f.selected(), "");
}
