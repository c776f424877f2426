// The browser watcher's reading of Firefox ESR's and Chromium's trees as they reach it over AT-SPI2:
// fake applications shaped like the real browsers on a private accessibility bus, read through the
// real facility.
#include "watchers/BrowserWatcher.h"
#include "watchers/RiskyWordGuard.h"

#include "platform/AtSpiAccessibility.h"

#include "platform/MemoryKeychain.h"

#include "BrowserWorld.h"
#include "atspi/FakeAtSpi.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>

namespace {

namespace atspiRole = platform::atspi::role;
namespace atspiState = platform::atspi::state;

const QString fakeTreeRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
constexpr quint32 internalFrameRole = 28;
constexpr quint32 scrollPaneRole = 49;

QString fakeNodePath(int n) { return QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(n); }

// Builds a tree from nodes numbered in the order given, each below `parent` (-1: the application).
class FakeBrowserTree {
public:
    explicit FakeBrowserTree(FakeAtSpiApplication& app)
        : m_app(app)
    {
        FakeAtSpiNode root;
        root.role = atspiRole::application;
        m_nodes.insert(-1, root);
    }
    int add(int parent, FakeAtSpiNode node)
    {
        const int n = m_next++;
        node.parent = ref(parent);
        m_nodes[parent].children.push_back(ref(n));
        m_nodes.insert(n, std::move(node));
        return n;
    }
    void serve()
    {
        for (auto it = m_nodes.constBegin(); it != m_nodes.constEnd(); ++it)
            m_app.setNode(it.key() < 0 ? fakeTreeRoot : fakeNodePath(it.key()), it.value());
    }

private:
    FakeAtSpiRef ref(int n) const { return {m_app.uniqueName(), QDBusObjectPath(n < 0 ? fakeTreeRoot : fakeNodePath(n))}; }
    FakeAtSpiApplication& m_app;
    QMap<int, FakeAtSpiNode> m_nodes;
    int m_next = 1;
};

FakeAtSpiNode atspiNode(quint32 role, const QString& name = {}, QList<int> states = {})
{
    FakeAtSpiNode n;
    n.role = role;
    n.name = name;
    n.states = std::move(states);
    return n;
}

FakeAtSpiNode atspiWithText(FakeAtSpiNode n, const QString& text)
{
    n.interfaces << QStringLiteral("org.a11y.atspi.Text");
    n.text = text;
    return n;
}

FakeAtSpiNode atspiDocument(const QString& key, const QString& url, bool showing)
{
    FakeAtSpiNode n = atspiNode(atspiRole::documentWeb, QStringLiteral("Page"),
                           showing ? QList<int>{atspiState::showing, atspiState::visible} : QList<int>{});
    n.interfaces << QStringLiteral("org.a11y.atspi.Document");
    n.documentAttributes = {{key, url}};
    return n;
}

struct FakeTab {
    QString url;
    QString words; // the page's one paragraph
    bool showing = false;
};

// Firefox ESR: the frame (itself a document of the browser's chrome), the address combo box four levels
// down the navigation bar, and every tab's page below the tab panels.
void buildFirefox(FakeAtSpiApplication& app, const QString& fieldText, bool fieldFocused, const QList<FakeTab>& tabs,
                  bool fieldTakesWrites = false)
{
    FakeBrowserTree t(app);
    FakeAtSpiNode frame = atspiDocument(QStringLiteral("DocURL"), QStringLiteral("chrome://browser/content/browser.xhtml"), true);
    frame.role = atspiRole::frame;
    frame.name = QStringLiteral("Page — Mozilla Firefox");
    frame.states << atspiState::active;
    const int window = t.add(-1, frame);
    FakeAtSpiNode navBar = atspiNode(atspiRole::toolBar, QStringLiteral("Navigation"));
    navBar.attributes = {{QStringLiteral("id"), QStringLiteral("nav-bar")}};
    const int urlbar = t.add(t.add(window, navBar), atspiNode(atspiRole::panel));
    FakeAtSpiNode field = atspiWithText(atspiNode(atspiRole::comboBox, QStringLiteral("Search or enter address"),
                                        fieldFocused ? QList<int>{atspiState::focused} : QList<int>{}),
                                   fieldText);
    field.attributes = {{QStringLiteral("id"), QStringLiteral("urlbar-input")}};
    field.interfaces << QStringLiteral("org.a11y.atspi.Component") << QStringLiteral("org.a11y.atspi.EditableText");
    field.ignoresTextWrites = !fieldTakesWrites;
    t.add(t.add(urlbar, atspiNode(atspiRole::section)), field);
    const int panels = t.add(window, atspiNode(atspiRole::panel));
    for (const FakeTab& tab : tabs) {
        const int page = t.add(t.add(t.add(panels, atspiNode(scrollPaneRole)), atspiNode(internalFrameRole)),
                               atspiDocument(QStringLiteral("DocURL"), tab.url, tab.showing));
        t.add(page, atspiWithText(atspiNode(atspiRole::paragraph), tab.words));
    }
    t.serve();
}

// Chromium: the address entry in a tool bar, its text without the scheme, and only the selected tab's
// page, whose address is the Document attribute "URI"; an empty frame listed after the window.
void buildChromium(FakeAtSpiApplication& app, const QString& fieldText, const FakeTab& tab)
{
    FakeBrowserTree t(app);
    FakeAtSpiNode frame = atspiNode(atspiRole::frame, QStringLiteral("Page - Chromium"),
                               {atspiState::active, atspiState::showing, atspiState::visible});
    const int window = t.add(-1, frame);
    const int view = t.add(window, atspiNode(atspiRole::panel));
    t.add(t.add(view, atspiNode(atspiRole::toolBar)),
          atspiWithText(atspiNode(atspiRole::entry, QStringLiteral("Address and search bar")), fieldText));
    const int page = t.add(view, atspiDocument(QStringLiteral("URI"), tab.url, tab.showing));
    t.add(page, atspiWithText(atspiNode(atspiRole::paragraph), tab.words));
    const int empty = t.add(-1, atspiNode(atspiRole::frame, QString(), {atspiState::showing}));
    t.add(empty, atspiDocument(QStringLiteral("URI"), QString(), true));
    t.serve();
}

class BrowserOnAtSpi : public FakeAtSpiDesktopTest {
protected:
    void SetUp() override
    {
        if (!desktopAvailable())
            GTEST_SKIP() << "dbus-daemon could not be started";
        ASSERT_TRUE(browser.serveOn(accessibility.address, QStringLiteral("browser-app")));
        ASSERT_TRUE(serveDesktop(QStringLiteral("browser"), {rootOf(browser)}));
        platform::AtSpiAccessibility::Options options;
        options.callTimeout = std::chrono::milliseconds(500);
        ax.emplace(session.connect(QStringLiteral("browser-ax")), clock, options);
    }

