// Other applications' accessibility over AT-SPI2: fake applications on a private accessibility bus
// (read, written, watched; one that never answers), the trust switch, and a real Qt program read through
// the desktop's own registry.
#include "platform/AtSpiAccessibility.h"

#include "atspi/FakeAtSpi.h"
#include "support/Eventually.h"
#include "support/PrivateBus.h"
#include "support/TestPlatform.h"

#include "platform/MemoryKeychain.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::AtSpiAccessibility;
using platform::AXElement;
using platform::AXError;
using platform::AXValue;
namespace role = platform::atspi::role;
namespace state = platform::atspi::state;

// Numbered objects are this prefix plus a digit, so objectPath(2) is /org/a11y/atspi/accessible/2,
// the address field. The write log expected in the writing test spells these paths out, so
// renumbering a node means changing those strings too.
const QString accessiblePath = QStringLiteral("/org/a11y/atspi/accessible/");
const QString rootObject = QStringLiteral("/org/a11y/atspi/accessible/root");

QString objectPath(int n) { return accessiblePath + QString::number(n); }

// A fake browser: its application, an active window with an address field and a page, and a dialog.
void buildFakeBrowser(FakeAtSpiApplication& app)
{
    // A reference is a bus name plus an object path, and the unique name is handed out by the bus
    // on connecting. So the application has to be served on its bus before this runs, as SetUp
    // does.
    const QString bus = app.uniqueName();
    const auto ref = [&](const QString& path) { return FakeAtSpiRef{bus, QDBusObjectPath(path)}; };
    const QString iAccessible = QStringLiteral("org.a11y.atspi.Accessible");
    const QString iText = QStringLiteral("org.a11y.atspi.Text");

    FakeAtSpiNode root;
    root.role = role::application;
    root.name = QStringLiteral("Fake Browser");
    // Child order is what the index paths in the tests count on: the window is {0} and the dialog
    // is {1}. Swapping them would break the expected AXWindows list and the walk order.
    root.children = {ref(objectPath(1)), ref(objectPath(7))};
    app.setNode(rootObject, root);

    FakeAtSpiNode window;
    window.role = role::frame;
    window.name = QStringLiteral("Example - Browser");
    // The active state is what makes this the focused and main window and the application the
    // focused one; the dialog below has no states. A later test takes active away and expects no
    // focused application.
    window.states = {state::active, state::showing, state::visible};
    window.parent = ref(rootObject);
    window.children = {ref(objectPath(2)), ref(objectPath(3))};
    app.setNode(objectPath(1), window);

    FakeAtSpiNode field;
    field.role = role::entry;
    // The interfaces decide what can be done with the field. EditableText makes its value
    // settable, where the paragraph with plain Text answers notSettable; Component backs position
    // and size; Action backs the press.
    field.interfaces = {iAccessible, iText, QStringLiteral("org.a11y.atspi.EditableText"),
                        QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("org.a11y.atspi.Action")};
    field.text = QStringLiteral("example.org/page");
    // There is no selected state here, and the read table expects AXSelected to come back as false
    // rather than as an error.
    field.states = {state::focused, state::enabled, state::showing};
    field.extents = {10, 20, 300, 30};
    // The single action has index 0 and is offered to callers as AXPress. Performing it therefore
    // shows up in the write log as DoAction with argument 0.
    field.actions = {QStringLiteral("activate")};
    field.parent = ref(objectPath(1));
    app.setNode(objectPath(2), field);

    FakeAtSpiNode page;
    page.role = role::documentWeb;
    page.interfaces = {iAccessible, iText, QStringLiteral("org.a11y.atspi.Document")};
    // U+FFFC is the object replacement character, which stands for an embedded object in a text.
    // The page holds nothing else, so its AXValue is expected to be noValue and not a string of
    // placeholders.
    page.text = QStringLiteral("\uFFFC\uFFFC");
    // The document attribute DocURL is the source of AXURL. The paragraph has no Document
    // interface and answers attributeUnsupported for the same attribute.
    page.documentAttributes = {{QStringLiteral("DocURL"), QStringLiteral("https://example.org/page")}};
    page.children = {ref(objectPath(4)), ref(objectPath(5)), ref(objectPath(6))};
    page.parent = ref(objectPath(1));
    app.setNode(objectPath(3), page);

    FakeAtSpiNode paragraph;
    paragraph.role = role::paragraph;
    paragraph.name = QStringLiteral("Greeting");
    paragraph.interfaces = {iAccessible, iText};
    paragraph.text = QStringLiteral("Hello world");
    paragraph.parent = ref(objectPath(3));
    app.setNode(objectPath(4), paragraph);

    FakeAtSpiNode toggle;
    toggle.role = role::toggleButton;
    toggle.name = QStringLiteral("Status");
    // Two separate states feed two attributes: checked becomes the AXValue 1.0, selected becomes
    // AXSelected true. The id attribute on the next line becomes AXIdentifier.
    toggle.states = {state::checked, state::selected};
    toggle.attributes = {{QStringLiteral("id"), QStringLiteral("status-tab")}};
    app.setNode(objectPath(5), toggle);

    FakeAtSpiNode slider;
    slider.role = role::slider;
    slider.interfaces = {iAccessible, QStringLiteral("org.a11y.atspi.Value")};
    // A fraction, so that the read shows the number passing through unrounded: AXValue has to be
    // 42.5.
    slider.value = 42.5;
    app.setNode(objectPath(6), slider);

    // A second top-level object with the dialog role. It is reported as an AXWindow and belongs to
    // AXWindows, though it is not the active one.
    FakeAtSpiNode dialog;
    dialog.role = role::dialog;
    dialog.name = QStringLiteral("Downloads");
    app.setNode(objectPath(7), dialog);
}

