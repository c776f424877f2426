/*
 * Pins down the digits of parent and support codes, the times at which each is accepted, and the
 * rule that a code unlocks once. Most tests count from one fixed minute and use the default
 * secrets, so expected digits can be written out. The generator and the support validator are
 * tested as pure functions of time and secrets. The unlock tests then join them to a use record in
 * a keychain, with callbacks for lockout, failures and resets.
 */
#include "lock/EmergencyCodeGenerator.h"
#include "lock/EmergencyCodeUseRecord.h"
#include "lock/EmergencyUnlock.h"
#include "lock/SupportEmergencyCodeValidator.h"

#include "account/KeychainAccess.h"
#include "platform/MemoryKeychain.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Kind = EmergencyCodeGenerator::ValidationResult::Kind;
// A whole minute, so it equals its own rounded timestamp and can be compared directly with the one
// in a result.
const QDateTime generation(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc()); // 1767603600000 ms
const EmergencyCodeSecrets secrets;

// Negative minutes put this clock behind the parent's: at(-3) is 08:57:00. The extra milliseconds
// reach the edges within a minute, so at(360, -1000) is 14:59:59.
QDateTime at(qint64 minutes, qint64 extraMs = 0)
{
    return generation.addMSecs(minutes * 60000 + extraMs);
}

} // namespace

// Codes computed independently from the algorithm and the default values: the parent's Mac, the
// child's Mac and the support desk must agree on them digit for digit.
TEST(EmergencyCodes, GoldenCodesOfTheDefaultSecrets)
{
    // All six codes share one timestamp, so the different digits show that the duration is part of
    // what is encoded.
    const struct {
        int duration;
        const char* code;
    } parent[] = {{5, "611896"}, {15, "502185"}, {30, "779218"}, {60, "364351"}, {120, "789150"}, {360, "309216"}};
    for (const auto& c : parent)
        EXPECT_EQ(EmergencyCodeGenerator::makeCode(generation.toMSecsSinceEpoch(), c.duration, secrets), c.code);
    // A support code depends on a calendar date and the secrets alone; no time of day or duration
    // goes in.
    EXPECT_EQ(SupportEmergencyCodeValidator::codeOf({2026, 1, 5}, secrets), "134248");
    EXPECT_EQ(SupportEmergencyCodeValidator::codeOf({2026, 1, 4}, secrets), "422387");
}

TEST(EmergencyCodes, ValidateAtTheBoundaries)
{
    // 611896 is the 5-minute code and 309216 the 6-hour code made at 09:00.
    const struct {
        const char* name;
        const char* typed;
        QDateTime now;
        Kind kind;
        // Whole minutes, rounded down, and compared for valid rows only. Thirty seconds into a
        // 5-minute code, 4.5 minutes are left and give 4. With this clock at 08:57 the same code
        // ends at 09:05, which gives 8.
        int remaining;
    } cases[] = {
        {"fresh", "611896", at(0, 30000), Kind::valid, 4},
        {"spaces and a line break around it", " 611896\n", at(1), Kind::valid, 4},
        {"parent's clock 3 minutes ahead", "611896", at(-3), Kind::valid, 8},
        {"parent's clock 7 minutes ahead", "611896", at(-7), Kind::invalid, 0},
        {"5-minute code at +7", "611896", at(7), Kind::expired, 0},
        {"5-minute code at +8", "611896", at(8), Kind::expired, 0},
        {"5-minute code at +11", "611896", at(11), Kind::invalid, 0},
        {"6-hour code in its last second", "309216", at(360, -1000), Kind::valid, 0},
        {"6-hour code at its end", "309216", at(360), Kind::valid, 0},
        {"6-hour code one second past", "309216", at(360, 1000), Kind::expired, 0},
        {"five digits", "61189", at(0), Kind::invalid, 0},
        {"seven digits", "6118960", at(0), Kind::invalid, 0},
        {"a letter", "61189a", at(0), Kind::invalid, 0},
        {"other-script digits", "\u0666\u0661\u0661\u0668\u0669\u0666", at(0), Kind::invalid, 0},
    };
    StdoutCapture quiet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last row spells 611896 in Arabic-Indic digits, hence the UTF-8 decoding.
        // QChar::isDigit is true for such characters, so a check built on it alone would let them
        // through; only 0 to 9 may count.
        const auto result = EmergencyCodeGenerator::validate(QString::fromUtf8(c.typed), c.now, secrets);
        EXPECT_EQ(result.kind, c.kind);
        if (c.kind == Kind::valid) {
            EXPECT_EQ(result.remainingMinutes, c.remaining);
        }
        // An expired code was still recognised, so its match names the minute it was made in. An
        // invalid one matched nothing, and its match must not be read.
        if (c.kind != Kind::invalid) {
            EXPECT_EQ(result.match.timestamp, generation.toMSecsSinceEpoch());
        }
    }
}

