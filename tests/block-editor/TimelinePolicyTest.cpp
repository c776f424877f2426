/*
 * Checks who may create, edit, stop or remove a blocking session, and that the write path holds to
 * the same rules as the screens. SessionEditPolicy weighs the role, its unlocking, the stored
 * strictness and the PIN into one Decision. SessionWriter applies that decision again on save and
 * stop, so going past request gains nothing. Where a PIN is needed, the path runs from request
 * through the gate's submit to a single write. Each PolicyWorld starts with a plain and a strict
 * session stored.
 */
#include "block-editor/BlockEditorWorld.h"

#include <gtest/gtest.h>

namespace {

using Op = SessionEditPolicy::Operation;
using Refusal = SessionEditPolicy::Refusal;

} // namespace

// The first rule that refuses hides those after it. A fleet device stopping the strict session
// with a PIN set answers fleet; a locked child device answers parentLocked for that session; once
// unlocked, it answers strict. The PIN is asked for only where nothing refuses.
TEST(SessionEditPolicy, RoleUnlockStrictAndPinInThatOrder)
{
    const struct {
        DeviceRole role;
        bool unlocked;
        bool pin;
        Op op;
        // Neither new nor gone is stored: creating under an unknown id is fine, while stopping one
        // gives notFound. Creating under the strict id would overwrite that session, so it is
        // refused.
        const char* id;
        Refusal refusal;
        bool asksPin;
    } cases[] = {
        {DeviceRole::personal, false, false, Op::create, "new", Refusal::none, false},
        {DeviceRole::personal, false, true, Op::create, "new", Refusal::none, false}, // creating asks no PIN
        {DeviceRole::personal, false, false, Op::edit, "plain", Refusal::none, false},
        {DeviceRole::personal, false, true, Op::edit, "plain", Refusal::none, true},
        {DeviceRole::personal, false, true, Op::stop, "plain", Refusal::none, true},
        {DeviceRole::personal, false, true, Op::remove, "plain", Refusal::none, true},
        {DeviceRole::personal, false, true, Op::edit, "strict", Refusal::strict, false},
        {DeviceRole::personal, false, false, Op::stop, "strict", Refusal::strict, false},
        {DeviceRole::personal, false, false, Op::remove, "strict", Refusal::strict, false},
        {DeviceRole::personal, false, false, Op::create, "strict", Refusal::strict, false}, // no replacing it
        {DeviceRole::personal, false, false, Op::stop, "gone", Refusal::notFound, false},
        {DeviceRole::fleet, false, false, Op::create, "new", Refusal::fleet, false},
        {DeviceRole::fleet, false, true, Op::stop, "strict", Refusal::fleet, false},
        {DeviceRole::familyChild, false, false, Op::create, "new", Refusal::parentLocked, false},
        {DeviceRole::familyChild, false, true, Op::edit, "strict", Refusal::parentLocked, false},
        {DeviceRole::familyChild, true, true, Op::edit, "plain", Refusal::none, true},
        {DeviceRole::familyChild, true, false, Op::stop, "strict", Refusal::strict, false},
    };
    for (const auto& c : cases) {
        // A fresh world for each row, so that no role or PIN carries over to the next.
        PolicyWorld w;
        if (c.role != DeviceRole::personal)
            w.become(c.role, c.unlocked);
        if (c.pin)
            ASSERT_TRUE(w.pins.setPin(QStringLiteral("12345")));
        const auto decision = w.policy.check(c.op, QString::fromLatin1(c.id), w.store);
        EXPECT_EQ(decision, (SessionEditPolicy::Decision{c.refusal, c.asksPin}))
            << deviceRoleRawValue(c.role).toStdString() << " unlocked " << c.unlocked << " pin " << c.pin << " op "
            << int(c.op) << " " << c.id << ": " << SessionEditPolicy::refusalName(decision.refusal).toStdString();
    }
}

TEST(SessionEditPolicy, ReadsStrictnessFromTheStoreNotFromAnEarlierCopy)
{
    PolicyWorld w;
    // A second store over the same defaults, standing for a screen that loaded its sessions
    // earlier.
    ScheduleStore screenStore(w.t->standardDefaults(), w.t->defaultCenter(), w.t.clock(), w.childBlocker);
    // Allowed at first, so the later refusal can come only from the strict session started in
    // between.
    EXPECT_TRUE(w.policy.check(Op::edit, "plain", screenStore).allowed());
    // Another store makes it strict behind the screen's back, without telling the screen's store.
    w.control.startSession(w.session("plain", true), w.store);
    // Hands the screen's store a copy that claims not to be strict; the answer must not follow it.
    screenStore.setSchedules({w.session("plain", false)});
    EXPECT_EQ(w.policy.check(Op::edit, "plain", screenStore).refusal, Refusal::strict);
    EXPECT_EQ(SessionEditPolicy::strictAlertTitle(), "Session Locked");
    EXPECT_EQ(SessionEditPolicy::strictAlertMessage(), "This session is in Strict Mode. It can't be stopped or edited.");
}