// A private session bus with a fake launcher, a private accessibility bus with a fake registry, and the
// facility reading them.
class AtSpiFakeDesktop : public FakeAtSpiDesktopTest {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so the tests may take the buses
        // for granted.
        if (!desktopAvailable())
            GTEST_SKIP() << "dbus-daemon could not be started";
        // The order matters: the browser joins the accessibility bus, then its tree is built with
        // the name it got there, and last the desktop is served with the browser's root in its
        // list of applications.
        ASSERT_TRUE(browser.serveOn(accessibility.address, QStringLiteral("fake-browser")));
        buildFakeBrowser(browser);
        ASSERT_TRUE(serveDesktop(QStringLiteral("fake"), {rootOf(browser)}));
    }

    void listApplications(const QList<FakeAtSpiApplication*>& apps)
    {
        // The fakes live in this test process and so share its process id. Listing just one of
        // them decides which application applicationElement(pid) stands for.
        QList<FakeAtSpiRef> roots;
        for (FakeAtSpiApplication* app : apps)
            roots << rootOf(*app);
        listRoots(roots);
    }

    AtSpiAccessibility& facility(AtSpiAccessibility::Options options = fastOptions())
    {
        // Until this has run, ax is empty and at() must not be called. Calling it again would
        // destroy the earlier facility, and handles from that one are not valid for the new one.
        ax.emplace(session.connect(QStringLiteral("ax-session")), clock, options);
        return *ax;
    }

    static AtSpiAccessibility::Options fastOptions()
    {
        // The two durations run on different clocks. The call time-out is real time, so it is kept
        // short; the avoidance of five seconds is measured on the manual clock and ends when a
        // test advances that clock, without any waiting.
        AtSpiAccessibility::Options options;
        options.callTimeout = std::chrono::milliseconds(150);
        options.avoidFor = std::chrono::seconds(5);
        return options;
    }

    // The element at a path of child indices below the application element.
    AXElement at(const QList<int>& indices)
    {
        // Starts at the application and reads AXChildren once per index, so {0, 1, 0} goes window,
        // page, paragraph. An empty path gives the application itself. The reads go through the
        // facility, so they may add to the browser's call count; tests fetch their elements before
        // they note that count.
        AXElement element = ax->applicationElement(pid);
        for (int index : indices) {
            const platform::AXAttributeResult children =
                ax->copyAttributeValue(element, QString::fromLatin1(platform::ax_attribute::children));
            const auto* list = std::get_if<QList<AXElement>>(&children.value);
            // A failed read holds no list, and get_if then gives a null pointer. Both that and an
            // index past the end yield a null element, which the caller sees as isNull() or as
            // invalidElement.
            if (!list || index >= list->size())
                return {};
            element = list->at(index);
        }
        return element;
    }

    // The fake applications are served from this very process, so its own id is the one the
    // facility finds them under.
    qint64 pid = QCoreApplication::applicationPid();
    platform::ManualClock clock;
    FakeAtSpiApplication browser;
    // Declared after the clock and therefore destroyed before it. The facility keeps looking at
    // that clock, as the tests that advance it after construction rely on.
    std::optional<AtSpiAccessibility> ax;
};

// One row of the read table: an index path as at() takes it, an attribute, and what reading it
// must give. Rows that expect an error leave the value empty, and that emptiness is compared as
// well.
struct AtSpiReadCase {
    QList<int> element;
    const char* attribute;
    AXValue expected;
    AXError error = AXError::success;
};