    platform::AXElement window()
    {
        const platform::AXAttributeResult result = ax->copyAttributeValue(
            ax->applicationElement(QCoreApplication::applicationPid()),
            QString::fromLatin1(platform::ax_attribute::focusedWindow));
        const auto* element = std::get_if<platform::AXElement>(&result.value);
        return element ? *element : platform::AXElement();
    }

    BrowserWatcher::Page read(const QSet<QString>& roles)
    {
        BrowserWatcher::Page page;
        const platform::AXElement front = window();
        EXPECT_FALSE(front.isNull());
        if (!front.isNull())
            BrowserWatcher::readPage(front, 0, page, roles);
        return page;
    }

    std::optional<QString> riskyWord(const QSet<QString>& words)
    {
        int budget = BrowserWatcher::riskyWordBudget;
        return scanForRiskyWord(window(), 0, words, budget, BrowserWatcher::riskyWordLongestText);
    }

    platform::ManualClock clock;
    FakeAtSpiApplication browser;
    std::optional<platform::AtSpiAccessibility> ax;
};

const QSet<QString> geckoFieldRoles{QStringLiteral("AXTextField"), QStringLiteral("AXComboBox")};
const QSet<QString> chromiumFieldRoles{QStringLiteral("AXTextField")};

std::optional<QString> urlText(const std::optional<QUrl>& url)
{
    return url ? std::optional<QString>(url->toString()) : std::nullopt;
}

} // namespace

