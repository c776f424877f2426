// The bounds of the browser watcher's full read of a window: it never goes below a web area, and it
// stops at its node limit and its time budget. Over AT-SPI2 on fake browsers on a private accessibility
// bus (a page of thousands of elements, a page whose frames never answer, a browser too large or too
// slow to read), and on the simulated accessibility.
#include "platform/AtSpiAccessibility.h"

#include "atspi/FakeAtSpi.h"
#include "support/Eventually.h"
#include "support/PrivateBus.h"

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "watchers/BrowserWatcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using platform::AXElement;
namespace boundsRole = platform::atspi::role;
namespace boundsState = platform::atspi::state;

const QString boundsRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
QString boundsPath(int n) { return QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(n); }

const QString boundsPageAddress = QStringLiteral("https://example.org/page");
const QSet<QString> boundsRoles{QStringLiteral("AXTextField"), QStringLiteral("AXComboBox")};

// A browser on a private accessibility bus whose window is built per test:
//   root > 1 frame > whatever the test adds (numbered from 2 on).
class AtSpiBrowserBounds : public FakeAtSpiDesktopTest {
public:
    void SetUp() override
    {
        if (!desktopAvailable())
            GTEST_SKIP() << "dbus-daemon could not be started";
        ASSERT_TRUE(browser.serveOn(accessibility.address, QStringLiteral("bounds-browser")));
        ASSERT_TRUE(frames.serveOn(accessibility.address, QStringLiteral("bounds-frames")));
        ASSERT_TRUE(serveDesktop(QStringLiteral("bounds"), {rootOf(browser)}));

        FakeAtSpiNode root;
        root.role = boundsRole::application;
        root.children = {ref(boundsPath(1))};
        browser.setNode(boundsRoot, root);
        FakeAtSpiNode frame;
        frame.role = boundsRole::frame;
        frame.states = {boundsState::active, boundsState::showing};
        browser.setNode(boundsPath(1), frame);
    }

    // Adds a node below `parent` (a path number) and returns its number.
    int add(int parent, FakeAtSpiNode node)
    {
        const int n = next++;
        browser.change(boundsPath(parent), [&](FakeAtSpiNode& p) { p.children.push_back(ref(boundsPath(n))); });
        browser.setNode(boundsPath(n), std::move(node));
        return n;
    }
    int add(int parent, quint32 role) { return add(parent, node(role)); }

    FakeAtSpiRef ref(const QString& path) const { return {browser.uniqueName(), QDBusObjectPath(path)}; }

    static FakeAtSpiNode node(quint32 role)
    {
        FakeAtSpiNode node;
        node.role = role;
        return node;
    }
    static FakeAtSpiNode field(const QString& text)
    {
        FakeAtSpiNode node = AtSpiBrowserBounds::node(boundsRole::comboBox);
        node.interfaces = {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("org.a11y.atspi.Text")};
        node.text = text;
        node.states = {boundsState::enabled, boundsState::showing};
        return node;
    }
    static FakeAtSpiNode document(const QString& address)
    {
        FakeAtSpiNode node = AtSpiBrowserBounds::node(boundsRole::documentWeb);
        node.interfaces = {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("org.a11y.atspi.Document")};
        node.documentAttributes = {{QStringLiteral("DocURL"), address}};
        node.states = {boundsState::showing};
        return node;
    }
    // The tab panel with the page in front, then the tool bar with the address field: the page comes
    // first, so a read that went into it would read all of it before finding the field.
    int addPageThenField()
    {
        const int panel = add(1, boundsRole::panel);
        const int page = add(panel, document(boundsPageAddress));
        const int toolBar = add(1, boundsRole::toolBar);
        add(toolBar, field(boundsPageAddress));
        return page;
    }

    void makeFacility(std::chrono::milliseconds callTimeout)
    {
        platform::AtSpiAccessibility::Options options;
        options.callTimeout = callTimeout;
        ax.emplace(session.connect(QStringLiteral("bounds-session")), clock, options);
        const platform::AXValue front =
            ax->copyAttributeValue(ax->applicationElement(QCoreApplication::applicationPid()),
                                   QString::fromLatin1(platform::ax_attribute::focusedWindow))
                .value;
        ASSERT_TRUE(std::holds_alternative<AXElement>(front));
        window = std::get<AXElement>(front);
    }

