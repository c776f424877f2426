// The account deletion page: which reports count, what the account service must confirm, and the
// page itself in the web engine against a local form.
#include "profile/AccountDeletionPage.h"

#include "account/AccountGraphQLContext.h"
#include "account/RefreshCoordinator.h"
#include "backend/GraphQLClient.h"
#include "ui-kit/AppLinks.h"

#include "ProfileWorld.h"
#include "ReferralTestWorld.h"

#include "support/Eventually.h"
#include "support/FakeAccountServiceTasks.h"
#include "support/FakeAccountService.h"
#include "support/LocalHttpServer.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

using State = AccountDeletionPage::ProtectionState;

namespace {

// Serves both as the address the page is set up with and as the address most cases report as
// shown. The cases for a foreign origin differ from it in host or port.
const QUrl formAddress(QStringLiteral("https://veskredav.example/account-deletion-request/"));

// The service's answers, counted; `confirms` none throws; a service that does not know the question
// answers none.
struct Service {
    // Read at the moment of the question, not when hook() is called, so a test can change the
    // answer between two questions to the same page.
    std::optional<bool> confirms = true;
    bool knowsQuestion = true;
    // Counts questions put, not answers given.
    int asked = 0;
    // The returned function holds a bare pointer to this object, so the Service has to stay in
    // place and outlive the page that was given the hook.
    std::function<QCoro::Task<std::optional<bool>>()> hook()
    {
        return [this]() -> QCoro::Task<std::optional<bool>> {
            // Counted before either early way out, so a question that ends in none or in a throw
            // is counted too.
            ++asked;
            // Checked before `confirms`: with both knowsQuestion false and `confirms` none, the
            // answer is none and not a throw. The row for a service without the question relies on
            // this order.
            if (!knowsQuestion)
                co_return std::nullopt;
            if (!confirms)
                throw std::runtime_error("no answer");
            co_return *confirms;
        };
    }
};

// Everything put in here points into `w` or `service`. Both have to be declared before the page in
// a test, so that they are destroyed after it.
AccountDeletionPage::Environment environment(ProfileWorld& w, Service& service)
{
    AccountDeletionPage::Environment env;
    env.account = &w.account;
    // Looks the state up on each call instead of storing it, which lets a test turn protection on
    // while the PIN pad is already open.
    env.protectionState = [&w] { return w.protectionState; };
    env.pins = &w.pins;
    env.opener = &w.opener;
    env.confirmDeletion = service.hook();
    env.address = formAddress;
    // The page's minute runs on this clock, which moves when a test calls advance(); no test here
    // has to wait a real minute.
    env.clock = &w.platform.clock();
    return env;
}

} // namespace

// A refused address shows as an empty address(). Plain http passes on one condition only: a
// loopback host together with allowLoopbackHttp. The second row sets the flag with a public host
// and is refused, the third has the loopback host without the flag and is refused as well.
TEST(AccountDeletionPage, TheFormsAddressMustBeHttpsOrATestsLoopback)
{
    const struct {
        const char* address;
        bool allowLoopback;
        bool taken;
    } cases[] = {
        {"https://veskredav.example/account-deletion-request/", false, true},
        {"http://veskredav.example/account-deletion-request/", true, false},
        {"http://127.0.0.1:8080/account-deletion-request/", false, false},
        {"http://127.0.0.1:8080/account-deletion-request/", true, true},
        {"file:///tmp/form.html", true, false},
    };
    for (const auto& c : cases) {
        // Only the address and the flag are set, so the constructor has to manage without an
        // account, pins or a clock.
        AccountDeletionPage::Environment env;
        env.address = QUrl(c.address);
        env.allowLoopbackHttp = c.allowLoopback;
        AccountDeletionPage page(env);
        EXPECT_EQ(!page.address().isEmpty(), c.taken) << c.address;
    }
    // An environment with no address set falls back to the app's own address. That differs from a
    // refused address, which leaves the page with none.
    EXPECT_EQ(AccountDeletionPage(AccountDeletionPage::Environment{}).address(), AppLinks::accountDeletion());
    // The fake keeps its own copy of the query text, while the tests below register answers and
    // count requests by the page's copy. A change to one has to be made to the other.
    EXPECT_EQ(QString(AccountDeletionPage::deletionRequestQuery), QString(FakeAccountService::accountDeletionRequestQuery));
}

