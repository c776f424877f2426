#include "platform/Accessibility.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

using namespace platform;
namespace attr = platform::ax_attribute;

namespace platform {
void PrintTo(AXError error, std::ostream* os) { *os << toString(error).toStdString(); }
void PrintTo(const AXValue& value, std::ostream* os) { *os << describeAXValue(value).toStdString(); }
} // namespace platform

namespace {

constexpr qint64 pid = 1000;

// A browser-like process: application > window > group > text field, with a focused window.
struct Tree {
    Tree()
    {
        ax.setTrusted(true);
        app = ax.addApplication(pid, {{"AXTitle", QString("Browser")}});
        window = ax.addElement(app, {{"AXRole", QString("AXWindow")}, {"AXTitle", QString("Start")}});
        sheet = ax.addElement(app, {{"AXRole", QString("AXSheet")}});
        group = ax.addElement(window, {{"AXRole", QString("AXGroup")}});
        field = ax.addElement(group, {{"AXRole", QString("AXTextField")}, {"AXValue", QString("example.com")},
                                      {"AXFocused", false}});
        ax.setAttribute(app, attr::focusedWindow, window);
        ax.setFrame(window, QRectF(10, 20, 800, 600));
    }

    AXValue read(const AXElement& element, const QString& name) const
    {
        const AXAttributeResult result = ax.copyAttributeValue(element, name);
        EXPECT_TRUE(result.ok()) << name.toStdString() << ": " << toString(result.error).toStdString();
        return result.value;
    }
    AXError error(const AXElement& element, const QString& name) const
    {
        return ax.copyAttributeValue(element, name).error;
    }

    NotificationCenter workspaceCenter;
    SimulatedAccessibility ax{workspaceCenter};
    AXElement app, window, sheet, group, field;
};

} // namespace

TEST(SimulatedAccessibility, TrustStartsOffAndOnlyAnUntrustedQueryWithPromptOffersThePrompt)
{
    NotificationCenter center;
    SimulatedAccessibility ax(center);
    EXPECT_FALSE(ax.isProcessTrusted());
    EXPECT_EQ(ax.promptCount(), 0);
    EXPECT_FALSE(ax.isProcessTrustedWithPrompt());
    EXPECT_EQ(ax.promptCount(), 1);

    ax.setTrusted(true);
    EXPECT_TRUE(ax.isProcessTrusted());
    EXPECT_TRUE(ax.isProcessTrustedWithPrompt());
    EXPECT_EQ(ax.promptCount(), 1);
}

TEST(SimulatedAccessibility, ReadsStoredAndDerivedAttributes)
{
    Tree t;
    EXPECT_EQ(t.ax.applicationElement(pid), t.app);
    EXPECT_EQ(t.app.processIdentifier(), pid);
    EXPECT_EQ(t.read(t.app, "AXRole"), AXValue(QString("AXApplication")));
    EXPECT_EQ(t.read(t.app, "AXTitle"), AXValue(QString("Browser")));
    EXPECT_EQ(t.read(t.app, "AXFocusedWindow"), AXValue(t.window));
    EXPECT_EQ(t.read(t.app, "AXChildren"), AXValue(QList<AXElement>{t.window, t.sheet}));
    EXPECT_EQ(t.read(t.app, "AXWindows"), AXValue(QList<AXElement>{t.window})); // the sheet is no window
    EXPECT_EQ(t.read(t.field, "AXChildren"), AXValue(QList<AXElement>{}));
    EXPECT_EQ(t.read(t.field, "AXParent"), AXValue(t.group));
    EXPECT_EQ(t.read(t.window, "AXPosition"), AXValue(QPointF(10, 20)));
    EXPECT_EQ(t.read(t.window, "AXSize"), AXValue(QSizeF(800, 600)));
    EXPECT_EQ(t.read(t.field, "AXFocused"), AXValue(false));

    // A value set under a derived name replaces the derived one.
    t.ax.setAttribute(t.app, "AXWindows", QList<AXElement>{t.sheet, t.window});
    EXPECT_EQ(t.read(t.app, "AXWindows"), AXValue(QList<AXElement>{t.sheet, t.window}));
}

