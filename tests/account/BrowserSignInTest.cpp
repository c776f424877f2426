/*
 * Drives a BrowserAuthFlow through whole sign-ins with a hand-moved clock and an opener that only
 * records addresses, so no browser opens and no real time passes. A test starts a run, takes the
 * address the opener recorded, builds a callback from it and hands that to the flow. The run's
 * result lands in a shared SignInOutcome, in most cases only after the event loop has turned, so
 * the usual order is start, act, drain, then look. The remaining tests cover the static lookups
 * for return host, redirect scheme and token, and a QML card bound to a live flow.
 */
#include "AccountTestHelpers.h"

#include "account/BrowserSignIn.h"
#include "account/SignInCallback.h"
#include "backend/VeskIdError.h"

#include "platform/Clock.h"
#include "platform/UrlOpener.h"
#include "support/QmlWarningGuard.h"
#include "support/SignInPage.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace std::chrono_literals;
using Kind = VeskIdError::Kind;

// GoogleTest finds this overload by argument-dependent lookup, which searches the namespace of
// QUrl, the global one. Moved into the unnamed namespace below it would no longer be found, and a
// failed comparison would not show the address.
static void PrintTo(const QUrl& url, std::ostream* os)
{
    *os << "QUrl(" << url.toString().toStdString() << ')';
}

namespace {

// The return address sits inside the page's own query. It has no query of its own yet; the flow
// adds its state there, not to the outer page.
const QUrl signInPage(QStringLiteral("https://id.example.com/?returnUrl=com.quorle.veskruzav://auth"));

// How a run ended, once it has.
struct SignInOutcome {
    bool done = false;
    std::optional<QUrl> url;
    std::optional<Kind> error;
    QString message;
};

// Both parameters are taken by value because the coroutine goes on after the call has returned:
// its frame must own the task and a share of the outcome. Only VeskIdError is turned into an
// outcome; another exception would stay in the task and leave done false.
QCoro::Task<> record(QCoro::Task<QUrl> run, std::shared_ptr<SignInOutcome> outcome)
{
    try {
        outcome->url = co_await std::move(run);
    } catch (const VeskIdError& error) {
        outcome->error = error.kind();
        outcome->message = error.message();
    }
    // Reached after a result and after a caught error alike, and set last, so a test that sees
    // done can rely on the other fields being filled in.
    outcome->done = true;
}

// Looks in the query of the nested return address, not in that of the opened page. Gives an empty
// string when there is no such item.
QString stateOf(const QUrl& opened)
{
    return QUrlQuery(returnAddressOf(opened)).queryItemValue(QStringLiteral("state"));
}

class BrowserSignInTest : public ::testing::Test {
protected:
    // A QCoro task runs at once up to its first real suspension, so by the time this returns the
    // page has been handed to the opener, or the run has already failed. The task is kept in
    // m_runs and the outcome is shared with it, so a test may ignore the return value.
    std::shared_ptr<SignInOutcome> start(const QUrl& page = signInPage, double seconds = 300)
    {
        auto outcome = std::make_shared<SignInOutcome>();
        m_runs.push_back(record(flow.run(page, seconds), outcome));
        return outcome;
    }
    // Lets resumed callers continue.
    static void drain() { QCoreApplication::processEvents(); }

    platform::ManualClock clock;
    platform::RecordingUrlOpener opener;
    // Built from clock and opener, so both must be declared above it; activations watches the flow
    // and must stay below. Members are destroyed in reverse order, so the flow goes before the
    // clock and opener it was given.
    BrowserAuthFlow flow{clock, opener, scheme};
    QSignalSpy activations{&flow, &BrowserAuthFlow::activationRequested};

private:
    std::vector<QCoro::Task<>> m_runs;
};

} // namespace

