/*
 * Checks the typed attribute readers, the frame reader and the wake call against a simulated
 * accessibility tree held in memory. Each test builds its own small application, stores attributes
 * through the simulator and reads them back through element handles alone. The readers answer with
 * an optional, and the tests hold them to one rule: a missing attribute, a value of another kind
 * and a failed call all give none.
 */
#include "watchers/AXHelpers.h"

#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The tests also use the next two numbers, for applications that are added later or not at all.
constexpr qint64 pid = 2000;

// One trusted application with two children, of which only the first has the window role. That
// difference is what separates its list of windows from its list of children.
struct SimulatedApp {
    SimulatedApp()
    {
        ax.setTrusted(true);
        app = ax.addApplication(pid);
        window = ax.addElement(app, {{"AXRole", QString("AXWindow")}});
        other = ax.addElement(app);
    }

    // Declared before the simulator, which is constructed with it.
    NotificationCenter workspaceCenter;
    SimulatedAccessibility ax{workspaceCenter};
    AXElement app, window, other;
};

// Which helpers gave a value for the attribute "AXTest".
QStringList readersWithAValue(const AXElement& element)
{
    // Puts every reader to the same attribute. Names are added in a fixed order, and an expected
    // list with several names would have to follow it.
    QStringList found;
    if (axStringAttribute(element, "AXTest"))
        found << "string";
    if (axURLAttribute(element, "AXTest"))
        found << "url";
    // Tests whether the optional holds something, not the Boolean inside, so a stored false still
    // counts as read. Empty text counts as a string in the same way.
    if (axBoolAttribute(element, "AXTest"))
        found << "bool";
    if (axElementsAttribute(element, "AXTest"))
        found << "elements";
    if (axElementAttribute(element, "AXTest"))
        found << "element";
    if (axGeometryAttribute<QPointF>(element, "AXTest"))
        found << "point";
    if (axGeometryAttribute<QSizeF>(element, "AXTest"))
        found << "size";
    if (axGeometryAttribute<QRectF>(element, "AXTest"))
        found << "rect";
    return found;
}

} // namespace

TEST(AXHelpers, EachReaderTakesOnlyItsOwnKindOfValue)
{
    SimulatedApp f;
    // A plain number and an empty value have no reader of their own, so their lists are empty. An
    // empty list of elements is still a value and differs from a missing one.
    const struct {
        const char* what;
        AXValue value;
        QStringList readers;
    } cases[] = {
        {"text", QString("AXTextField"), {"string"}},
        {"empty text", QString(), {"string"}},
        {"a number", 1.0, {}},
        {"a Boolean", false, {"bool"}},
        {"an address", QUrl("https://example.com/"), {"url"}},
        {"an element", f.window, {"element"}},
        {"a list of elements", QList<AXElement>{f.window, f.other}, {"elements"}},
        {"an empty list", QList<AXElement>{}, {"elements"}},
        {"a point", QPointF(1, 2), {"point"}},
        {"a size", QSizeF(3, 4), {"size"}},
        {"a rectangle", QRectF(1, 2, 3, 4), {"rect"}},
        {"nothing", std::monostate{}, {}},
    };
    for (const auto& c : cases) {
        // All cases overwrite one attribute on one element, so each also shows that nothing of the
        // previous kind lingers.
        ASSERT_TRUE(f.ax.setAttribute(f.window, "AXTest", c.value));
        EXPECT_EQ(readersWithAValue(f.window), c.readers) << c.what;
    }
    EXPECT_EQ(readersWithAValue(f.other), QStringList()) << "missing attribute";
}

TEST(AXHelpers, ReadersGiveTheValues)
{
    SimulatedApp f;
    f.ax.setAttribute(f.window, "AXTitle", QString("Inbox"));
    f.ax.setAttribute(f.window, "AXURL", QUrl("https://mail.example/inbox"));
    f.ax.setAttribute(f.window, "AXFocused", true);
    // Set by hand, unlike the children and windows read below, which the simulator derives from
    // the elements added to the application.
    f.ax.setAttribute(f.app, "AXFocusedWindow", f.window);

    EXPECT_EQ(axStringAttribute(f.window, "AXTitle"), QString("Inbox"));
    EXPECT_EQ(axURLAttribute(f.window, "AXURL"), QUrl("https://mail.example/inbox"));
    EXPECT_EQ(axBoolAttribute(f.window, "AXFocused"), true);
    EXPECT_EQ(axElementAttribute(f.app, "AXFocusedWindow"), f.window);
    EXPECT_EQ(axElementsAttribute(f.app, "AXChildren"), (QList<AXElement>{f.window, f.other}));
    // The second child is left out because it was added without a role.
    EXPECT_EQ(axElementsAttribute(f.app, "AXWindows"), QList<AXElement>{f.window});
}

