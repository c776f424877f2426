/*
 * Exercises ManagedRuleEditorModel without a screen: when a draft may be saved, how times, limits
 * and durations are edited and explained, and what is handed back on save or delete. An Opening
 * carries the phone, its restrictions, the draft, an optional old rule and the callbacks; the
 * presence of an old rule is what makes it an edit rather than a new rule. EditorWorld fills in an
 * Opening and records the callbacks' results, so tests change the editor and then inspect the
 * saved rules and the delete count.
 */
#include "managed/ManagedRuleEditorModel.h"

#include "block-editor/EditorControls.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QDateTime monday9 = QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());

// Returns a copy to adapt freely. The tests below rely on the order of the kinds: 0 is Always, 1
// Now, 2 Schedule and 3 Time Limit.
ManagedRule kindTemplate(int index)
{
    return ManagedRule::kinds()[index].rule;
}

RestrictedItem alwaysItem(RestrictedItemType type, const QString& value)
{
    RestrictedItem item;
    item.type = type;
    item.value = value;
    item.blockingMode = BlockingMode::always;
    return item;
}

// An editor over a phone and its restrictions, recording what it hands back.
struct EditorWorld {
    explicit EditorWorld(ManagedRule draft, std::optional<ManagedRule> old = std::nullopt,
                         BlockKind kind = BlockKind::websites)
    {
        // Device and restrictions are handed over here, still empty, so setting those members
        // after construction does not reach the editor. A test that needs a filled phone builds
        // its own Opening.
        ManagedRuleEditorModel::Opening opening;
        opening.kind = kind;
        opening.device = device;
        opening.restrictions = restrictions;
        opening.old = std::move(old);
        opening.draft = std::move(draft);
        // The callbacks capture this, so a world must stay at the address where it was built. The
        // time is read at each call, which lets a test move now after the editor exists.
        opening.now = [this] { return now; };
        opening.zone = QTimeZone::utc();
        opening.onSave = [this](const ManagedRule& rule) { saved << rule; };
        opening.onDelete = [this] { ++deleted; };
        editor = std::make_unique<ManagedRuleEditorModel>(std::move(opening));
    }

    ManagedDevice device;
    QList<Restriction> restrictions;
    QDateTime now = monday9;
    QList<ManagedRule> saved;
    int deleted = 0;
    // Declared last so that it is destroyed first, while the members its callbacks use are still
    // alive.
    std::unique_ptr<ManagedRuleEditorModel> editor;
};

} // namespace

TEST(ManagedRuleEditor, SaveNeedsAnItemAndForASchedule_ADay)
{
    EditorWorld site(kindTemplate(0));
    EXPECT_FALSE(site.editor->canSave());
    site.editor->openPicker();
    site.editor->picker()->setQuery("example.com");
    site.editor->picker()->addSite();
    // The picker works on the draft directly: the item counts as soon as it is added, with no
    // separate step to confirm the picker.
    EXPECT_EQ(site.editor->items(), QStringList{"example.com"});
    EXPECT_TRUE(site.editor->canSave());
    // Saving with nothing left refuses.
    site.editor->picker()->toggle("example.com");
    // save checks the draft itself and does not rely on a disabled button, so calling it with an
    // empty rule must hand nothing back.
    site.editor->save();
    EXPECT_TRUE(site.saved.isEmpty());

    ManagedRule schedule = kindTemplate(2);
    schedule.items = {"a.com"};
    EditorWorld daily(schedule);
    EXPECT_TRUE(daily.editor->canSave());
    daily.editor->setDays({});
    EXPECT_FALSE(daily.editor->canSave());
    // Days arrive as numbers with Monday as 2 and Tuesday as 3, a week counted from Sunday as 1.
    daily.editor->setDays({2, 3});
    EXPECT_EQ(daily.editor->draft().days, (QSet<Day>{Day::monday, Day::tuesday}));
    EXPECT_TRUE(daily.editor->canSave());
}

