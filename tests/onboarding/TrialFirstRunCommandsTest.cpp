/*
 * Checks the commands with which a trial script operates the first run: pressing a model's
 * buttons, typing into its fields, finding the model on screen and playing the browser at sign-in.
 * A probe model with invokable methods and properties stands in for a step's model and records the
 * calls that reach it, so a test can compare the command's printed outcome with what really
 * happened. The browser test runs against a loopback HTTP server and pumps the event loop until
 * the command reports that it is done.
 */
#include "onboarding/TrialFirstRunCommands.h"

#include "platform/Platform.h"
#include "platform/UrlOpener.h"

#include "support/LocalHttpServer.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <gtest/gtest.h>

// A model as a step view holds one: buttons (invokable methods), fields and an object it presents.
class FirstRunProbeModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(int minutes READ minutes WRITE setMinutes)
    Q_PROPERTY(bool shown READ isShown CONSTANT)
    Q_PROPERTY(QObject* sheet READ sheet CONSTANT)

public:
    using QObject::QObject;
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    int minutes() const { return m_minutes; }
    void setMinutes(int minutes) { m_minutes = minutes; }
    bool isShown() const { return true; }
    QObject* sheet() const { return m_sheet; }
    // The probe does not own the sheet. The property is declared CONSTANT and so announces no
    // change; set it before anything looks the sheet up.
    void setSheet(QObject* sheet) { m_sheet = sheet; }

    Q_INVOKABLE void tap() { m_calls << QStringLiteral("tap"); }
    Q_INVOKABLE bool choose(const QString& role, int times)
    {
        m_calls << QStringLiteral("choose %1 %2").arg(role).arg(times);
        // The answer depends on the role, so that the cases can tell a printed true from a printed
        // false.
        return role == QLatin1String("personal");
    }
    Q_INVOKABLE void setLimit(bool on) { m_calls << QStringLiteral("limit %1").arg(on); }

    // Calls in the order they arrived, with converted arguments, which shows that the words
    // reached the method as its own types.
    QStringList m_calls;

private:
    QString m_name;
    int m_minutes = 0;
    QObject* m_sheet = nullptr;
};

