/*
 * Drives the block editor's model over a test world, and in the last test the QML sheet itself. A
 * test opens a model on a new or stored block, changes it through setters and saves, then checks
 * the return value, the stored schedule and the recorded events. The environment hands out
 * separate stores, so the world's own store loads again before it is asked what a model saved;
 * find() does both. The rendering test installs the environments globally, since the sheet brings
 * its own model, and empties them at the end.
 */
#include "block-editor/BlockEditorWorld.h"

#include "block-editor/BlockEditorModel.h"
#include "block-editor/EditorControls.h"
#include "block-editor/SessionEditPolicy.h"
#include "block-editor/SessionWriter.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "backend/AnalyticsManager.h"
#include "blocking/ChildBlockerLink.h"
#include "blocking/ScheduleStore.h"
#include "blocking/SessionControl.h"
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"

#include "support/QmlWarningGuard.h"
#include "support/ScratchIconTheme.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QQmlProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Gives a wall-clock time the way the editor's own controls do, in the test clock's zone, so the
// checks need no hard-coded date.
QDateTime at(const EditorWorld& w, int hour, int minute)
{
    return EditorControls::settingTime(w.t.clock().now(), hour, minute, w.t.clock().timeZone());
}

} // namespace

TEST(EditorSheet, OpensANewBlockWithTheDefaults)
{
    EditorWorld w;
    // This stored block already has the default name, which pushes the new one to "Focus Session
    // 2".
    PCSchedule named = w.instant("other", 0, 10);
    named.name = QStringLiteral("Focus Session");
    w.stored(named);
    BlockEditorModel model(w.env);
    model.open("apps");
    EXPECT_FALSE(model.isEditing());
    EXPECT_EQ(model.type(), "alltime");
    EXPECT_EQ(model.name(), "Focus Session 2");
    EXPECT_EQ(model.minutes(), 45);
    EXPECT_EQ(model.start(), at(w, 9, 0));
    EXPECT_EQ(model.end(), at(w, 17, 0));
    EXPECT_EQ(model.days(), (QVariantList{2, 3, 4, 5, 6}));
    EXPECT_FALSE(model.strict());
    EXPECT_FALSE(model.canSave());
    EXPECT_FALSE(model.targetsDetail().isValid()); // the row shows "None selected"
    EXPECT_EQ(model.saveLabel(), "Start Blocking");
}

TEST(EditorSheet, ValidationOfTheThreeKinds)
{
    // Each row is a complete editor state and whether it may be saved. The times matter to a daily
    // block: 9:00 to 9:00 passes as instant and fails as daily, while 22:00 to 6:00 passes,
    // because an earlier end means the next morning.
    const struct {
        const char* kind;
        const char* type;
        QStringList apps;
        QStringList sites;
        bool allowOnly;
        int startHour, startMinute, endHour, endMinute;
        QVariantList days;
        bool canSave;
    } cases[] = {
        {"apps", "alltime", {}, {}, false, 9, 0, 17, 0, {2}, false},                      // no target
        {"apps", "alltime", {"com.example.a"}, {}, false, 9, 0, 17, 0, {2}, true},
        {"apps", "instant", {"com.example.a"}, {}, false, 9, 0, 9, 0, {}, true},          // times and days of no account
        {"apps", "daily", {"com.example.a"}, {}, false, 9, 0, 17, 0, {2}, true},
        {"apps", "daily", {"com.example.a"}, {}, false, 9, 0, 9, 0, {2}, false},          // start == end
        {"apps", "daily", {"com.example.a"}, {}, false, 22, 0, 6, 0, {1, 7}, true},       // overnight
        {"apps", "daily", {"com.example.a"}, {}, false, 9, 0, 17, 0, {}, false},          // no day
        {"apps", "daily", {"org.gone.app"}, {}, false, 9, 0, 17, 0, {2}, true},           // uninstalled apps count
        {"websites", "alltime", {}, {}, false, 9, 0, 17, 0, {2}, false},
        {"websites", "instant", {}, {"example.com"}, false, 9, 0, 17, 0, {2}, true},
        {"websites", "daily", {}, {"example.com"}, false, 9, 30, 9, 30, {2}, false},
        {"websites", "alltime", {}, {"example.com"}, true, 9, 0, 17, 0, {2}, false},      // allow-only, nothing allowed
    };
    for (const auto& c : cases) {
        EditorWorld w;
        BlockEditorModel model(w.env);
        model.open(c.kind);
        model.setType(c.type);
        model.setApps(c.apps);
        model.setSites(c.sites);
        // The flag is changed on a copy of the model's list and written back after the apps and
        // sites are set, so they stay in it. In the last row the one site then no longer counts as
        // a target.
        BlockList targets = model.targetList();
        targets.allowOnly = c.allowOnly;
        model.setTargetList(targets);
        model.setStart(at(w, c.startHour, c.startMinute));
        model.setEnd(at(w, c.endHour, c.endMinute));
        model.setDays(c.days);
        EXPECT_EQ(model.canSave(), c.canSave) << c.kind << " " << c.type << " " << c.apps.join(',').toStdString()
                                              << " " << c.startHour << ":" << c.startMinute << "-" << c.endHour;
        // save() must agree with canSave(), so a caller that skips the check still cannot store an
        // invalid block.
        EXPECT_EQ(model.save(), c.canSave);
    }
}