TEST_F(BrowserSignInTest, CallbackCompletesTheFlowWithTheWholeAddress)
{
    const auto outcome = start();
    ASSERT_EQ(opener.opened().size(), 1);
    const QUrl opened = opener.opened().first();
    // What waits is the address as opened, state included, not the page passed to start().
    EXPECT_EQ(flow.waiting(), opened);
    EXPECT_TRUE(flow.isWaiting());
    // The page is the one asked for, its return address still in the scheme with host "auth", plus a
    // fresh state of 128 random bits.
    EXPECT_EQ(opened.adjusted(QUrl::RemoveQuery), signInPage.adjusted(QUrl::RemoveQuery));
    EXPECT_EQ(returnAddressOf(opened).adjusted(QUrl::RemoveQuery), QUrl("com.quorle.veskruzav://auth"));
    // Six bits a character need 22 characters to carry 128 bits: 21 would hold only 126.
    EXPECT_EQ(stateOf(opened).size(), 22);
    EXPECT_EQ(BrowserAuthFlow::callbackHostOfReturnURL(opened), QStringLiteral("auth"));

    const QUrl callback = callbackFor(opened, QStringLiteral("secret-token"));
    // Taking the callback ends the wait, stops the timer and asks for activation inside this call.
    // Only the coroutine's caller has to wait for the event loop.
    EXPECT_TRUE(flow.handleCallback(callback));
    EXPECT_EQ(activations.count(), 1);
    EXPECT_FALSE(flow.isWaiting()) << "the card goes at once";
    EXPECT_EQ(clock.activeTimerCount(), 0) << "the time-out no longer runs";
    EXPECT_FALSE(outcome->done) << "the caller continues on a later turn";
    drain();
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->url, callback);
    EXPECT_EQ(SignInCallback::tokenFromCallback(*outcome->url).accessToken, QStringLiteral("secret-token"));

    EXPECT_FALSE(flow.handleCallback(callback)) << "a second copy of the callback finds nothing waiting";
    // One second past the 300 the run was given. A timer left over from the finished run would
    // fire here and show up as an error or another activation.
    clock.advance(301s);
    drain();
    EXPECT_EQ(outcome->error, std::nullopt);
    EXPECT_EQ(activations.count(), 1);

    start();
    EXPECT_NE(stateOf(opener.opened().last()), stateOf(opened)) << "every flow has its own state";
}

// Each row starts a new flow and offers it one callback. A refused callback must be without
// effect: no activation, the flow still waiting and the run unfinished, so that the right answer
// can still arrive afterwards.
TEST_F(BrowserSignInTest, OnlyTheAnswerToThisFlowIsTaken)
{
    const struct {
        const char* what;
        // A function rather than a fixed address, because the state is new in every run and can
        // only be read once the page has been opened.
        std::function<QUrl(const QUrl& opened)> callback;
        bool taken;
    } cases[] = {
        {"scheme, state and token", [](const QUrl& o) { return callbackFor(o, "t"); }, true},
        {"empty token: taken, the sign-in rejects it", [](const QUrl& o) { return callbackFor(o, ""); }, true},
        {"another scheme",
         [](const QUrl& o) {
             QUrl u = callbackFor(o, "t");
             u.setScheme("evil");
             return u;
         },
         false},
        {"no state", [](const QUrl&) { return QUrl("com.quorle.veskruzav://auth?token=t"); }, false},
        {"another state", [](const QUrl&) { return QUrl("com.quorle.veskruzav://auth?state=guess&token=t"); }, false},
        {"the state twice, once wrong",
         [](const QUrl& o) {
             // The right value comes first, so a check that read just the first state item would
             // wrongly take this address.
             return QUrl("com.quorle.veskruzav://auth?state=" + stateOf(o) + "&state=guess&token=t");
         },
         false},
        {"the state as a value without a name match",
         [](const QUrl& o) { return QUrl("com.quorle.veskruzav://auth?State=" + stateOf(o) + "&token=t"); }, false},
        {"another host",
         [](const QUrl& o) { return QUrl("com.quorle.veskruzav://pause?state=" + stateOf(o) + "&token=t"); }, false},
        {"no host", [](const QUrl& o) { return QUrl("com.quorle.veskruzav:auth?state=" + stateOf(o)); }, false},
    };
    for (const auto& c : cases) {
        // The spy belongs to the fixture and lives through all rows; without the reset the counts
        // would add up.
        activations.clear();
        const auto outcome = start();
        const QUrl callback = c.callback(opener.opened().last());
        EXPECT_EQ(flow.handleCallback(callback), c.taken) << c.what;
        EXPECT_EQ(activations.count(), c.taken ? 1 : 0) << c.what;
        EXPECT_EQ(flow.isWaiting(), !c.taken) << c.what;
        drain();
        EXPECT_EQ(outcome->url, c.taken ? std::optional<QUrl>(callback) : std::nullopt) << c.what;
        // Ends the run in the rows where the callback was refused, so that done becomes true and
        // the next row starts with nothing waiting. After a taken callback there is nothing left
        // to cancel.
        flow.cancelBrowserFlows();
        drain();
        EXPECT_TRUE(outcome->done) << c.what;
    }
}

