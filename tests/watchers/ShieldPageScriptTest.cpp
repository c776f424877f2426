// The shield page's script in a browser tab: how it reads its address and how it answers by
// changing its own address.
#include "blocking/BlockReason.h"
#include "watchers/ShieldOverlay.h"

#include "support/QmlWarningGuard.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWebEnginePage>

#include <gtest/gtest.h>

using ShieldPage::Ask;

namespace {

// Runs the real page in a web engine tab. The page is copied from the application's resources into
// a temporary directory first, so it loads by a file address; load() opens it, evaluate() looks
// into it and click() plays the user.
class ShieldTabPage : public ::testing::Test {
protected:
    ShieldTabPage()
        : file(dir.filePath("shield.html"))
    {
        // A leading colon makes the path of the built-in address a Qt resource path, which QFile
        // can read.
        QFile::copy(":" + QUrl(ShieldOverlay::builtInPageUrl).path(), file);
    }

    // Loads the page in a tab; false when it did not load within 20 seconds.
    bool load(const ShieldPage::Items& items) { return load(ShieldPage::address(QUrl::fromLocalFile(file), items)); }
    bool load(const QUrl& address)
    {
        // A load the page started earlier may still finish meanwhile; only this address counts.
        std::optional<bool> ok;
        // The handler writes to a local of this call through a reference, while the page outlives
        // the call; hence the disconnect before returning.
        const auto connection = QObject::connect(&page, &QWebEnginePage::loadFinished, &page, [&](bool success) {
            if (page.url() == address)
                ok = success;
        });
        page.load(address);
        const bool finished = QTest::qWaitFor([&] { return ok.has_value(); }, 20000);
        QObject::disconnect(connection);
        return finished && *ok;
    }

    // Waits for the asynchronous script by running the event loop. Without an answer in ten
    // seconds the result is an invalid QVariant, which reads as an empty text, 0 or false.
    QVariant evaluate(const QString& expression)
    {
        std::optional<QVariant> result;
        page.runJavaScript(expression, [&](const QVariant& value) { result = value; });
        (void)QTest::qWaitFor([&] { return result.has_value(); }, 10000);
        return result.value_or(QVariant());
    }

    // Clicks a button and waits until the page has changed its address.
    QUrl click(const char* button)
    {
        const QUrl before = page.url();
        evaluate(QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(button)));
        (void)QTest::qWaitFor([&] { return page.url() != before && !page.url().isEmpty(); }, 10000);
        return page.url();
    }

    static ShieldPage::Items tab(BlockReason reason, std::optional<QString> subject = std::nullopt)
    {
        ShieldPage::Items items;
        items.reason = reason;
        items.lang = QStringLiteral("en");
        items.subject = subject;
        return items;
    }

    // The bound tells milliseconds from seconds: 1767603600 is refused, 1767603600000 passes. Text
    // that is no number leaves ok false.
    static bool isRecentMilliseconds(const QString& text)
    {
        bool ok = false;
        const qint64 ms = text.toLongLong(&ok);
        return ok && ms > 1'600'000'000'000;
    }

    // Members are built in this order: file needs dir. The page goes first on destruction, before
    // the directory removes its files.
    QTemporaryDir dir;
    QString file;
    QWebEnginePage page;
};

} // namespace