// A code of a duration the parent's screen never offers is not accepted, even when fresh.
TEST(EmergencyCodes, OnlyTheOfferedDurationsAreAccepted)
{
    StdoutCapture quiet;
    const QString sevenMinutes = EmergencyCodeGenerator::makeCode(generation.toMSecsSinceEpoch(), 7, secrets);
    // One minute after it was made, a 7-minute code would still be running, so the refusal comes
    // from its duration and not from its age.
    EXPECT_EQ(EmergencyCodeGenerator::validate(sevenMinutes, at(1), secrets).kind, Kind::invalid);
    const auto list = EmergencyCodeGenerator::candidates(generation.toMSecsSinceEpoch());
    // The list for one moment holds 656 entries, each a pair of minute and duration to try.
    // Widening the time window or offering another duration changes this number, and with it the
    // chance that a guess is accepted.
    EXPECT_EQ(list.size(), 11 * 6 + 590);
    for (const auto& c : list)
        ASSERT_NE(std::find(EmergencyCodeGenerator::standardDurations.begin(),
                            EmergencyCodeGenerator::standardDurations.end(), c.durationMinutes),
                  EmergencyCodeGenerator::standardDurations.end());
}

TEST(EmergencyCodes, GenerateSnapsFormatsAndSelfChecks)
{
    // Ties go to the lower duration: 45 lies midway between 30 and 60 and gives 30, and 240 gives
    // 120. Requests outside the range move to its nearest end, so 1 becomes 5 and 999 becomes 360.
    const struct {
        int requested;
        int snapped;
        const char* label;
    } cases[] = {{10, 5, "5m"}, {45, 30, "30m"}, {90, 60, "1h"}, {240, 120, "2h"}, {1, 5, "5m"}, {999, 360, "6h"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        // A new capture for each case, so the success line must be printed for this duration and
        // cannot be left over from an earlier one.
        StdoutCapture out;
        const EmergencyCodeData a = EmergencyCodeGenerator::generate(c.requested, at(0, 42000), secrets);
        const EmergencyCodeData b = EmergencyCodeGenerator::generate(c.requested, at(0, 50000), secrets);
        EXPECT_TRUE(out.finish().contains("[EmergencyCode] Self-validation successful - code is valid"));
        EXPECT_EQ(a.durationMinutes, c.snapped);
        EXPECT_EQ(EmergencyCodeGenerator::formatDuration(a.durationMinutes), c.label);
        EXPECT_EQ(a.normalizedTimestamp, generation.toMSecsSinceEpoch());
        // The expiry counts from the exact moment of the request while the digits use the rounded
        // minute: a 5-minute code requested at 09:00:42 shows 09:05:42 as its end.
        EXPECT_EQ(a.expiresAt, at(0, 42000).addSecs(c.snapped * 60));
        EXPECT_EQ(a.code, b.code) << "same minute and duration";
        // Each call gets a new id even when the digits repeat, so an id cannot be used to notice
        // that a code was made twice.
        EXPECT_NE(a.id, b.id);
    }
    // Formatting also takes durations that are never offered and splits them into hours and
    // minutes.
    EXPECT_EQ(EmergencyCodeGenerator::formatDuration(90), "1h 30m");
    {
        // In the selected language's digits and units, as the rest of the screen.
        KitTestEnvironment kit(QStringLiteral("ar"));
        EXPECT_EQ(EmergencyCodeGenerator::formatDuration(90), QString::fromUtf8("١ س ٣٠ د"));
    }

    EmergencyCodeData d;
    d.expiresAt = generation;
    const struct {
        qint64 secondsLeft;
        const char* text;
        bool soon;
    } left[] = {{59, "59s", true}, {60, "1m 00s", true}, {599, "9m 59s", true}, {600, "10m 00s", false},
                {3599, "59m 59s", false}, {3600, "1h 00m", false}, {-5, "0s", false}};
    // The current time is set back from the expiry, so 599 seconds left means 08:50:01. Seconds
    // are dropped from one hour up. The warning is on at 599 seconds and off at 600, and it is off
    // again once the code has run out.
    for (const auto& c : left) {
        EXPECT_EQ(d.remainingTimeText(generation.addSecs(-c.secondsLeft)), c.text);
        EXPECT_EQ(d.isExpiringSoon(generation.addSecs(-c.secondsLeft)), c.soon) << c.secondsLeft;
    }
}

TEST(EmergencyCodes, SupportCodeAcrossTimeZones)
{
    const QTimeZone east(3 * 3600);
    const QString today = SupportEmergencyCodeValidator::codeOf({2026, 1, 6}, secrets);
    const QString utcToday = SupportEmergencyCodeValidator::codeOf({2026, 1, 5}, secrets);
    const QString yesterday = SupportEmergencyCodeValidator::codeOf({2026, 1, 4}, secrets);
    const QString tomorrow = SupportEmergencyCodeValidator::codeOf({2026, 1, 7}, secrets);
    // 00:30 on 6 January at UTC+3 is 21:30 on 5 January in UTC: both dates are today.
    const QDateTime halfPastMidnight(QDate(2026, 1, 6), QTime(0, 30), east);
    // Noon at UTC+3: both zones agree.
    const QDateTime noon(QDate(2026, 1, 6), QTime(12, 0), east);
    using R = SupportEmergencyCodeValidator::Result;
    // The same code changes its role with the time. The code of 5 January is one of two todays at
    // 00:30, but at noon, which is 09:00 UTC on the 6th, it is yesterday's. The code of the 4th
    // moves from neighbouring day to no match in the same way.
    const struct {
        const char* name;
        QString typed;
        QDateTime now;
        R result;
    } cases[] = {
        {"local date near midnight", today, halfPastMidnight, R::today},
        {"UTC date near midnight", utcToday, halfPastMidnight, R::today},
        {"the day before both", yesterday, halfPastMidnight, R::neighbouringDay},
        {"today at noon", today, noon, R::today},
        {"yesterday at noon", utcToday, noon, R::neighbouringDay},
        {"tomorrow at noon", tomorrow, noon, R::neighbouringDay},
        {"two days ago at noon", yesterday, noon, R::noMatch},
        {"with a line break", today + "\n", noon, R::today},
        {"five digits", today.left(5), noon, R::noMatch},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SupportEmergencyCodeValidator::validate(c.typed, c.now, east, secrets), c.result) << c.name;
    // Equal dates are listed once: near midnight the local and UTC dates give two entries, at noon
    // one. The two neighbours at noon are 5 and 7 January.
    EXPECT_EQ(SupportEmergencyCodeValidator::todayParts(halfPastMidnight, east).size(), 2);
    EXPECT_EQ(SupportEmergencyCodeValidator::todayParts(noon, east).size(), 1);
    EXPECT_EQ(SupportEmergencyCodeValidator::neighbourParts(noon, east).size(), 2);
}

// Values that would shrink the codes below every six-digit number with a non-zero first digit make no
// code at all, so nothing typed is accepted with them.
TEST(EmergencyCodes, SecretsThatShrinkTheCodesMakeNone)
{
    // A remainder plus the offset should run from 100000 to 999999. A modulus of 899999 stops at
    // 999998, an offset of 99999 starts with five digits, and 100001 reaches the seven-digit
    // 1000000. A modulus of 0 has no remainder at all.
    const struct {
        qint64 modulus, offset;
    } cases[] = {{1, 100000}, {899999, 100000}, {900000, 99999}, {900000, 100001}, {0, 100000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modulus << " + " << c.offset);
        // Starts from the default secrets and changes just these two values, so nothing else can
        // be the cause of the empty codes.
        EmergencyCodeSecrets weak;
        weak.modulus = c.modulus;
        weak.offset = c.offset;
        StdoutCapture quiet;
        EXPECT_EQ(EmergencyCodeGenerator::makeCode(generation.toMSecsSinceEpoch(), 5, weak), QString());
        EXPECT_EQ(SupportEmergencyCodeValidator::codeOf({2026, 1, 5}, weak), QString());
        // The offset is the likeliest guess: with a modulus of 1 each remainder is 0, and 100000
        // would be the one code for every minute.
        EXPECT_EQ(EmergencyCodeGenerator::validate(QString::number(c.offset), at(1), weak).kind, Kind::invalid);
        EXPECT_EQ(SupportEmergencyCodeValidator::validate(QString::number(c.offset), at(1), QTimeZone::utc(), weak),
                  SupportEmergencyCodeValidator::Result::noMatch);
        // generate still returns its data in this case, so a caller has to look for an empty code
        // before showing it.
        EXPECT_EQ(EmergencyCodeGenerator::generate(5, at(0), weak).code, QString());
    }
}

namespace {

// Only adding and updating can fail; reading and deleting keep working. The flag is read on each
// call, so one test can break writing and later restore it.
class KeychainThatFails : public platform::MemoryKeychain {
public:
    bool failWrites = false;
    platform::OSStatus add(const platform::KeychainQuery& item) override
    {
        return failWrites ? platform::keychain::notAvailable : MemoryKeychain::add(item);
    }
    platform::OSStatus update(const platform::KeychainQuery& q, const platform::KeychainQuery& c) override
    {
        return failWrites ? platform::keychain::notAvailable : MemoryKeychain::update(q, c);
    }
};

// The checker is declared last because it is given the record, which in turn needs the keychain
// and the clock. Its callbacks read the fields when called, so a test can switch the lockout on
// halfway. The clock starts at 09:00:20, when codes made at 09:00 are fresh.
struct UnlockWorld {
    UnlockWorld()
        : codes(t.clock(), used,
                {[this] { return lockedOut; }, [this] { ++failures; }, [this] { ++resets; }})
    {
        t.clock().advanceTo(generation.addSecs(20));
    }
    TestPlatform t;
    KeychainThatFails keychain;
    EmergencyCodeUseRecord used{keychain, t.clock()};
    bool lockedOut = false;
    int failures = 0;
    int resets = 0;
    EmergencyUnlockCodes codes;
};

} // namespace

TEST(EmergencyUnlock, EachCodeWorksOnceAndEveryRefusalCounts)
{
    using O = EmergencyUnlockCodes::Outcome;
    UnlockWorld w;
    StdoutCapture quiet;
    const QString support = SupportEmergencyCodeValidator::codeOf({2026, 1, 5}, secrets);
    const QString yesterday = SupportEmergencyCodeValidator::codeOf({2026, 1, 4}, secrets);
    // The two counts are running totals. A used, expired or unknown code adds one failure and no
    // reset; an accepted code does the opposite. The code 502185 still works after 611896 because
    // use is recorded for the minute and the duration together.
    const struct {
        const char* name;
        QString typed;
        O outcome;
        int failures;
        int resets;
    } steps[] = {
        {"a parent's code", "611896", O::accepted, 0, 1},
        {"the same code again", "611896", O::alreadyUsed, 1, 1},
        {"another duration of the same minute", "502185", O::accepted, 1, 2},
        {"today's support code", support, O::accepted, 1, 3},
        {"today's support code again", support, O::alreadyUsed, 2, 3},
        {"yesterday's support code", yesterday, O::expired, 3, 3},
        {"a made-up code", "123456", O::invalid, 4, 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(w.codes.submit(s.typed), s.outcome);
        EXPECT_EQ(w.failures, s.failures);
        EXPECT_EQ(w.resets, s.resets);
    }

    // The record outlives the run: a new checker over the same Keychain refuses the used code.
    EmergencyCodeUseRecord reread(w.keychain, w.t.clock());
    EmergencyUnlockCodes again(w.t.clock(), reread, {[] { return false; }, [] {}, [] {}});
    EXPECT_EQ(again.submit("611896"), O::alreadyUsed);
    // Nothing in the Keychain shows the digits.
    const auto stored = keychainReadData(w.keychain, EmergencyCodeUseRecord::keychainService,
                                         EmergencyCodeUseRecord::keychainAccount);
    ASSERT_TRUE(stored.data);
    EXPECT_FALSE(stored.data->contains("611896"));

    // During a lockout nothing is looked at, a valid code included, and nothing is counted.
    w.lockedOut = true;
    // This is the 30-minute code of the same minute, not yet used, so nothing but the lockout can
    // refuse it.
    EXPECT_EQ(w.codes.submit("779218"), O::lockedOut);
    EXPECT_EQ(w.failures, 4);
    // Unwired, the lockout fails closed.
    EmergencyUnlockCodes unwired(w.t.clock(), w.used, {});
    EXPECT_EQ(unwired.submit("779218"), O::lockedOut);
}

// The user's own preferences cannot change how codes are made: with a modulus of 1 and an offset of
// 100000 written there, "100000" is still refused and the real codes still work.
TEST(EmergencyUnlock, TheUsersOwnSettingsNeverChangeTheCodes)
{
    using O = EmergencyUnlockCodes::Outcome;
    UnlockWorld w;
    StdoutCapture quiet;
    // These are the defaults of the same test platform whose clock the checker uses. They are
    // filled before the first code is submitted, so values read at that point would show in the
    // results.
    platform::Defaults& defaults = w.t->standardDefaults();
    defaults.set(QStringLiteral("emergencyCodes.modulus"), 1);
    defaults.set(QStringLiteral("emergencyCodes.offset"), 100000);
    defaults.set(QStringLiteral("emergencyCodes.salt"), QStringLiteral("chosen by the user"));
    defaults.set(QStringLiteral("emergencyCodes.multiplier"), 1);
    defaults.set(QStringLiteral("supportCode.dayFactor"), 1);
    EXPECT_EQ(w.codes.submit("100000"), O::invalid);
    EXPECT_EQ(w.codes.submit(SupportEmergencyCodeValidator::codeOf({2026, 1, 5}, secrets)), O::accepted);
    EXPECT_EQ(w.codes.submit("611896"), O::accepted);
}

TEST(EmergencyUnlock, TheRecordHoldsWhenTheKeychainFailsOrHoldsDamagedBytes)
{
    using O = EmergencyUnlockCodes::Outcome;
    UnlockWorld w;
    StdoutCapture out;
    w.keychain.failWrites = true;
    // A record that cannot be saved does not stop the unlock; the use is kept in memory, and the
    // second attempt below is refused from there.
    EXPECT_EQ(w.codes.submit("611896"), O::accepted);
    EXPECT_EQ(w.codes.submit("611896"), O::alreadyUsed) << "remembered for the run";

    // Damaged bytes are kept aside once and left in place, and while they are the record every code
    // counts as used.
    w.keychain.failWrites = false;
    ASSERT_EQ(keychainWriteData(w.keychain, "not json", EmergencyCodeUseRecord::keychainService,
                                EmergencyCodeUseRecord::keychainAccount, "ck"),
              platform::keychain::success);
    EmergencyCodeUseRecord fresh(w.keychain, w.t.clock());
    // No code was ever marked under this token, so the answer comes from the unreadable record
    // alone. Taking such a record as empty would let used codes work again.
    EXPECT_TRUE(fresh.wasUsed(EmergencyCodeUseRecord::parentCodeToken(1, 5)));
    EXPECT_FALSE(fresh.markUsed(QStringLiteral("y"), w.t.clock().now().addSecs(60))) << "not written over";
    EmergencyUnlockCodes damaged(w.t.clock(), fresh, {[] { return false; }, [] {}, [] {}});
    EXPECT_EQ(damaged.submit("779218"), O::alreadyUsed) << "an unused parent's code";
    EXPECT_EQ(damaged.submit(SupportEmergencyCodeValidator::codeOf({2026, 1, 5}, secrets)), O::alreadyUsed);
    // The name carries the UTC time of the test clock, the 09:00:20 set by UnlockWorld, so a
    // different start time there changes this string.
    const QString aside = QStringLiteral("emergencyCodes.used.v1.corrupt.20260105T090020Z");
    EXPECT_EQ(keychainReadData(w.keychain, EmergencyCodeUseRecord::keychainService, aside).data, QByteArray("not json"));
    EXPECT_EQ(keychainReadData(w.keychain, EmergencyCodeUseRecord::keychainService,
                               EmergencyCodeUseRecord::keychainAccount).data,
              QByteArray("not json"));
    const QString printed = out.finish();
    EXPECT_TRUE(printed.contains("kept as " + aside));
    EXPECT_EQ(printed.count(QStringLiteral("kept as")), 1) << "the same bytes are kept once";

    // The unreadable entry has to go first, since marks are refused while it is there. The same
    // record object accepts a mark right after, so it does not hold on to the earlier failure.
    keychainDelete(w.keychain, keychainBaseQuery(EmergencyCodeUseRecord::keychainService,
                                                 EmergencyCodeUseRecord::keychainAccount));
    // A mark is forgotten once its code could no longer be accepted anyway.
    ASSERT_TRUE(fresh.markUsed(QStringLiteral("x"), w.t.clock().now().addSecs(60)));
    w.t.clock().advance(std::chrono::seconds(61));
    EXPECT_FALSE(fresh.wasUsed(QStringLiteral("x")));
}
