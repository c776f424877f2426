/*
 * Checks a setup model, first through direct calls and then through clicks in a real QML window.
 * Each test builds a SetupWorld, fills the lists of its items fixture, and then has the world make
 * the model over them. Edits made on the model or the screen come back as changes to the fixture's
 * stored list or, for a family child, as entries sent to the parent. The screen tests hand the
 * model to the window as a property, process events so that bindings settle, find items by object
 * name, and end by requiring that no QML warning appeared.
 */
#include "MindfulPauseTestHelpers.h"
#include "SetupTestSupport.h"

#include "account/DeviceRoleState.h"
#include "blocking/HostNormalization.h"
#include "mindful-pause/MindfulPauseSetupModel.h"
#include "platform/MemoryKeychain.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The entries are out of name order, so a list in name order shows that it was sorted. "Mail Hub"
// has "chr" in its identifier but not in its name, which separates a search of names from a search
// of identifiers.
const QList<std::pair<QString, QString>> apps{
    {"com.example.notes", "Notes"},       {"com.google.Chrome", "Google Chrome"},
    {"com.apple.finder", "Finder"},       {"com.quorle.veskruzav.mac", "Vesk Redav"},
    {"com.example.chrmail", "Mail Hub"},  {"com.example.space", "Space Cadet"},
};
// com.apple.dock is hidden without being among the installed applications, so a guarded but hidden
// entry can be tested apart from the scan.
const QSet<QString> hidden{"com.apple.finder", "com.apple.dock", "com.apple.loginwindow",
                           "com.apple.systempreferences", "com.quorle.veskruzav.mac"};

// Holds everything one model depends on. Set the fixture's lists before calling make(), so that
// the model starts from them.
struct SetupWorld : InstalledAppsWorld {
    explicit SetupWorld(DeviceRole role = DeviceRole::personal, const QList<std::pair<QString, QString>>& installed = apps)
        : InstalledAppsWorld(installed)
    {
        // The role is written before the role state is built over the same keychain; a state built
        // first could start without it.
        DeviceRoleStore(t->keychain()).write(role);
        roles.emplace(DeviceRoleStore(t->keychain()), t->standardDefaults(), t->defaultCenter(), unlock);
        // The fixture keeps its own flag, which has to agree with the role given to the model.
        items.familyChild = role == DeviceRole::familyChild;
    }
    // A second call destroys the earlier model, so references from the first call would dangle.
    // The tests call this once per world.
    MindfulPauseSetupModel& make()
    {
        // The model receives a plain pointer into the optional, so roles must stay engaged and in
        // place as long as the model lives.
        model.emplace(items.access(), *installed, hidden, &*roles, t->defaultCenter());
        return *model;
    }
    // Needs make() to have run, because it dereferences the model. The order of the list is kept,
    // so tests can compare it exactly.
    QStringList appIDs() const
    {
        QStringList ids;
        for (const MacInstalledApp& app : model->filteredApps())
            ids << app.bundleID;
        return ids;
    }

    // Members are destroyed in reverse order: the model goes first, then the role state, the
    // unlock and the items it was built on. Keep the model last.
    GuardedItemsFixture items;
    ParentUnlock unlock;
    std::optional<DeviceRoleState> roles;
    std::optional<MindfulPauseSetupModel> model;
};

} // namespace