    void expectFound(const BrowserWatcher::Page& page)
    {
        EXPECT_EQ(page.url, QUrl(boundsPageAddress));
        EXPECT_EQ(page.typed, QUrl(boundsPageAddress));
        EXPECT_TRUE(page.addressBar.has_value());
        EXPECT_TRUE(page.webArea.has_value());
    }

    int next = 2;
    platform::ManualClock clock;
    FakeAtSpiApplication browser;
    // Another process's part of the window (an out-of-process frame of a page).
    FakeAtSpiApplication frames;
    std::optional<platform::AtSpiAccessibility> ax;
    AXElement window;
};

TEST_F(AtSpiBrowserBounds, aPageOfThousandsOfElementsIsNotReadYetItsAddressAndTheFieldAreFound)
{
    const int page = addPageThenField();
    // 40 sections of 100 paragraphs each.
    for (int s = 0; s < 40; ++s) {
        const int section = add(page, boundsRole::section);
        for (int p = 0; p < 100; ++p)
            add(section, boundsRole::paragraph);
    }
    makeFacility(std::chrono::milliseconds(500));

    const int before = browser.calls();
    BrowserWatcher::Page found;
    const BrowserWatcher::ReadOutcome outcome =
        BrowserWatcher::readPage(window, found, boundsRoles, BrowserWatcher::ReadLimits{});
    expectFound(found);
    EXPECT_TRUE(outcome.complete);
    EXPECT_LE(outcome.visited, 6) << "frame, panel, page, tool bar, field";
    EXPECT_LT(browser.calls() - before, 40) << "the page's own 4000 elements are never asked for";

    // The watcher's read remembers it, as any full read that found both.
    BrowserWatcher::PageMemo memo;
    expectFound(BrowserWatcher::readWindow(window, boundsRoles, memo));
    EXPECT_EQ(memo.webArea, found.webArea);
    EXPECT_EQ(memo.field, found.addressBar);
}

TEST_F(AtSpiBrowserBounds, aPageWhoseFramesNeverAnswerCostsTheReadNothing)
{
    const int page = addPageThenField();
    // The page's frames live in another process that has hung.
    FakeAtSpiNode frameDocument = document(QStringLiteral("https://frames.example.org/"));
    frames.setNode(boundsPath(100), frameDocument);
    browser.change(boundsPath(page), [&](FakeAtSpiNode& node) {
        node.children = {{frames.uniqueName(), QDBusObjectPath(boundsPath(100))}};
    });
    frames.setSilent(true);
    makeFacility(std::chrono::milliseconds(1000));

    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        const quint64 before = ax->callsMade();
        BrowserWatcher::PageMemo memo; // a full read each time
        expectFound(BrowserWatcher::readWindow(window, boundsRoles, memo));
        EXPECT_LT(ax->callsMade() - before, 40u) << "the read stopped at the page";
    }
    EXPECT_EQ(frames.calls(), 0) << "no call waited for the hung frames";
}

TEST_F(AtSpiBrowserBounds, aBrowserTooLargeToReadIsReadOnlyUpToItsNodeLimitAndNotRemembered)
{
    // Hundreds of tabs in the tab strip, before the address field and the page.
    const int tabs = add(1, boundsRole::pageTabList);
    for (int t = 0; t < 200; ++t)
        add(tabs, boundsRole::pageTab);
    const int toolBar = add(1, boundsRole::toolBar);
    add(toolBar, field(boundsPageAddress));
    const int panel = add(1, boundsRole::panel);
    add(panel, document(boundsPageAddress));
    makeFacility(std::chrono::milliseconds(500));

    BrowserWatcher::ReadLimits limits;
    limits.maxNodes = 50;
    limits.budget = std::chrono::seconds(30); // only the node limit here
    BrowserWatcher::Page found;
    const BrowserWatcher::ReadOutcome outcome = BrowserWatcher::readPage(window, found, boundsRoles, limits);
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(outcome.visited, 50);
    // Nothing was found, and nothing claims a field was met: the page is unreadable, not allowed.
    EXPECT_FALSE(found.url);
    EXPECT_FALSE(found.typed);
    EXPECT_FALSE(found.hasField);
    EXPECT_FALSE(found.fieldEmpty);

    BrowserWatcher::PageMemo memo;
    const BrowserWatcher::Page again = BrowserWatcher::readWindow(window, boundsRoles, memo, limits);
    EXPECT_FALSE(again.url);
    EXPECT_FALSE(memo.window) << "a read cut short is not remembered";

    // Within larger limits the same browser is read whole, and remembered.
    limits.maxNodes = 5000;
    expectFound(BrowserWatcher::readWindow(window, boundsRoles, memo, limits));
    EXPECT_TRUE(memo.window);
}