// Both names hold markup that would leave traces if the page inserted them as HTML: an img or b
// element, or the window.injected flag.
TEST_F(ShieldTabPage, SubjectFromTheFragmentIsShownAsTextOnly)
{
    QmlWarningGuard guard;
    // The plus, the spaces and the ampersand also try the address coding: read as a form value the
    // plus would become a space, and a bare ampersand would end the item.
    const QString subject = QStringLiteral("a+b <img src=x onerror=\"window.injected=1\"> & co");
    ShieldPage::Items items = tab(BlockReason::site, subject);
    items.secondName = QStringLiteral("<b>Second</b>");
    ASSERT_TRUE(load(items));
    EXPECT_EQ(evaluate("document.getElementById('subject-name').textContent").toString(), subject);
    EXPECT_EQ(evaluate("document.getElementById('second-name').textContent").toString(), "<b>Second</b>");
    EXPECT_EQ(evaluate("document.images.length + document.getElementsByTagName('b').length").toInt(), 0);
    EXPECT_TRUE(evaluate("window.injected === undefined").toBool());
    EXPECT_EQ(evaluate("document.title").toString(), "This site is blocked");
    // For adult sites the name never reaches the page, and nothing stands in for it.
    ASSERT_TRUE(load(tab(BlockReason::filtered, "adult.example")));
    EXPECT_TRUE(evaluate("document.getElementById('subject').hidden").toBool());
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST_F(ShieldTabPage, CloseAndExtAnswersAddTheirItemWithTheTimeKeepingTheAddress)
{
    const struct {
        BlockReason reason;
        const char* button;
    } cases[] = {{BlockReason::pathRule, "close"}, {BlockReason::vpnExtension, "ext"}, {BlockReason::vpnExtension, "close"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(load(tab(c.reason, "Plus+One")));
        const QUrl before = page.url();
        const QUrl after = click(c.button);
        const QUrlQuery query(after);
        EXPECT_EQ(after.toString(QUrl::RemoveQuery | QUrl::RemoveFragment), before.toString(QUrl::RemoveQuery | QUrl::RemoveFragment));
        // The time cannot be foreseen, so it is taken from the new address itself: this line
        // checks that the old query stands unchanged in front with the one item at its end, and
        // the next one judges the value.
        EXPECT_EQ(after.query(QUrl::FullyEncoded), before.query(QUrl::FullyEncoded) + "&" + c.button + "=" + query.queryItemValue(c.button))
            << c.button;
        EXPECT_TRUE(isRecentMilliseconds(query.queryItemValue(c.button))) << c.button;
        EXPECT_EQ(after.fragment(QUrl::FullyEncoded), "d=Plus%2BOne");
    }
    // The extensions answer is offered for a VPN extension only.
    ASSERT_TRUE(load(tab(BlockReason::site)));
    EXPECT_TRUE(evaluate("document.getElementById('ext').hidden").toBool());
}

// A request may be made while none is open: at first and after one has expired. The other three
// states show their status text without the button.
TEST_F(ShieldTabPage, AccessRequestIsOfferedByItsStateAndAskGoKeepsTheRequestItems)
{
    const struct {
        Ask ask;
        bool offered;
        const char* status;
    } cases[] = {
        {Ask::on, true, ""},
        {Ask::sent, false, "Request sent. Waiting for an answer."},
        {Ask::approved, false, "Request approved."},
        {Ask::declined, false, "Request declined."},
        {Ask::expired, true, "Request expired."},
    };
    for (const auto& c : cases) {
        ShieldPage::Items items = tab(BlockReason::orgSite, "example.com");
        items.ask = c.ask;
        items.requestId = QStringLiteral("R 1+2");
        ASSERT_TRUE(load(items));
        EXPECT_EQ(!evaluate("document.getElementById('ask').hidden").toBool(), c.offered) << int(c.ask);
        EXPECT_EQ(evaluate("document.getElementById('status').textContent").toString(), QString(c.status));
    }

    // An earlier answer in the address gives way to the new one.
    ShieldPage::Items items = tab(BlockReason::orgSite, "example.com");
    items.ask = Ask::on;
    items.requestId = QStringLiteral("R 1+2");
    QUrl address = ShieldPage::address(QUrl::fromLocalFile(file), items);
    // The query is joined in its encoded form and set strictly, so that R%201%2B2 keeps its
    // escapes rather than being encoded or decoded again.
    address.setQuery(address.query(QUrl::FullyEncoded) + "&askgo=1", QUrl::StrictMode);
    ASSERT_TRUE(load(address));
    const QUrl after = click("ask");
    const QString query = after.query(QUrl::FullyEncoded);
    EXPECT_TRUE(query.startsWith("reason=org_site&lang=en&ask=on&rid=R%201%2B2&askgo=")) << query.toStdString();
    // The old askgo=1 must be replaced, not followed by a second item; the value check below would
    // refuse the 1 as well.
    EXPECT_EQ(query.count("askgo="), 1);
    EXPECT_TRUE(isRecentMilliseconds(QUrlQuery(after).queryItemValue("askgo")));

    // Without a request identifier nothing is offered.
    items.requestId.reset();
    ASSERT_TRUE(load(items));
    EXPECT_TRUE(evaluate("document.getElementById('ask').hidden").toBool());
}