TEST(SetupOperations, WebsiteTextsAreStoredAsTheirBareHostOrIgnored)
{
    const struct {
        const char* text;
        const char* stored; // nullptr: ignored, and the field keeps the text
    } cases[] = {
        {"https://WWW.Example.com/some/path", "web:example.com"},
        {"Example.COM.", "web:example.com"},
        {"news.example.co.uk", "web:news.example.co.uk"},
        {"web.example.org:8080", "web:web.example.org:8080"},
        {"localhost", nullptr},
        {"exa mple.com", nullptr},
        {"   ", nullptr},
        {"", nullptr},
    };
    // A new world for each text means the store can hold at most the one key under test.
    for (const auto& c : cases) {
        SetupWorld world;
        MindfulPauseSetupModel& setup = world.make();
        setup.setNewDomain(QString::fromUtf8(c.text));
        EXPECT_EQ(setup.addWebsite(setup.newDomain()), c.stored != nullptr) << c.text;
        EXPECT_EQ(world.items.stored, c.stored ? QStringList{c.stored} : QStringList{}) << c.text;
        EXPECT_EQ(setup.newDomain(), c.stored ? QString() : QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(setup.guarded(), world.items.stored) << c.text;
    }

    // The list shows the domains of valid website keys only; an existing site is not added twice, and
    // the field is emptied anyway.
    SetupWorld world;
    // Of these four entries the first has no website prefix and "web:example" has no dot in its
    // host, so two domains remain.
    world.items.stored = {"com.example.notes", "web:example", "web:a.b", "web:example.com"};
    MindfulPauseSetupModel& setup = world.make();
    EXPECT_EQ(setup.guardedDomains(), (QStringList{"a.b", "example.com"}));
    setup.setNewDomain("EXAMPLE.com");
    EXPECT_TRUE(setup.addWebsite("EXAMPLE.com"));
    // The text normalizes to example.com, whose key is already stored. Counting saves shows that
    // the list was not even written back unchanged.
    EXPECT_EQ(world.items.saves, 0);
    EXPECT_EQ(setup.newDomain(), "");
    EXPECT_TRUE(setup.removeWebsite("example.com"));
    // Removing one domain leaves the entries that the website list does not show, including the
    // invalid key.
    EXPECT_EQ(world.items.stored, (QStringList{"com.example.notes", "web:example", "web:a.b"}));
}

TEST(SetupOperations, AppsAndSuggestionsToggleAndTheListFollowsOutsideChanges)
{
    SetupWorld world;
    // This application is neither installed nor running, so filteredApps() leaves it out even
    // though it is guarded.
    world.items.stored = {"com.example.gone"};
    MindfulPauseSetupModel& setup = world.make();

    // Hidden applications never appear; the query matches names only, case-insensitively, untrimmed.
    EXPECT_EQ(world.appIDs(), (QStringList{"com.google.Chrome", "com.example.chrmail", "com.example.notes",
                                           "com.example.space"}));
    setup.setQuery("CHR");
    EXPECT_EQ(world.appIDs(), QStringList{"com.google.Chrome"}) << "bundle identifiers are not searched";
    // A single space is a real query: it matches the three names that contain one and drops
    // "Notes".
    setup.setQuery(" ");
    EXPECT_EQ(world.appIDs(), (QStringList{"com.google.Chrome", "com.example.chrmail", "com.example.space"}));
    setup.setQuery("");

    // Two taps on a row restore the store; an application not installed stays guarded.
    EXPECT_TRUE(setup.toggleApp("com.example.notes"));
    EXPECT_EQ(world.items.stored, (QStringList{"com.example.gone", "com.example.notes"}));
    // Row 2 is Notes in name order; the index depends on the apps table above.
    EXPECT_TRUE(setup.appRows()[2].toMap()["guarded"].toBool());
    EXPECT_TRUE(setup.toggleApp("com.example.notes"));
    EXPECT_EQ(world.items.stored, QStringList{"com.example.gone"});

    // A chip adds its domain and removes it again; the field empties only when it held that domain.
    setup.setNewDomain("youtu");
    EXPECT_TRUE(setup.toggleSuggestion("youtube.com"));
    EXPECT_EQ(setup.newDomain(), "youtu");
    // Rows are addressed by position, so this test relies on youtube.com being at index 2 and
    // reddit.com at index 4.
    EXPECT_TRUE(setup.suggestionRows()[2].toMap()["guarded"].toBool());
    EXPECT_TRUE(setup.toggleSuggestion("youtube.com"));
    EXPECT_FALSE(setup.suggestionRows()[2].toMap()["guarded"].toBool());
    setup.setNewDomain("reddit.com");
    EXPECT_TRUE(setup.addWebsite("reddit.com"));
    EXPECT_TRUE(setup.suggestionRows()[4].toMap()["guarded"].toBool()) << "a typed suggestion turns its chip on";
    EXPECT_EQ(setup.newDomain(), "");
    // A suggestion that was not already in normal form could be stored under a key its own chip
    // does not match, and the chip would then stay off.
    for (const auto& suggestion : MindfulPauseSetupModel::websiteSuggestions())
        EXPECT_EQ(normalizeHost(suggestion.domain), suggestion.domain);

    // A change made elsewhere reaches the open screen after the policy notice.
    world.items.stored = {"web:elsewhere.org"};
    world.t->defaultCenter().post("veskBlockingPolicyChanged");
    QCoreApplication::processEvents();
    EXPECT_EQ(setup.guardedDomains(), QStringList{"elsewhere.org"});
}

// A guarded application the scan does not know is still listed, after the installed ones and checked,
// under its name (the one it runs under) or else its identifier, so that it can be taken off the list.
TEST(SetupOperations, GuardedApplicationsTheScanDoesNotKnowAreListedByName)
{
    SetupWorld world;
    // Running but not in the installed list, so its name can come from the workspace alone.
    world.t->simulatedWorkspace().launch({QStringLiteral("com.example.Social"), QStringLiteral("Social"), false});
    world.items.stored = {"com.example.Social", "web:a.b", "com.example.notes", "com.apple.dock", "com.example.gone"};
    MindfulPauseSetupModel& setup = world.make();
    // Flattens each row to "identifier=name", with a trailing "+" when guarded, so one comparison
    // covers order, names and marks.
    const auto rows = [&setup] {
        QStringList shown;
        for (const QVariant& row : setup.appRows()) {
            const QVariantMap map = row.toMap();
            shown << map["bundleID"].toString() + "=" + map["name"].toString() + (map["guarded"].toBool() ? "+" : "");
        }
        return shown;
    };
    // The website key is not an application and the dock is hidden, so neither gets a row. The
    // last entry has no known name and shows its identifier instead.
    EXPECT_EQ(rows(), (QStringList{"com.google.Chrome=Google Chrome", "com.example.chrmail=Mail Hub",
                                   "com.example.notes=Notes+", "com.example.space=Space Cadet",
                                   "com.example.Social=Social+", "com.example.gone=com.example.gone+"}));
    // The search covers the added rows too, by the name they are shown under.
    setup.setQuery("soc");
    EXPECT_EQ(rows(), QStringList{"com.example.Social=Social+"});
    setup.setQuery("");

    EXPECT_TRUE(setup.toggleApp("com.example.gone"));
    // Being guarded was the one reason for this row, so it disappears once the guard is removed.
    EXPECT_FALSE(rows().contains("com.example.gone=com.example.gone+"));
    // The hidden dock entry stays stored: an edit must not drop what the screen leaves out.
    EXPECT_EQ(world.items.stored, (QStringList{"com.example.Social", "web:a.b", "com.example.notes", "com.apple.dock"}));
}

TEST(SetupOperations, FamilyChildEditsTheParentsAppsOnlyUnderAnUnlockAndThroughTheSeam)
{
    SetupWorld world(DeviceRole::familyChild);
    // Both lists are filled with different entries, so the result shows which one the model reads
    // for a family child.
    world.items.stored = {"com.example.local"};
    world.items.parentList = {"com.example.space", "com.example.notes"};
    MindfulPauseSetupModel& setup = world.make();
    QSignalSpy closes(&setup, &MindfulPauseSetupModel::closeRequested);

    // The parent's list comes back sorted: notes precedes space although the fixture holds them
    // the other way round.
    EXPECT_EQ(setup.guarded(), (QStringList{"com.example.notes", "com.example.space"}));
    EXPECT_FALSE(setup.showsPanePicker());
    // A request for the websites pane is ignored for this role, and the pane stays on the
    // applications.
    setup.setPane("sites");
    EXPECT_EQ(setup.pane(), "apps");

    // Without a parent unlock nothing is sent.
    EXPECT_FALSE(setup.toggleApp("com.example.notes"));
    EXPECT_TRUE(world.items.sentToParent.isEmpty());

    world.unlock.adopt(QStringLiteral("parent-token"), 900);
    // The pair sent carries the new state. Notes is on the parent's list, so it goes out as false;
    // Chrome is not, so it goes out as true.
    EXPECT_TRUE(setup.toggleApp("com.example.notes"));
    EXPECT_TRUE(setup.toggleApp("com.google.Chrome"));
    EXPECT_FALSE(setup.addWebsite("example.com")) << "a parent's list holds applications only";
    EXPECT_FALSE(setup.removeWebsite("example.com"));
    EXPECT_EQ(world.items.sentToParent,
              (QList<std::pair<QString, bool>>{{"com.example.notes", false}, {"com.google.Chrome", true}}));
    EXPECT_EQ(world.items.stored, QStringList{"com.example.local"}) << "the local list stays as it was";
    EXPECT_EQ(setup.notice(), "");

    // While the child side is not installed the change is refused with a message.
    world.items.childSyncInstalled = false;
    EXPECT_FALSE(setup.toggleApp("com.example.space"));
    EXPECT_EQ(setup.notice(), "Couldn't reach Vesk ID. Try again.");
    // The count is still the two earlier changes, so the refused one was not sent.
    EXPECT_EQ(world.items.sentToParent.size(), 2);

    // The end of the unlock closes the screen.
    EXPECT_EQ(closes.count(), 0);
    world.unlock.lock();
    EXPECT_EQ(closes.count(), 1);
}

namespace {

// The setup property starts as null, so the view must load without a model. Because the view binds
// to it, a test can swap models in a running scene.
constexpr const char* setupWindow = R"(
import VeskRuzav.MindfulPause
Window {
    id: win
    width: 720; height: 560; visible: true
    property MindfulPauseSetupModel setup: null
    AppLanguageModifier { anchors.fill: parent
        MindfulPauseSetupViewV2 { objectName: "setupView"; anchors.fill: parent; model: win.setup }
    }
}
)";

} // namespace