// Reads the whole fake tree through one table. Window and field are fetched beforehand because
// some rows expect an element as the value, which holds only if the facility hands out equal
// handles for the same object.
TEST_F(AtSpiFakeDesktop, readsRolesNamesValuesAndTheTreeOfAnApplication)
{
    facility();
    const AXElement application = ax->applicationElement(pid);
    const AXElement window = at({0});
    const AXElement field = at({0, 0});
    ASSERT_FALSE(window.isNull());
    // The rows tell two failures apart. noValue is for an attribute the element has but cannot
    // fill, such as the application's parent; attributeUnsupported is for one that does not belong
    // to it, such as AXWindows on a window. The paragraph shows how name and text divide: its text
    // "Hello world" is AXValue, its name "Greeting" is AXDescription.
    const QList<AtSpiReadCase> cases{
        {{}, "AXRole", QStringLiteral("AXApplication")},
        {{}, "AXTitle", QStringLiteral("Fake Browser")},
        {{}, "AXFocusedWindow", window},
        {{}, "AXMainWindow", window},
        {{}, "AXWindows", QList<AXElement>{window, at({1})}},
        {{}, "AXFocusedUIElement", field},
        {{}, "AXParent", {}, AXError::noValue},
        {{0}, "AXRole", QStringLiteral("AXWindow")},
        {{0}, "AXTitle", QStringLiteral("Example - Browser")},
        {{0}, "AXParent", application},
        {{0}, "AXWindows", {}, AXError::attributeUnsupported},
        {{0, 0}, "AXRole", QStringLiteral("AXTextField")},
        {{0, 0}, "AXValue", QStringLiteral("example.org/page")},
        {{0, 0}, "AXFocused", true},
        {{0, 0}, "AXEnabled", true},
        {{0, 0}, "AXSelected", false},
        {{0, 0}, "AXPosition", QPointF(10, 20)},
        {{0, 0}, "AXSize", QSizeF(300, 30)},
        {{0, 0}, "AXParent", window},
        {{0, 0}, "AXEnhancedUserInterface", {}, AXError::attributeUnsupported},
        {{0, 1}, "AXRole", QStringLiteral("AXWebArea")},
        {{0, 1}, "AXURL", QUrl(QStringLiteral("https://example.org/page"))},
        {{0, 1}, "AXValue", {}, AXError::noValue},
        {{0, 1, 0}, "AXRole", QStringLiteral("AXStaticText")},
        {{0, 1, 0}, "AXValue", QStringLiteral("Hello world")},
        {{0, 1, 0}, "AXDescription", QStringLiteral("Greeting")},
        {{0, 1, 0}, "AXURL", {}, AXError::attributeUnsupported},
        {{0, 1, 1}, "AXRole", QStringLiteral("AXCheckBox")},
        {{0, 1, 1}, "AXSubrole", QStringLiteral("AXToggleButton")},
        {{0, 1, 1}, "AXValue", 1.0},
        {{0, 1, 1}, "AXSelected", true},
        {{0, 1, 1}, "AXIdentifier", QStringLiteral("status-tab")},
        {{0, 1, 1}, "AXDescription", QStringLiteral("Status")},
        {{0, 1, 2}, "AXValue", 42.5},
        {{1}, "AXRole", QStringLiteral("AXWindow")},
    };
    for (const AtSpiReadCase& c : cases) {
        const AXElement element = c.element.isEmpty() ? application : at(c.element);
        const platform::AXAttributeResult result = ax->copyAttributeValue(element, QString::fromLatin1(c.attribute));
        EXPECT_EQ(result.error, c.error) << c.attribute << " of " << c.element.size() << "-deep element "
                                         << platform::toString(result.error).toStdString();
        // Comparing the descriptions gives readable text on a mismatch and covers strings,
        // numbers, points, lists and elements in the same way.
        EXPECT_EQ(platform::describeAXValue(result.value), platform::describeAXValue(c.expected)) << c.attribute;
    }
    // The same object is the same handle every time it is met.
    EXPECT_EQ(at({0, 1, 0}), at({0, 1, 0}));
}

TEST_F(AtSpiFakeDesktop, failsCleanlyForHandlesItDoesNotKnow)
{
    facility();
    platform::ManualClock otherClock;
    // A second facility on the same session bus. Its handle names the same process, yet the first
    // facility has to refuse it: a handle is good just for the facility that issued it.
    AtSpiAccessibility other(session.connect(QStringLiteral("ax-other")), otherClock, fastOptions());
    const QString role = QString::fromLatin1(platform::ax_attribute::role);
    EXPECT_EQ(ax->copyAttributeValue(other.applicationElement(pid), role).error, AXError::invalidElement);
    EXPECT_EQ(ax->copyAttributeValue(AXElement(), role).error, AXError::invalidElement);
    // This handle names the right facility and process but carries an id that was not issued, so
    // the facility has to look the id up instead of trusting the owner.
    EXPECT_EQ(ax->copyAttributeValue(AXElement(&*ax, pid, 999999), role).error, AXError::invalidElement);
    // A process that registered no application does not answer.
    EXPECT_EQ(ax->copyAttributeValue(ax->applicationElement(pid + 100000), role).error, AXError::cannotComplete);
    // An element whose object went away.
    const AXElement slider = at({0, 1, 2});
    // The slider's handle is taken first, so the facility knows it when the object disappears. The
    // error must then come from the application's answer and be turned into invalidElement.
    browser.removeNode(objectPath(6));
    EXPECT_EQ(ax->copyAttributeValue(slider, QString::fromLatin1(platform::ax_attribute::value)).error,
              AXError::invalidElement);
}

