#include "watchers/WhatsAppUpdatesGuard.h"

#include "AppGuardTestSupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace std::chrono_literals;

namespace {

const QString whatsApp = QStringLiteral("net.whatsapp.WhatsApp");
const QRectF whatsAppFrame(200, 100, 1200, 900);
const QRectF chatsFrame(210, 160, 40, 40);
const QString explore = QStringLiteral("updates_tab_channels_header_explore_button");

// An element `levels` below `parent` (the parent itself for 0), with plain groups in between.
AXElement below(SimulatedAccessibility& ax, AXElement parent, int levels)
{
    for (int i = 0; i < levels; ++i)
        parent = ax.addElement(parent, {{"AXRole", QStringLiteral("AXGroup")}});
    return parent;
}

// WhatsApp in front with its focused window, a sidebar holding the Chats button, and the guard (not
// started).
struct WhatsAppFixture : GuardWorld {
    explicit WhatsAppFixture(const QString& bundleID = whatsApp)
    {
        setUserGuard(WhatsAppUpdatesRuzav::guard, true);
        pid = bringUp(bundleID, QStringLiteral("WhatsApp"));
        app = ax().addApplication(pid);
        window = ax().addElement(app, {{"AXRole", QStringLiteral("AXWindow")}});
        ax().setFrame(window, whatsAppFrame);
        ax().setAttribute(app, "AXFocusedWindow", window);
        chats = ax().addElement(below(ax(), window, 2), {{"AXIdentifier", QStringLiteral("SidebarButton_Chats")}});
        ax().setFrame(chats, chatsFrame);
        guard = std::make_unique<WhatsAppUpdatesRuzav>(services());
    }

    SimulatedAccessibility& ax() { return t->simulatedAccessibility(); }
    // Puts an element with `identifier` at `depth` below the window (the window is at depth 0).
    void mark(const QString& identifier, int depth)
    {
        ax().addElement(below(ax(), window, depth - 1), {{"AXIdentifier", identifier}});
    }
    QList<SyntheticEvent> clicks()
    {
        QList<SyntheticEvent> found;
        for (const auto& event : t->simulatedSyntheticEvents().events())
            if (event.kind == SyntheticEvent::Kind::mouseClick)
                found << event;
        return found;
    }

    qint64 pid = 0;
    AXElement app, window, chats;
    std::unique_ptr<WhatsAppUpdatesRuzav> guard;
};

} // namespace

TEST(WhatsAppUpdatesGuard, ClicksChatsAndShieldsTheWindowAfterItSettles)
{
    WhatsAppFixture f;
    f.mark(explore, 6);
    f.guard->start();
    ASSERT_EQ(f.t->simulatedSyntheticEvents().events().size(), 1); // one click, no key
    EXPECT_EQ(f.clicks().first().point, chatsFrame.center());
    const QDateTime acted = f.t.clock().now();

    expectShieldAfterSettling(f, acted, QStringLiteral("WhatsApp Updates"), BlockReason::whatsappStatus, whatsAppFrame);
}