TEST_F(AtSpiBrowserBounds, aReadCutShortFallsBackOnlyOnAFieldAndPageStillOnScreen)
{
    const int page = addPageThenField();
    makeFacility(std::chrono::milliseconds(500));
    BrowserWatcher::PageMemo memo;
    expectFound(BrowserWatcher::readWindow(window, boundsRoles, memo));
    ASSERT_TRUE(memo.window);

    // Hundreds of tabs open before the page and the field, and the browser says its tree changed.
    const int tabs = add(1, boundsRole::pageTabList);
    for (int t = 0; t < 200; ++t)
        add(tabs, boundsRole::pageTab);
    browser.change(boundsPath(1), [](FakeAtSpiNode& node) { node.children.move(node.children.size() - 1, 0); });
    const std::optional<quint64> before = ax->structureChanges(window);
    browser.emitEvent(boundsPath(1), QStringLiteral("ChildrenChanged"), QStringLiteral("add"), 0);
    ASSERT_TRUE(eventually([&] { return ax->structureChanges(window) != before; }));

    // The whole read is cut short among the tabs; the page still on screen is what the field and page
    // found before show.
    BrowserWatcher::ReadLimits limits;
    limits.maxNodes = 50;
    limits.budget = std::chrono::seconds(30);
    expectFound(BrowserWatcher::readWindow(window, boundsRoles, memo, limits));
    // Another tab is selected: the remembered page is no longer on screen, and the page is unreadable.
    browser.change(boundsPath(page), [](FakeAtSpiNode& node) { node.states.clear(); });
    const BrowserWatcher::Page unread = BrowserWatcher::readWindow(window, boundsRoles, memo, limits);
    EXPECT_FALSE(unread.url);
    EXPECT_FALSE(unread.typed);
    EXPECT_FALSE(memo.window);
}

TEST_F(AtSpiBrowserBounds, aSlowBrowserIsReadWithinItsTimeBudgetAndOneCallBeyond)
{
    // A part of the window in a process that has hung, before the address field and the page: the
    // first read waits for one call of it at most, and stops when its budget is spent.
    frames.setNode(boundsPath(100), node(boundsRole::panel));
    browser.change(boundsPath(1), [&](FakeAtSpiNode& node) {
        node.children.push_back({frames.uniqueName(), QDBusObjectPath(boundsPath(100))});
    });
    frames.setSilent(true);
    addPageThenField();
    const auto callTimeout = std::chrono::milliseconds(300);
    makeFacility(callTimeout);

    // The budget runs out while the hung part is asked: no call follows it.
    BrowserWatcher::ReadLimits limits;
    limits.budget = callTimeout * 2 / 3;
    QElapsedTimer timer;
    timer.start();
    quint64 before = ax->callsMade();
    BrowserWatcher::Page first;
    const BrowserWatcher::ReadOutcome cut = BrowserWatcher::readPage(window, first, boundsRoles, limits);
    EXPECT_LT(timer.elapsed(), limits.budget.count() + callTimeout.count() + 5000) << "one call beyond at most";
    EXPECT_FALSE(cut.complete);
    EXPECT_FALSE(first.url);
    EXPECT_FALSE(first.typed);
    EXPECT_EQ(frames.calls(), 1);
    EXPECT_LE(ax->callsMade() - before, 4u) << "the window's children, then the hung part";

    // The hung process is now avoided: the next read passes it without a call and finds the page.
    before = ax->callsMade();
    limits.budget = std::chrono::seconds(30); // only the avoidance here
    BrowserWatcher::Page second;
    const BrowserWatcher::ReadOutcome passed = BrowserWatcher::readPage(window, second, boundsRoles, limits);
    expectFound(second);
    EXPECT_EQ(frames.calls(), 1);
    EXPECT_LT(ax->callsMade() - before, 20u);
    EXPECT_FALSE(passed.complete) << "a part of the window was not read";
}