// The footer and the target row count the apps chosen, installed here or not: what the block will hold.
TEST(EditorSheet, TheFooterAndTheRowCountTheChosenApps)
{
    // The world treats com.example.* alone as installed, so both apps of the second row are
    // missing and still count as 2.
    const struct {
        QStringList apps;
        const char* type;
        const char* footer;
        const char* row; // "": the row shows "None selected"
    } cases[] = {
        {{}, "alltime", "Blocks 0 apps", ""},
        {{"org.gone.app", "net.other.app"}, "alltime", "Blocks 2 apps", "2 apps"},
        {{"com.example.a", "org.gone.app"}, "daily", "Blocks 2 apps", "2 apps"},
    };
    for (const auto& c : cases) {
        EditorWorld w;
        BlockEditorModel model(w.env);
        model.open("apps");
        model.setType(c.type);
        model.setApps(c.apps);
        EXPECT_EQ(model.footerHead(), c.footer) << c.apps.join(',').toStdString();
        // With no apps the detail is an invalid QVariant; its toString() is empty and equals the
        // "" of the table.
        EXPECT_EQ(model.targetsDetail().toString(), c.row) << c.apps.join(',').toStdString();
    }
}

// A chosen application whose desktop entry names a theme icon shows it beside the picker row; one the
// theme lacks shows the generic icon.
TEST(EditorSheet, ThemeIconsReachTheChosenApps)
{
    ScratchIconTheme theme;
    theme.addThemeIcon("org.example.A");
    EditorWorld w;
    // Both applications are installed and name a theme icon, but the scratch theme holds just
    // org.example.A, which leaves the second one for the fallback.
    w.env.appInfo = [](const QString& id) -> std::optional<InstalledApps::Info> {
        return InstalledApps::Info{id, id == "com.example.a" ? "org.example.A" : "org.example.Unknown"};
    };
    BlockEditorModel model(w.env);
    model.open("apps");
    model.setApps({"com.example.a", "com.example.b"});
    const QVariantList shown = model.trailingApps();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].toMap().value("icon").toString().startsWith("data:image/png;base64,"));
    EXPECT_EQ(shown[1].toMap().value("icon"), "");
}

TEST(EditorSheet, SaveWritesThroughStartSession)
{
    EditorWorld w;
    BlockEditorModel model(w.env);
    QSignalSpy dismissed(&model, &BlockEditorModel::dismissRequested);
    model.open("apps");
    model.setApps({"com.example.a", "org.gone.app"});
    model.setType("daily");
    model.setDays({1, 2, 3, 4, 5, 6, 7});
    // Nothing but white space, which save() must treat as no name. The default then gets no
    // number, since no other block is stored.
    model.setName(QStringLiteral(" \t "));
    // targetCount() leaves out org.gone.app, which is not installed, while the footer counts both.
    EXPECT_EQ(model.targetCount(), 1);
    EXPECT_EQ(model.footerHead(), "Blocks 2 apps");
    ASSERT_TRUE(model.save());
    EXPECT_EQ(dismissed.count(), 1);

    // A new store over the same defaults shows that the schedule was really written, not merely
    // held in the model's store.
    ScheduleStore reader(w.t->standardDefaults(), w.t->defaultCenter(), w.t.clock(), w.childBlocker);
    ASSERT_EQ(reader.schedules().size(), 1);
    const PCSchedule saved = reader.schedules().first();
    // 36 characters is a UUID without braces: 32 hexadecimal digits and 4 hyphens. Comparing with
    // toUpper() then rules out lower-case letters.
    EXPECT_EQ(saved.id.size(), 36);
    EXPECT_EQ(saved.id, saved.id.toUpper());
    EXPECT_EQ(saved.name, "Focus Session"); // a blank name is the default one
    EXPECT_EQ(saved.type, ScheduleType::daily);
    // A full week is stored as no selection at all; opening the block again below turns that back
    // into seven days.
    EXPECT_EQ(saved.selectedDays, std::nullopt); // all seven days
    EXPECT_EQ(saved.targets.apps, (QSet<QString>{"com.example.a", "org.gone.app"}));
    EXPECT_FALSE(saved.targets.id.isNull());
    EXPECT_EQ(w.t->analytics().events().first().name, "block_started");

    // An always block is never strict and ends when it starts; an edit keeps the id.
    BlockEditorModel edit(w.env);
    // The stored block decides the kind, not the argument: "websites" is passed and "apps" comes
    // out.
    edit.open("websites", saved.id);
    EXPECT_EQ(edit.kind(), "apps");
    EXPECT_EQ(edit.days().size(), 7);
    edit.setStrict(true);
    edit.setType("alltime");
    ASSERT_TRUE(edit.save());
    const PCSchedule always = *w.find(saved.id);
    EXPECT_FALSE(always.isStrict);
    EXPECT_EQ(always.startTime, always.endTime);
    EXPECT_EQ(always.startTime, w.t.clock().now());
}

