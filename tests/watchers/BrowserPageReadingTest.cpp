#include "watchers/BrowserWatcher.h"

#include "BrowserWorld.h"

#include <gtest/gtest.h>

using browsertest::Browser;
using browsertest::World;
using platform::AXElement;
using Settable = platform::SimulatedAccessibility::Settable;

namespace {

QString text(const std::optional<QUrl>& url)
{
    return url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("none");
}

} // namespace

TEST(BrowserPageReading, AddressTextBecomesAnAddressOnlyWhenItLooksLikeOne)
{
    const struct {
        const char* text;
        const char* address;
    } cases[] = {
        {"example.com", "https://example.com"},
        {"example.com/a?b=1", "https://example.com/a?b=1"},
        {"http://example.com:8080/x", "http://example.com:8080/x"},
        {"two words", "none"},
        {"https://exa mple.com", "none"},
        // A path is a file, blanks and all.
        {"/Users/me/My Page.html", "file:///Users/me/My%20Page.html"},
        {"file:///tmp/a b.html", "file:///tmp/a%20b.html"},
        {"about:blank", "about:blank"},
        {"view-source:https://example.com/", "view-source:https://example.com/"},
        {"Chrome-Extension://abcdef/new tab.html", "chrome-extension://abcdef/new%20tab.html"},
        // A single-label host is no site, with or without scheme and port.
        {"localhost", "none"},
        {"http://localhost:8080", "none"},
        {"intranet/page", "none"},
        {"", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(BrowserWatcher::urlFromAddressText(QString::fromUtf8(c.text))), QString(c.address)) << c.text;
}

TEST(BrowserPageReading, TheFirstRealWebAreaAndTheFirstAddressFieldAreRead)
{
    World w;
    const Browser b = w.launch();
    // Developer tools come first in the window, with a web area of their own below them.
    const AXElement devtools = w.ax().addElement(b.window, {{"AXRole", QString("AXWebArea")},
                                                            {"AXURL", QUrl("devtools://devtools/inspector.html")}});
    w.ax().addElement(devtools, {{"AXRole", QString("AXWebArea")}, {"AXURL", QUrl("https://inside.devtools.example/")}});
    w.ax().removeElement(b.web);
    const AXElement page = w.ax().addElement(b.window, {{"AXRole", QString("AXWebArea")},
                                                        {"AXURL", QUrl("https://example.com/page")}});
    w.ax().addElement(page, {{"AXRole", QString("AXWebArea")}, {"AXURL", QUrl("https://frame.example.org/")}});
    w.ax().setAttribute(b.field, "AXValue", QString("example.com/page"), Settable::yes);

    const BrowserWatcher::Page read = w.watcher->readFrontPage(b.pid, b.bundleID);
    EXPECT_EQ(text(read.url), "https://example.com/page");
    EXPECT_EQ(read.addressBar, std::optional<AXElement>(b.field));
    EXPECT_EQ(text(read.typed), "https://example.com/page");
    EXPECT_TRUE(read.hasField);
    EXPECT_FALSE(read.fieldEmpty);
}

TEST(BrowserPageReading, TheFieldIsTrustedOnlyWhenItHoldsAnAddressTheUserIsNotTyping)
{
    const struct {
        const char* value;
        bool focused;
        bool addressBar;
        const char* typed;
    } cases[] = {
        {"example.com", false, true, "https://example.com"},
        {"example.com", true, true, "none"}, // the user is typing
        {"/tmp/a b.html", true, true, "file:///tmp/a%20b.html"},
        {"file:///tmp/x.html", true, true, "file:///tmp/x.html"},
        {"two words", false, false, "none"},
    };
    for (const auto& c : cases) {
        World w;
        const Browser b = w.launch();
        w.ax().setAttribute(b.field, "AXValue", QString::fromUtf8(c.value), Settable::yes);
        w.ax().setAttribute(b.field, "AXFocused", c.focused, Settable::yes);
        const BrowserWatcher::Page read = w.watcher->readFrontPage(b.pid, b.bundleID);
        EXPECT_TRUE(read.hasField) << c.value;
        EXPECT_EQ(read.addressBar.has_value(), c.addressBar) << c.value;
        EXPECT_EQ(text(read.typed), QString(c.typed)) << c.value << " focused " << c.focused;
        EXPECT_EQ(text(read.url), "none");
    }
}

TEST(BrowserPageReading, AddressRolesDependOnTheEngine)
{
    for (const auto& [bundleID, found] : {std::pair{"org.mozilla.firefox", true}, std::pair{"app.zen-browser.zen", true},
                                          std::pair{"com.apple.Safari", false}}) {
        World w;
        const Browser b = w.launch(QString::fromLatin1(bundleID), QStringLiteral("AXComboBox"));
        w.ax().setAttribute(b.field, "AXValue", QString("example.com"), Settable::yes);
        const BrowserWatcher::Page read = w.watcher->readFrontPage(b.pid, b.bundleID);
        EXPECT_EQ(read.addressBar.has_value(), found) << bundleID;
        EXPECT_EQ(read.hasField, found) << bundleID;
    }
}

TEST(BrowserPageReading, OnlyTheFirstFieldTellsWhetherTheFieldIsEmpty)
{
    World w;
    const Browser b = w.launch();
    const AXElement second = w.ax().addElement(b.window, {{"AXRole", QString("AXTextField")}});
    w.ax().setAttribute(second, "AXValue", QString("example.com"));
    BrowserWatcher::Page read = w.watcher->readFrontPage(b.pid, b.bundleID);
    EXPECT_TRUE(read.fieldEmpty);
    EXPECT_EQ(read.addressBar, std::optional<AXElement>(second));

    // A first field without any value does not count as empty.
    w.ax().removeAttribute(b.field, "AXValue");
    read = w.watcher->readFrontPage(b.pid, b.bundleID);
    EXPECT_FALSE(read.fieldEmpty);
    EXPECT_TRUE(read.hasField);
}

TEST(BrowserPageReading, TheWalkStopsBelowDepthTwenty)
{
    World w;
    const Browser b = w.launch(QStringLiteral("com.google.Chrome"), QString());
    w.ax().removeElement(b.web);
    // The window is depth 0; containers down to depth 19, then the web area at `depth`.
    for (const int depth : {20, 21}) {
        AXElement parent = b.window;
        const AXElement top = w.ax().addElement(parent, {{"AXRole", QString("AXGroup")}});
        parent = top;
        for (int d = 2; d < depth; ++d)
            parent = w.ax().addElement(parent, {{"AXRole", QString("AXGroup")}});
        w.ax().addElement(parent, {{"AXRole", QString("AXWebArea")}, {"AXURL", QUrl("https://deep.example.com/")}});
        const BrowserWatcher::Page read = w.watcher->readFrontPage(b.pid, b.bundleID);
        EXPECT_EQ(read.url.has_value(), depth == 20) << depth;
        w.ax().removeElement(top);
    }
}

TEST(BrowserPageReading, GeckoIsWokenUntilOnePageOfTheProcessWasRead)
{
    World w;
    const Browser firefox = w.launch(QStringLiteral("org.mozilla.firefox"));
    const auto wakes = [&] {
        return w.ax().requests().filter(QStringLiteral("set %1:0 AXManualAccessibility").arg(firefox.pid)).size();
    };
    w.start(World::blocking({"blocked.example"}));
    EXPECT_EQ(wakes(), 2) << "on arming and on the unreadable first scan";
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(wakes(), 3);

    w.show(firefox, "https://example.com/");
    w.advance(BrowserWatcher::scanInterval);
    w.ax().removeAttribute(firefox.web, "AXURL");
    w.ax().setAttribute(firefox.field, "AXValue", QString(), Settable::yes);
    w.advance(BrowserWatcher::scanInterval * 4);
    w.watcher->rearm();
    EXPECT_EQ(wakes(), 3) << "a process that was read once is left alone";

    // Chromium browsers build their tree themselves.
    const Browser chrome = w.launch();
    w.watcher->rearm();
    EXPECT_TRUE(w.ax().requests().filter(QStringLiteral("set %1:0").arg(chrome.pid)).isEmpty());
}

TEST(BrowserPageReading, ChromiumOnTheLinuxDesktopIsWokenUntilOnePageOfTheProcessWasRead)
{
    World w;
    const Browser chromium = w.launch(QStringLiteral("chromium"));
    const auto wakes = [&] {
        return w.ax().requests().filter(QStringLiteral("set %1:0 AXManualAccessibility").arg(chromium.pid)).size();
    };
    w.start(World::blocking({"blocked.example"}));
    EXPECT_EQ(wakes(), 2) << "on arming and on the unreadable first scan";

    w.show(chromium, "https://example.com/");
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(wakes(), 2);
    w.watcher->rearm();
    EXPECT_EQ(wakes(), 2) << "a process that was read once is left alone";
}