// A window whose start is not before its end is kept as written and the note says what it covers.
TEST(ManagedRuleEditor, AWindowAcrossMidnightIsKeptAndExplained)
{
    const QLocale locale = EditorControls::displayLocale();
    const struct {
        int from;
        int to;
        bool note;
    } cases[] = {{1320, 360, true}, {360, 1320, false}, {540, 540, true}};
    for (const auto& c : cases) {
        ManagedRule schedule = kindTemplate(2);
        schedule.items = {"a.com"};
        EditorWorld world(schedule);
        world.editor->setWindow(c.from, c.to);
        // The expected times are formatted with the same helper and locale as the display, so the
        // check does not depend on a 12 or 24 hour clock.
        const QString expected = c.note ? "Covers midnight to " + ManagedRule::timeText(c.to, locale) + " and "
                + ManagedRule::timeText(c.from, locale) + " to midnight on each chosen day"
                                        : QString();
        EXPECT_EQ(world.editor->midnightNote(), expected) << c.from << " " << c.to;
        world.editor->save();
        ASSERT_EQ(world.saved.size(), 1);
        // The window is saved as it was entered, neither swapped nor split at midnight.
        EXPECT_EQ(world.saved[0].from, c.from);
        EXPECT_EQ(world.saved[0].to, c.to);
    }
}

TEST(ManagedRuleEditor, TimeTilesWriteTheMinuteOfTheChosenDate)
{
    ManagedRule schedule = kindTemplate(2);
    EditorWorld world(schedule);
    // The template starts at minute 1320, shown as 22:00 on the date of the editor's current time.
    EXPECT_EQ(world.editor->fromDate(), QDateTime(QDate(2026, 1, 5), QTime(22, 0), QTimeZone::utc()));
    // The date part is dropped: 9 January at 07:30 gives 7 * 60 + 30 = 450, and 17:00 gives 1020.
    // As 450 is before 1020, no midnight note is due.
    world.editor->setFromDate(QDateTime(QDate(2026, 1, 9), QTime(7, 30), QTimeZone::utc()));
    world.editor->setToDate(QDateTime(QDate(2026, 1, 5), QTime(17, 0), QTimeZone::utc()));
    EXPECT_EQ(world.editor->draft().from, 450);
    EXPECT_EQ(world.editor->draft().to, 1020);
    EXPECT_TRUE(world.editor->midnightNote().isEmpty());
}

TEST(ManagedRuleEditor, RowsTitlesNotesAndChoicesFollowTheDraft)
{
    // Turns the variants into plain integers so that whole lists can be compared at once.
    const auto ints = [](const QVariantList& list) {
        QList<int> values;
        for (const QVariant& v : list)
            values << v.toInt();
        return values;
    };
    ManagedRule limit = kindTemplate(3);
    // 50 is not one of the standard steps, so the list must gain it between 45 and 60; otherwise
    // the current value could not be shown as selected.
    limit.limit = 50;
    EditorWorld limited(limit, std::nullopt, BlockKind::apps);
    EXPECT_EQ(limited.editor->title(), "Time Limit");
    EXPECT_TRUE(limited.editor->showsLimit());
    EXPECT_TRUE(limited.editor->showsLimitNote()); // limitsReady missing
    EXPECT_FALSE(limited.editor->showsClockNote());
    EXPECT_FALSE(limited.editor->showsDuration());
    // This world has no old rule, so there is nothing to delete.
    EXPECT_FALSE(limited.editor->canDelete());
    EXPECT_EQ(ints(limited.editor->limitChoices()), (QList<int>{15, 30, 45, 50, 60, 90, 120, 180, 240, 360, 480}));
    limited.editor->setLimit(90);
    EXPECT_EQ(limited.editor->draft().limit, 90);

    const struct {
        int kind;
        const char* title;
        bool duration;
        bool schedule;
        bool clockNote;
    } kinds[] = {{0, "Always", false, false, false}, {1, "Now", true, false, true}, {2, "Schedule", false, true, true}};
    for (const auto& k : kinds) {
        EditorWorld world(kindTemplate(k.kind));
        EXPECT_EQ(world.editor->title(), k.title);
        EXPECT_EQ(world.editor->showsDuration(), k.duration) << k.title;
        EXPECT_EQ(world.editor->showsSchedule(), k.schedule) << k.title;
        EXPECT_EQ(world.editor->showsClockNote(), k.clockNote) << k.title;
        EXPECT_FALSE(world.editor->showsLimit()) << k.title;
    }
    EditorWorld now(kindTemplate(1));
    EXPECT_EQ(ints(now.editor->durationChoices()), (QList<int>{15, 30, 45, 60, 90, 120, 180, 240, 360, 480, 720, 1440}));
    now.editor->setMinutes(100);
    // The same insertion for durations: 15, 30, 45, 60, 90, then 100 at index 5.
    EXPECT_EQ(ints(now.editor->durationChoices()).indexOf(100), 5);
}

