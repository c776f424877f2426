// The pause page in a browser tab (the real browser engine): what it shows from its address, and
// where each answer takes the tab.
#include "support/QmlWarningGuard.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <gtest/gtest.h>

namespace {

const char* const builtInPage = ":/qt/qml/VeskRuzav/MindfulPause/resources/pause.html";

// A tab that loads only local files: every other address the page asks for is noted and refused.
class RecordingTab : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    QList<QUrl> leftFor;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (url.isLocalFile())
            return true;
        if (isMainFrame)
            leftFor << url;
        return false;
    }
};

struct PageItems {
    QString in = QStringLiteral("Breathe in");
    QString out = QStringLiteral("Breathe out");
    QString attempts = QStringLiteral("2");
    QString attemptsText = QStringLiteral("Attempts to open example.com within 24 hours.");
    QString wait = QStringLiteral("Wait for 9s");
    QString dismiss = QStringLiteral("I don't want to open example.com");
    QString proceed = QStringLiteral("Continue to example.com");
    QString url = QStringLiteral("https://example.com/watch?v=1&t=2#top");
};

class PausePage : public ::testing::Test {
protected:
    PausePage()
        : file(dir.filePath(QStringLiteral("pause.html")))
    {
        QFile::copy(QString::fromLatin1(builtInPage), file);
        // The page's one timer (the 9-second wait) is held until the test lets it run, as a manual
        // clock would; the page's animations are CSS only.
        QWebEngineScript heldWait;
        heldWait.setName(QStringLiteral("heldWait"));
        heldWait.setInjectionPoint(QWebEngineScript::DocumentCreation);
        heldWait.setWorldId(QWebEngineScript::MainWorld);
        heldWait.setSourceCode(QStringLiteral(
            "(function(){ let held = [];"
            " window.setTimeout = function(f) { held.push(f); return held.length; };"
            " window.endWaits = function() { const due = held; held = []; due.forEach(f => f()); }; })();"));
        tab.scripts().insert(heldWait);
    }

    QUrl address(const PageItems& items) const
    {
        QUrlQuery query;
        query.setQueryItems({{"in", items.in},
                             {"out", items.out},
                             {"attempts", items.attempts},
                             {"attemptsText", items.attemptsText},
                             {"wait", items.wait},
                             {"dismiss", items.dismiss},
                             {"continue", items.proceed},
                             {"url", items.url}});
        // Every reserved character of a value is percent-encoded, as a URL's components write them.
        QUrl page = QUrl::fromLocalFile(file);
        QString encoded;
        for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
            if (!encoded.isEmpty())
                encoded += QLatin1Char('&');
            encoded += name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
        }
        page.setQuery(encoded, QUrl::StrictMode);
        return page;
    }

    bool load(const PageItems& items)
    {
        std::optional<bool> ok;
        const auto connection = QObject::connect(&tab, &QWebEnginePage::loadFinished, &tab, [&](bool success) { ok = success; });
        tab.load(address(items));
        const bool finished = QTest::qWaitFor([&] { return ok.has_value(); }, 20000);
        QObject::disconnect(connection);
        return finished && *ok;
    }

    QVariant evaluate(const QString& expression)
    {
        std::optional<QVariant> result;
        tab.runJavaScript(expression, [&](const QVariant& value) { result = value; });
        (void)QTest::qWaitFor([&] { return result.has_value(); }, 10000);
        return result.value_or(QVariant());
    }
    QString text(const char* id)
    {
        return evaluate(QStringLiteral("document.getElementById('%1').textContent").arg(QLatin1String(id))).toString();
    }
    bool hidden(const char* id)
    {
        return evaluate(QStringLiteral("document.getElementById('%1').hidden").arg(QLatin1String(id))).toBool();
    }
    // Lets the wait end.
    bool waitOver()
    {
        evaluate(QStringLiteral("window.endWaits()"));
        return hidden("wait");
    }
    // Clicks a button; the tab's next requested address, if it asks for one within `ms`.
    std::optional<QUrl> click(const char* id, int ms = 5000)
    {
        const qsizetype before = tab.leftFor.size();
        evaluate(QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id)));
        if (!QTest::qWaitFor([&] { return tab.leftFor.size() > before; }, ms))
            return std::nullopt;
        return tab.leftFor.last();
    }

    QTemporaryDir dir;
    QString file;
    RecordingTab tab;
};

} // namespace