TEST(AXHelpers, EveryFailedCallGivesNone)
{
    SimulatedApp f;
    f.ax.setAttribute(f.window, "AXTitle", QString("Inbox"));
    f.ax.setFrame(f.window, QRectF(0, 0, 100, 100));
    // The handle is kept after its element is removed. It had a title, so the reading below fails
    // for the removal and not for want of the attribute.
    const AXElement gone = f.ax.addElement(f.window, {{"AXTitle", QString("Tab")}});
    ASSERT_TRUE(f.ax.removeElement(gone));

    EXPECT_EQ(axStringAttribute(gone, "AXTitle"), std::nullopt);
    EXPECT_EQ(axStringAttribute(AXElement(), "AXTitle"), std::nullopt);
    // No application was added under this number, yet a handle for it can still be asked for.
    EXPECT_EQ(axElementsAttribute(f.ax.applicationElement(pid + 1), "AXChildren"), std::nullopt);

    // Comes last because it affects all later readings. The title, children and frame are all in
    // place, so only the missing trust can make these fail.
    f.ax.setTrusted(false);
    EXPECT_EQ(axStringAttribute(f.window, "AXTitle"), std::nullopt);
    EXPECT_EQ(axElementsAttribute(f.app, "AXChildren"), std::nullopt);
    EXPECT_EQ(axFrame(f.window), std::nullopt);
}

TEST(AXHelpers, FrameNeedsAPositionAndASizeOfPositiveWidth)
{
    SimulatedApp f;
    // An empty optional for the table: the loop then leaves that attribute unset instead of
    // storing an empty value.
    const std::optional<AXValue> absent;
    // Only the width decides: 10 by 0 gives a frame, 0 by 10 does not. A negative origin is
    // accepted, as for a screen to the left of the first.
    const struct {
        const char* what;
        std::optional<AXValue> position;
        std::optional<AXValue> size;
        std::optional<QRectF> expected;
    } cases[] = {
        {"top-left origin, y downwards", QPointF(40, 25), QSizeF(800, 600), QRectF(40, 25, 800, 600)},
        {"on a screen left of the first", QPointF(-1440, 0), QSizeF(300, 200), QRectF(-1440, 0, 300, 200)},
        {"height 0 is accepted", QPointF(0, 0), QSizeF(10, 0), QRectF(0, 0, 10, 0)},
        {"width 0", QPointF(0, 0), QSizeF(0, 10), std::nullopt},
        {"negative width", QPointF(0, 0), QSizeF(-5, 10), std::nullopt},
        {"no position", absent, QSizeF(10, 10), std::nullopt},
        {"no size", QPointF(0, 0), absent, std::nullopt},
        {"position of another kind", QSizeF(1, 1), QSizeF(10, 10), std::nullopt},
        {"size of another kind", QPointF(0, 0), QPointF(10, 10), std::nullopt},
    };
    for (const auto& c : cases) {
        // A new element for each case, so that a position or size from an earlier row cannot fill
        // in for a missing one.
        const AXElement element = f.ax.addElement(f.window);
        if (c.position)
            f.ax.setAttribute(element, "AXPosition", *c.position);
        if (c.size)
            f.ax.setAttribute(element, "AXSize", *c.size);
        EXPECT_EQ(axFrame(element), c.expected) << c.what;
    }
}

TEST(AXHelpers, WakeSetsBothSwitchesInOrderAndIgnoresFailures)
{
    SimulatedApp f;
    // Both switches exist, are off and can be written, so reading true afterwards shows that the
    // call turned them on.
    f.ax.setAttribute(f.app, "AXEnhancedUserInterface", false, SimulatedAccessibility::Settable::yes);
    f.ax.setAttribute(f.app, "AXManualAccessibility", false, SimulatedAccessibility::Settable::yes);

    wakeAccessibility(f.ax, pid);
    EXPECT_EQ(axBoolAttribute(f.app, "AXEnhancedUserInterface"), true);
    EXPECT_EQ(axBoolAttribute(f.app, "AXManualAccessibility"), true);

    // An application without the switches, one without accessibility, and no trust: still both tried.
    const AXElement plain = f.ax.addApplication(pid + 1);
    wakeAccessibility(f.ax, pid + 1);
    wakeAccessibility(f.ax, pid + 2);
    // Repeats the first call without trust; its two requests must still appear in the log.
    f.ax.setTrusted(false);
    wakeAccessibility(f.ax, pid);
    EXPECT_EQ(axBoolAttribute(plain, "AXManualAccessibility"), std::nullopt);

    QStringList expected;
    // The four calls in the order made, 2000, 2001, 2002 and 2000 again, with two lines each:
    // eight in all.
    for (qint64 p : {pid, pid + 1, pid + 2, pid}) {
        expected << QStringLiteral("set %1:0 AXEnhancedUserInterface true").arg(p)
                 << QStringLiteral("set %1:0 AXManualAccessibility true").arg(p);
    }
    // The whole log is compared, so a swapped pair, or a second switch skipped after the first one
    // failed, would show. The Boolean readings above leave no entry in it.
    EXPECT_EQ(f.ax.requests(), expected);
}