TEST(EditorSheet, EveryNewBlockListGetsItsOwnIdentifier)
{
    EditorWorld w;
    QSet<QUuid> ids;
    for (const char* kind : {"websites", "websites", "apps", "apps"}) {
        BlockEditorModel model(w.env);
        model.open(kind);
        if (QByteArray(kind) == "websites")
            model.setSites({"Example.com", "https://www.news.example.org/page"});
        else
            model.setApps({"com.example.a"});
        ASSERT_TRUE(model.save());
        ids.insert(w.store.schedules().last().targets.id);
        w.store.load();
        const PCSchedule saved = w.store.schedules().last();
        EXPECT_FALSE(saved.targets.id.isNull()) << kind;
        if (QByteArray(kind) == "websites") {
            EXPECT_EQ(saved.targets.blockedDomains(), (QStringList{"example.com", "news.example.org"}));
            EXPECT_TRUE(saved.targets.apps.isEmpty());
        }
    }
    w.store.load();
    QSet<QUuid> stored;
    for (const PCSchedule& s : w.store.schedules())
        stored.insert(s.targets.id);
    // Two blocks have the same sites and two the same app, yet all four identifiers differ: equal
    // content does not share one.
    EXPECT_EQ(stored.size(), 4);
}

TEST(EditorSheet, EditingARunningStrictSessionIsRefusedInTheWritePath)
{
    EditorWorld w;
    // Began 10 minutes ago and ends in 20, which the editor shows as a length of 30 minutes.
    const PCSchedule running = w.stored(w.instant("RUN", 10, 20));
    BlockEditorModel model(w.env);
    QSignalSpy dismissed(&model, &BlockEditorModel::dismissRequested);
    model.open("apps", "RUN");
    EXPECT_FALSE(model.isLocked());
    EXPECT_EQ(model.minutes(), 30);
    model.setType("instant");
    model.setMinutes(60);

    // Made strict behind the sheet's back: Save shows the alert and changes nothing.
    PCSchedule strict = running;
    // The open model loaded the version that was not strict and still counts as editable, so the
    // refusal has to come from the check made when writing. Storing the same id replaces the
    // schedule.
    strict.isStrict = true;
    w.stored(strict);
    EXPECT_FALSE(model.save());
    EXPECT_TRUE(model.showLockedAlert());
    EXPECT_EQ(model.lockedAlertTitle(), "Session Locked");
    EXPECT_EQ(dismissed.count(), 0);
    EXPECT_EQ(*w.find("RUN"), strict);
    // stored() cleared the log, so anything a refused save recorded would show up here.
    EXPECT_TRUE(w.t->analytics().events().isEmpty());

    // A sheet opened on a strict session is read-only and its save does nothing.
    BlockEditorModel locked(w.env);
    locked.open("apps", "RUN");
    EXPECT_TRUE(locked.isLocked());
    EXPECT_FALSE(locked.save());
    EXPECT_EQ(*w.find("RUN"), strict);
}

TEST(EditorSheet, EditingARunningInstantSessionKeepsItsStart)
{
    EditorWorld w;
    const PCSchedule running = w.stored(w.instant("RUN", 10, 20));
    const PCSchedule brief = w.stored(w.instant("BRIEF", 0, 3));
    BlockEditorModel model(w.env);
    model.open("apps", "RUN");
    model.setMinutes(90);
    // A detour through another type must lose neither the start nor the 90 minutes. The new end
    // counts from the original start, not from now: begun 10 minutes ago, the session has 80
    // minutes left.
    model.setType("daily");
    model.setType("instant");
    ASSERT_TRUE(model.save());
    EXPECT_EQ(w.find("RUN")->startTime, running.startTime);
    EXPECT_EQ(w.find("RUN")->endTime, running.startTime.addSecs(90 * 60));

    BlockEditorModel shortOne(w.env);
    shortOne.open("apps", "BRIEF");
    // The stored length is 3 minutes; the editor raises it to 5.
    EXPECT_EQ(shortOne.minutes(), 5);
}