// Every item reaches the page as text: markup in a domain or a text is shown, never built.
TEST_F(PausePage, ItemsAreShownAsTextOnly)
{
    QmlWarningGuard guard;
    const QString hostile = QStringLiteral("<img src=x onerror=\"window.injected=1\"><b>bad</b>.example & co");
    PageItems items;
    items.attemptsText = QStringLiteral("Attempts to open %1 within 24 hours.").arg(hostile);
    items.dismiss = QStringLiteral("I don't want to open %1").arg(hostile);
    items.proceed = QStringLiteral("Continue to %1").arg(hostile);
    items.attempts = QStringLiteral("<i>3</i>");
    items.in = QStringLiteral("<script>window.injected=2</script>");
    ASSERT_TRUE(load(items));

    EXPECT_EQ(text("in"), items.in);
    EXPECT_EQ(text("out"), items.out);
    EXPECT_EQ(text("wait-text"), items.wait);
    EXPECT_EQ(text("dismiss"), items.dismiss);
    EXPECT_EQ(text("continue"), items.proceed);
    EXPECT_EQ(text("attempts"), items.attempts);
    EXPECT_EQ(text("attempts-text"), items.attemptsText);
    EXPECT_TRUE(hidden("continue")) << "continuing waits for the wait";
    EXPECT_TRUE(hidden("attempts-block"));
    ASSERT_TRUE(waitOver());
    EXPECT_FALSE(hidden("continue"));
    EXPECT_FALSE(hidden("attempts-block"));
    EXPECT_EQ(evaluate("document.images.length + document.getElementsByTagName('b').length"
                       " + document.getElementsByTagName('i').length + document.scripts.length").toInt(), 1)
        << "the page's own script only";
    EXPECT_TRUE(evaluate("window.injected === undefined").toBool());
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// Continuing loads the asked-for address in the tab, only an http or https one; letting go leaves for
// an address outside the guarded site.
TEST_F(PausePage, ContinueFollowsOnlyHttpAddressesAndLetGoLeavesTheSite)
{
    const struct {
        const char* url;
        bool followed;
    } cases[] = {
        {"https://example.com/watch?v=1&t=2#top", true},
        {"http://news.example.com/", true},
        {"javascript:window.injected=1", false},
        {"JavaScript:window.injected=1", false},
        {"data:text/html,<script>window.injected=1</script>", false},
        {"file:///etc/passwd", false},
        {"example.com", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        PageItems items;
        items.url = QString::fromLatin1(c.url);
        ASSERT_TRUE(load(items));
        ASSERT_TRUE(waitOver());
        EXPECT_EQ(hidden("continue"), !c.followed);
        if (c.followed) {
            const std::optional<QUrl> went = click("continue");
            ASSERT_TRUE(went.has_value());
            EXPECT_EQ(*went, QUrl(QString::fromLatin1(c.url)));
        } else {
            // Clicked anyway (a script could), nothing is followed.
            EXPECT_FALSE(click("continue", 300).has_value());
            EXPECT_TRUE(evaluate("window.injected === undefined").toBool());
        }
    }

    ASSERT_TRUE(load(PageItems()));
    const std::optional<QUrl> away = click("dismiss");
    ASSERT_TRUE(away.has_value());
    EXPECT_TRUE(away->scheme() == "https");
    EXPECT_FALSE(away->host().endsWith(QStringLiteral("example.com")));
    EXPECT_FALSE(away->host().isEmpty());
}
