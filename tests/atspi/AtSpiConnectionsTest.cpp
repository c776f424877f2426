// The connections on the accessibility bus as the AT-SPI2 facility follows them: the registry's
// announcements are told from an application's own by the registry's unique name, and what is kept of
// an application is forgotten when it leaves the bus.
#include "platform/AtSpiAccessibility.h"

#include "atspi/FakeAtSpi.h"
#include "support/Eventually.h"
#include "support/PrivateBus.h"

#include "platform/Clock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::AXElement;
namespace connectionsRole = platform::atspi::role;
namespace connectionsState = platform::atspi::state;

const QString connectionsRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString connectionsWindow = QStringLiteral("/org/a11y/atspi/accessible/1");

class AtSpiConnections : public FakeAtSpiDesktopTest {
public:
    void SetUp() override
    {
        if (!desktopAvailable())
            GTEST_SKIP() << "dbus-daemon could not be started";
        ASSERT_TRUE(app.serveOn(accessibility.address, QStringLiteral("connections-app")));
        serveApplication(app);
        ASSERT_TRUE(serveDesktop(QStringLiteral("connections"), {rootOf(app)}));
        ax.emplace(session.connect(QStringLiteral("connections-session")), clock,
                   platform::AtSpiAccessibility::Options{});
    }

    static void serveApplication(FakeAtSpiApplication& application)
    {
        FakeAtSpiNode root;
        root.role = connectionsRole::application;
        root.children = {{application.uniqueName(), QDBusObjectPath(connectionsWindow)}};
        application.setNode(connectionsRoot, root);
        FakeAtSpiNode window;
        window.role = connectionsRole::frame;
        window.states = {connectionsState::active, connectionsState::showing};
        application.setNode(connectionsWindow, window);
    }

    // Reads the application element's role: the facility finds the application's connection first.
    void readApplication()
    {
        EXPECT_EQ(ax->copyAttributeValue(ax->applicationElement(QCoreApplication::applicationPid()),
                                         QString::fromLatin1(platform::ax_attribute::role))
                      .value,
                  platform::AXValue(QStringLiteral("AXApplication")));
    }

    // The application announces a change of its children at `path`; waits until the facility took it in.
    void announceFromApplication(const QString& path)
    {
        const AXElement window = std::get<AXElement>(
            ax->copyAttributeValue(ax->applicationElement(QCoreApplication::applicationPid()),
                                   QString::fromLatin1(platform::ax_attribute::focusedWindow))
                .value);
        const std::optional<quint64> before = ax->structureChanges(window);
        app.emitEvent(path, QStringLiteral("ChildrenChanged"), QStringLiteral("add"), 0);
        ASSERT_TRUE(eventually([&] { return ax->structureChanges(window) != before; }));
    }

    // A registry announces that an application came; true once the facility lists the applications
    // again (asks `registry` for them).
    bool relistedAfterAnnouncing(FakeAtSpiApplication& announcing)
    {
        const int before = announcing.calls();
        announcing.emitEvent(connectionsRoot, QStringLiteral("ChildrenChanged"), QStringLiteral("add"), 0);
        return eventually([&] {
            readApplication();
            return announcing.calls() > before;
        });
    }

    platform::ManualClock clock;
    FakeAtSpiApplication app;
    std::optional<platform::AtSpiAccessibility> ax;
};

TEST_F(AtSpiConnections, onlyTheRegistrysAnnouncementMakesTheApplicationsBeListedAgain)
{
    readApplication();
    // The list of applications, and the events asked for when the bus was reached.
    ASSERT_TRUE(eventually([&] { return registry.calls() >= 5; }));
    const int listed = registry.calls();
    readApplication();
    EXPECT_EQ(registry.calls(), listed) << "the list of applications is kept";

    // A window opened: the application's own root announces it. That is no new application.
    announceFromApplication(connectionsRoot);
    readApplication();
    EXPECT_EQ(registry.calls(), listed);

    // The registry announces an application that came: the list is asked for again.
    EXPECT_TRUE(relistedAfterAnnouncing(registry));
}