TEST(ManagedRuleEditor, ANowRuleStartsWhenSavedUnlessItWasAlreadyANowRule)
{
    ManagedRule fresh = kindTemplate(1);
    fresh.items = {"a.com"};
    EditorWorld created(fresh);
    QSignalSpy closes(created.editor.get(), &ManagedRuleEditorModel::closeRequested);
    // Ten minutes pass between opening and saving. The rule must start at 09:10, when it was
    // saved, not at 09:00, when the editor opened.
    created.now = monday9.addSecs(600);
    created.editor->save();
    ASSERT_EQ(created.saved.size(), 1);
    EXPECT_EQ(created.saved[0].start, monday9.addSecs(600));
    EXPECT_EQ(closes.count(), 1);

    ManagedRule running = fresh;
    running.start = monday9;
    // Passing the rule as both old and draft opens it for editing. Its start stays at 09:00, so
    // changing the duration to 90 moves the end to 10:30 instead of starting the period afresh.
    EditorWorld edited(running, running);
    edited.now = monday9.addSecs(600);
    edited.editor->setMinutes(90);
    edited.editor->save();
    ASSERT_EQ(edited.saved.size(), 1);
    EXPECT_EQ(edited.saved[0].start, monday9);
    EXPECT_EQ(edited.saved[0].minutes, 90);

    // Delete Rule is there only for an existing rule.
    EXPECT_TRUE(edited.editor->canDelete());
    edited.editor->deleteRule();
    EXPECT_EQ(edited.deleted, 1);
    // deleteRule checks for an old rule itself, so a call on a new one must not reach the
    // callback.
    created.editor->deleteRule();
    EXPECT_EQ(created.deleted, 0);
}

TEST(ManagedRuleEditor, ThePickerOffersThePhonesFreeAppsAndKnowsTheTakenSites)
{
    const auto phoneApp = [](const QString& id, bool pending = false) {
        ManagedDevice::App app;
        app.id = id;
        app.pending = pending;
        return app;
    };
    // The rule being edited already holds com.example.mine, and the restriction below blocks the
    // same app. It must still be offered, as a rule's own items do not count as taken.
    ManagedRule edited = kindTemplate(0);
    edited.fromRow = true;
    edited.items = {"com.example.mine"};

    ManagedDevice device;
    // Of these six, the pending app, the App Store, the identifier after it and the app blocked by
    // the policy are left out. That leaves the free one and the rule's own.
    device.apps = QList<ManagedDevice::App>{phoneApp("com.example.free"), phoneApp("com.example.pending", true),
                                            phoneApp("com.apple.AppStore"), phoneApp("com.quorle.veskruzav"),
                                            phoneApp("com.example.other"), phoneApp("com.example.mine")};
    device.policy = ManagedDevice::Policy{};
    device.policy->blockedApps = {"com.example.other"};
    device.policy->sites = {"policy.com"};
    Restriction apps;
    apps.featureId = "custom_app_blocker";
    apps.restrictedItems = {alwaysItem(RestrictedItemType::app, "com.example.mine")};

    ManagedRuleEditorModel::Opening opening;
    opening.kind = BlockKind::apps;
    opening.device = device;
    opening.restrictions = {apps};
    opening.old = edited;
    opening.draft = edited;
    opening.now = [] { return monday9; };
    // The Opening is passed as a named object and not moved, because the website case below
    // changes a few fields and uses it again.
    ManagedRuleEditorModel editor(opening);
    QStringList offered;
    for (const ManagedDevice::App& app : editor.pickerApps())
        offered << app.id;
    EXPECT_EQ(offered, (QStringList{"com.example.free", "com.example.mine"}));
    // Only the policy's app is taken; com.example.mine is left out of the set because the edited
    // rule owns it.
    EXPECT_EQ(editor.takenItems(), QSet<QString>{"com.example.other"});

    // A new website rule: every rule of the kind is taken, the policy's too.
    opening.kind = BlockKind::websites;
    opening.old.reset();
    opening.draft = kindTemplate(1);
    ManagedRuleEditorModel sites(opening);
    sites.openPicker();
    sites.picker()->setQuery("policy.com");
    // The policy's sites reach the picker as taken, so a well-formed domain is refused and flagged
    // as invalid.
    EXPECT_FALSE(sites.picker()->addSite());
    EXPECT_TRUE(sites.picker()->invalid());
}