TEST(SimulatedAccessibility, FailedReadsNameTheirCause)
{
    Tree t;
    NotificationCenter otherCenter;
    SimulatedAccessibility other(otherCenter);
    other.setTrusted(true);
    const AXElement foreign = other.addApplication(pid);
    t.ax.setAttribute(t.group, "AXDescription", std::monostate{});
    const AXElement gone = t.ax.addElement(t.group);
    t.ax.setAttribute(t.group, "AXFocusedUIElement", gone);
    t.ax.setAttribute(t.group, "AXSelectedChildren", QList<AXElement>{gone, t.field});
    ASSERT_TRUE(t.ax.removeElement(gone));

    const struct {
        const char* what;
        AXElement element;
        QString attribute;
        AXError expected;
    } cases[] = {
        {"missing attribute", t.field, "AXURL", AXError::attributeUnsupported},
        {"the application has no parent", t.app, "AXParent", AXError::attributeUnsupported},
        {"windows only on the application", t.window, "AXWindows", AXError::attributeUnsupported},
        {"attribute holding nothing", t.group, "AXDescription", AXError::noValue},
        {"element attribute of a destroyed element", t.group, "AXFocusedUIElement", AXError::noValue},
        {"destroyed element", gone, "AXRole", AXError::invalidElement},
        {"null handle", AXElement(), "AXRole", AXError::invalidElement},
        {"another facility's handle", foreign, "AXRole", AXError::invalidElement},
        {"a process without accessibility", t.ax.applicationElement(pid + 1), "AXRole", AXError::cannotComplete},
        {"a stale element of a process without accessibility", AXElement(&t.ax, pid + 1, t.field.token()), "AXRole",
         AXError::invalidElement},
    };
    for (const auto& c : cases) {
        const AXAttributeResult result = t.ax.copyAttributeValue(c.element, c.attribute);
        EXPECT_EQ(result.error, c.expected) << c.what;
        EXPECT_TRUE(std::holds_alternative<std::monostate>(result.value)) << c.what;
    }
    // Lists leave destroyed elements out.
    EXPECT_EQ(t.read(t.group, "AXSelectedChildren"), AXValue(QList<AXElement>{t.field}));

    t.ax.setTrusted(false);
    EXPECT_EQ(t.error(t.app, "AXRole"), AXError::apiDisabled);
    EXPECT_EQ(t.error(t.ax.applicationElement(pid + 1), "AXRole"), AXError::apiDisabled);
}

TEST(SimulatedAccessibility, RemovingAnElementTakesItsSubtreeAndLeavesItsParent)
{
    Tree t;
    ASSERT_TRUE(t.ax.removeElement(t.group));
    EXPECT_FALSE(t.ax.contains(t.group));
    EXPECT_FALSE(t.ax.contains(t.field));
    EXPECT_EQ(t.error(t.field, "AXValue"), AXError::invalidElement);
    EXPECT_EQ(t.read(t.window, "AXChildren"), AXValue(QList<AXElement>{}));
    EXPECT_FALSE(t.ax.removeElement(t.group));
    EXPECT_TRUE(t.ax.addElement(t.field).isNull());
    EXPECT_FALSE(t.ax.setAttribute(t.field, "AXValue", QString("x")));

    // Tokens are never reused: a new element does not revive an old handle.
    const AXElement fresh = t.ax.addElement(t.window);
    EXPECT_NE(fresh, t.group);
    EXPECT_FALSE(t.ax.contains(t.group));
}