TEST_F(BrowserOnAtSpi, FirefoxsAddressIsTheShowingPageAndItsFieldUnlessBeingEdited)
{
    const struct {
        const char* name;
        QString fieldText;
        bool focused;
        QList<FakeTab> tabs;
        std::optional<QString> url, typed;
        bool steerable;
    } cases[] = {
        // A background tab's page comes first in the tree; the one on screen is the tab in front.
        {"background tab first", "http://127.0.0.1:8765/page.html", false,
         {{"https://background.org/", "", false}, {"http://127.0.0.1:8765/page.html", "", true}},
         "http://127.0.0.1:8765/page.html", "http://127.0.0.1:8765/page.html", true},
        // The field shows an https address without its scheme.
        {"scheme left out", "front.org/a", false, {{"https://front.org/a", "", true}}, "https://front.org/a",
         "https://front.org/a", true},
        // The user types into the field: the page says where the tab is.
        {"field being edited", "other.org", true, {{"https://front.org/a", "", true}}, "https://front.org/a",
         std::nullopt, true},
        {"field with search words", "cats and dogs", true, {{"https://front.org/a", "", true}}, "https://front.org/a",
         std::nullopt, false},
        // No tab on screen (a preloaded new-tab page only): the field is all there is.
        {"no page on screen", "front.org/a", false, {{"about:newtab", "", false}}, std::nullopt,
         "https://front.org/a", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buildFirefox(browser, c.fieldText, c.focused, c.tabs);
        ax.emplace(session.connect(QStringLiteral("browser-ax-") + QLatin1String(c.name)), clock);
        const BrowserWatcher::Page page = read(geckoFieldRoles);
        EXPECT_EQ(urlText(page.url), c.url);
        EXPECT_EQ(urlText(page.typed), c.typed);
        EXPECT_EQ(page.addressBar.has_value(), c.steerable);
        EXPECT_TRUE(page.hasField);
    }
}

TEST_F(BrowserOnAtSpi, ChromiumsAddressIsItsPageAndItsSchemelessField)
{
    buildChromium(browser, QStringLiteral("127.0.0.1:8767/page.html"),
                  {QStringLiteral("http://127.0.0.1:8767/page.html"), QString(), true});
    const BrowserWatcher::Page page = read(chromiumFieldRoles);
    EXPECT_EQ(urlText(page.url), "http://127.0.0.1:8767/page.html");
    ASSERT_TRUE(page.addressBar);
    EXPECT_EQ(ax->copyAttributeValue(*page.addressBar, QString::fromLatin1(platform::ax_attribute::title)).value,
              platform::AXValue(QStringLiteral("Address and search bar")));
    EXPECT_EQ(urlText(page.typed), "https://127.0.0.1:8767/page.html");
}

TEST_F(BrowserOnAtSpi, OnlyThePageOnScreenIsReadForRiskyWords)
{
    const QSet<QString> words{QStringLiteral("casino")};
    buildFirefox(browser, QStringLiteral("front.org"), false,
                 {{"https://background.org/", "the casino never sleeps", false}, {"https://front.org/", "a quiet page", true}});
    EXPECT_EQ(riskyWord(words), std::nullopt);

    buildFirefox(browser, QStringLiteral("front.org"), false,
                 {{"https://background.org/", "a quiet page", false}, {"https://front.org/", "the casino never sleeps", true}});
    ax.emplace(session.connect(QStringLiteral("browser-ax-again")), clock);
    EXPECT_EQ(riskyWord(words), "casino");
}

namespace {

// The blocking world of BrowserWorld.h on a platform whose accessibility is the AT-SPI facility of a
// private session bus.
struct AtSpiBrowserWorld {
    explicit AtSpiBrowserWorld(PrivateBus& session)
    {
        auto manualClock = std::make_unique<platform::ManualClock>();
        clock = manualClock.get();
        platform::Platform::Parts parts;
        parts.clock = std::move(manualClock);
        parts.keychain = std::make_unique<platform::MemoryKeychain>();
        parts.paths = platform::Paths::underRoot(root.path());
        parts.mainBundleIdentifier = QStringLiteral("com.quorle.veskruzav.mac");
        parts.mainBundlePath = browsertest::makeBundle(root.path());
        parts.accessibility = [&session](const platform::Clock& c) -> std::unique_ptr<platform::Accessibility> {
            return std::make_unique<platform::AtSpiAccessibility>(session.connect(QStringLiteral("world-ax")), c);
        };
        p = std::make_unique<platform::Platform>(std::move(parts));
        DeviceRoleStore(p->keychain()).write(DeviceRole::personal);
        TokenStorage(p->keychain()).storeAccessToken(QStringLiteral("token"));
        roles = std::make_unique<DeviceRoleState>(DeviceRoleStore(p->keychain()), p->standardDefaults(),
                                                  p->defaultCenter(), unlock);
        services = std::make_unique<BlockingServices>(*p, *roles);
        relaunch = std::make_unique<MacRelaunchRuzav>(*p);
        shield.emplace(*clock);
        engine = std::make_unique<BlockerEngine>(*services, *relaunch, *shield);
        watcher = std::make_unique<BrowserWatcher>(*p, *services, *engine, *shield);
        engine->setBrowserWatcher(watcher.get());
    }
    ~AtSpiBrowserWorld() { engine->setBrowserWatcher(nullptr); }

    QTemporaryDir root;
    platform::ManualClock* clock = nullptr;
    std::unique_ptr<platform::Platform> p;
    ParentUnlock unlock;
    std::unique_ptr<DeviceRoleState> roles;
    std::unique_ptr<BlockingServices> services;
    std::unique_ptr<MacRelaunchRuzav> relaunch;
    std::optional<RecordingShield> shield;
    std::unique_ptr<BlockerEngine> engine;
    std::unique_ptr<BrowserWatcher> watcher;
};

} // namespace

TEST_F(BrowserOnAtSpi, AFirefoxTabOnABlockedSiteIsSteeredByKeyboardAfterTheFieldTakesTheFocus)
{
    const QString field = fakeNodePath(5); // the combo box
    const QString grab = QStringLiteral("GrabFocus ") + field + QLatin1Char(' ');
    const QString write = QStringLiteral("SetTextContents ") + field + QLatin1Char(' ');
    const QString shield = browsertest::remoteShield.toString();
    const QString controlL = QStringLiteral("key %1 %2").arg(platform::keys::l).arg(platform::commandFlag);
    const QString returnKey = QStringLiteral("key %1 0").arg(platform::keys::returnKey);
    const QString closeTab = QStringLiteral("key %1 %2").arg(platform::keys::w).arg(platform::commandFlag);
    const QList<FakeTab> badInFront{{"https://good.org/", "", false}, {"https://bad.com/a", "", true}};
    const struct {
        const char* name;
        const char* bundleID;
        QList<FakeTab> tabs;
        bool fieldTakesWrites;
        QStringList writes; // without the written address
        QStringList keys;   // typed text without its query
        bool fieldTakesFocus = true;
    } cases[] = {
        {"linux firefox", "firefox-esr", badInFront, false, {grab}, {controlL, "type " + shield, returnKey}},
        {"field keeps its text", "org.mozilla.firefox", badInFront, false, {grab, write},
         {controlL, "type " + shield, returnKey}},
        {"field takes the address", "org.mozilla.firefox", badInFront, true, {grab, write}, {returnKey}},
        {"blocked tab behind", "firefox-esr", {{"https://bad.com/a", "", false}, {"https://good.org/", "", true}},
         false, {}, {}},
        // Something else kept the keyboard: nothing is typed, the tab is closed and covered.
        {"field never focused", "firefox-esr", badInFront, false, {grab}, {controlL, closeTab}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool steered = !c.keys.isEmpty();
        buildFirefox(browser, steered ? QStringLiteral("bad.com/a") : QStringLiteral("good.org/"), false, c.tabs,
                     c.fieldTakesWrites);
        AtSpiBrowserWorld w(session);
        const qint64 pid = QCoreApplication::applicationPid();
        w.p->simulatedWorkspace().launch({QString::fromLatin1(c.bundleID), QStringLiteral("Firefox"), false, pid});
        w.p->simulatedWorkspace().activate(pid);
        const qsizetype writesBefore = browser.writes().size();

        w.watcher->start();
        w.watcher->setPolicy(browsertest::World::blocking({"bad.com"}));
        w.watcher->rearm();
        // Control-L takes the browser to its address field.
        if (c.fieldTakesFocus)
            browser.change(field, [](FakeAtSpiNode& node) { node.states << atspiState::focused; });
        w.clock->advance(BrowserWatcher::typingDelay);
        QCoreApplication::processEvents();

        QStringList writes = browser.writes().mid(writesBefore);
        for (QString& written : writes) {
            if (written.startsWith(write))
                written = write;
        }
        QStringList keys;
        for (const platform::SyntheticEvent& e : w.p->simulatedSyntheticEvents().keyPresses(pid)) {
            if (e.kind == platform::SyntheticEvent::Kind::text)
                keys << QStringLiteral("type ") + e.text.section(QLatin1Char('?'), 0, 0);
            else
                keys << QStringLiteral("key %1 %2").arg(e.virtualKey).arg(e.flags);
        }
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(w.watcher->lastHost(), steered ? std::nullopt : std::optional<QString>("good.org"));
        EXPECT_EQ(w.shield->shown.size(), c.fieldTakesFocus ? 0 : 1);
    }
}