// Mixes accepted and refused writes and then compares the complete log. Refusals have to be
// decided before anything is sent, since a stray call would appear as an extra entry.
TEST_F(AtSpiFakeDesktop, writesTextFocusAndPerformsActions)
{
    facility();
    const AXElement field = at({0, 0});
    const AXElement paragraph = at({0, 1, 0});
    const QString value = QString::fromLatin1(platform::ax_attribute::value);
    EXPECT_EQ(ax->setAttributeValue(field, QString::fromLatin1(platform::ax_attribute::focused), true), AXError::success);
    EXPECT_EQ(ax->setAttributeValue(field, value, QStringLiteral("https://shield.example/")), AXError::success);
    // A text value takes a string; a bool is a wrong type, which is illegalArgument, while a
    // target that cannot be written at all gives notSettable.
    EXPECT_EQ(ax->setAttributeValue(field, value, true), AXError::illegalArgument);
    EXPECT_EQ(ax->setAttributeValue(paragraph, value, QStringLiteral("x")), AXError::notSettable);
    EXPECT_EQ(ax->setAttributeValue(field, QString::fromLatin1(platform::ax_attribute::title), QStringLiteral("x")),
              AXError::notSettable);
    EXPECT_EQ(ax->actionNames(field), QStringList{QStringLiteral("AXPress")});
    EXPECT_EQ(ax->performAction(field, QStringLiteral("AXPress")), AXError::success);
    EXPECT_EQ(ax->performAction(field, QStringLiteral("AXConfirm")), AXError::actionUnsupported);
    // Three entries, in call order, for the three writes that succeeded. GrabFocus has no
    // argument, so its entry ends in the blank after the path.
    EXPECT_EQ(browser.writes(), (QStringList{QStringLiteral("GrabFocus /org/a11y/atspi/accessible/2 "),
                                             QStringLiteral("SetTextContents /org/a11y/atspi/accessible/2 https://shield.example/"),
                                             QStringLiteral("DoAction /org/a11y/atspi/accessible/2 0")}));
    EXPECT_EQ(platform::describeAXValue(ax->copyAttributeValue(field, value).value),
              QStringLiteral("\"https://shield.example/\""));
    // Waking an application's tree needs the desktop's accessibility on.
    const AXElement application = ax->applicationElement(pid);
    const QString wake = QString::fromLatin1(platform::ax_attribute::manualAccessibility);
    // Taken after the earlier reads and writes, so the differences below count the wake calls
    // alone.
    const int callsBeforeWake = browser.calls();
    EXPECT_EQ(ax->setAttributeValue(application, wake, true), AXError::success);
    // The application is asked for its attributes, as a screen reader asks (which wakes Chromium);
    // once it answered, waking it again (every scan does) asks it nothing more.
    EXPECT_EQ(browser.calls(), callsBeforeWake + 1);
    // Waking is a matter for the application. On an element inside it the request succeeds without
    // a call, so the count stays where it was.
    EXPECT_EQ(ax->setAttributeValue(field, wake, true), AXError::success);
    EXPECT_EQ(browser.calls(), callsBeforeWake + 1);
    // Although the application has already been woken, the switch is looked at again, and the
    // request fails once the desktop's accessibility is off.
    launcher.setEnabled(false);
    EXPECT_EQ(ax->setAttributeValue(application, wake, true), AXError::apiDisabled);
}