TEST_F(BrowserSignInTest, NewerFlowReplacesTheWaitingOneWithAFreshTimeOut)
{
    const auto first = start();
    const QUrl firstPage = opener.opened().last();
    // The first run would now time out in 100 seconds. If its timer were passed on, the second run
    // would end at 300 seconds on the clock instead of 500.
    clock.advance(200s);
    // Attached after the first start, so it counts only changes caused by the replacement.
    QSignalSpy waitingChanges(&flow, &BrowserAuthFlow::waitingChanged);
    const auto second = start();
    const QUrl secondPage = opener.opened().last();
    drain();
    EXPECT_EQ(first->error, Kind::authCancelled);
    EXPECT_FALSE(second->done);
    EXPECT_EQ(flow.waiting(), secondPage);
    EXPECT_GE(waitingChanges.count(), 1);

    // A flow is waiting and the host is right, but the state belongs to the first run. The second
    // run must stay untouched by it.
    EXPECT_FALSE(flow.handleCallback(callbackFor(firstPage, "stale"))) << "the replaced flow's state is stale";
    // The clock now stands at 499 seconds: 200 before the second start and 299 after it. The next
    // second reaches the limit exactly.
    clock.advance(299s);
    drain();
    EXPECT_FALSE(second->done) << "the newer flow has its own full time";
    clock.advance(1s);
    drain();
    EXPECT_EQ(second->error, Kind::authCancelled) << "a time-out reads as a cancel";
    EXPECT_FALSE(flow.isWaiting());
    EXPECT_FALSE(flow.handleCallback(callbackFor(secondPage, "late"))) << "late after the time-out";
}

TEST_F(BrowserSignInTest, TimeOutCancelAndReopen)
{
    const auto timed = start(signInPage, 300);
    // One millisecond short of 300 seconds. Together with the next step this pins the time-out to
    // the exact moment, neither earlier nor later.
    clock.advance(299999ms);
    drain();
    EXPECT_FALSE(timed->done);
    clock.advance(1ms);
    drain();
    EXPECT_EQ(timed->error, Kind::authCancelled);
    EXPECT_FALSE(flow.isWaiting());

    // "Open browser again" opens the same page and leaves the time-out as it was.
    const auto cancelled = start();
    const QUrl page = opener.opened().last();
    clock.advance(10s);
    // Read ten seconds into the run: a reopen that restarted the timer would move this date by
    // those ten seconds.
    const auto due = clock.nextFireDate();
    flow.reopenBrowser();
    EXPECT_EQ(opener.opened().last(), page);
    EXPECT_EQ(clock.nextFireDate(), due);
    // A refusal at the start fails the run, but a refused reopen must not, since the page opened
    // earlier can still send its callback.
    opener.setRefusing(true);
    flow.reopenBrowser();
    EXPECT_TRUE(flow.isWaiting()) << "a refused reopen changes nothing";

    flow.cancelBrowserFlows();
    EXPECT_FALSE(flow.isWaiting());
    EXPECT_EQ(clock.activeTimerCount(), 0);
    drain();
    EXPECT_EQ(cancelled->error, Kind::authCancelled);
    const auto count = opener.opened().size();
    flow.reopenBrowser();
    EXPECT_EQ(opener.opened().size(), count) << "nothing waits: nothing to reopen";
}

