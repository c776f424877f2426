// The browser watcher's read of a window over AT-SPI2, on a fake browser on a private accessibility bus:
// a read of an unchanged window asks only for the field's text and the page's address, and a change of
// the tree's shape the browser announces makes the next read find the new field or page.
#include "platform/AtSpiAccessibility.h"

#include "atspi/FakeAtSpi.h"
#include "support/Eventually.h"
#include "support/PrivateBus.h"

#include "platform/Clock.h"
#include "watchers/BrowserWatcher.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using platform::AtSpiAccessibility;
using platform::AXElement;
namespace memoRole = platform::atspi::role;
namespace memoState = platform::atspi::state;

const QString memoRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
QString memoPath(int n) { return QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(n); }

// Firefox's shape: a frame with a tool bar holding the address field (a combo box) and a panel of tabs
// whose pages are documents, only the selected one showing.
//   root > 1 frame > 2 tool bar > 3 field
//                  > 4 panel    > 5 page "one" (showing), 6 page "two" (a background tab)
class AtSpiBrowserMemo : public FakeAtSpiDesktopTest {
public:
    void SetUp() override
    {
        if (!desktopAvailable())
            GTEST_SKIP() << "dbus-daemon could not be started";
        ASSERT_TRUE(browser.serveOn(accessibility.address, QStringLiteral("memo-browser")));
        ASSERT_TRUE(serveDesktop(QStringLiteral("memo"), {rootOf(browser)}));

        buildTree();

        ax.emplace(session.connect(QStringLiteral("memo-session")), clock, AtSpiAccessibility::Options{});
        const platform::AXValue front =
            ax->copyAttributeValue(ax->applicationElement(pid), QString::fromLatin1(platform::ax_attribute::focusedWindow))
                .value;
        ASSERT_TRUE(std::holds_alternative<AXElement>(front));
        window = std::get<AXElement>(front);
    }

    // The tree as the fixture's comment draws it.
    void buildTree()
    {
        for (int extra : {7, 8, 9})
            browser.removeNode(memoPath(extra));
        FakeAtSpiNode root;
        root.role = memoRole::application;
        root.name = QStringLiteral("Firefox");
        root.children = {ref(memoPath(1))};
        browser.setNode(memoRoot, root);
        FakeAtSpiNode frame;
        frame.role = memoRole::frame;
        frame.states = {memoState::active, memoState::showing};
        frame.children = {ref(memoPath(2)), ref(memoPath(4))};
        browser.setNode(memoPath(1), frame);
        FakeAtSpiNode toolBar;
        toolBar.role = memoRole::toolBar;
        toolBar.children = {ref(memoPath(3))};
        browser.setNode(memoPath(2), toolBar);
        browser.setNode(memoPath(3), field(QStringLiteral("https://example.org/one")));
        FakeAtSpiNode panel;
        panel.role = memoRole::panel;
        panel.children = {ref(memoPath(5)), ref(memoPath(6))};
        browser.setNode(memoPath(4), panel);
        browser.setNode(memoPath(5), page(QStringLiteral("https://example.org/one"), true));
        browser.setNode(memoPath(6), page(QStringLiteral("https://example.org/two"), false));
    }

    FakeAtSpiRef ref(const QString& path) const { return {browser.uniqueName(), QDBusObjectPath(path)}; }

    static FakeAtSpiNode field(const QString& text)
    {
        FakeAtSpiNode node;
        node.role = memoRole::comboBox;
        node.interfaces = {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("org.a11y.atspi.Text")};
        node.text = text;
        node.states = {memoState::enabled, memoState::showing};
        return node;
    }
    static FakeAtSpiNode page(const QString& address, bool showing)
    {
        FakeAtSpiNode node;
        node.role = memoRole::documentWeb;
        node.interfaces = {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("org.a11y.atspi.Document")};
        node.documentAttributes = {{QStringLiteral("DocURL"), address}};
        if (showing)
            node.states = {memoState::showing};
        return node;
    }

    BrowserWatcher::Page read() { return BrowserWatcher::readWindow(window, roles, memo); }

    // Announces a change and waits until the facility has taken it in.
    void announce(int path, const QString& member, const QString& detail, int detail1)
    {
        const std::optional<quint64> before = ax->structureChanges(window);
        browser.emitEvent(memoPath(path), member, detail, detail1);
        ASSERT_TRUE(eventually([&] { return ax->structureChanges(window) != before; }));
    }

    qint64 pid = QCoreApplication::applicationPid();
    platform::ManualClock clock;
    FakeAtSpiApplication browser;
    std::optional<AtSpiAccessibility> ax;
    AXElement window;
    const QSet<QString> roles{QStringLiteral("AXTextField"), QStringLiteral("AXComboBox")};
    BrowserWatcher::PageMemo memo;
};

// Calls on the browser a read of an unchanged window may make: the page's state and address, the
// field's text and state.
constexpr int maxCallsOfARememberedRead = 6;