TEST(SessionWriter, RefusesARunningStrictSessionsEditAndStopInTheWritePath)
{
    PolicyWorld w;
    PCSchedule edited = w.session("strict", false);
    // Drops both the strict flag and the apps, the kind of edit that would lift the block if it
    // were written.
    edited.targets.apps.clear();
    bool opened = false;

    EXPECT_EQ(w.writer.request(Op::edit, "strict", w.store, [&] { opened = true; }).refusal, Refusal::strict);
    // A refused request must not run its callback, which is what would open the editor.
    EXPECT_FALSE(opened);
    // A screen that skipped the check still cannot write.
    EXPECT_EQ(w.writer.save(edited, w.store).refusal, Refusal::strict);
    EXPECT_EQ(w.writer.stop("strict", w.store).refusal, Refusal::strict);
    // Compares the whole session, so a partly applied edit would show as well.
    EXPECT_EQ(w.stored("strict"), w.session("strict", true));
    EXPECT_TRUE(w.t->analytics().events().isEmpty());

    // The plain one goes through, with its events.
    EXPECT_TRUE(w.writer.stop("plain", w.store).allowed());
    EXPECT_FALSE(w.stored("plain"));
    EXPECT_EQ(w.t->analytics().events().last().name, "block_stopped");
}

TEST(SessionWriter, RefusesLockedRolesAndEditsWithoutThePin)
{
    PolicyWorld w;
    PCSchedule edited = w.session("plain", false);
    edited.name = QStringLiteral("renamed");

    w.become(DeviceRole::familyChild);
    // The session is new and no PIN is set, so the refusal comes from the role alone.
    EXPECT_EQ(w.writer.save(w.session("new", false), w.store).refusal, Refusal::parentLocked);
    EXPECT_EQ(w.writer.stop("plain", w.store).refusal, Refusal::parentLocked);
    EXPECT_FALSE(w.stored("new"));
    w.become(DeviceRole::fleet);
    EXPECT_EQ(w.writer.save(w.session("new", false), w.store).refusal, Refusal::fleet);
    w.become(DeviceRole::familyChild, true);
    EXPECT_TRUE(w.writer.save(w.session("new", false), w.store).allowed());
    EXPECT_TRUE(w.stored("new"));

    // With a PIN an edit needs it entered through the request first, once per write.
    ASSERT_TRUE(w.pins.setPin(QStringLiteral("12345")));
    // Saving under an id that is already stored counts as an edit, hence the PIN.
    EXPECT_EQ(w.writer.save(edited, w.store).refusal, Refusal::pinRequired);
    bool opened = false;
    // The decision refuses nothing but asks for the PIN; the callback waits until the gate accepts
    // one.
    EXPECT_EQ(w.writer.request(Op::edit, "plain", w.store, [&] { opened = true; }),
              (SessionEditPolicy::Decision{Refusal::none, true}));
    EXPECT_TRUE(w.gate.isAsking());
    EXPECT_FALSE(w.gate.submit(QStringLiteral("00000")));
    EXPECT_FALSE(opened);
    // A wrong PIN leaves the edit as closed as before the attempt.
    EXPECT_EQ(w.writer.save(edited, w.store).refusal, Refusal::pinRequired);
    EXPECT_TRUE(w.gate.submit(QStringLiteral("12345")));
    EXPECT_TRUE(opened);
    // The PIN entered to edit does not stop it.
    EXPECT_EQ(w.writer.stop("plain", w.store).refusal, Refusal::pinRequired);
    // Still allowed after the refused stop, which did not use up the PIN entered for the edit.
    EXPECT_TRUE(w.writer.save(edited, w.store).allowed());
    EXPECT_EQ(w.stored("plain")->name, "renamed");
    // The save before this one spent the entry, so the next edit has to ask again.
    EXPECT_EQ(w.writer.save(w.session("plain", false), w.store).refusal, Refusal::pinRequired);

    // A new session needs no PIN.
    EXPECT_TRUE(w.writer.save(w.session("another", false), w.store).allowed());
}