TEST(SimulatedAccessibility, TerminationTakesTheApplicationsTreeAway)
{
    TestPlatform t;
    SimulatedAccessibility& ax = t->simulatedAccessibility();
    ax.setTrusted(true);
    const qint64 browser = t->simulatedWorkspace().launch({"com.apple.Safari", "Safari"});
    const qint64 other = t->simulatedWorkspace().launch({"com.apple.TextEdit", "TextEdit"});
    const AXElement app = ax.addApplication(browser);
    const AXElement window = ax.addElement(app, {{"AXRole", QString("AXWindow")}});
    const AXElement otherApp = ax.addApplication(other);

    ASSERT_TRUE(t->simulatedWorkspace().quit(browser));
    EXPECT_EQ(ax.copyAttributeValue(app, "AXRole").error, AXError::cannotComplete);
    EXPECT_EQ(ax.copyAttributeValue(window, "AXRole").error, AXError::invalidElement);
    EXPECT_TRUE(ax.copyAttributeValue(otherApp, "AXRole").ok());
}

TEST(SimulatedAccessibility, WritesChangeOnlySettableAttributesToAValueOfTheSameKind)
{
    Tree t;
    t.ax.setAttribute(t.field, "AXValue", QString("example.com"), SimulatedAccessibility::Settable::yes);
    t.ax.setAttribute(t.app, "AXManualAccessibility", std::monostate{}, SimulatedAccessibility::Settable::yes);

    const struct {
        AXElement element;
        QString attribute;
        AXValue value;
        AXError expected;
    } cases[] = {
        {t.field, "AXValue", QString("https://blocked.example/"), AXError::success},
        {t.field, "AXValue", true, AXError::illegalArgument},
        {t.field, "AXRole", QString("AXButton"), AXError::notSettable},
        {t.field, "AXChildren", QList<AXElement>{}, AXError::notSettable},
        {t.field, "AXEnabled", true, AXError::attributeUnsupported},
        {t.app, "AXManualAccessibility", true, AXError::success}, // held nothing: any kind
        {t.ax.applicationElement(pid + 1), "AXManualAccessibility", true, AXError::cannotComplete},
    };
    QStringList expectedRequests;
    for (const auto& c : cases) {
        EXPECT_EQ(t.ax.setAttributeValue(c.element, c.attribute, c.value), c.expected) << c.attribute.toStdString();
        expectedRequests << QStringLiteral("set %1:%2 %3 %4")
                                .arg(c.element.processIdentifier())
                                .arg(c.element.token())
                                .arg(c.attribute, describeAXValue(c.value));
    }
    EXPECT_EQ(t.read(t.field, "AXValue"), AXValue(QString("https://blocked.example/")));
    EXPECT_EQ(t.read(t.field, "AXRole"), AXValue(QString("AXTextField")));
    EXPECT_EQ(t.read(t.app, "AXManualAccessibility"), AXValue(true));

    t.ax.setTrusted(false);
    EXPECT_EQ(t.ax.setAttributeValue(t.field, "AXValue", QString("x")), AXError::apiDisabled);
    expectedRequests << QStringLiteral("set %1:%2 AXValue \"x\"").arg(pid).arg(t.field.token());
    EXPECT_EQ(t.ax.requests(), expectedRequests); // every attempt, failed ones too
}

TEST(SimulatedAccessibility, DescribesValuesForRequestRecords)
{
    NotificationCenter center;
    SimulatedAccessibility ax(center);
    const AXElement app = ax.applicationElement(7);
    const struct {
        AXValue value;
        const char* expected;
    } cases[] = {
        {std::monostate{}, "none"},
        {true, "true"},
        {12.5, "12.5"},
        {QString("a b"), "\"a b\""},
        {QUrl("https://x.test/p"), "<https://x.test/p>"},
        {app, "7:0"},
        {QList<AXElement>{app, AXElement()}, "[7:0, null]"},
        {QPointF(1, 2), "(1, 2)"},
        {QSizeF(3, 4), "3 x 4"},
        {QRectF(1, 2, 3, 4), "(1, 2) 3 x 4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describeAXValue(c.value), QString(c.expected));
}