// The value has to be the JSON boolean true, nested under accountDeletionRequest. The string
// "true", null, a missing field and a bare top-level "requested" all read as no.
TEST(AccountDeletionPage, OnlyTheServicesYesCounts)
{
    const struct {
        const char* answer;
        bool confirmed;
    } cases[] = {
        {R"({"accountDeletionRequest":{"requested":true}})", true},
        {R"({"accountDeletionRequest":{"requested":false}})", false},
        {R"({"accountDeletionRequest":{"requested":"true"}})", false},
        {R"({"accountDeletionRequest":{"requested":null}})", false},
        {R"({"accountDeletionRequest":{}})", false},
        {R"({"requested":true})", false},
    };
    // Text that is not valid JSON becomes an empty object here and reads as not confirmed, so a
    // new row that expects false has to be well formed to prove anything.
    for (const auto& c : cases)
        EXPECT_EQ(AccountDeletionPage::isConfirmed(QJsonDocument::fromJson(c.answer).object()), c.confirmed) << c.answer;
}

// The question put to the account service: its yes and no count; a service that refuses the question
// as one it does not know has no confirmation to give (none); no answer at all is a failure.
TEST(AccountDeletionPage, TheServicesAnswerToTheQuestion)
{
    using Answer = FakeAccountService::Answer;
    // The fake picks its answer by the query text, so the registered text has to be the one
    // askService() sends.
    const QString question = QString::fromLatin1(AccountDeletionPage::deletionRequestQuery);
    // The error rows show where the line runs. The error saying that the field cannot be queried
    // gives none. One that merely names the field, here about a null value, is a failure just like
    // the 503.
    const struct {
        const char* name;
        // None means that no answer is registered with the fake, which then refuses the query as
        // unknown.
        std::optional<Answer> answer;
        // Set where askService() has to throw. `confirmed` is then not compared, since there is no
        // value to look at.
        bool fails;
        std::optional<bool> confirmed;
    } cases[] = {
        {"yes", Answer::data(QJsonObject{{"accountDeletionRequest", QJsonObject{{"requested", true}}}}), false, true},
        {"no", Answer::data(QJsonObject{{"accountDeletionRequest", QJsonObject{{"requested", false}}}}), false, false},
        {"refused as unknown", std::nullopt, false, std::nullopt},
        {"an error answer", Answer::errors(QJsonArray{FakeAccountService::errorEntry(
                                "Cannot query field \"accountDeletionRequest\" on type \"Query\".", std::nullopt,
                                QStringLiteral("GRAPHQL_VALIDATION_FAILED"))}),
         false, std::nullopt},
        {"unavailable", Answer::raw(503, "{}"), true, std::nullopt},
        // An error that does not name the question is no sign that the service lacks it.
        {"a failure at the service", Answer::errors(QJsonArray{FakeAccountService::errorEntry(
                                          "Internal server error", std::nullopt, QStringLiteral("INTERNAL_SERVER_ERROR"))}),
         true, std::nullopt},
        {"a failure that names the field", Answer::errors(QJsonArray{FakeAccountService::errorEntry(
                                               "Cannot return null for non-nullable field Query.accountDeletionRequest.",
                                               std::nullopt, std::nullopt)}),
         true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each row keeps an answer registered for one row from reaching the
        // next.
        ReferralTestWorld world;
        if (c.answer)
            world.fake.answer(question, *c.answer);
        // awaitTask() turns a throw into a result that is not ok, which keeps a failure apart from
        // a task that ends normally with none.
        const auto result = awaitTask(AccountDeletionPage::askService(*world.client));
        EXPECT_EQ(!result.ok(), c.fails) << (result.ok() ? "" : result.what());
        if (result.ok()) {
            // The value is itself an optional, so a row that expects none compares none with none
            // and needs no branch of its own.
            EXPECT_EQ(*result.value, c.confirmed);
        }
    }
}

// The form's request has a minute to load; then it is stopped. Each load has its own minute.
TEST(AccountDeletionPage, ALoadIsStoppedAfterAMinute)
{
    ProfileWorld w;
    Service service;
    AccountDeletionPage page(environment(w, service));
    // loadTimedOut is the only sign of the stop at this level; the engine test at the end of the
    // file checks that the view really stops loading.
    QSignalSpy stopped(&page, &AccountDeletionPage::loadTimedOut);
    page.loadStarted();
    // 59 seconds and then 1 more pin the limit from both sides: nothing at 59, the signal at
    // exactly 60.
    w.platform.clock().advance(std::chrono::seconds(59));
    EXPECT_EQ(stopped.count(), 0);
    w.platform.clock().advance(std::chrono::seconds(1));
    EXPECT_EQ(stopped.count(), 1);

    // The second start comes 30 seconds into this load. At the end of the next 59 seconds, 89 have
    // passed since the first start but only 59 since the second, so a timer left over from the
    // first start would have fired.
    page.loadStarted();
    w.platform.clock().advance(std::chrono::seconds(30));
    page.loadStarted();
    w.platform.clock().advance(std::chrono::seconds(59));
    // Ends the load one second before its limit. The five minutes that follow show that no timer
    // is left pending, and the count stays at the 1 from the first load.
    page.loadEnded();
    w.platform.clock().advance(std::chrono::minutes(5));
    EXPECT_EQ(stopped.count(), 1);
}

// report() checks in a fixed order: the body, the origin shown, protection, and only then the
// service. The `asked` column proves it, since each row refused by an earlier check expects 0
// questions.
TEST(AccountDeletionPage, AReportLeadsToTheWipeOnlyWhenConfirmedAllowedAndUnlocked)
{
    const struct {
        const char* name;
        QUrl shown;
        // Compared exactly: the row with one trailing space is ignored.
        QString body;
        std::optional<bool> confirms;
        // None stands for a state that could not be told, and it blocks the wipe just as armed
        // does.
        std::optional<State> protection;
        int asked;
        // An empty state means that the report was ignored. A report that was taken but refused
        // leaves "unconfirmed" or "uninstallBlocked".
        const char* state;
        bool wipes;
        // The default lets the rows leave this out. Only the row for a service without the
        // question sets it to false.
        bool knowsQuestion = true;
    } cases[] = {
        {"confirmed", formAddress, "onDeleteSuccess", true, State::off, 1, "signingOut", true},
        // A service without the question leaves the form's word to stand.
        {"the service has no such question", formAddress, "onDeleteSuccess", std::nullopt, State::off, 1, "signingOut",
         true, false},
        {"not confirmed", formAddress, "onDeleteSuccess", false, State::off, 1, "unconfirmed", false},
        {"no answer", formAddress, "onDeleteSuccess", std::nullopt, State::off, 1, "unconfirmed", false},
        {"another body", formAddress, "onDeleteSuccess ", true, State::off, 0, "", false},
        {"another origin shown", QUrl("https://evil.example/account-deletion-request/"), "onDeleteSuccess", true,
         State::off, 0, "", false},
        {"another port shown", QUrl("https://veskredav.example:8443/"), "onDeleteSuccess", true, State::off, 0, "", false},
        {"protection armed", formAddress, "onDeleteSuccess", true, State::armed, 0, "uninstallBlocked", false},
        {"protection unknown", formAddress, "onDeleteSuccess", true, std::nullopt, 0, "uninstallBlocked", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileWorld w;
        w.protectionState = c.protection;
        Service service;
        service.confirms = c.confirms;
        service.knowsQuestion = c.knowsQuestion;
        AccountDeletionPage page(environment(w, service));
        // Has to come before report(), which carries no address of its own: the report is judged
        // by the address last shown.
        page.pageShown(c.shown);
        page.report(c.body);
        // report() only starts the work; the question and the wipe are finished by the time
        // drain() returns, so the counts are read after it.
        w.drain();
        EXPECT_EQ(service.asked, c.asked);
        EXPECT_EQ(page.state(), c.state);
        EXPECT_EQ(w.logouts.size(), c.wipes ? 1 : 0);
        // EXPECT does not end the test, so the list is checked again before first() is called on
        // it.
        if (c.wipes && !w.logouts.isEmpty()) {
            // A logout entry holds the stored device record's ID, and this test stores none.
            EXPECT_EQ(w.logouts.first(), std::nullopt);
        }
        // A second report while the first is settled asks nothing more.
        page.report(c.body);
        w.drain();
        // One bound fits rows that have already wiped and rows that have not; a second wipe would
        // make it 2.
        EXPECT_LE(w.logouts.size(), 1);
    }
}

TEST(AccountDeletionPage, ThePinAndProtectionStandBeforeTheWipe)
{
    ProfileWorld w;
    // With a PIN set, a confirmed deletion waits at the pad. Without one it goes straight to the
    // wipe, as in the test above.
    ASSERT_TRUE(w.pins.setPin(pin));
    Service service;
    AccountDeletionPage page(environment(w, service));
    page.pageShown(formAddress);
    page.report("onDeleteSuccess");
    w.drain();
    // An ASSERT, because cancel() and submit() below mean something only while the pad is asking.
    ASSERT_TRUE(page.pinGate()->isAsking());
    EXPECT_TRUE(w.logouts.isEmpty());
    page.pinGate()->cancel();
    w.drain();
    EXPECT_TRUE(w.logouts.isEmpty());
    // The deletion stays confirmed: "Sign Out and Erase" asks for the PIN again.
    EXPECT_EQ(page.state(), "confirmed");
    // Dismissing a message does not drop the confirmation, since the account's deletion has been
    // requested and this Mac still has to be erased.
    page.dismissMessage();
    EXPECT_EQ(page.state(), "confirmed");
    // Goes back to the pad without a new report from the form.
    page.eraseAgain();
    w.drain();
    ASSERT_TRUE(page.pinGate()->isAsking());
    page.pinGate()->cancel();
    w.drain();
    EXPECT_TRUE(w.logouts.isEmpty());

    // Protection turned on while the pad stood open refuses the wipe.
    page.report("onDeleteSuccess");
    w.drain();
    ASSERT_TRUE(page.pinGate()->isAsking());
    // Changed after the pad opened and before the PIN is entered, so the check made when the
    // report came in cannot catch it. Protection has to be looked up again right before the wipe.
    w.protectionState = State::cooldownActive;
    // True speaks for the PIN alone. The wipe is still refused after it.
    EXPECT_TRUE(page.pinGate()->submit(pin));
    w.drain();
    EXPECT_TRUE(w.logouts.isEmpty());
    EXPECT_EQ(page.state(), "uninstallBlocked");
    // The PIN is removed together with a wipe that goes through, never by a refused one; otherwise
    // a blocked attempt would leave the Mac without its PIN.
    EXPECT_TRUE(w.pins.isPinSet());

    // The same page recovers once protection is off: a new report leads to the pad and from there
    // to a single wipe.
    w.protectionState = State::off;
    page.dismissMessage();
    page.report("onDeleteSuccess");
    w.drain();
    EXPECT_TRUE(page.pinGate()->submit(pin));
    w.drain();
    EXPECT_EQ(w.logouts.size(), 1);
    EXPECT_FALSE(w.pins.isPinSet());
    // The loading flag stays up after the work has drained, as the sign-out is under way.
    EXPECT_TRUE(w.loading);
}

// The service records the request a little after the form says so: "Check Again" asks once more, and
// only after the page reported its success.
TEST(AccountDeletionPage, AnUnconfirmedRequestCanBeCheckedAgain)
{
    ProfileWorld w;
    Service service;
    service.confirms = false;
    AccountDeletionPage page(environment(w, service));
    page.pageShown(formAddress);
    // Called with the form's address shown but before any report, so the address alone does not
    // allow a question.
    page.checkAgain();
    w.drain();
    EXPECT_EQ(service.asked, 0) << "nothing reported yet";
    page.report("onDeleteSuccess");
    w.drain();
    EXPECT_EQ(page.state(), "unconfirmed");
    // Changes the answer of the same Service the page already holds, as if the request had been
    // recorded in the meantime.
    service.confirms = true;
    page.checkAgain();
    w.drain();
    // One question from the report and one from the second checkAgain(); the early call added
    // none.
    EXPECT_EQ(service.asked, 2);
    EXPECT_EQ(w.logouts.size(), 1) << "no PIN set: confirmed and erased";
}

// True lets the page load the address itself, false keeps it out. What is kept out goes to the
// opener if it is a web address.
TEST(AccountDeletionPage, NavigationAwayOpensInTheBrowser)
{
    ProfileWorld w;
    Service service;
    AccountDeletionPage page(environment(w, service));
    EXPECT_TRUE(page.navigationRequested(QUrl("https://veskredav.example/other/"), true));
    EXPECT_FALSE(page.navigationRequested(QUrl("https://evil.example/"), true));
    // The host is the same, but the scheme is part of the origin, so plain http counts as
    // elsewhere.
    EXPECT_FALSE(page.navigationRequested(QUrl("http://veskredav.example/"), true));
    // Kept out of the page and not handed to the opener either.
    EXPECT_FALSE(page.navigationRequested(QUrl("javascript:alert(1)"), true));
    // Comparing the whole list also proves that neither the address on the form's own origin nor
    // the javascript one was opened.
    EXPECT_EQ(w.opener.opened(), (QList<QUrl>{QUrl("https://evil.example/"), QUrl("http://veskredav.example/")}));
}

// The page in the web engine, against a local form and the fake account service.
class DeletionPageInTheEngine : public ::testing::Test {
protected:
    DeletionPageInTheEngine()
    {
        // The success element exists from the start, empty and hidden. succeed() fills and shows
        // it, while hiddenSuccess() fills it and leaves it hidden. The last script writes into the
        // title whether the site's own scripts can see `qt`, and open() waits for that title.
        form.route("GET", "/account-deletion-request/", [](const auto&) {
            return LocalHttpServer::Response{200, R"(<!doctype html><html><body>
<div class="fluentform_wrapper_10"><form><button id="send">Send</button></form>
<div id="fluentform_10_success" style="display:none"></div></div>
<iframe id="inner" src="/frame"></iframe>
<a id="away" href="OTHER/elsewhere">Elsewhere</a>
<script>
  function succeed() { const s = document.getElementById("fluentform_10_success");
    s.textContent = "Thank you for your message. We will delete your account."; s.style.display = "block"; }
  function hiddenSuccess() { const s = document.getElementById("fluentform_10_success");
    s.textContent = "Thank you for your message."; }
  document.title = typeof qt === "undefined" ? "no channel" : "channel";
</script></body></html>)",
                                         "text/html"};
        });
        // Shows the success text from the start and also tries to send on the channel itself. The
        // catch keeps the frame quiet where `qt` does not exist.
        form.route("GET", "/frame", [](const auto&) {
            return LocalHttpServer::Response{200, R"(<!doctype html><html><body>
<div class="fluentform_wrapper_10"><div id="fluentform_10_success">Thank you for your message.</div></div>
<script>try { qt.webChannelTransport.send("{}"); } catch (e) {}</script></body></html>)",
                                             "text/html"};
        });
        // A second server has another port and is therefore another origin, although both are on
        // this machine.
        other.route("GET", "/elsewhere", [](const auto&) { return LocalHttpServer::Response{200, "elsewhere", "text/html"}; });
        // The servers start first, because the addresses used below depend on them. These are
        // EXPECTs since an ASSERT cannot be used in a constructor.
        EXPECT_TRUE(form.start());
        EXPECT_TRUE(other.start());
        EXPECT_TRUE(service.start());

        // Built in order of need: the context takes the coordinator and the client takes the
        // context, each by reference.
        coordinator = std::make_unique<RefreshCoordinator>(w.platform->keychain(), w.platform.clock(), service.rootAddress());
        context = std::make_unique<AccountGraphQLContext>(w.platform->keychain(), w.platform->standardDefaults(),
                                                          *coordinator, nullptr);
        client = std::make_unique<GraphQLClient>(*context, w.platform.clock(), nullptr, service.rootAddress());

        env.account = &w.account;
        env.protectionState = [this] { return w.protectionState; };
        env.pins = &w.pins;
        env.opener = &w.opener;
        // Unlike the Service hook above, this puts the real question to the fake account service
        // over HTTP, so the page and its query are tested together.
        env.confirmDeletion = [this]() -> QCoro::Task<std::optional<bool>> {
            co_return co_await AccountDeletionPage::askService(*client);
        };
        env.address = form.url("/account-deletion-request/");
        // Needed because the local form is served over plain http; without it the page would
        // refuse the address.
        env.allowLoopbackHttp = true;
        env.clock = &w.platform.clock();
        // The scene creates the page from QML, where no environment can be passed in, so it has to
        // be set here before a KitScene is built.
        AccountDeletionPage::setSharedEnvironment(env);
    }
    // Runs before the members are destroyed, so the shared environment never keeps pointers into a
    // fixture that is gone.
    ~DeletionPageInTheEngine() override { AccountDeletionPage::setSharedEnvironment(std::nullopt); }

    // Loads the page; the view once the form has loaded and been watched.
    QQuickItem* open(KitScene& s)
    {
        // Null when the scene has no web view; callers assert on the result before they use it.
        QQuickItem* view = s.find("deletionWebView");
        if (!view)
            return nullptr;
        // Accepts both titles, so a channel visible to the site does not look like a form that
        // failed to load. The test that cares checks which title it was.
        const bool loaded = eventually([&] { return view->property("title").toString() == "no channel"
                                                    || view->property("title").toString() == "channel"; },
                                       std::chrono::seconds(20));
        return loaded ? view : nullptr;
    }

    void run(QQuickItem* view, const QString& script)
    {
        // Without a world given, the script runs in the page's main world, where succeed() and
        // hiddenSuccess() are defined. The call returns before the script has run, so tests wait
        // for its effect.
        QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, script));
    }

    AccountDeletionPage* pageOf(KitScene& s)
    {
        // Uses what find() returns at once, so call it only after the scene's root has been
        // checked.
        return s.find("deleteAccountWebView")->property("page").value<AccountDeletionPage*>();
    }

    // The modal host comes after the web view among the same item's children, which puts it on
    // top.
    static constexpr const char* scene = R"(import VeskRuzav.Profile
