// The real Firefox ESR read through the real accessibility: the address of a page a local server
// serves, and the application's own shield page served on loopback. The browser starts once for all
// the tests here.
#include "web-pages/LocalPageServer.h"

#include "support/Eventually.h"
#include "support/RealFirefox.h"

#include "platform/AtSpiAccessibility.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <memory>

namespace {

using platform::AtSpiAccessibility;
using platform::AXElement;
using platform::AXValue;

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Everything the tests share: the browser on its accessibility bus, and a loopback server with a plain
// page and the application's pages (served before the browser starts, whatever the order of the tests).
struct BrowserDesktop {
    FirefoxDesktop firefox;
    std::unique_ptr<LocalPageServer> pages;
    AtSpiAccessibility* ax = nullptr;
    RealFirefox* browser = nullptr;
    QString failure;

    BrowserDesktop()
    {
        if (!firefox.ready())
            return;
        ax = firefox.ax.get();
        browser = firefox.browser.get();
        const QString page = firefox.scratch.filePath(QStringLiteral("page.html"));
        QFile file(page);
        file.open(QIODevice::WriteOnly);
        file.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Local page</title></head>"
                   "<body><p>A local page.</p></body></html>\n");
        file.close();
        pages = std::make_unique<LocalPageServer>(firefox.clock);
        const QString resources = QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath(QStringLiteral("Vesk_Ruzav/resources/"));
        if (!pages->addPage(QStringLiteral("/page/"), page)
            || !pages->addPage(QString::fromLatin1(LocalPageServer::shieldRoute), resources + QStringLiteral("shield.html"))
            || !pages->listen())
            failure = QStringLiteral("the local pages could not be served");
    }
};

class RealFirefoxDesktop : public ::testing::Test {
protected:
    static void SetUpTestSuite() { desktop = new BrowserDesktop; }
    static void TearDownTestSuite()
    {
        if (desktop && desktop->browser) {
            EXPECT_TRUE(desktop->browser->quit()) << "the browser had to be killed";
        }
        delete desktop;
        desktop = nullptr;
    }

    void SetUp() override
    {
        if (!desktop->firefox.skipReason.isEmpty())
            GTEST_SKIP() << desktop->firefox.skipReason.toStdString();
        ASSERT_TRUE(desktop->firefox.failure.isEmpty()) << desktop->firefox.failure.toStdString();
        ASSERT_TRUE(desktop->failure.isEmpty()) << desktop->failure.toStdString();
    }

    static BrowserDesktop* desktop;
};

BrowserDesktop* RealFirefoxDesktop::desktop = nullptr;

TEST_F(RealFirefoxDesktop, readsTheAddressOfALocalPageFromTheFieldAndTheDocument)
{
    QUrl address = desktop->pages->address(QStringLiteral("/page/"));
    address.setQuery(QStringLiteral("q=one&lang=en"));
    ASSERT_TRUE(desktop->browser->openInNewTab(address));
    ASSERT_TRUE(desktop->browser->waitForDocument(*desktop->ax, address))
        << "front window: " << desktop->browser->readFrontPage(*desktop->ax).windowTitle.toStdString();

    const RealFirefox::FrontPage front = desktop->browser->readFrontPage(*desktop->ax);
    EXPECT_EQ(front.windowTitle, QStringLiteral("Local page — Mozilla Firefox"));
    EXPECT_EQ(front.documentAddress, address.toString());
    EXPECT_EQ(front.addressText, address.toString());

    // The CPU this process spends on one read of the front page (median of several).
    std::vector<double> seconds;
    for (int i = 0; i < 7; ++i) {
        const double before = processCpuSeconds();
        const RealFirefox::FrontPage again = desktop->browser->readFrontPage(*desktop->ax);
        seconds.push_back(processCpuSeconds() - before);
        EXPECT_EQ(again.documentAddress, address.toString());
    }
    std::sort(seconds.begin(), seconds.end());
    RecordProperty("addressReadCpuMicroseconds", int(seconds[seconds.size() / 2] * 1e6));
    std::cout << "one address read: " << seconds[seconds.size() / 2] * 1e3 << " ms CPU (median of 7)\n";
}

TEST_F(RealFirefoxDesktop, theLoopbackShieldPageLoadsAndShowsTheSubjectAsText)
{
    QUrl address = desktop->pages->shieldPageAddress();
    address.setQuery(QStringLiteral("reason=site&lang=en"));
    address.setFragment(QStringLiteral("d=%3Cb%3Eexample.com%3C%2Fb%3E"), QUrl::StrictMode);
    ASSERT_TRUE(desktop->browser->openInNewTab(address));
    ASSERT_TRUE(desktop->browser->waitForDocument(*desktop->ax, address))
        << "front window: " << desktop->browser->readFrontPage(*desktop->ax).windowTitle.toStdString();
    const RealFirefox::FrontPage front = desktop->browser->readFrontPage(*desktop->ax);
    EXPECT_EQ(front.windowTitle, QStringLiteral("This site is blocked — Mozilla Firefox"));
    // The field shows the address as the browser prints it (some characters decoded).
    ASSERT_TRUE(front.addressText.has_value());
    EXPECT_TRUE(front.addressText->startsWith(desktop->pages->shieldPageAddress().toString()));
    EXPECT_TRUE(front.addressText->contains(QStringLiteral("example.com")));

    // The subject from the address is shown as it was written: text, not markup.
    ASSERT_TRUE(front.document.has_value());
    std::optional<QString> subject;
    AtSpiAccessibility& ax = *desktop->ax;
    ASSERT_TRUE(eventually([&] {
        ax.walk(*front.document, {}, [&](const AXElement& element, int) {
            const AXValue value = ax.copyAttributeValue(element, QStringLiteral("AXValue")).value;
            const auto* text = std::get_if<QString>(&value);
            if (text && text->contains(QStringLiteral("example.com"))) {
                subject = *text;
                return AtSpiAccessibility::WalkStep::stop;
            }
            return AtSpiAccessibility::WalkStep::descend;
        });
        return subject.has_value();
    })) << "no text of the page names the subject";
    EXPECT_EQ(subject, QStringLiteral("<b>example.com</b>"));
}

} // namespace