namespace {

void savePng(QQuickWindow* window, const QString& name)
{
    QTest::qWait(50);
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name + QStringLiteral(".png");
    ASSERT_TRUE(window->grabWindow().save(path));
    std::cout << "Editor sheet: " << path.toStdString() << std::endl;
}

QString sheetScene(const QString& kind, const QString& id)
{
    // The two-argument arg() fills %1 and %2 in one pass, so a percent sign in the kind is not
    // taken for a placeholder. Both values land inside QML string literals and must not contain
    // quotes or backslashes.
    return QStringLiteral(R"(
import VeskRuzav.BlockEditor
Window {
    id: win
    width: 640; height: 660; visible: true
    property string colorScheme: "light"
    AppLanguageModifier {
        anchors.fill: parent
        BlockEditorSheet { objectName: "sheet"; anchors.fill: parent; kind: "%1"; scheduleId: "%2" }
    }
}
)").arg(kind, id);
}

} // namespace

TEST(EditorSheet, RendersNewAndEditInEnglishArabicAndDark)
{
    QmlWarningGuard guard;
    EditorWorld w;
    // Has to happen before a scene loads, because the sheet's own model is not handed the world by
    // the test.
    BlockEditorModel::setEnvironment(w.env);
    EditorControlsQml::setEnvironment({[&] { return w.store.schedules(); }, [&] { return w.t.clock().timeZone(); }});

    // The world treats a daily block as running at any hour, so the strict flag is enough to open
    // this one locked. Ending at 6:30 after a 22:00 start brings up the next-day note.
    PCSchedule daily;
    daily.id = "DAILY";
    daily.name = "Evenings";
    daily.type = ScheduleType::daily;
    daily.startTime = at(w, 22, 0);
    daily.endTime = at(w, 6, 30);
    daily.selectedDays = QSet<Day>{Day::monday, Day::friday};
    daily.isStrict = true;
    daily.kind = BlockKind::websites;
    daily.targets.id = QUuid::createUuid();
    for (const char* d : {"example.com", "news.example.org", "video.example.net", "games.example.io"})
        daily.targets.sites << WebsiteItem::create(QString::fromLatin1(d));
    w.stored(daily);
    PCSchedule apps = w.instant("NOW", 5, 40);
    apps.targets.apps = {"com.example.mail", "com.example.chat", "org.gone.app"};
    w.stored(apps);

    const struct {
        const char* name;
        const char* kind;
        const char* id;
        const char* type; // set after opening ("" keeps the seeded one)
    } sheets[] = {
        {"new-apps-always", "apps", "", ""},
        {"new-websites-now", "websites", "", "instant"},
        {"new-apps-schedule", "apps", "", "daily"},
        {"edit-apps-now", "apps", "NOW", ""},
        {"edit-websites-schedule-strict", "websites", "DAILY", ""},
    };
    for (const char* look : {"en", "ar", "dark"}) {
        KitTestEnvironment kit(QByteArray(look) == "ar" ? QStringLiteral("ar") : QStringLiteral("en"));
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        for (const auto& s : sheets) {
            KitScene scene(sheetScene(QString::fromLatin1(s.kind), QString::fromLatin1(s.id)).toUtf8().constData());
            ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
            if (QByteArray(look) == "dark")
                scene.root->setProperty("colorScheme", "dark");
            // The sheet's model is reached as a plain QObject, so the type is set by property name
            // after the sheet has opened with its seeded values.
            QObject* vm = QQmlProperty::read(scene.find("sheet"), "viewModel").value<QObject*>();
            ASSERT_TRUE(vm);
            if (*s.type)
                vm->setProperty("type", QString::fromLatin1(s.type));
            QCoreApplication::processEvents();
            if (QByteArray(s.id) == "DAILY") {
                EXPECT_TRUE(scene.find("lockedLabel")->isVisible());
                EXPECT_FALSE(scene.find("editorSave")->isVisible());
                EXPECT_TRUE(scene.find("endsNextDay")->isVisible());
            } else {
                EXPECT_TRUE(scene.find("editorSave")->isVisible());
            }
            savePng(scene.root.get(), QStringLiteral("editor-sheet-%1-%2").arg(QLatin1String(s.name), QLatin1String(look)));
        }
    }
    // The callbacks refer to w, a local, so the shared environments are emptied before it goes out
    // of scope.
    BlockEditorModel::setEnvironment({});
    EditorControlsQml::setEnvironment({});
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