// The simulated accessibility: the same bounds without a bus.
class SimulatedBrowserBounds : public ::testing::Test {
public:
    void SetUp() override
    {
        ax.setTrusted(true);
        const AXElement app = ax.addApplication(pid);
        window = ax.addElement(app, {{"AXRole", QStringLiteral("AXWindow")}});
    }
    AXElement add(const AXElement& parent, const QString& role)
    {
        return ax.addElement(parent, {{"AXRole", role}});
    }
    void addFieldAndPage(const AXElement& pageParent)
    {
        const AXElement toolBar = add(window, QStringLiteral("AXToolbar"));
        ax.addElement(toolBar, {{"AXRole", QStringLiteral("AXTextField")}, {"AXValue", boundsPageAddress}});
        page = ax.addElement(pageParent, {{"AXRole", QStringLiteral("AXWebArea")}, {"AXURL", QUrl(boundsPageAddress)}});
    }

    qint64 pid = 4242;
    platform::NotificationCenter workspaceCenter;
    platform::SimulatedAccessibility ax{workspaceCenter};
    AXElement window;
    AXElement page;
};

TEST_F(SimulatedBrowserBounds, theReadStopsAtItsNodeLimitAndBudgetAndNeverGoesIntoThePage)
{
    const AXElement tabs = add(window, QStringLiteral("AXTabGroup"));
    for (int t = 0; t < 50; ++t)
        add(tabs, QStringLiteral("AXRadioButton"));
    const AXElement panel = add(window, QStringLiteral("AXGroup"));
    addFieldAndPage(panel);
    // Below the page: a field with an address of its own and thousands of paragraphs, none of them read.
    ax.addElement(page, {{"AXRole", QStringLiteral("AXTextField")}, {"AXValue", QStringLiteral("https://other.example/")}});
    for (int p = 0; p < 3000; ++p)
        add(page, QStringLiteral("AXStaticText"));

    const struct {
        const char* name;
        int maxNodes;
        std::chrono::milliseconds budget;
        bool complete;
        int visited;
    } cases[] = {
        // window, tab group, 50 tabs, tool bar, field, panel, page
        {"within the defaults", BrowserWatcher::maxReadNodes, BrowserWatcher::readBudget, true, 56},
        {"the node limit", 20, std::chrono::seconds(30), false, 20},
        {"a spent budget", BrowserWatcher::maxReadNodes, std::chrono::milliseconds(0), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowserWatcher::ReadLimits limits;
        limits.maxNodes = c.maxNodes;
        limits.budget = c.budget;
        BrowserWatcher::Page found;
        const BrowserWatcher::ReadOutcome outcome = BrowserWatcher::readPage(window, found, boundsRoles, limits);
        EXPECT_EQ(outcome.complete, c.complete);
        EXPECT_EQ(outcome.visited, c.visited);
        if (c.complete) {
            EXPECT_EQ(found.url, QUrl(boundsPageAddress));
            EXPECT_EQ(found.typed, QUrl(boundsPageAddress));
        } else {
            EXPECT_FALSE(found.url);
            EXPECT_FALSE(found.typed);
            EXPECT_FALSE(found.hasField);
        }
    }
}

TEST_F(SimulatedBrowserBounds, thePageInFrontIsFoundWhereverItsFieldIs)
{
    // The page first, then the field: the read passes over the page's own elements.
    const AXElement panel = add(window, QStringLiteral("AXGroup"));
    const AXElement hidden = ax.addElement(panel, {{"AXRole", QStringLiteral("AXWebArea")},
                                                   {"AXURL", QUrl(QStringLiteral("https://background.example/"))},
                                                   {"AXShowing", false}});
    for (int p = 0; p < 3000; ++p)
        add(hidden, QStringLiteral("AXStaticText"));
    addFieldAndPage(panel);
    BrowserWatcher::ReadLimits limits;
    limits.maxNodes = 10;
    BrowserWatcher::Page found;
    EXPECT_TRUE(BrowserWatcher::readPage(window, found, boundsRoles, limits).complete);
    EXPECT_EQ(found.url, QUrl(boundsPageAddress));
    EXPECT_EQ(found.typed, QUrl(boundsPageAddress));
    EXPECT_EQ(found.webArea, page);
}

} // namespace