Window {
    width: 760; height: 600; visible: true
    color: Theme.appBackground
    AppLanguageModifier {
        anchors.fill: parent
        Item {
            anchors.fill: parent
            DeleteAccountWebView { anchors.fill: parent }
            MacModalHost { anchors.fill: parent }
        }
    }
}
)";

    // Declared first and so destroyed last: the objects below use its keychain, defaults and
    // clock.
    ProfileWorld w;
    LocalHttpServer form;
    LocalHttpServer other;
    FakeAccountService service;
    // These three are destroyed in reverse order, client first, so none outlives what it refers
    // to. Keep the order when adding to them.
    std::unique_ptr<RefreshCoordinator> coordinator;
    std::unique_ptr<AccountGraphQLContext> context;
    std::unique_ptr<GraphQLClient> client;
    // Kept as a member so that a test can change one field and set the shared environment again.
    AccountDeletionPage::Environment env;
};

TEST_F(DeletionPageInTheEngine, TheFormsConfirmedSuccessWipes)
{
    // Stands over all three rounds, so a QML warning in any of them fails the test at the end.
    QmlWarningGuard guard;
    // "dark" is not a language: that round uses English with the dark appearance.
    for (const QString look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look.toStdString());
        KitTestEnvironment kit;
        kit.language->setSelectedLanguage(look == "dark" ? QStringLiteral("en") : look);
        if (look == "dark")
            kit.appearance.save(AppAppearance::dark);
        // The world is shared by the rounds. Without this, the wait below would be met at once by
        // the previous round's logout.
        w.logouts.clear();
        service.answerAccountDeletionRequest(true);
        KitScene s(scene);
        ASSERT_TRUE(s.root) << s.errors.join('\n').toStdString();
        QQuickItem* view = open(s);
        ASSERT_TRUE(view);
        // The site's own scripts cannot reach the channel.
        EXPECT_EQ(view->property("title").toString(), "no channel");
        saveScreen(s.root.get(), QStringLiteral("deletion-page-%1").arg(look));
        run(view, "succeed()");
        ASSERT_TRUE(eventually([&] { return !w.logouts.isEmpty(); }, std::chrono::seconds(10)));
        // The fake's count is not reset between rounds, so one question per round adds up to 1, 2
        // and 3.
        EXPECT_EQ(service.count(AccountDeletionPage::deletionRequestQuery), look == "en" ? 1 : look == "ar" ? 2 : 3);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST_F(DeletionPageInTheEngine, UnconfirmedHiddenSubFrameAndOtherOriginsDoNothing)
{
    KitTestEnvironment kit;
    // The answer is no throughout, so even a report that got through by mistake could not wipe;
    // the state and the count below would show it.
    service.answerAccountDeletionRequest(false);
    KitScene s(scene);
    ASSERT_TRUE(s.root) << s.errors.join('\n').toStdString();
    QQuickItem* view = open(s);
    ASSERT_TRUE(view);
    AccountDeletionPage* page = pageOf(s);

    // A hidden success element, and the success inside a frame (shown from the start), report nothing.
    run(view, "hiddenSuccess()");
    // A channel of its own, opened after that in the watcher's world (with the watcher's script, which
    // attaches nothing twice), marks the page's title once it is ready: a report the watcher had made
    // would have reached the page object before.
    ASSERT_TRUE(QMetaObject::invokeMethod(
        view, "runJavaScript",
        Q_ARG(QString, page->observerScript()
                           + "new QWebChannel(qt.webChannelTransport, function () { document.title = 'marked'; });"),
        Q_ARG(quint32, 1)));
    ASSERT_TRUE(eventually([&] { return view->property("title").toString() == "marked"; }, std::chrono::seconds(10)));
    // Any report that was taken would have left a state, so an empty one means that none was.
    EXPECT_EQ(page->state(), "");
    EXPECT_EQ(service.count(AccountDeletionPage::deletionRequestQuery), 0);

    // The form's success reported, but the service has no deletion request: nothing is wiped.
    run(view, "succeed()");
    ASSERT_TRUE(eventually([&] { return page->state() == "unconfirmed"; }, std::chrono::seconds(10)));
    EXPECT_EQ(service.count(AccountDeletionPage::deletionRequestQuery), 1);
    saveScreen(s.root.get(), "deletion-page-unconfirmed-en");
    // Lets pending work finish first, so that the empty list means no wipe and not merely no wipe
    // yet.
    w.drain();
    EXPECT_TRUE(w.logouts.isEmpty());

    // A link to another origin opens in the browser; the page stays.
    const QUrl away = other.url("/elsewhere");
    // The link's address is filled in here because the other server's address is known only at run
    // time.
    run(view, QStringLiteral("document.getElementById('away').href = '%1'; document.getElementById('away').click()")
                  .arg(away.toString()));
    ASSERT_TRUE(eventually([&] { return w.opener.opened().contains(away); }, std::chrono::seconds(10)));
    EXPECT_EQ(view->property("url").toUrl(), form.url("/account-deletion-request/"));
    // The other server saw no request at all, so the view did not even begin to load the link.
    EXPECT_TRUE(other.requests().isEmpty());
}

// A service that has no question about deletion requests refuses it as unknown: the form's success is what
// signs this Mac out and erases it.
TEST_F(DeletionPageInTheEngine, WithoutTheServicesQuestionTheFormsSuccessWipes)
{
    // No answer is registered for the deletion question, which is what makes the fake refuse it as
    // unknown.
    KitTestEnvironment kit;
    KitScene s(scene);
    ASSERT_TRUE(s.root) << s.errors.join('\n').toStdString();
    QQuickItem* view = open(s);
    ASSERT_TRUE(view);
    run(view, "succeed()");
    ASSERT_TRUE(eventually([&] { return !w.logouts.isEmpty(); }, std::chrono::seconds(10)));
    // The service is still asked once; the form's word is taken only after the refusal.
    EXPECT_EQ(service.count(AccountDeletionPage::deletionRequestQuery), 1);
    EXPECT_EQ(pageOf(s)->state(), "signingOut");
}

// A form that does not load within a minute on the application's clock is stopped.
TEST_F(DeletionPageInTheEngine, AFormThatDoesNotLoadInAMinuteIsStopped)
{
    form.route("GET", "/slow/", [](const auto&) {
        LocalHttpServer::Response late{200, "<html><body>late</body></html>", "text/html"};
        // Longer than the 10 seconds allowed at the end for the loading to stop, so a late reply
        // is not mistaken for the stop.
        late.delay = std::chrono::seconds(30);
        return late;
    });
    env.address = form.url("/slow/");
    // Replaces the environment set by the constructor, and has to happen before the scene creates
    // its page.
    AccountDeletionPage::setSharedEnvironment(env);
    KitTestEnvironment kit;
    KitScene s(scene);
    ASSERT_TRUE(s.root) << s.errors.join('\n').toStdString();
    QQuickItem* view = s.find("deletionWebView");
    ASSERT_TRUE(view);
    // Waits for the load to begin. Before that `loading` is false as well, and the last check
    // would pass without any stop.
    ASSERT_TRUE(eventually([&] { return view->property("loading").toBool(); }, std::chrono::seconds(20)));
    ASSERT_TRUE(eventually([&] {
        // A copy in a local variable, so that begin() and end() come from the same list.
        const auto requests = form.requests();
        return std::any_of(requests.begin(), requests.end(), [](const auto& request) { return request.path == "/slow/"; });
    }, std::chrono::seconds(20)));
    w.platform.clock().advance(std::chrono::seconds(59));
    // Gives a stop that came too early the chance to reach the view before it is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->property("loading").toBool());
    w.platform.clock().advance(std::chrono::seconds(1));
    // The stop reaches the web engine asynchronously, so its effect is waited for and not read at
    // once.
    EXPECT_TRUE(eventually([&] { return !view->property("loading").toBool(); }, std::chrono::seconds(10)));
}