TEST(SetupScreen, BothPanesRenderAndTapsReachTheModel)
{
    // Lives across all the scenes of the test, so a warning from any of them reaches the check at
    // the end.
    QmlWarningGuard guard;
    for (const char* look : looks) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        SetupWorld world;
        world.items.stored = {"com.google.Chrome", "web:instagram.com", "web:<b>bold</b>.example.com"};
        MindfulPauseSetupModel& setup = world.make();
        // Declared after the world, so the scene is torn down while its model still exists.
        KitScene scene(setupWindow);
        // An assertion that stops the test, because the lines after it use the root.
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("setup", QVariant::fromValue(&setup));
        QCoreApplication::processEvents();

        EXPECT_TRUE(scene.find("setupPanePicker")->isVisible());
        ASSERT_NE(scene.find("setupApp_com.example.notes"), nullptr);
        EXPECT_EQ(scene.find("setupApp_com.apple.finder"), nullptr);
        scene.click(scene.find("setupApp_com.example.notes"));
        EXPECT_EQ(world.items.stored.last(), "com.example.notes");
        EXPECT_EQ(scene.find("setupAppMark_com.example.notes")->property("name").toString(), "checkmark.circle.fill");
        saveScreen(scene.root.get(), QStringLiteral("mindful-setup-apps-%1").arg(look));

        scene.click(scene.find("setupPane_sites"));
        EXPECT_EQ(setup.pane(), "sites");
        // The pane's first layout: the next frame is drawn after it (a busy machine may take longer than a
        // fixed wait), and only then do the chips sit where a click finds them.
        const auto laidOut = [&scene](const char* name) {
            // The spy starts after the click that changed the layout, and wait() fails the check
            // if no frame arrives within five seconds.
            QSignalSpy drawn(scene.root.get(), &QQuickWindow::frameSwapped);
            if (!drawn.wait(5000))
                return false;
            const QQuickItem* item = scene.find(name);
            return item && item->isVisible() && item->width() > 0;
        };
        ASSERT_TRUE(laidOut("setupChip_x.com"));
        EXPECT_TRUE(scene.find("setupSitesPane")->isVisible());
        EXPECT_FALSE(scene.find("setupNoSites")->isVisible());
        scene.click(scene.find("setupChip_x.com"));
        EXPECT_TRUE(world.items.stored.contains("web:x.com"));
        // Adding x.com changed the list of sites, so rows may have moved; another frame has to
        // pass before the remove button is clicked.
        ASSERT_TRUE(laidOut("setupRemove_instagram.com"));
        scene.click(scene.find("setupRemove_instagram.com"));
        EXPECT_FALSE(world.items.stored.contains("web:instagram.com"));
        saveScreen(scene.root.get(), QStringLiteral("mindful-setup-sites-%1").arg(look));

        // The item is found as a plain QQuickItem, which has no C++ member for this signal, so it
        // is connected by its text signature.
        QSignalSpy closed(scene.find("setupView"), SIGNAL(closed()));
        scene.click(scene.find("setupDone"));
        EXPECT_EQ(closed.count(), 1);
        EXPECT_FALSE(scene.find("setupView")->property("isPresented").toBool());
    }

    // No website yet: the entry row, six chips and the empty text. A family child sees no picker.
    KitTestEnvironment kit;
    SetupWorld world(DeviceRole::familyChild);
    world.items.parentList = {"com.example.space"};
    MindfulPauseSetupModel& setup = world.make();
    KitScene scene(setupWindow);
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    scene.root->setProperty("setup", QVariant::fromValue(&setup));
    QCoreApplication::processEvents();
    EXPECT_FALSE(scene.find("setupPanePicker")->isVisible());
    saveScreen(scene.root.get(), QStringLiteral("mindful-setup-child"));
    // A default world stores nothing, which gives the empty websites pane. Its model replaces the
    // child's in the same scene, so the view must also follow a change of role.
    SetupWorld personal;
    MindfulPauseSetupModel& empty = personal.make();
    scene.root->setProperty("setup", QVariant::fromValue(&empty));
    empty.setPane("sites");
    QCoreApplication::processEvents();
    EXPECT_TRUE(scene.find("setupNoSites")->isVisible());
    EXPECT_FALSE(scene.find("setupSitesScroll")->isVisible());
    saveScreen(scene.root.get(), QStringLiteral("mindful-setup-no-sites"));
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// The apps pane with nothing to list says so in one line: no application at all, or none matching the search.
TEST(SetupScreen, AnEmptyAppsPaneSaysSo)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        // One world has no applications at all; the other has the usual ones but is searched for
        // "zz", which occurs in no name. Both lists end up empty for different reasons.
        SetupWorld none(DeviceRole::personal, {});
        SetupWorld some;
        MindfulPauseSetupModel& empty = none.make();
        MindfulPauseSetupModel& searched = some.make();
        searched.setQuery("zz");
        KitScene scene(setupWindow);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        // QByteArray compares the characters; comparing the two pointers directly would not.
        const bool arabic = QByteArray(look) == "ar";
        const struct {
            MindfulPauseSetupModel* model;
            const char* english;
            const char* arabic;
            const char* png;
        } cases[] = {
            {&empty, "There are no apps to choose from.", "لا توجد تطبيقات للاختيار منها.", "mindful-setup-no-apps"},
            {&searched, "No app matches your search.", "لا يوجد تطبيق يطابق بحثك.", "mindful-setup-no-match"},
        };
        // Both models pass through one scene, so the text has to change with the model rather than
        // be set once.
        for (const auto& c : cases) {
            scene.root->setProperty("setup", QVariant::fromValue(c.model));
            QCoreApplication::processEvents();
            QQuickItem* notice = scene.find("setupNoApps");
            ASSERT_NE(notice, nullptr);
            EXPECT_TRUE(notice->isVisible()) << c.png;
            EXPECT_EQ(scene.find("setupNoAppsText")->property("text").toString(),
                      QString::fromUtf8(arabic ? c.arabic : c.english));
            saveScreen(scene.root.get(), QStringLiteral("%1-%2").arg(QLatin1String(c.png), QLatin1String(look)));
        }
        // The searched model was the last case and is still on screen, so clearing its query must
        // bring the rows back and hide the notice.
        searched.setQuery("");
        QCoreApplication::processEvents();
        EXPECT_FALSE(scene.find("setupNoApps")->isVisible());
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// The title names what the chosen pane lists.
TEST(SetupScreen, TheTitleNamesThePane)
{
    QmlWarningGuard guard;
    // The title depends on the language, so two looks are enough here.
    for (const char* look : {"en", "ar"}) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        SetupWorld world;
        MindfulPauseSetupModel& setup = world.make();
        KitScene scene(setupWindow);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        scene.root->setProperty("setup", QVariant::fromValue(&setup));
        const bool arabic = QByteArray(look) == "ar";
        // The screen opens on the apps pane. Starting with the websites makes the title change for
        // each case, so a title that never updates cannot pass.
        const struct {
            const char* pane;
            const char* english;
            const char* arabic;
        } cases[] = {
            {"sites", "Choose the websites to pause", "اختر المواقع التي تتوقف قبلها"},
            {"apps", "Choose the apps to pause", "اختر التطبيقات التي تتوقف قبلها"},
        };
        for (const auto& c : cases) {
            // The pane is set on the model rather than by a click, so the title has to follow the
            // model's own change.
            setup.setPane(c.pane);
            QCoreApplication::processEvents();
            EXPECT_EQ(scene.find("setupTitle")->property("text").toString(), QString::fromUtf8(arabic ? c.arabic : c.english))
                << look << " " << c.pane;
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