TEST(WhatsAppUpdatesGuard, WithoutAReadableChatsButtonClosesTheWindowAndShieldsAtOnce)
{
    const struct {
        const char* what;
        std::function<void(WhatsAppFixture&)> spoil;
    } cases[] = {
        {"no button", [](WhatsAppFixture& f) { f.ax().removeElement(f.chats); }},
        {"no size", [](WhatsAppFixture& f) { f.ax().removeAttribute(f.chats, "AXSize"); }},
        {"no height", [](WhatsAppFixture& f) { f.ax().setFrame(f.chats, QRectF(210, 160, 40, 0)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WhatsAppFixture f;
        c.spoil(f);
        f.mark(QStringLiteral("Newsletter_StatusOptions"), 3);
        f.guard->start();
        EXPECT_TRUE(f.clicks().isEmpty());
        EXPECT_EQ(f.keyPresses(f.pid),
                  (QList<SyntheticEvent>{{SyntheticEvent::Kind::keyDown, f.pid, keys::w, commandFlag, {}}}));
        ASSERT_EQ(f.shield.shown.size(), 1);
        EXPECT_EQ(f.shield.shown.first().at, f.t.clock().now());
        EXPECT_EQ(f.shield.shown.first().frame, whatsAppFrame);
    }
}

TEST(WhatsAppUpdatesGuard, LooksForTheMarkersDownToDepthTwentyThree)
{
    const struct {
        const char* identifier;
        int depth;
        bool acts;
    } cases[] = {
        {"updates_tab_channels_header_explore_button", 23, true},
        {"updates_tab_channels_header_explore_button", 24, false},
        {"Newsletter_StatusOptions", 1, true},
        {"Newsletter_StatusOptionsX", 1, false},
        {"SidebarButton_Chats", 1, false}, // the Chats screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        WhatsAppFixture f;
        f.mark(QString::fromLatin1(c.identifier), c.depth);
        f.guard->start();
        f.t.clock().advance(1s);
        EXPECT_EQ(f.clicks().size(), c.acts ? 1 : 0);
        EXPECT_EQ(f.shield.shown.size(), c.acts ? 1 : 0);
    }

    // The same depth limit for the button search.
    WhatsAppFixture f;
    const AXElement deep = f.ax().addElement(below(f.ax(), f.window, 22), {{"AXIdentifier", QStringLiteral("deep")}});
    const AXElement deeper = f.ax().addElement(deep, {{"AXIdentifier", QStringLiteral("deeper")}});
    EXPECT_EQ(findElementByIdentifier(f.window, QStringLiteral("deep")), deep);
    EXPECT_EQ(findElementByIdentifier(f.window, QStringLiteral("deeper")), std::nullopt);
    EXPECT_EQ(findElementByIdentifier(deep, QStringLiteral("deeper")), deeper);
    EXPECT_EQ(findElementByIdentifier(f.window, QStringLiteral("SidebarButton_Chats")), f.chats);
}

TEST(WhatsAppUpdatesGuard, ActsAtMostOnceEveryTwoSecondsAndWatchesOnlyTheStoreApp)
{
    WhatsAppFixture f;
    f.mark(explore, 4); // the click leaves the screen as it was
    f.guard->start();
    const struct {
        std::chrono::milliseconds by;
        int clicks;
    } steps[] = {{500ms, 1}, {1000ms, 1}, {500ms, 2}, {1500ms, 2}, {500ms, 3}};
    for (const auto& s : steps) {
        f.t.clock().advance(s.by);
        EXPECT_EQ(f.clicks().size(), s.clicks);
    }

    // The other WhatsApp build is the risky-word guard's alone.
    WhatsAppFixture other(QStringLiteral("desktop.WhatsApp"));
    other.mark(explore, 4);
    other.guard->start();
    other.t.clock().advance(2s);
    EXPECT_FALSE(other.guard->isArmed());
    EXPECT_TRUE(other.t->simulatedSyntheticEvents().events().isEmpty());
}

TEST(WhatsAppUpdatesGuard, SelectedToggleDescriptionNamesTheUpdatesTab)
{
    TestPlatform t;
    t->simulatedAccessibility().setTrusted(true);
    auto& ax = t->simulatedAccessibility();
    const AXElement window = ax.addElement(ax.addApplication(9), {{"AXRole", QStringLiteral("AXWindow")}});
    const auto toggle = [&](AXElement parent, const QString& description, double value) {
        return ax.addElement(parent, {{"AXSubrole", QStringLiteral("AXToggleButton")},
                                      {"AXDescription", description},
                                      {"AXValue", value}});
    };
    EXPECT_EQ(selectedToggleDescription(window), std::nullopt);

    const AXElement tabs = below(ax, window, 2);
    toggle(tabs, QStringLiteral("Chats"), 0);
    toggle(tabs, QString(), 1); // selected, without a description
    const AXElement channels = toggle(tabs, QStringLiteral("Channels"), 1);
    EXPECT_EQ(selectedToggleDescription(window), QStringLiteral("Channels"));
    EXPECT_TRUE(whatsAppStatusTabLabels().contains(QStringLiteral("Channels")));
    EXPECT_FALSE(whatsAppStatusTabLabels().contains(QStringLiteral("Chats")));
    EXPECT_FALSE(whatsAppStatusTabLabels().contains(QStringLiteral("channels")));
    EXPECT_EQ(whatsAppStatusTabLabels().size(), 22);

    // Tab buttons are found at depth 29 and not at depth 30.
    ax.removeElement(channels);
    const AXElement at28 = below(ax, window, 28);
    const AXElement at29 = toggle(at28, QStringLiteral("Status"), 1);
    EXPECT_EQ(selectedToggleDescription(window), QStringLiteral("Status"));
    ax.removeElement(at29);
    toggle(below(ax, at28, 1), QStringLiteral("Status"), 1);
    EXPECT_EQ(selectedToggleDescription(window), std::nullopt);
}
