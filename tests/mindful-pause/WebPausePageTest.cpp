// The pause page in a real browser engine: the address the watcher steers a tab to loads and shows its
// texts, and a hostile guarded domain reaches the page as text only. The page is the application's
// resource; without it (a tree that does not carry it yet) these tests are skipped.
#include "WebPauseWorld.h"

#include "support/QmlWarningGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QUrlQuery>
#include <QWebEnginePage>

#include <gtest/gtest.h>

using browsertest::Browser;

namespace {

QString sourcePausePage()
{
    return QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath(QStringLiteral("Vesk_Ruzav/resources/pause.html"));
}

class WebPausePage : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(sourcePausePage()))
            GTEST_SKIP() << "the application has no pause page";
        // The bundle's pause page becomes the real one.
        const QString bundled = w.bundleRoot.path() + QStringLiteral("/Vesk Redav.app/Contents/Resources/pause.html");
        QFile::remove(bundled);
        ASSERT_TRUE(QFile::copy(sourcePausePage(), bundled));
        page = std::make_unique<QWebEnginePage>();
    }

    // Loads the address in a tab; false when it did not load within 20 seconds.
    bool load(const QUrl& address)
    {
        std::optional<bool> ok;
        const auto connection = QObject::connect(page.get(), &QWebEnginePage::loadFinished, page.get(), [&](bool success) {
            if (page->url().toString(QUrl::RemoveQuery | QUrl::RemoveFragment)
                == address.toString(QUrl::RemoveQuery | QUrl::RemoveFragment))
                ok = success;
        });
        page->load(address);
        const bool finished = QTest::qWaitFor([&] { return ok.has_value(); }, 20000);
        QObject::disconnect(connection);
        return finished && *ok;
    }

    QVariant evaluate(const QString& expression)
    {
        std::optional<QVariant> result;
        page->runJavaScript(expression, [&](const QVariant& value) { result = value; });
        (void)QTest::qWaitFor([&] { return result.has_value(); }, 10000);
        return result.value_or(QVariant());
    }

    // Every text of the page, those it keeps hidden until the wait is over included.
    QString bodyText() { return evaluate(QStringLiteral("document.body.textContent")).toString(); }

    WebPauseWorld w;
    // Made only when the page exists, so that a skipped test starts no browser engine.
    std::unique_ptr<QWebEnginePage> page;
};

TEST_F(WebPausePage, TheSteeredAddressLoadsAndShowsThePauseTexts)
{
    QmlWarningGuard guard;
    w.guard({"web:example.com"});
    const Browser b = w.launch();
    w.show(b, "https://other.example/");
    w.start(std::nullopt);
    w.show(b, "https://news.example.com/story");
    w.advance(BrowserWatcher::scanInterval);
    ASSERT_EQ(w.steers(b).size(), 1);

    const QUrl steered(w.steers(b)[0]);
    ASSERT_TRUE(load(steered));
    const QString text = bodyText();
    for (const char* shown : {"Attempts to open example.com within 24 hours.", "Wait for 9s", "Continue to example.com",
                              "I don't want to open example.com"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST_F(WebPausePage, AHostileDomainIsShownAsText)
{
    const QString domain = QStringLiteral("<img src=x onerror=\"window.injected=1\"><b>bold</b>.example");
    const QString key = QStringLiteral("web:") + domain;
    w.guard({key});
    w.bridge->recordTrigger(key, w.now());
    const QUrl resource = *w.watcher->pages().resourcePage(QStringLiteral("pause"));
    const QUrl address = w.bridge->pausePageAddress(
        resource, key, QUrl(QStringLiteral("https://example.com/?q=%3Cscript%3Ewindow.injected=2%3C/script%3E")));
    ASSERT_TRUE(load(address));
    EXPECT_TRUE(bodyText().contains(QStringLiteral("Continue to ") + domain)) << bodyText().toStdString();
    EXPECT_EQ(evaluate(QStringLiteral("document.images.length + document.getElementsByTagName('b').length")).toInt(), 0);
    EXPECT_TRUE(evaluate(QStringLiteral("window.injected === undefined")).toBool());
}

} // namespace