TEST_F(AtSpiBrowserMemo, aSecondReadOfAnUnchangedWindowAsksOnlyForTheFieldAndThePage)
{
    const int beforeFull = browser.calls();
    const BrowserWatcher::Page full = read();
    const int fullCalls = browser.calls() - beforeFull;
    ASSERT_EQ(full.url, QUrl(QStringLiteral("https://example.org/one")));
    ASSERT_EQ(full.typed, QUrl(QStringLiteral("https://example.org/one")));

    const int beforeSecond = browser.calls();
    const BrowserWatcher::Page second = read();
    const int secondCalls = browser.calls() - beforeSecond;
    EXPECT_LE(secondCalls, maxCallsOfARememberedRead);
    EXPECT_LT(secondCalls, fullCalls);
    EXPECT_EQ(second.url, full.url);
    EXPECT_EQ(second.typed, full.typed);
    EXPECT_EQ(second.addressBar, full.addressBar);
    EXPECT_EQ(second.webArea, full.webArea);
    EXPECT_EQ(second.hasField, full.hasField);
    EXPECT_EQ(second.fieldEmpty, full.fieldEmpty);

    // What is read fresh each time: the field's text and whether the user types in it.
    browser.change(memoPath(3), [](FakeAtSpiNode& node) {
        node.text = QStringLiteral("https://example.org/typed");
        node.states.push_back(memoState::focused);
    });
    browser.change(memoPath(5), [](FakeAtSpiNode& node) {
        node.documentAttributes[QStringLiteral("DocURL")] = QStringLiteral("https://example.org/moved");
    });
    const int beforeThird = browser.calls();
    const BrowserWatcher::Page third = read();
    EXPECT_LE(browser.calls() - beforeThird, maxCallsOfARememberedRead);
    EXPECT_EQ(third.url, QUrl(QStringLiteral("https://example.org/moved")));
    EXPECT_FALSE(third.typed) << "the user is typing in the field";
    EXPECT_EQ(third.addressBar, full.addressBar);
}

struct MemoChangeCase {
    const char* name;
    // Changes the fake browser's tree and announces it (or not).
    std::function<void(AtSpiBrowserMemo&)> change;
    QString url;
    QString typed;
};

TEST_F(AtSpiBrowserMemo, theNextReadAfterAChangeFindsTheNewFieldOrPage)
{
    const QList<MemoChangeCase> cases{
        {"another tab selected, announced",
         [](AtSpiBrowserMemo& t) {
             t.browser.change(memoPath(5), [](FakeAtSpiNode& node) { node.states.clear(); });
             t.browser.change(memoPath(6), [](FakeAtSpiNode& node) { node.states = {memoState::showing}; });
             t.announce(6, QStringLiteral("StateChanged"), QStringLiteral("showing"), 1);
         },
         QStringLiteral("https://example.org/two"), QStringLiteral("https://example.org/one")},
        {"another tab selected, not announced: the page no longer showing is checked",
         [](AtSpiBrowserMemo& t) {
             t.browser.change(memoPath(5), [](FakeAtSpiNode& node) { node.states.clear(); });
             t.browser.change(memoPath(6), [](FakeAtSpiNode& node) { node.states = {memoState::showing}; });
         },
         QStringLiteral("https://example.org/two"), QStringLiteral("https://example.org/one")},
        {"the page replaced by a new document, not announced",
         [](AtSpiBrowserMemo& t) {
             t.browser.removeNode(memoPath(5));
             t.browser.setNode(memoPath(7), page(QStringLiteral("https://example.org/seven"), true));
             t.browser.change(memoPath(4), [&](FakeAtSpiNode& node) {
                 node.children = {t.ref(memoPath(7)), t.ref(memoPath(6))};
             });
         },
         QStringLiteral("https://example.org/seven"), QStringLiteral("https://example.org/one")},
        {"a page shown before the remembered one, announced",
         [](AtSpiBrowserMemo& t) {
             t.browser.setNode(memoPath(8), page(QStringLiteral("https://example.org/eight"), true));
             t.browser.change(memoPath(4), [&](FakeAtSpiNode& node) { node.children.prepend(t.ref(memoPath(8))); });
             t.announce(4, QStringLiteral("ChildrenChanged"), QStringLiteral("add"), 0);
         },
         QStringLiteral("https://example.org/eight"), QStringLiteral("https://example.org/one")},
        {"a new address field before the remembered one, announced",
         [](AtSpiBrowserMemo& t) {
             t.browser.setNode(memoPath(9), field(QStringLiteral("https://example.org/nine")));
             t.browser.change(memoPath(2), [&](FakeAtSpiNode& node) { node.children.prepend(t.ref(memoPath(9))); });
             t.announce(2, QStringLiteral("ChildrenChanged"), QStringLiteral("add"), 0);
         },
         QStringLiteral("https://example.org/one"), QStringLiteral("https://example.org/nine")},
        {"the field's text no longer an address",
         [](AtSpiBrowserMemo& t) {
             t.browser.change(memoPath(3), [](FakeAtSpiNode& node) { node.text = QStringLiteral("two words"); });
         },
         QStringLiteral("https://example.org/one"), QString()},
    };
    for (const MemoChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        buildTree();
        memo = {};
        ASSERT_EQ(read().url, QUrl(QStringLiteral("https://example.org/one")));
        ASSERT_EQ(read().url, QUrl(QStringLiteral("https://example.org/one"))); // through the memo
        c.change(*this);
        const BrowserWatcher::Page page = read();
        EXPECT_EQ(page.url, QUrl(c.url));
        EXPECT_EQ(page.typed.value_or(QUrl()), c.typed.isEmpty() ? QUrl() : QUrl(c.typed));
        // The memo now holds what the full read found: it reads the same again.
        const BrowserWatcher::Page again = read();
        EXPECT_EQ(again.url, page.url);
        EXPECT_EQ(again.typed, page.typed);
    }
}

} // namespace
