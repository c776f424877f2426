/*
 * Exercises the pad's model without QML: digits go in through appendDigit or handleKeyText, submit
 * acts on them according to the mode, and the outcome shows in signals, the error text and the
 * shake counter. Verify and remove check the stored PIN and feed its lockout, setup passes the
 * entry on, and confirmSetup compares it with the original. With a gate attached, a match also
 * runs the waiting work. Time moves by hand through the clock, so the lockout is tested without
 * waiting.
 */
#include "lock/PinCodeManager.h"
#include "lock/PinEntryModel.h"
#include "lock/PinGate.h"

#include "LockTestHelpers.h"

#include "platform/Clock.h"
#include "platform/MemoryKeychain.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QString tooMany = QStringLiteral("Too many attempts. Try again later.");

void type(PinEntryModel& model, const QString& digits)
{
    // Subtracting '0' turns the character into its value, so '7' (55) less 48 gives 7. This holds
    // for Latin digits, so callers pass nothing else.
    for (QChar c : digits)
        model.appendDigit(c.unicode() - '0');
}

// Member order matters: pins takes references to the clock and keychain declared above it, and
// model comes last so that it is destroyed before the manager it points to.
struct Pad {
    platform::ManualClock clock;
    platform::MemoryKeychain keychain;
    PinCodeManager pins{keychain, clock};
    PinEntryModel model;

    explicit Pad(const QString& mode)
    {
        pins.setPin(pin);
        model.setManager(&pins);
        model.setMode(mode);
    }
};

} // namespace

TEST(PinEntryModel, TitleAndEmergencyLinkFollowTheMode)
{
    const struct {
        const char* mode;
        const char* title;
        bool link;
    } cases[] = {
        {"setup", "Add PIN Code", false},
        {"confirmSetup", "Confirm PIN Code", false},
        {"verify", "Enter PIN Code", true},
        {"remove", "Remove PIN Code", false},
    };
    for (const auto& c : cases) {
        // No manager is attached, which shows that the title and the link depend on the mode
        // alone.
        PinEntryModel model;
        model.setMode(QString::fromLatin1(c.mode));
        EXPECT_EQ(model.title(), QString::fromLatin1(c.title)) << c.mode;
        EXPECT_EQ(model.hasEmergencyLink(), c.link) << c.mode;
        QSignalSpy requested(&model, &PinEntryModel::emergencyRequested);
        // Called in every mode: where there is no link the call must do nothing, so both the flag
        // and the signal count follow c.link.
        model.openEmergency();
        EXPECT_EQ(model.showEmergency(), c.link) << c.mode;
        EXPECT_EQ(requested.count(), c.link ? 1 : 0) << c.mode;
    }
}

TEST(PinEntryModel, TypingStopsAtFiveAndOnlyLatinDigitsCount)
{
    Pad pad(QStringLiteral("verify"));
    PinEntryModel& model = pad.model;
    // Besides letters, the refused keys are an Arabic-Indic three, an extended Arabic-Indic five,
    // an empty text and a text of two characters. The two accepted keys leave "10".
    const struct {
        QString key;
        bool taken;
    } keys[] = {
        {QStringLiteral("1"), true}, {QStringLiteral("\u0663"), false}, {QStringLiteral("\u06F5"), false},
        {QStringLiteral("a"), false}, {QString(), false}, {QStringLiteral("12"), false}, {QStringLiteral("0"), true},
    };
    for (const auto& k : keys)
        EXPECT_EQ(model.handleKeyText(k.key), k.taken) << k.key.toStdString();
    EXPECT_EQ(model.entered(), QStringLiteral("10"));

    // With "10" already held, 2, 3 and 4 fill the last three places and the 5 is dropped.
    type(model, QStringLiteral("2345"));
    EXPECT_EQ(model.entered(), QStringLiteral("10234")) << "a sixth digit changes nothing";
    EXPECT_TRUE(model.isFull());

    // A wrong entry shakes and empties without text; the next digit starts a new entry.
    model.submit();
    EXPECT_EQ(model.entered(), QString());
    EXPECT_EQ(model.shakeTrigger(), 1);
    EXPECT_EQ(model.errorText(), QString());
    model.appendDigit(7);
    EXPECT_EQ(model.entered(), QStringLiteral("7"));

    // Delete on an empty entry only clears the error text.
    model.deleteLast();
    // The first delete removed the 7, so this one runs on an empty entry.
    model.deleteLast();
    EXPECT_EQ(model.entered(), QString());
    model.submit();
    EXPECT_EQ(model.shakeTrigger(), 1) << "nothing to submit";
}

