/*
 * Shows the site request panel in real QML windows and drives it with clicks, keys and property
 * changes, checking its texts, placement, sending state and closing. In most tests a Gate stands
 * in for the send: the panel's request waits in it until the test releases an answer, so the
 * sending state can be examined for as long as needed. PanelScene ties a panel to such a gate, a
 * fixed screen area and a count of close callbacks. One test instead puts the request service and
 * a GraphQL client behind the panel. The last one saves pictures of its states in each look.
 */
#include "organisation/SiteRequestPanel.h"

#include "backend/GraphQLClient.h"
#include "platform/Clock.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QCoro/QCoroSignal>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>

#include <gtest/gtest.h>

using Failure = SiteRequestRules::Failure;

namespace {

// Usable areas as x, y, width and height. The first starts 25 below the top and ends at 900; the
// second begins where the first ends on the right, so a panel on the wrong screen fails the
// centring check.
const QRect screenArea(0, 25, 1440, 875);
const QRect secondScreenArea(1440, 0, 1920, 1050);

// A send the test finishes: it records the reason and answers once released.
class Gate : public QObject {
    Q_OBJECT
public:
    void release(std::optional<Failure> answer)
    {
        // The answer is stored before the signal, because the waiting coroutine may resume inside
        // the emit and read it at once. A release while no send is waiting is not kept for a later
        // one.
        result = answer;
        emit released();
    }
    OrgSiteRequests::SendCallback callback()
    {
        return [this](QString reason) { return wait(this, std::move(reason)); };
    }
    // A static function with by-value parameters, since a coroutine copies those into its own
    // frame. Were the lambda itself the coroutine, its capture would live in the callback object
    // and could be gone on resuming. The gate must still outlive the wait.
    static QCoro::Task<std::optional<Failure>> wait(Gate* gate, QString reason)
    {
        // A QCoro task runs at once up to its first suspension, so the reason is recorded by the
        // time the send call returns, and tests can check it straight after a click.
        gate->reasons << reason;
        co_await qCoro(gate, &Gate::released);
        co_return gate->result;
    }