TEST(TrialFirstRunCommands, PressesConvertsTheWordsOrRefuses)
{
    // One press: the method and its words as a script gives them, then what must come of it.
    struct Case {
        QString method;
        QStringList arguments;
        bool pressed;
        QString call;     // what the model saw; empty: nothing
        QString outcome;  // the start of the line printed
    };
    // The refusals cover each stage: the name, the number of words, then the conversion of a word.
    // The inherited destroyed is there because the meta-object lists signals beside invokable
    // methods, and a lookup by name alone would accept it.
    const QList<Case> cases{
        {"tap", {}, true, "tap", ""},
        {"choose", {"personal", "3"}, true, "choose personal 3", "answered true"},
        {"choose", {"fleet", "1"}, true, "choose fleet 1", "answered false"},
        {"setLimit", {"true"}, true, "limit 1", ""},
        // The wrong number of words, an unknown button, a word that is no number, a signal.
        {"choose", {"personal"}, false, "", "FirstRunProbeModel has no button choose taking 1"},
        {"missing", {}, false, "", "FirstRunProbeModel has no button missing"},
        {"choose", {"personal", "many"}, false, "", "'many' is not a int"},
        {"destroyed", {}, false, "", "FirstRunProbeModel has no button destroyed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method.toStdString() + " " + c.arguments.join(' ').toStdString());
        // A new model for each case, so that the recorded calls belong to this press alone.
        FirstRunProbeModel model;
        bool ok = false;
        const QString outcome = TrialFirstRunCommands::press(&model, c.method, c.arguments, &ok);
        EXPECT_EQ(ok, c.pressed);
        // A refused press must leave the list empty: reporting failure after having called the
        // method would not do.
        EXPECT_EQ(model.m_calls, c.call.isEmpty() ? QStringList() : QStringList{c.call});
        // A method without a return value prints nothing when pressed; the others are compared by
        // the start of the line only.
        if (c.outcome.isEmpty()) {
            EXPECT_TRUE(outcome.isEmpty()) << outcome.toStdString();
        } else {
            EXPECT_TRUE(outcome.startsWith(c.outcome)) << outcome.toStdString();
        }
    }
}

TEST(TrialFirstRunCommands, SetsFieldsOnlyWhereTheyTakeTheValue)
{
    FirstRunProbeModel model;
    // The same flag serves every call, so it still holds true from the accepted "45" when the
    // first refusal has to turn it to false.
    bool ok = false;
    TrialFirstRunCommands::set(&model, "name", "Deep work", &ok);
    EXPECT_TRUE(ok);
    TrialFirstRunCommands::set(&model, "minutes", "45", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(TrialFirstRunCommands::shown(&model, "name"), "Deep work");
    EXPECT_EQ(TrialFirstRunCommands::shown(&model, "minutes"), "45");

    EXPECT_EQ(TrialFirstRunCommands::set(&model, "minutes", "soon", &ok), "'soon' does not fit minutes");
    EXPECT_FALSE(ok);
    EXPECT_EQ(TrialFirstRunCommands::set(&model, "shown", "false", &ok), "shown cannot be typed into");
    EXPECT_FALSE(ok);
    EXPECT_EQ(TrialFirstRunCommands::set(&model, "colour", "red", &ok), "FirstRunProbeModel has no field colour");
    EXPECT_FALSE(ok);
    // The refused "soon" left the earlier 45 in place; a failed conversion written through would
    // have made it 0.
    EXPECT_EQ(model.minutes(), 45);
    EXPECT_EQ(TrialFirstRunCommands::shown(&model, "colour"), "(no such field)");
}

// The model of the view on screen is found, not the one of a view on its way out (disabled) nor of a
// hidden one; a path follows the objects the model holds.
TEST(TrialFirstRunCommands, FindsTheModelOfTheViewOnScreen)
{
    // The window's content item owns the three items, and each item owns its model, so leaving the
    // test deletes them all.
    QQuickWindow window;
    auto* leaving = new QQuickItem(window.contentItem());
    auto* onScreen = new QQuickItem(window.contentItem());
    auto* hidden = new QQuickItem(window.contentItem());
    auto* current = new FirstRunProbeModel(onScreen);
    auto* old = new FirstRunProbeModel(leaving);
    auto* unseen = new FirstRunProbeModel(hidden);
    // A plain QObject with no sheet property of its own, which is what makes the longer path below
    // end in nothing.
    auto* sheet = new QObject(current);
    current->setSheet(sheet);
    // The leaving item was created first, so a search that simply took the first model of the
    // class would return the old one.
    leaving->setEnabled(false);
    hidden->setVisible(false);

    EXPECT_EQ(TrialFirstRunCommands::findLive("FirstRunProbeModel"), nullptr) << "no window is shown yet";
    window.show();
    EXPECT_EQ(TrialFirstRunCommands::findLive("FirstRunProbeModel"), current);
    EXPECT_EQ(TrialFirstRunCommands::resolve("FirstRunProbeModel.sheet"), sheet);
    EXPECT_EQ(TrialFirstRunCommands::resolve("FirstRunProbeModel.sheet.sheet"), nullptr);
    // The name property exists but holds text, and a path can only lead to an object.
    EXPECT_EQ(TrialFirstRunCommands::resolve("FirstRunProbeModel.name"), nullptr);
    EXPECT_EQ(TrialFirstRunCommands::findLive("NoSuchModel"), nullptr);
    Q_UNUSED(old);
    Q_UNUSED(unseen);
}

// The browser the trial plays: it posts the sign-in page's form (its hidden fields as the page wrote
// them, the typed fields encoded) and hands the redirect into the application; the address's token
// is never printed. A page without a form, or an answer without a way back, hands nothing over.
TEST(TrialFirstRunCommands, TheBrowserPostsTheFormAndHandsTheRedirectOver)
{
    // One sign-in: the page served, the status and Location answered to the post, and whether the
    // application must receive the address.
    struct Case {
        const char* what;
        QByteArray page;
        int answer;
        QByteArray location;
        bool handedOver;
        QString line; // printed when nothing is handed over
    };
    // The hidden value is HTML-escaped on purpose. The browser has to turn &amp; and &quot; back
    // into characters before it encodes the value for the post; otherwise the server would read
    // the entities literally.
    const QByteArray form = "<html><body><form method=\"post\" action=\"/sign-in\">"
                            "<input type=\"hidden\" name=\"returnUrl\" value=\"probe://auth?state=a&amp;b=&quot;1&quot;\">"
                            "<input name=\"email\"><button name=\"action\" value=\"create\">Create</button></form>";
    const QList<Case> cases{
        {"signed in", form, 303, "probe://auth?state=s&token=SECRET-TOKEN", true, {}},
        {"no form", "<p>Sign in from the application</p>", 303, "probe://auth?token=x", false,
         "the sign-in page has no form to post"},
        {"refused", form, 401, {}, false, "the page did not send the browser back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalHttpServer server;
        server.route("GET", "/", [&](const LocalHttpServer::Request&) {
            return LocalHttpServer::Response{200, c.page, "text/html", {}, {}};
        });
        server.route("POST", "/sign-in", [&](const LocalHttpServer::Request&) {
            LocalHttpServer::Response answer{c.answer, "<p>The email address or the password is not right.</p>", "text/html", {}, {}};
            // The refused case has no location, so its answer carries no Location header at all.
            if (!c.location.isEmpty())
                answer.headers.append({"Location", c.location});
            return answer;
        });
        ASSERT_TRUE(server.start());
        TestPlatform platform;
        // The command's words hold no address; it has to find the page through the platform's URL
        // opener, so the page is opened before the command runs.
        platform->urlOpener().open(server.url("/?returnUrl=probe://auth"));
        QList<QUrl> handed;
        // The two ways out of the command: the platform it works on, and the function that
        // receives the redirect in place of the real application.
        TrialFirstRunCommands commands(TrialFirstRunCommands::Reach{[&] { return &platform.platform(); },
                                                                    [&](const QUrl& url) {
                                                                        handed << url;
                                                                        return true;
                                                                    }});
        TrialCommandRegistry registry;
        commands.registerCommands(registry);
        bool done = false;
        StdoutCapture out;
        // The 3 is the script line that the error messages name. The words are the email, the
        // password, the button to press and the person's name; the callback is what lets a script
        // go on.
        registry.find("browser-sign-in")
            ->holdingHandler(3, "browser-sign-in", {"pat@example.com", "pa ss&word=1", "create", "Pat"}, [&] { done = true; });
        // Real I/O on loopback: wait for the command to let the script go on.
        const QDeadlineTimer deadline(10000);
        // The server and the command share this thread's event loop, so it must be pumped for
        // either to progress. After ten seconds the loop gives up and the assertion on done fails
        // instead of the test hanging.
        while (!done && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QString printed = out.finish();
        ASSERT_TRUE(done);
        // Checked before the cases part ways, so it holds for the failing ones too.
        EXPECT_FALSE(printed.contains("SECRET-TOKEN")) << printed.toStdString();
        if (!c.handedOver) {
            EXPECT_TRUE(handed.isEmpty());
            EXPECT_TRUE(printed.contains(QStringLiteral("trial: line 3: ") + c.line)) << printed.toStdString();
            continue;
        }
        ASSERT_EQ(handed.size(), 1);
        // The application receives the whole address, token included; only the printed line is
        // shortened.
        EXPECT_EQ(handed[0], QUrl::fromEncoded(c.location));
        const QList<LocalHttpServer::Request> requests = server.requests();
        // One GET for the page and one POST for the form. The redirect goes to the application and
        // is not fetched, and the checks below rely on the post being at index 1.
        ASSERT_EQ(requests.size(), 2);
        EXPECT_EQ(requests[1].header("content-type"), "application/x-www-form-urlencoded");
        // The query is split at & and = before its values are decoded. Sent unencoded, the
        // password would arrive as "pa ss" with a separate item named word. A space sent as +
        // would fail as well, because QUrlQuery leaves + as it is.
        const QUrlQuery posted(QString::fromLatin1(requests[1].body));
        EXPECT_EQ(posted.queryItemValue("returnUrl", QUrl::FullyDecoded), "probe://auth?state=a&b=\"1\"");
        EXPECT_EQ(posted.queryItemValue("email", QUrl::FullyDecoded), "pat@example.com");
        EXPECT_EQ(posted.queryItemValue("password", QUrl::FullyDecoded), "pa ss&word=1");
        EXPECT_EQ(posted.queryItemValue("action", QUrl::FullyDecoded), "create");
        // The page's form has no field for the name or the password, yet both are posted from the
        // command's words.
        EXPECT_EQ(posted.queryItemValue("name", QUrl::FullyDecoded), "Pat");
        // The address is printed without its query, which is where the token travels.
        EXPECT_TRUE(printed.contains("Browser: redirected to probe://auth;")) << printed.toStdString();
    }
}

#include "TrialFirstRunCommandsTest.moc"