TEST_F(AtSpiFakeDesktop, keepsNamesUntilTheApplicationAnnouncesAChangeAndFollowsTheFocus)
{
    facility();
    QList<platform::AtSpiEvent> events;
    // Installed before the first read, so that no announcement made during the test can be missed.
    ax->setEventObserver([&](const platform::AtSpiEvent& event) { events.push_back(event); });
    const AXElement paragraph = at({0, 1, 0});
    const QString title = QString::fromLatin1(platform::ax_attribute::title);
    ASSERT_EQ(ax->copyAttributeValue(paragraph, title).value, AXValue(QStringLiteral("Greeting")));

    // Changes the node without announcing it. The facility cannot know, so it goes on answering
    // "Greeting" from its cache and the call count stands still.
    browser.change(objectPath(4), [](FakeAtSpiNode& node) { node.name = QStringLiteral("Farewell"); });
    const int callsBefore = browser.calls();
    EXPECT_EQ(ax->copyAttributeValue(paragraph, title).value, AXValue(QStringLiteral("Greeting")));
    EXPECT_EQ(browser.calls(), callsBefore) << "a cached name is not asked again";

    // The announcement is what drops the cached name; the following read asks again and gets
    // "Farewell".
    browser.emitEvent(objectPath(4), QStringLiteral("PropertyChange"), QStringLiteral("accessible-name"), 0);
    // The signal travels over the bus and arrives when the event loop runs, so the test waits for
    // it instead of looking at once.
    ASSERT_TRUE(eventually([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events.constFirst().kind, platform::AtSpiEvent::Kind::name);
    EXPECT_EQ(events.constFirst().element, paragraph);
    EXPECT_EQ(ax->copyAttributeValue(paragraph, title).value, AXValue(QStringLiteral("Farewell")));

    // The focus moves to the page's toggle; the application says so.
    const AXElement toggle = at({0, 1, 1});
    // The old holder has to lose the focused state as well. With both nodes focused, the check for
    // the toggle would not show that the focus had moved.
    browser.change(objectPath(2), [](FakeAtSpiNode& node) { node.states = {state::enabled}; });
    browser.change(objectPath(5), [](FakeAtSpiNode& node) { node.states << state::focused; });
    // Without this, the name event from before would satisfy the wait below and be taken for the
    // focus event.
    events.clear();
    // The last argument is the new value of the state: 1 for gained, which arrives as the event's
    // flag.
    browser.emitEvent(objectPath(5), QStringLiteral("StateChanged"), QStringLiteral("focused"), 1);
    ASSERT_TRUE(eventually([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events.constFirst().kind, platform::AtSpiEvent::Kind::focus);
    EXPECT_TRUE(events.constFirst().flag);
    const int beforeFocus = browser.calls();
    EXPECT_EQ(ax->copyAttributeValue(ax->applicationElement(pid),
                                     QString::fromLatin1(platform::ax_attribute::focusedUIElement)).value,
              AXValue(toggle));
    // Two calls leave room to confirm the announced element. Searching the tree from the root down
    // to the toggle would take more.
    EXPECT_LE(browser.calls() - beforeFocus, 2) << "the announced focus is checked, not searched for";
}

TEST_F(AtSpiFakeDesktop, listsApplicationsAndTheFocusedOne)
{
    facility();
    const QList<AtSpiAccessibility::Application> applications = ax->applications();
    ASSERT_EQ(applications.size(), 1);
    EXPECT_EQ(applications.constFirst().processIdentifier, pid);
    EXPECT_EQ(applications.constFirst().name, QStringLiteral("Fake Browser"));
    EXPECT_EQ(applications.constFirst().element, ax->applicationElement(pid));
    ASSERT_TRUE(ax->focusedApplication().has_value());
    // The window stays visible but is no longer active. With no active window left, the
    // application stops counting as the focused one while it remains registered.
    browser.change(objectPath(1), [](FakeAtSpiNode& node) { node.states = {state::showing}; });
    EXPECT_FALSE(ax->focusedApplication().has_value());
}

TEST_F(AtSpiFakeDesktop, walksWithinItsDepthAndNodeLimits)
{
    facility();
    QStringList seen;
    AtSpiAccessibility::WalkLimits limits;
    // Notes each visited element as depth and role, for example "2:AXTextField", and asks to go on
    // into its children, so the limits alone can cut the walk short. std::get throws if the role
    // is not a string.
    const auto record = [&](const AXElement& element, int depth) {
        seen << QStringLiteral("%1:%2").arg(depth).arg(
            std::get<QString>(ax->copyAttributeValue(element, QStringLiteral("AXRole")).value));
        return AtSpiAccessibility::WalkStep::descend;
    };
    AtSpiAccessibility::WalkResult result = ax->walk(ax->applicationElement(pid), limits, record);
    EXPECT_TRUE(result.complete);
    // Children come before siblings: the window's whole subtree is visited before the dialog,
    // which is why the second "1:AXWindow" stands last.
    EXPECT_EQ(seen, (QStringList{"0:AXApplication", "1:AXWindow", "2:AXTextField", "2:AXWebArea", "3:AXStaticText",
                                 "3:AXCheckBox", "3:AXSlider", "1:AXWindow"}));
    seen.clear();
    // The depth limit is inclusive, with the application at depth 0. Both top-level windows are
    // still visited, but the children of the first are not, so the walk reports itself incomplete.
    limits.maxDepth = 1;
    result = ax->walk(ax->applicationElement(pid), limits, record);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(seen, (QStringList{"0:AXApplication", "1:AXWindow", "1:AXWindow"}));
    seen.clear();
    // Resets the depth limit, so that the next result comes from the node limit alone. Of the
    // eight elements three are visited.
    limits = {};
    limits.maxNodes = 3;
    result = ax->walk(ax->applicationElement(pid), limits, record);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.visited, 3);
}

// Checks three bounds on a hanging application: the budget of a walk, the time-out of one call,
// and the avoidance after it. Real time is measured for the first two; the avoidance follows the
// manual clock.
TEST_F(AtSpiFakeDesktop, anApplicationThatNeverAnswersCostsOneShortWaitAndIsThenAvoided)
{
    FakeAtSpiApplication silent;
    ASSERT_TRUE(silent.serveOn(accessibility.address, QStringLiteral("fake-silent")));
    // Replaces the browser in the list. Both have the same process id, so the silent application
    // has to be the one listed for applicationElement(pid) to mean it.
    listApplications({&silent});
    silent.setSilent(true);
    AtSpiAccessibility::Options options = fastOptions();
    // Longer than the walk's budget of 120 ms on purpose: a walk that ends in under 350 ms cannot
    // have waited out the 400 ms of a call.
    options.callTimeout = std::chrono::milliseconds(400);
    facility(options);
    const AXElement application = ax->applicationElement(pid);
    const QString focusedWindow = QString::fromLatin1(platform::ax_attribute::focusedWindow);

    // A walk's budget bounds it even below one call's time-out.
    AtSpiAccessibility::WalkLimits limits;
    limits.budget = std::chrono::milliseconds(120);
    QElapsedTimer timer;
    timer.start();
    const AtSpiAccessibility::WalkResult walked =
        ax->walk(application, limits, [](const AXElement&, int) { return AtSpiAccessibility::WalkStep::descend; });
    EXPECT_FALSE(walked.complete);
    EXPECT_LT(timer.elapsed(), 350);

    // Once the avoidance has passed, one call waits its time-out; the application is then left alone
    // until the clock has moved on.
    clock.advance(std::chrono::seconds(5));
    timer.restart();
    EXPECT_EQ(ax->copyAttributeValue(application, focusedWindow).error, AXError::cannotComplete);
    // The lower bound proves that a call was really waited for and the application not still
    // avoided. It lies 100 ms below the time-out to allow for timer inaccuracy; the upper bound
    // leaves room for a slow machine.
    EXPECT_GE(timer.elapsed(), 300);
    EXPECT_LT(timer.elapsed(), 1500);
    // The silent application still counts the calls that reach it. An unchanged count below shows
    // that an avoided application is not contacted, which a short elapsed time alone would not
    // prove.
    const int calls = silent.calls();
    timer.restart();
    EXPECT_EQ(ax->copyAttributeValue(application, focusedWindow).error, AXError::cannotComplete);
    EXPECT_EQ(ax->actionNames(application), QStringList());
    EXPECT_LT(timer.elapsed(), 100);
    EXPECT_EQ(silent.calls(), calls);

    clock.advance(std::chrono::seconds(5));
    EXPECT_EQ(ax->copyAttributeValue(application, focusedWindow).error, AXError::cannotComplete);
    // After another five seconds on the clock it is tried again, with exactly one call, and not
    // with one per attribute or retry.
    EXPECT_EQ(silent.calls(), calls + 1);
}

// The launcher holds the accessibility switch and the bus address. While it is silent the facility
// answers apiDisabled, as if the desktop's accessibility were off, and not cannotComplete, which
// stands for an application that fails to answer.
TEST_F(AtSpiFakeDesktop, aLauncherThatNeverAnswersIsAskedAgainOnlyLater)
{
    launcher.setSilent(true);
    AtSpiAccessibility::Options options = fastOptions();
    // The launcher has a time-out of its own, apart from the one for calls to applications.
    options.launcherTimeout = std::chrono::milliseconds(200);
    facility(options);
    const AXElement application = ax->applicationElement(pid);
    const QString role = QString::fromLatin1(platform::ax_attribute::role);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(ax->copyAttributeValue(application, role).error, AXError::apiDisabled);
    EXPECT_LT(timer.elapsed(), 1000);
    const int calls = launcher.calls();
    timer.restart();
    EXPECT_EQ(ax->copyAttributeValue(application, role).error, AXError::apiDisabled);
    EXPECT_LT(timer.elapsed(), 100);
    EXPECT_EQ(launcher.calls(), calls);

    // Both steps are needed. The launcher has to answer again, and the clock has to pass the five
    // seconds before the facility asks it once more.
    launcher.setSilent(false);
    clock.advance(std::chrono::seconds(5));
    EXPECT_EQ(ax->copyAttributeValue(application, role).value, AXValue(QStringLiteral("AXApplication")));
}

TEST_F(AtSpiFakeDesktop, isTrustedWhileTheDesktopsAccessibilityIsOnAndThePromptSwitchesItOn)
{
    facility();
    EXPECT_TRUE(AtSpiAccessibility::isAvailable(session.connect(QStringLiteral("probe"))));
    EXPECT_TRUE(ax->isProcessTrusted());
    launcher.setEnabled(false);
    EXPECT_FALSE(ax->isProcessTrusted());
    // The prompt turns the launcher's switch on and already returns the new state; the two checks
    // after it confirm that the launcher itself changed and that a plain query agrees.
    EXPECT_TRUE(ax->isProcessTrustedWithPrompt());
    EXPECT_TRUE(launcher.enabled());
    EXPECT_TRUE(ax->isProcessTrusted());
}

TEST_F(AtSpiFakeDesktop, isWhatThePlatformGivesWhenItIsChosenAndTheSimulationOtherwise)
{
    TestPlatform simulated;
    EXPECT_TRUE(simulated->isAccessibilitySimulated());
    // Compares addresses: without a chosen facility, the general accessor and the simulated one
    // have to lead to the same object.
    EXPECT_EQ(&simulated->accessibility(), &simulated->simulatedAccessibility());

    QTemporaryDir root;
    platform::Platform::Parts parts;
    parts.clock = std::make_unique<platform::ManualClock>();
    parts.keychain = std::make_unique<platform::MemoryKeychain>();
    parts.paths = platform::Paths::underRoot(root.path());
    parts.mainBundleIdentifier = QStringLiteral("com.example.atspi");
    QDBusConnection bus = session.connect(QStringLiteral("platform-session"));
    // The choice is passed as a factory because the facility needs the platform's clock. The
    // connection is captured by value, so the factory does not depend on the local variable.
    parts.accessibility = [bus](const platform::Clock& clock) -> std::unique_ptr<platform::Accessibility> {
        return std::make_unique<AtSpiAccessibility>(bus, clock);
    };
    platform::Platform real(std::move(parts));
    EXPECT_FALSE(real.isAccessibilitySimulated());
    EXPECT_NE(dynamic_cast<AtSpiAccessibility*>(&real.accessibility()), nullptr);
    EXPECT_TRUE(real.accessibility().isProcessTrusted());
    // Reads one title through the general interface, which shows that the facility built by the
    // factory is connected to the fake desktop and not just of the right type.
    EXPECT_EQ(real.accessibility().copyAttributeValue(real.accessibility().applicationElement(pid),
                                                      QStringLiteral("AXTitle")).value,
              AXValue(QStringLiteral("Fake Browser")));
}

TEST(AtSpiWithoutAccessibilityBus, isNotTrustedAndThePromptCannotChangeThat)
{
    platform::ManualClock clock;
    // No session bus at all.
    QDBusConnection nowhere = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                            QStringLiteral("atspi-nowhere"));
    EXPECT_FALSE(AtSpiAccessibility::isAvailable(nowhere));
    {
        // The inner block ends the facility before its connection is closed by name below.
        AtSpiAccessibility ax(nowhere, clock);
        EXPECT_FALSE(ax.isProcessTrusted());
        EXPECT_FALSE(ax.isProcessTrustedWithPrompt());
        EXPECT_EQ(ax.copyAttributeValue(ax.applicationElement(1), QStringLiteral("AXRole")).error,
                  AXError::apiDisabled);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("atspi-nowhere"));

    // A launcher that is switched on but names a bus nobody can reach.
    PrivateBus session;
    if (session.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon could not be started";
    FakeAtSpiLauncher launcher;
    // Here the switch is on but the address leads nowhere. Trust therefore needs a reachable
    // accessibility bus as well as the switch, and the prompt, which can just turn the switch on,
    // does not help.
    ASSERT_TRUE(launcher.serveOn(session, QStringLiteral("bad-launcher"), QStringLiteral("unix:path=/nonexistent/a11y")));
    launcher.setEnabled(true);
    AtSpiAccessibility ax(session.connect(QStringLiteral("bad-session")), clock);
    EXPECT_FALSE(ax.isProcessTrusted());
    EXPECT_FALSE(ax.isProcessTrustedWithPrompt());
}

// The helper program of the next test: this test program, started again on the test's desktop with a
// line edit whose accessibility Qt serves on the accessibility bus.
TEST(AtSpiHelperProgram, DISABLED_lineEditWindow)
{
    // A run that includes disabled tests would otherwise stop in the event loop below with a
    // window open. The variable is set by the next test for its helper process.
    if (qEnvironmentVariable("VESK_ATSPI_HELPER") != QLatin1String("line-edit"))
        GTEST_SKIP() << "only as the helper of the real registry's test";
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Line edit window"));
    auto* edit = new QLineEdit(&window);
    edit->setText(QStringLiteral("https://example.org/typed"));
    window.setCentralWidget(edit);
    window.show();
    window.activateWindow();
    edit->setFocus();
    // Keeps the window and its accessibility alive while the other process reads it; that process
    // kills this one when it is done.
    QCoreApplication::exec();
}

TEST(AtSpiRealRegistry, readsTheTextOfAQtLineEditThroughTheDesktopsRegistry)
{
    const QString launcherProgram = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
    if (!QFile::exists(launcherProgram) || !QFile::exists(QStringLiteral("/usr/libexec/at-spi2-registryd")))
        GTEST_SKIP() << "at-spi2-core is not installed";
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (runs under with-x-desktop.sh)";
    // The launcher keeps the switch in GSettings: in memory here, never in the user's settings; its bus
    // socket goes to a scratch runtime folder.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // The variables are changed just around the creation of the bus, because programs started from
    // it inherit its environment. They are put back right afterwards, so the rest of this process
    // does not see them.
    const QByteArray savedBackend = qgetenv("GSETTINGS_BACKEND");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("GSETTINGS_BACKEND", "memory");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    PrivateBus session;
    qputenv("GSETTINGS_BACKEND", savedBackend);
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    // qgetenv returns an empty array for a variable that is not set, and qputenv has just turned
    // that into one that is set but empty. Unsetting it restores the absence.
    if (savedBackend.isEmpty())
        qunsetenv("GSETTINGS_BACKEND");
    if (savedRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    if (session.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon could not be started";

    platform::ManualClock clock;
    AtSpiAccessibility::Options options;
    // Real processes answer more slowly than the fakes. The clock is not advanced in this test
    // either, so an avoidance begun by a time-out would not run out before the end.
    options.callTimeout = std::chrono::milliseconds(2000);
    AtSpiAccessibility ax(session.connect(QStringLiteral("real-session")), clock, options);
    ASSERT_TRUE(AtSpiAccessibility::isAvailable(session.connect(QStringLiteral("real-probe"))));
    EXPECT_FALSE(ax.isProcessTrusted()) << "the desktop's accessibility starts switched off";
    // The switch has to be on before the helper starts and its window is looked for.
    ASSERT_TRUE(ax.isProcessTrustedWithPrompt());

    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets the helper past its guard. It also gets this private session bus as its own, and so
    // registers where ax is looking.
    environment.insert(QStringLiteral("VESK_ATSPI_HELPER"), QStringLiteral("line-edit"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.address);
    // An inherited address would take precedence over asking the launcher on the session bus and
    // could lead the helper to the user's own accessibility bus.
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    helper.setProcessEnvironment(environment);
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Starts this same executable again. The filter picks out the one window test, and the other
    // flag is needed because a disabled test does not run on a filter match alone.
    helper.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"),
                  QStringLiteral("--gtest_filter=AtSpiHelperProgram.DISABLED_lineEditWindow")});
    ASSERT_TRUE(helper.waitForStarted());
    // An ASSERT returns from the test at once, so the helper is ended by a guard and not by a last
    // statement. Waiting after the kill lets the process be collected before QProcess is
    // destroyed.
    const auto stopHelper = qScopeGuard([&] {
        helper.kill();
        helper.waitForFinished();
    });

    const qint64 pid = helper.processId();
    const AXElement application = ax.applicationElement(pid);
    const QString focusedWindow = QString::fromLatin1(platform::ax_attribute::focusedWindow);
    // The helper needs time to show its window and register. Until then the read gives an error
    // without an element, so it is repeated for up to 15 seconds; the std::get below would throw
    // without this wait.
    ASSERT_TRUE(eventually(
        [&] { return std::holds_alternative<AXElement>(ax.copyAttributeValue(application, focusedWindow).value); },
        std::chrono::seconds(15)))
        << "the helper's window never appeared on the accessibility bus";
    const AXElement window = std::get<AXElement>(ax.copyAttributeValue(application, focusedWindow).value);
    EXPECT_EQ(ax.copyAttributeValue(window, QStringLiteral("AXRole")).value, AXValue(QStringLiteral("AXWindow")));
    EXPECT_EQ(ax.copyAttributeValue(window, QStringLiteral("AXTitle")).value,
              AXValue(QStringLiteral("Line edit window")));

    std::optional<AXElement> field;
    // Qt may place further elements between the window and the line edit, so the field is searched
    // for by role and not by index. The walk stops at the first match.
    ax.walk(window, {}, [&](const AXElement& element, int) {
        if (ax.copyAttributeValue(element, QStringLiteral("AXRole")).value == AXValue(QStringLiteral("AXTextField"))) {
            field = element;
            return AtSpiAccessibility::WalkStep::stop;
        }
        return AtSpiAccessibility::WalkStep::descend;
    });
    ASSERT_TRUE(field.has_value());
    EXPECT_EQ(ax.copyAttributeValue(*field, QStringLiteral("AXValue")).value,
              AXValue(QStringLiteral("https://example.org/typed")));
    // The line edit has the keyboard focus of the front window.
    EXPECT_TRUE(eventually([&] {
        return ax.copyAttributeValue(application, QStringLiteral("AXFocusedUIElement")).value == AXValue(*field);
    }));

    // Written through the accessibility bus, read back, and announced by the program through the registry.
    QList<platform::AtSpiEvent> events;
    // Set before the write, so that the announcement it causes cannot come too early to be seen.
    ax.setEventObserver([&](const platform::AtSpiEvent& event) { events.push_back(event); });
    EXPECT_EQ(ax.setAttributeValue(*field, QStringLiteral("AXValue"), QStringLiteral("https://example.org/shield")),
              AXError::success);
    EXPECT_TRUE(eventually([&] {
        return ax.copyAttributeValue(*field, QStringLiteral("AXValue")).value
            == AXValue(QStringLiteral("https://example.org/shield"));
    }));
    EXPECT_TRUE(eventually([&] {
        // Looks through the whole list because other events may arrive before the text change.
        // Kind and element both have to match, so a change elsewhere does not count.
        return std::any_of(events.cbegin(), events.cend(), [&](const platform::AtSpiEvent& event) {
            return event.kind == platform::AtSpiEvent::Kind::text && event.element == *field;
        });
    })) << "no text change announced";
}

} // namespace