TEST_F(BrowserSignInTest, BrowserThatCannotOpenFailsAtOnce)
{
    opener.setRefusing(true);
    const auto outcome = start();
    // No drain is needed: the run fails before it ever suspends, so the whole coroutine has
    // finished inside start().
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->error, Kind::authenticationFailed);
    EXPECT_EQ(outcome->message, QStringLiteral("Could not open the browser"));
    EXPECT_FALSE(flow.isWaiting());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(BrowserSignInTest, PagesWithoutAReturnAddressWaitOnAuth)
{
    const struct {
        const char* what;
        QUrl page;
        std::optional<QString> host;
    } cases[] = {
        {"no query", QUrl("https://id.example.com/join"), std::nullopt},
        {"no returnUrl item", QUrl("https://id.example.com/?next=x://auth"), std::nullopt},
        {"another case of the name", QUrl("https://id.example.com/?ReturnUrl=x://auth"), std::nullopt},
        {"no value", QUrl("https://id.example.com/?returnUrl"), std::nullopt},
        {"value is no address", QUrl("https://id.example.com/?returnUrl=not%20a%20url"), std::nullopt},
        {"the first item counts", QUrl("https://id.example.com/join?returnUrl=x://kids&returnUrl=x://auth"), "kids"},
        {"encoded value", QUrl("https://id.example.com/?returnUrl=x%3A%2F%2Fother%3Fa%3D1"), "other"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowserAuthFlow::callbackHostOfReturnURL(c.page), c.host) << c.what;

    // Such a page is keyed under "auth": a sign-in started after it replaces it.
    const auto joinPage = start(QUrl("https://id.example.com/join"));
    EXPECT_EQ(flow.waiting(), QUrl("https://id.example.com/join")) << "no return address to put a state in";
    const auto signIn = start();
    drain();
    EXPECT_EQ(joinPage->error, Kind::authCancelled);
    EXPECT_FALSE(signIn->done);
}

// The lookup is all or nothing. One malformed entry anywhere in a list gives the fallback, even
// after a good one: the schemes "a" and 1 do not yield "a", and a valid first URL type does not
// help when the second is plain text.
TEST(BrowserSignIn, RedirectSchemeIsTheFirstDeclaredScheme)
{
    // These two helpers build the nesting of a bundle's Info.plist: a dictionary holding a list of
    // URL types, each a dictionary holding its list of schemes.
    const auto types = [](QVariantList list) { return QVariantMap{{"CFBundleURLTypes", list}}; };
    const auto schemes = [](QVariant list) { return QVariantMap{{"CFBundleURLSchemes", list}}; };
    const QString fallback = QStringLiteral("com.quorle.veskruzav");
    const struct {
        const char* what;
        QVariant info;
        QString expected;
    } cases[] = {
        {"no dictionary", QVariant(), fallback},
        {"no URL types", QVariantMap{{"CFBundleName", "x"}}, fallback},
        {"URL types not an array", QVariantMap{{"CFBundleURLTypes", "x"}}, fallback},
        {"no URL type", types({}), fallback},
        {"a URL type that is no dictionary", types({schemes(QVariantList{"a"}), "x"}), fallback},
        {"no schemes", types({QVariantMap{}}), fallback},
        {"empty schemes", types({schemes(QVariantList{})}), fallback},
        {"a scheme that is no text", types({schemes(QVariantList{"a", qint64(1)})}), fallback},
        {"first scheme of the first type", types({schemes(QVariantList{"first", "second"}), schemes(QVariantList{"x"})}),
         "first"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowserAuthFlow::redirectSchemeLookup(c.info), c.expected) << c.what;
    EXPECT_EQ(BrowserAuthFlow::redirectScheme(), fallback) << "a test program runs outside the bundle";
}

// Two failures are told apart: an address without any query item is an invalid response, while one
// that has items but no usable token is an invalid token. The name is case-sensitive and the first
// token wins. Percent codes are decoded but a plus sign stays a plus, so a%2Bb+c%3D reads as
// a+b+c=.
TEST(BrowserSignIn, TokenFromCallback)
{
    const struct {
        const char* url;
        // Each row sets either a token or an error, never both. Both are compared below, so a call
        // that returns where it should throw fails on two counts.
        std::optional<QString> token;
        std::optional<Kind> error;
    } cases[] = {
        {"com.quorle.veskruzav://auth?state=s&token=abc", "abc", std::nullopt},
        {"com.quorle.veskruzav://auth?token=first&token=second", "first", std::nullopt},
        {"com.quorle.veskruzav://auth?token=a%2Bb+c%3D", "a+b+c=", std::nullopt},
        {"com.quorle.veskruzav://auth?token=", std::nullopt, Kind::invalidToken},
        {"com.quorle.veskruzav://auth?token", std::nullopt, Kind::invalidToken},
        {"com.quorle.veskruzav://auth?Token=abc", std::nullopt, Kind::invalidToken},
        {"com.quorle.veskruzav://auth?state=s", std::nullopt, Kind::invalidToken},
        {"com.quorle.veskruzav://auth?", std::nullopt, Kind::invalidResponse},
        {"com.quorle.veskruzav://auth", std::nullopt, Kind::invalidResponse},
    };
    for (const auto& c : cases) {
        std::optional<Kind> error;
        std::optional<QString> token;
        try {
            const TokenInfo info = SignInCallback::tokenFromCallback(QUrl(c.url));
            token = info.accessToken;
            EXPECT_EQ(info, TokenInfo{info.accessToken}) << c.url << ": only the access token is filled";
        } catch (const VeskIdError& e) {
            error = e.kind();
        }
        EXPECT_EQ(token, c.token) << c.url;
        EXPECT_EQ(error, c.error) << c.url;
    }
}

TEST_F(BrowserSignInTest, WaitingCardFollowsTheFlowAndDrivesIt)
{
    QmlWarningGuard guard;
    QQuickWindow window;
    window.resize(800, 700);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/VeskRuzav/Account/qml/BrowserAuthWaitingCard.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // Creation is split in two so that the flow and the parent item are set before
    // completeCreate() finishes the bindings. The pointer is declared after the window and the
    // engine, so the card is destroyed before either of them.
    std::unique_ptr<QObject> object(component.beginCreate(engine.rootContext()));
    ASSERT_TRUE(object);
    component.setInitialProperties(object.get(), {{"flow", QVariant::fromValue<QObject*>(&flow)}});
    auto* card = qobject_cast<QQuickItem*>(object.get());
    card->setParentItem(window.contentItem());
    component.completeCreate();

    EXPECT_FALSE(card->property("shown").toBool());
    const auto outcome = start();
    // No drain in between: the card reacts to the flow's signal directly, while start() is still
    // running.
    EXPECT_TRUE(card->property("shown").toBool());
    auto* surface = card->findChild<QQuickItem*>("browserAuthCard");
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->width(), 340);

    // Emits the button's signal without a mouse event. The children are found by objectName, so
    // renaming them in the QML breaks this test.
    QMetaObject::invokeMethod(card->findChild<QObject*>("browserAuthReopen"), "clicked");
    EXPECT_EQ(opener.opened().size(), 2);
    EXPECT_EQ(opener.opened().last(), opener.opened().first());

    QMetaObject::invokeMethod(card->findChild<QObject*>("browserAuthCancel"), "clicked");
    EXPECT_FALSE(card->property("shown").toBool());
    drain();
    EXPECT_EQ(outcome->error, Kind::authCancelled);

    // LayoutMirroring is an attached property, which QObject::property() cannot reach.
    // QQmlProperty needs the card's QML context to resolve the type name.
    const QQmlProperty mirroring(card, QStringLiteral("LayoutMirroring.enabled"), engine.contextForObject(card));
    EXPECT_FALSE(mirroring.read().toBool());
    card->setProperty("languageCode", "ar");
    EXPECT_TRUE(mirroring.read().toBool()) << "a right-to-left language mirrors the card";
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