    QStringList reasons;
    // The answer of the latest release; no value means the request was accepted.
    std::optional<Failure> result;

signals:
    void released();
};

QQuickItem* item(QQuickWindow* window, const char* name)
{
    // Items already marked for deletion are removed first, so a search by name cannot find one the
    // panel has discarded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window ? KitScene::findItem(window->contentItem(), QString::fromLatin1(name)) : nullptr;
}

QString text(QQuickWindow* window, const char* name)
{
    QQuickItem* found = item(window, name);
    // A missing item yields a text such as "<no siteRequestTitle>", so a comparison fails with a
    // readable message instead of dereferencing null.
    return found ? found->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

struct PanelScene {
    explicit PanelScene(const QString& host = QStringLiteral("news.example.com"))
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        panel = std::make_unique<SiteRequestPanel>(engine, host, gate.callback(), [this] { ++closes; });
        // A fixed area makes the expected geometry independent of the screen the tests run on.
        panel->setScreenAreaSource([] { return std::optional<QRect>(screenArea); });
    }
    QQuickWindow* show()
    {
        panel->show();
        QQuickWindow* window = panel->window();
        // Not an ASSERT, which returns without a value and so cannot be used in a function that
        // returns one. Callers get the null window and must stop on it themselves.
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }
    void click(const char* name)
    {
        QQuickItem* target = item(panel->window(), name);
        ASSERT_NE(target, nullptr) << name;
        // Clicks the middle of the item, converted to scene coordinates, because the mouse event
        // is sent to the window and not to the item.
        QTest::mouseClick(panel->window(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    // Members are destroyed in reverse order, so the panel goes first, while the engine, the gate
    // and the close counter it refers to still exist.
    QQmlEngine engine;
    Gate gate;
    int closes = 0;
    std::unique_ptr<SiteRequestPanel> panel;
};

class SiteRequestPanelTest : public ::testing::Test {
protected:
    ~SiteRequestPanelTest() override
    {
        // Runs after the test body, when its local scenes are already gone, so warnings raised
        // while a panel is torn down fail the test too.
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
    // Declared before the kit, so it is in place while the kit is set up and still there when the
    // kit is destroyed.
    QmlWarningGuard warnings;
    KitTestEnvironment kit;
};

} // namespace

TEST_F(SiteRequestPanelTest, ShowsWhatIsSentAndClipsTheReason)
{
    PanelScene scene;
    QQuickWindow* window = scene.show();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(text(window, "siteRequestTitle"), "Ask your organisation to allow this site");
    EXPECT_EQ(text(window, "siteRequestSite"), "Site: news.example.com");
    EXPECT_EQ(text(window, "siteRequestMessage"), "Your message: (none)");
    // The empty text still shows that the item exists, since a missing one would read "<no
    // siteRequestSend>".
    EXPECT_EQ(text(window, "siteRequestSend"), "");
    EXPECT_FALSE(item(window, "siteRequestFailure")->isVisible());
    EXPECT_EQ(window->width(), 460);
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->flags().testFlag(Qt::Tool));
    // Centred, 60 above the bottom of the usable area.
    EXPECT_EQ(window->geometry(), SiteRequestPanel::frameOn(window->size(), screenArea));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 on both sides: the area
    // ends at 899 + 1 = 900, so the panel must end at 840.
    EXPECT_EQ(window->geometry().bottom() + 1, screenArea.bottom() + 1 - 60);
    // One pixel of slack for the halving of odd widths to whole numbers.
    EXPECT_LE(std::abs(window->geometry().center().x() - screenArea.center().x()), 1);

    // Pasting 300 characters keeps 200 units, never splitting a character.
    QQuickItem* field = item(window, "siteRequestReason");
    ASSERT_NE(field, nullptr);
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The smile takes two UTF-16 units, at positions 200 and 201. Cutting at 200 would keep half
    // of it, so the whole character is dropped and 199 units remain.
    field->setProperty("text", QString(199, 'x') + smile + QString(100, 'y'));
    EXPECT_EQ(scene.panel->model().text(), QString(199, 'x'));
    // The clipped text is also written back to the field, so the user sees exactly what the model
    // holds.
    EXPECT_EQ(field->property("text").toString(), QString(199, 'x'));

    // The message line follows every keystroke, cleaned and trimmed.
    field->setProperty("text", QString::fromUtf8("  Home\xE2\x80\x8Bwork\x07\n"));
    EXPECT_EQ(text(window, "siteRequestMessage"), "Your message: Homework");
    // Spaces and line breaks alone count as no message.
    field->setProperty("text", QString::fromUtf8(" \n  \n"));
    EXPECT_EQ(text(window, "siteRequestMessage"), "Your message: (none)");
}

TEST_F(SiteRequestPanelTest, ARefusalStaysOnTheCardAndASentRequestClosesItOnce)
{
    PanelScene scene;
    QQuickWindow* window = scene.show();
    ASSERT_NE(window, nullptr);
    // The literal is split because a hex escape takes every hex digit that follows: without the
    // break, the "c" of "class" would become part of the escape.
    item(window, "siteRequestReason")->setProperty("text", QString::fromUtf8("For \xE2\x80\x8B" "class"));
    scene.click("siteRequestSend");
    // The gate receives the cleaned text: the zero-width space is gone while the ordinary space
    // stays.
    ASSERT_EQ(scene.gate.reasons, QStringList{"For class"});
    EXPECT_TRUE(scene.panel->model().sending());
    EXPECT_EQ(item(window, "siteRequestSend")->property("enabled"), false);
    EXPECT_EQ(item(window, "siteRequestCancel")->property("enabled"), false);
    // A second click during a send must not reach the callback; the gate would record a second
    // reason if it did.
    scene.click("siteRequestSend");
    EXPECT_EQ(scene.gate.reasons.size(), 1) << "one send at a time";

    scene.gate.release(Failure::dailyLimit);
    // Lets work queued by the answer run before the panel's state is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(scene.panel->model().sending());
    EXPECT_TRUE(item(window, "siteRequestFailure")->isVisible());
    EXPECT_EQ(text(window, "siteRequestFailure"),
              "You have sent as many requests as you can today. Try again tomorrow.");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(item(window, "siteRequestSend")->property("enabled"), true);
    EXPECT_EQ(item(window, "siteRequestCancel")->property("enabled"), true);
    EXPECT_EQ(scene.closes, 0);

    // Sending again clears the failure; an accepted request closes the panel, and onClose runs once.
    scene.click("siteRequestSend");
    // The old failure disappears as soon as the new send starts, before any answer to it is known.
    EXPECT_FALSE(item(window, "siteRequestFailure")->isVisible());
    scene.gate.release(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(scene.closes, 1);
    // Closing the panel and its window again after the accepted request must not run the callback
    // a second time.
    scene.panel->close();
    window->close();
    EXPECT_EQ(scene.closes, 1);
}

TEST_F(SiteRequestPanelTest, EscapeCancelsUnlessSendingAndControlReturnSendsAnEmptyReason)
{
    PanelScene scene;
    QQuickWindow* window = scene.show();
    ASSERT_NE(window, nullptr);
    // The keys below are meant for the active window, so the test waits for activation before
    // pressing the first.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    // A reason is optional: the request goes out with an empty string and is not held back.
    ASSERT_EQ(scene.gate.reasons, QStringList{""});
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "Escape does nothing while sending";
    scene.gate.release(Failure::offline);
    QCoreApplication::processEvents();
    EXPECT_EQ(text(window, "siteRequestFailure"), "No internet connection. Try again.");

    // With the answer in, the panel is no longer sending, so the same key that was ignored above
    // now closes it.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(scene.closes, 1);
}

TEST_F(SiteRequestPanelTest, OpensOnTheScreenUnderThePointer)
{
    PanelScene scene;
    // Replaces the area set by the scene; it has to happen before show, which places the window.
    scene.panel->setScreenAreaSource([] { return std::optional<QRect>(secondScreenArea); });
    QQuickWindow* window = scene.show();
    ASSERT_NE(window, nullptr);
    EXPECT_LE(std::abs(window->geometry().center().x() - secondScreenArea.center().x()), 1);
    // The second area ends at 0 + 1050, so the bottom edge of the panel belongs at 990.
    EXPECT_EQ(window->geometry().y() + window->height(), secondScreenArea.y() + secondScreenArea.height() - 60);
    // A panel that grows once shown (a text wraps) keeps its bottom edge and stays centred.
    window->setHeight(window->height() + 48);
    // Works out the frame anew from the current size on each check: 48 more in height must move
    // the top up by 48. It is polled because the move may follow the resize a little later.
    const auto placed = [&] { return window->geometry() == SiteRequestPanel::frameOn(window->size(), secondScreenArea); };
    EXPECT_TRUE(QTest::qWaitFor(placed)) << window->geometry().y() << " " << window->height();

    // Without a screen the panel still shows, where the window system puts it.
    PanelScene unplaced;
    unplaced.panel->setScreenAreaSource([] { return std::optional<QRect>(); });
    EXPECT_NE(unplaced.show(), nullptr);
    // A panel closed before it was shown still reports its close, once.
    PanelScene never;
    never.panel->close();
    never.panel->close();
    EXPECT_EQ(never.closes, 1);
}

// The request service opens the real panel on the page's click, shows a send's failure on it, and closes
// it when the Mac leaves the organisation.
TEST_F(SiteRequestPanelTest, TheRequestServiceOpensAndClosesTheRealPanel)
{
    // Offers an access token but no refresh token, and a refresh would end as transient, so the
    // client can attempt a request without a real session.
    struct NoSession final : GraphQLAccountContext {
        std::optional<QString> accessToken() override { return QStringLiteral("token"); }
        std::optional<QString> parentUnlockToken() override { return std::nullopt; }
        void endParentUnlock() override {}
        DeviceRole deviceRole() override { return DeviceRole::fleet; }
        bool hasRefreshToken() override { return false; }
        QCoro::Task<RefreshTokenFlow::Outcome> refreshSession() override { co_return RefreshTokenFlow::Outcome::transient; }
        QString deviceId() override { return QStringLiteral("MAC-1"); }
    } context;
    // The clock stands still unless moved, so the ask and the click below carry the same time.
    platform::ManualClock clock(QDateTime::currentDateTimeUtc());
    // Nothing listens at that address: every send finds no connection.
    GraphQLClient client(context, clock, nullptr, QUrl(QStringLiteral("http://127.0.0.1:9/")));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    OrgSiteRequests::Sources sources;
    sources.role = [] { return DeviceRole::fleet; };
    sources.deviceRecordId = [] { return std::optional<QString>(QStringLiteral("REC-1")); };
    sources.requestsEnabled = [] { return true; };
    // The site is blocked only when the organisation's sites are included, which makes the block
    // the organisation's own and so something to ask it about.
    sources.filterPolicy = [](bool includeOrgSites) -> std::optional<WebContentSettings::FilterPolicy> {
        if (!includeOrgSites)
            return std::nullopt;
        WebContentSettings::FilterPolicy policy;
        policy.blocked.insert(WebDomain{QStringLiteral("news.example.com")});
        return policy;
    };
    // Declared after the engine, the client and the clock, so it is destroyed before the objects
    // it was given.
    OrgSiteRequests requests(clock, sources, SiteRequestPanel::factory(engine), &client);

    const QUrl news(QStringLiteral("https://news.example.com/today"));
    // Asking for the shield's state registers the request and yields its id; the click must carry
    // that same id to be matched with it.
    const QString rid = *requests.shieldAskState("news.example.com", BlockReason::orgSite, news, clock.now()).requestId;
    const QUrl click(QStringLiteral("https://veskredav.quorle.com/blocked/?reason=org_site&ask=on&rid=%1&askgo=%2")
                         .arg(rid)
                         .arg(clock.now().toMSecsSinceEpoch()));
    requests.handleShieldURL(click, clock.now(), sources.filterPolicy(true));
    ASSERT_TRUE(requests.hasPanel());
    QQuickWindow* window = nullptr;
    // Searches the application's top-level windows by object name and skips hidden ones, so only a
    // panel that is really on screen is accepted.
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->objectName() == QLatin1String("siteRequestPanel") && w->isVisible())
            window = qobject_cast<QQuickWindow*>(w);
    }
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(text(window, "siteRequestSite"), "Site: news.example.com");

    QQuickItem* send = item(window, "siteRequestSend");
    QTest::mouseClick(window, Qt::LeftButton, {}, send->mapToScene(QPointF(send->width() / 2, send->height() / 2)).toPoint());
    // The failure comes from a real connection attempt and arrives later, so the test waits for
    // the text to become non-empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(window, "siteRequestFailure") != ""; }));
    EXPECT_EQ(text(window, "siteRequestFailure"), "No internet connection. Try again.");
    // A failed send leaves the request's entry open together with its panel, so the user can try
    // again.
    EXPECT_EQ(requests.table().entry(rid)->state, OrgSiteRequests::State::panelOpen);

    // Resetting may delete the window. The guarded pointer then turns null, so the check below
    // accepts either a deleted or a hidden window without touching freed memory.
    const QPointer<QQuickWindow> watched(window);
    requests.reset();
    EXPECT_FALSE(requests.hasPanel());
    EXPECT_TRUE(!watched || !watched->isVisible());
    // Runs pending events while the engine, client and context are still alive.
    QCoreApplication::processEvents();
}

// Idle, sending and refused, in English, Arabic and dark, to PNG files beside the test program.
TEST(SiteRequestPanelScreens, RenderInEveryLook)
{
    for (const char* look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look);
        // Kept outside the inner block, so that warnings from tearing down the scene and the kit
        // are caught by the check after it.
        QmlWarningGuard warnings;
        {
            KitTestEnvironment kit;
            // Language and appearance are set before the scene is built, so the panel is created
            // in the look being tested.
            if (QByteArray(look) == "ar")
                kit.language->setSelectedLanguage(QStringLiteral("ar"));
            if (QByteArray(look) == "dark")
                AppAppearance::save(AppAppearance::dark);
            PanelScene scene;
            QQuickWindow* window = scene.show();
            ASSERT_NE(window, nullptr);
            QQuickItem* send = item(window, "siteRequestSend");
            QQuickItem* cancel = item(window, "siteRequestCancel");
            ASSERT_TRUE(send && cancel);
            // Arabic mirrors the layout: the send button lies left of cancel there and right of it
            // in the other two looks.
            const bool sendFirst = send->mapToScene(QPointF()).x() < cancel->mapToScene(QPointF()).x();
            EXPECT_EQ(sendFirst, QByteArray(look) == "ar") << "the send button on the trailing side";
            saveScreen(window, QStringLiteral("site-request-panel-idle-%1").arg(look), 50);

            item(window, "siteRequestReason")->setProperty("text", QStringLiteral("I need it for my history homework."));
            // Sent through the model, without a click. The gate holds the request, so the panel
            // stays in its sending state while the picture is taken.
            scene.panel->model().send();
            saveScreen(window, QStringLiteral("site-request-panel-sending-%1").arg(look), 50);
            scene.gate.release(Failure::dailyLimit);
            QCoreApplication::processEvents();
            // Reads the Arabic texts after the refusal, when the title, the site line and the
            // failure are all on the card.
            if (QByteArray(look) == "ar") {
                EXPECT_EQ(text(window, "siteRequestTitle"), QString::fromUtf8("اطلب من مؤسستك السماح بهذا الموقع"));
                EXPECT_EQ(text(window, "siteRequestSite"), QString::fromUtf8("الموقع: news.example.com"));
                EXPECT_EQ(text(window, "siteRequestFailure"),
                          QString::fromUtf8("أرسلت أقصى عدد من الطلبات المسموح به اليوم. حاول مرة أخرى غدًا."));
            }
            saveScreen(window, QStringLiteral("site-request-panel-failure-%1").arg(look), 50);
        }
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
}

#include "SiteRequestPanelScreenTest.moc"