TEST_F(AtSpiConnections, whatIsKeptOfAnApplicationGoesWhenItLeavesTheBus)
{
    readApplication();
    const int kept = ax->rememberedConnections();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto passing = std::make_unique<FakeAtSpiApplication>();
        ASSERT_TRUE(passing->serveOn(accessibility.address, QStringLiteral("connections-passing-%1").arg(round)));
        serveApplication(*passing);
        // It announces changes of its shape and takes the focus, as any application does.
        passing->emitEvent(connectionsWindow, QStringLiteral("ChildrenChanged"), QStringLiteral("add"), 0);
        passing->emitEvent(connectionsWindow, QStringLiteral("StateChanged"), QStringLiteral("focused"), 1);
        ASSERT_TRUE(eventually([&] { return ax->rememberedConnections() == kept + 1; }));
        passing.reset(); // it quits
        EXPECT_TRUE(eventually([&] { return ax->rememberedConnections() == kept; }));
    }
    // The application that stays is still read.
    readApplication();
}

TEST_F(AtSpiConnections, anApplicationIsWokenOnceWhileItStaysOnTheBus)
{
    readApplication();
    const int kept = ax->rememberedConnections();
    const QString wake = QString::fromLatin1(platform::ax_attribute::manualAccessibility);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto passing = std::make_unique<FakeAtSpiApplication>();
        ASSERT_TRUE(passing->serveOn(accessibility.address, QStringLiteral("connections-woken-%1").arg(round)));
        serveApplication(*passing);
        const FakeAtSpiRef listed{passing->uniqueName(), QDBusObjectPath(connectionsRoot)};
        registry.change(connectionsRoot, [&](FakeAtSpiNode& desktop) { desktop.children.push_back(listed); });
        std::optional<AXElement> focused;
        ax->setEventObserver([&](const platform::AtSpiEvent& event) {
            if (event.kind == platform::AtSpiEvent::Kind::focus)
                focused = event.element;
        });
        passing->emitEvent(connectionsWindow, QStringLiteral("StateChanged"), QStringLiteral("focused"), 1);
        ASSERT_TRUE(eventually([&] { return focused.has_value(); }));

        // Woken on every scan, it is asked once.
        const int before = passing->calls();
        for (int scan = 0; scan < 3; ++scan)
            EXPECT_EQ(ax->setAttributeValue(*focused, wake, true), platform::AXError::success);
        EXPECT_EQ(passing->calls(), before + 1);

        // It quits: that it was woken is forgotten with the rest.
        ax->setEventObserver({});
        registry.change(connectionsRoot, [&](FakeAtSpiNode& desktop) {
            desktop.children.removeIf([&](const FakeAtSpiRef& child) { return child.bus == listed.bus; });
        });
        passing.reset();
        EXPECT_TRUE(eventually([&] { return ax->rememberedConnections() == kept; }));
    }
}

TEST_F(AtSpiConnections, aRegistryThatStartsAgainIsFollowed)
{
    readApplication();
    // The registry ends and another takes its name; the applications are listed by the new one.
    registry.connection().unregisterService(QStringLiteral("org.a11y.atspi.Registry"));
    FakeAtSpiApplication second;
    ASSERT_TRUE(second.serveOn(accessibility.address, QStringLiteral("connections-registry-2"),
                               QStringLiteral("org.a11y.atspi.Registry")));
    FakeAtSpiNode desktop;
    desktop.role = 14; // desktop frame
    desktop.children = {{app.uniqueName(), QDBusObjectPath(connectionsRoot)}};
    second.setNode(connectionsRoot, desktop);
    // The bus hands this process the change of the name before the application's announcement.
    announceFromApplication(connectionsWindow);
    readApplication();
    const int listed = second.calls();
    EXPECT_GT(listed, 0);
    announceFromApplication(connectionsRoot);
    readApplication();
    EXPECT_EQ(second.calls(), listed);
    // The new registry's announcements are the registry's.
    EXPECT_TRUE(relistedAfterAnnouncing(second));
}

} // namespace
