#include "watchers/BrowserWatcher.h"

#include "BrowserWorld.h"

#include <gtest/gtest.h>

using browsertest::Browser;
using browsertest::World;

namespace {

const QString shieldForBadCom = browsertest::remoteShield.toString() + "?reason=category&lang=en#d=bad.com";

// The keys of one steer by keyboard, with the typed address's tab token taken out.
QStringList withoutTokens(QStringList keys)
{
    for (QString& key : keys)
        key.remove(QRegularExpression(QStringLiteral("&tab=[0-9a-f]{32}")));
    return keys;
}

} // namespace

TEST(KeyboardSteering, TheLinuxBrowsersAndFieldsThatRefuseTheAddressGetItTyped)
{
    const struct {
        const char* bundleID;
        const char* fieldRole;
        platform::SimulatedAccessibility::Settable settable;
    } cases[] = {
        {"firefox-esr", "AXComboBox", platform::SimulatedAccessibility::Settable::yes},
        {"firefox", "AXComboBox", platform::SimulatedAccessibility::Settable::yes},
        {"chromium", "AXTextField", platform::SimulatedAccessibility::Settable::yes},
        // Any other browser whose field does not take the address.
        {"com.google.Chrome", "AXTextField", platform::SimulatedAccessibility::Settable::no},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundleID);
        World w;
        const Browser b = w.launch(QString::fromLatin1(c.bundleID), QString::fromLatin1(c.fieldRole));
        w.show(b, "https://bad.com/a");
        w.ax().setAttribute(b.field, "AXValue", QStringLiteral("bad.com/a"), c.settable);
        w.start(World::blocking({"bad.com"}));
        // The address is typed once the browser had the time to move to its field.
        EXPECT_EQ(w.keys(b), QStringList{"cmd-l"});
        w.advance(BrowserWatcher::typingDelay - std::chrono::milliseconds(1));
        EXPECT_EQ(w.keys(b), QStringList{"cmd-l"});
        w.advance(std::chrono::milliseconds(1));

        EXPECT_EQ(withoutTokens(w.keys(b)), (QStringList{"cmd-l", "type " + shieldForBadCom, "return"}));
        // The field was focused first; an address written into it would have been typed over.
        EXPECT_TRUE(w.ax().requests().contains(
            QStringLiteral("set %1:%2 AXFocused true").arg(b.pid).arg(b.field.token())));
        EXPECT_FALSE(w.ax().requests().contains(
            QStringLiteral("perform %1:%2 AXConfirm").arg(b.pid).arg(b.field.token())));
        EXPECT_TRUE(w.shield.shown.isEmpty());
        ASSERT_TRUE(w.watcher->steeredShield());
        EXPECT_EQ(w.watcher->steeredShield()->host, "bad.com");
    }
}

TEST(KeyboardSteering, TheTypedShieldPageIsListenedToAndTheTabClosedByKeyboard)
{
    World w;
    const Browser b = w.launch(QStringLiteral("firefox-esr"), QStringLiteral("AXComboBox"));
    w.show(b, "https://bad.com/a");
    w.start(World::blocking({"bad.com"}));
    w.advance(BrowserWatcher::typingDelay);
    const QStringList typed = w.keys(b);
    ASSERT_EQ(typed.size(), 3);
    const QString token = World::tabToken(typed[1]);
    ASSERT_FALSE(token.isEmpty());

    // The tab shows the typed shield page, then the page asks for the tab to close.
    w.show(b, typed[1].mid(QStringLiteral("type ").size()));
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_FALSE(w.watcher->steeredShield());
    w.show(b, browsertest::remoteShield.toString() + "?reason=category&lang=en&tab=" + token + "&close=1#d=bad.com");
    w.advance(BrowserWatcher::scanInterval);
    EXPECT_EQ(w.keys(b).mid(3), QStringList{"cmd-w"});
    EXPECT_TRUE(w.shield.shown.isEmpty());
}

TEST(KeyboardSteering, AKeyboardSteeredBrowserIsClosedAndCoveredAfterTwoSteers)
{
    World w;
    const Browser b = w.launch(QStringLiteral("chromium"), QStringLiteral("AXTextField"));
    w.show(b, "https://bad.com/");
    w.start(World::blocking({"bad.com"}));
    for (int i = 0; i < 8; ++i) { // four seconds of scans on a tab that never leaves the site
        w.show(b, "https://bad.com/");
        w.advance(BrowserWatcher::scanInterval);
    }
    const QStringList keys = withoutTokens(w.keys(b));
    const QStringList steer{"cmd-l", "type " + shieldForBadCom, "return"};
    EXPECT_EQ(keys, steer + steer + QStringList{"cmd-w"});
    ASSERT_EQ(w.shield.shown.size(), 1);
    EXPECT_EQ(w.shield.shown[0].subject, "bad.com");
}