TEST(PinEntryModel, FifthWrongPinShowsTheLockoutAndTheRightOneIsRefusedDuringIt)
{
    for (const char* mode : {"verify", "remove"}) {
        Pad pad(QString::fromLatin1(mode));
        QSignalSpy matched(&pad.model, &PinEntryModel::matched);
        // The first four failures leave the error text empty, and the fifth starts the lockout and
        // shows the message.
        for (int i = 1; i <= 5; ++i) {
            type(pad.model, QStringLiteral("11111"));
            pad.model.submit();
            EXPECT_EQ(pad.model.errorText(), i < 5 ? QString() : tooMany) << mode << i;
        }
        pad.model.appendDigit(2);
        EXPECT_EQ(pad.model.errorText(), QString()) << "a digit clears it";
        // Takes the 2 away again. Otherwise the limit of five would leave 2 plus the first four
        // digits of the PIN, and the refusal below would prove nothing about the right PIN.
        pad.model.deleteLast();
        type(pad.model, pin);
        pad.model.submit();
        EXPECT_EQ(matched.count(), 0) << mode;
        EXPECT_EQ(pad.model.errorText(), tooMany) << mode;
        // Still 5, not 6: a try made during the lockout is refused without being counted.
        EXPECT_EQ(pad.pins.lockout().failures, 5) << mode;

        // Thirty seconds end the lockout that five failures start, and the same PIN then matches.
        pad.clock.advance(std::chrono::seconds(30));
        type(pad.model, pin);
        pad.model.submit();
        EXPECT_EQ(matched.count(), 1) << mode;
        EXPECT_EQ(pad.model.entered(), pin) << "the dots stay filled on a match";
    }
}

TEST(PinEntryModel, SetupHandsOnAndConfirmCompares)
{
    Pad setup(QStringLiteral("setup"));
    QSignalSpy entered(&setup.model, &PinEntryModel::pinEntered);
    type(setup.model, QStringLiteral("13579"));
    setup.model.submit();
    ASSERT_EQ(entered.count(), 1);
    // The outer first() picks the recorded emission, the inner one its first argument.
    EXPECT_EQ(entered.first().first().toString(), QStringLiteral("13579"));
    EXPECT_EQ(setup.model.entered(), QString()) << "emptied before it is handed on";

    Pad confirm(QStringLiteral("confirmSetup"));
    confirm.model.setOriginal(QStringLiteral("13579"));
    QSignalSpy matched(&confirm.model, &PinEntryModel::matched);
    QSignalSpy mismatched(&confirm.model, &PinEntryModel::mismatched);
    // Differs from the original in the last digit alone, so the comparison must cover all five.
    type(confirm.model, QStringLiteral("13570"));
    confirm.model.submit();
    EXPECT_EQ(mismatched.count(), 1);
    EXPECT_EQ(confirm.model.errorText(), QStringLiteral("PINs don't match"));
    EXPECT_EQ(confirm.model.shakeTrigger(), 1);
    EXPECT_EQ(confirm.model.entered(), QString());
    type(confirm.model, QStringLiteral("13579"));
    confirm.model.submit();
    EXPECT_EQ(matched.count(), 1);
    EXPECT_EQ(confirm.pins.lockout().failures, 0) << "comparing two entries counts nothing";
}

TEST(PinEntryModel, GatedPadRunsTheWorkAndAnEmergencyCodeDropsIt)
{
    Pad pad(QStringLiteral("verify"));
    PinGate gate(&pad.pins);
    // From here submit goes through the gate, so a match also runs the work waiting there.
    pad.model.setGate(&gate);
    int performed = 0;
    gate.run([&] { ++performed; });
    type(pad.model, pin);
    pad.model.submit();
    EXPECT_EQ(performed, 1);
    EXPECT_FALSE(gate.isAsking());

    // The emergency sheet accepted a code: the PIN goes, the waiting work is dropped unrun.
    gate.run([&] { ++performed; });
    // Locked beforehand, so that the unlocked state checked below is the doing of the emergency
    // code.
    pad.pins.setLocked(true);
    pad.model.emergencyValid();
    EXPECT_TRUE(pad.pins.isPinSet()) << "nothing without the sheet up";
    pad.model.openEmergency();
    // The same call that was ignored above now takes effect, because openEmergency has put the
    // sheet up.
    pad.model.emergencyValid();
    EXPECT_FALSE(pad.model.showEmergency());
    EXPECT_FALSE(pad.pins.isPinSet());
    EXPECT_FALSE(pad.pins.isLocked());
    EXPECT_FALSE(gate.isAsking());
    EXPECT_EQ(performed, 1);
    gate.run([&] { ++performed; });
    EXPECT_EQ(performed, 2) << "without a PIN the next request runs at once";
}
