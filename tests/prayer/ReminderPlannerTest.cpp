/*
 * Checks how PrayerNotifier turns prayer windows into a week of pending reminders, plays adhans,
 * asks for permission and renews its plan. A test builds a World on a hand-moved clock, calls
 * make() to create the notifier, stores settings, calls reschedule(), then reads the recording
 * notification centre or moves the clock to see what is shown and played. make() has to come
 * before enableAll(), since the notifier is null until then. Fixed windows from fixedDay() keep
 * the expected times simple; the tests at the end swap in the application's own time texts and
 * calculation.
 */
#include "prayer/PrayerNotifier.h"

#include "ServiceTestSupport.h"

#include "platform/Defaults.h"
#include "prayer-core/HijriDate.h"
#include "prayer-core/PrayerDocuments.h"
#include "prayer-core/PrayerCalculation.h"
#include "platform/SoundPlayer.h"
#include "platform/UserNotifications.h"
#include "platform/Workspace.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"
#include "ui-kit/LanguageManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using W = PrayerReminderWaqt;
using platform::NotificationAuthorization;
using platform::NotificationRequest;

namespace {

// A prayer day with fixed local times in the place's zone: fajr 05:00, sunrise 06:30, duha 06:50,
// zawal 11:50, dhuhr (jumma on Fridays) 12:00, asr 15:30, maghrib 18:00, isha 19:30 until the next fajr.
QList<PrayerMoment> fixedDay(int year, int month, int day, const PrayerSettings& settings)
{
    const QTimeZone zone(settings.timeZoneId.toUtf8());
    const QDate date(year, month, day);
    // Local wall time in the place's zone as epoch seconds. dayOffset reaches into the next day,
    // which only the end of isha needs.
    auto at = [&](int h, int m, int dayOffset = 0) {
        return QDateTime(date.addDays(dayOffset), QTime(h, m), zone).toSecsSinceEpoch();
    };
    const Waqt noon = date.dayOfWeek() == Qt::Friday ? Waqt::jumma : Waqt::dhuhr;
    // Must stay in time order, because the end of each window is taken from the start of the one
    // after it.
    const QList<std::pair<Waqt, qint64>> starts{{Waqt::fajr, at(5, 0)},  {Waqt::sunrise, at(6, 30)},
                                                {Waqt::duha, at(6, 50)}, {Waqt::zawal, at(11, 50)},
                                                {noon, at(12, 0)},       {Waqt::asr, at(15, 30)},
                                                {Waqt::maghrib, at(18, 0)}, {Waqt::isha, at(19, 30)}};
    QList<PrayerMoment> moments;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        // A window ends one second before the next begins, so sunrise runs from 06:30:00 to
        // 06:49:59. Isha has no successor in the list and ends at 05:00 of the following day.
        const qint64 end = i + 1 < starts.size() ? starts[i + 1].second - 1 : at(5, 0, 1);
        moments.append({starts[i].first, starts[i].second, end});
    }
    return moments;
}

// Coordinates and calculation method keep their defaults, since fixedDay() reads nothing but the
// time zone. Tests that calculate real windows fill them in.
PrayerSettings place(const QString& zone = QStringLiteral("UTC"))
{
    PrayerSettings settings;
    settings.timeZoneId = zone;
    settings.cityLabel = QStringLiteral("Testville");
    return settings;
}

// The year is fixed at 2026, in which 5 January is a Monday and 9 January a Friday; the expected
// identifiers below rely on it.
QDateTime utc(int month, int day, int h, int m, int s = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(h, m, s), QTimeZone::utc());
}

// Everything a notifier needs, with recording doubles for the notification centre and the sound
// player. The member order matters: the centre is built from the clock in `t`, and the notifier,
// declared last, is destroyed first, while the clock, centre and player it was given still exist.
struct World {
    TestPlatform t;
    QTemporaryDir soundsDir;
    platform::RecordingNotifications center{t.clock(), {}, NotificationAuthorization::authorized};
    platform::RecordingSoundPlayer sounds;
    // Read by the sources through `this` at each call, so a test can change or reset it and the
    // next planning sees the new value.
    std::optional<PrayerSettings> prayerSettings = place();
    QStringList presented;
    std::unique_ptr<PrayerNotifier> notifier;

    explicit World(QDateTime start = utc(1, 5, 12, 0))
    {
        t.clock().setNow(start);
        // Empty files are enough: the player only records which path it was asked to play, but a
        // sound whose file is missing would not be played.
        for (const char* name : {"AdhanMakkah.wav", "AdhanMadinah.wav", "PrayerBeep.wav"}) {
            QFile file(soundsDir.filePath(QString::fromLatin1(name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    // Creates the notifier over the doubles, replacing an earlier one. A test that needs another
    // place, zone or permission state sets it before this call, so that the notifier meets it from
    // the start.
    PrayerNotifier& make()
    {
        PrayerNotifier::Sources sources;
        sources.settings = [this] { return prayerSettings; };
        sources.months = [] { return QList<HijriMonth>{}; };
        // The Ramadan flag is ignored, so isha stays at 19:30 whatever the Hijri date says.
        sources.dayMoments = [](int y, int m, int d, const PrayerSettings& s, bool) { return fixedDay(y, m, d, s); };
        // The same date for each day asked about, in the first Hijri month and so outside Ramadan.
        sources.hijriDay = [](qint64, const PrayerSettings&, const QList<HijriMonth>&, bool, const QTimeZone&) {
            return HijriDate{1, 1, 1448};
        };
        // A fixed 24-hour form, so the expected titles do not depend on a locale. The zone passed
        // in decides the hour shown.
        sources.timeText = [](qint64 t, const PrayerSettings&, const QTimeZone& zone) {
            return QDateTime::fromSecsSinceEpoch(t, zone).toString(QStringLiteral("HH:mm"));
        };
        // The setup offer only notes the city it was made for, so `presented` tells how often and
        // for where it came up.
        notifier = std::make_unique<PrayerNotifier>(PrayerNotifier::Environment{
            t.clock(), t->standardDefaults(), center, sources, soundsDir.path(),
            [this](const QString& city) { presented << city; }, &sounds, &t->workspaceCenter()});
        return *notifier;
    }

    // Every prayer on with `sound`, then the offsets given.
    void enableAll(const QString& sound, QHash<W, qint64> offsets = {})
    {
        // Waqts without an entry in `offsets` keep their default offset: the tests see asr fire at
        // its start, but tahajjut 30 minutes before its end. Planning is left to the caller.
        PrayerNotificationSettings s = PrayerNotificationSettings::defaults();
        s.isMasterEnabled = true;
        for (W waqt : prayer::allReminderWaqts) {
            s.waqts[waqt].isEnabled = true;
            s.waqts[waqt].sound = sound;
            if (offsets.contains(waqt))
                s.waqts[waqt].offsetMinutes = offsets.value(waqt);
        }
        notifier->setSettings(s);
    }

    // Pending identifiers with the prayer prefix, which leaves out requests of other features but
    // includes the test reminder. They are sorted as text, not by time.
    QStringList prayerIds() const
    {
        QStringList ids;
        for (const QString& id : center.pendingIdentifiers())
            if (id.startsWith("prayer.reminder."))
                ids << id;
        ids.sort();
        return ids;
    }
    // A copy of the pending request, or nothing when it was not planned, has been cleared or has
    // already been shown.
    std::optional<NotificationRequest> pending(const QString& id) const
    {
        for (const NotificationRequest& r : center.pendingRequests())
            if (r.identifier == id)
                return r;
        return std::nullopt;
    }
    qint64 now() { return t.clock().now().toSecsSinceEpoch(); }
};

} // namespace

TEST(ReminderPlanner, ReplanAtNoonCoversTheComingWeek)
{
    World w; // Monday 5 January 2026, 12:00 UTC
    w.make();
    w.enableAll("silent");
    w.notifier->reschedule(w.now());

    const QStringList ids = w.prayerIds();
    // Today after 12:00: asr, maghrib, isha (dhuhr starts at 12:00, not after it); six whole days of
    // six prayers and tahajjut; on 12 January the windows that start by 12:00: tahajjut, fajr, duha, dhuhr.
    EXPECT_EQ(ids.size(), 3 + 6 * 7 + 4) << ids.join(' ').toStdString();
    // The digits are year, month, day, hour and minute without leading zeros: 2026151530 is 5
    // January 2026, 15:30, and 20261650 is 6 January, 05:00.
    for (const char* id : {"prayer.reminder.asr.2026151530", "prayer.reminder.isha.2026151930",
                           "prayer.reminder.tahajjut.202616430", "prayer.reminder.fajr.20261650",
                           "prayer.reminder.dhuhr.2026112120", "prayer.reminder.duha.2026112650"})
        EXPECT_TRUE(ids.contains(QString::fromLatin1(id))) << id;
    // Both edges of the week: today's fajr is past, today's dhuhr starts exactly now and so does
    // not count, and asr on 12 January starts after the noon horizon.
    for (const char* absent : {"prayer.reminder.fajr.20261550", "prayer.reminder.dhuhr.202615120",
                               "prayer.reminder.asr.20261121530"})
        EXPECT_FALSE(ids.contains(QString::fromLatin1(absent))) << absent;

    const NotificationRequest asr = *w.pending("prayer.reminder.asr.2026151530");
    EXPECT_EQ(asr.title, "Asr : Prayer time started @ 15:30");
    EXPECT_EQ(asr.body, "Use miswak and perform ablution. Prepare for prayer.");
    // A normal notification: its banner goes by itself into the desktop's list, where the reminders of a day
    // do not pile up on screen as ones that stay until dismissed would.
    EXPECT_EQ(asr.interruptionLevel, platform::NotificationInterruptionLevel::active);
    // With an offset of 0 the reminder fires at the very start of the window.
    EXPECT_EQ(asr.deliverAt, utc(1, 5, 15, 30));
    EXPECT_TRUE(asr.userInfo.isEmpty());
    EXPECT_FALSE(asr.sound);

    // Friday 9 January: the jumma window is reminded of as dhuhr.
    const auto friday = w.pending("prayer.reminder.dhuhr.202619120");
    ASSERT_TRUE(friday);
    EXPECT_EQ(friday->title, "Dhuhr : Prayer time started @ 12:00");
}

TEST(ReminderPlanner, FajrAndTahajjutAtOneMinuteAndTheDuhaNearTheHorizon)
{
    // Five minutes after duha began, so today's duha window has already started while its
    // reminder, three hours later, is still ahead.
    World w(utc(1, 5, 6, 55));
    w.make();
    PrayerNotificationSettings s = PrayerNotificationSettings::defaults();
    s.isMasterEnabled = true;
    // The values are enabled, offset in minutes and sound. Fajr counts from its start at 05:00 and
    // tahajjut from its end at 05:00, so with -20 both fall on 04:40.
    s.waqts[W::fajr] = {true, -20, "adhanMakkah"};
    s.waqts[W::tahajjut] = {true, -20, "adhanMadinah"};
    s.waqts[W::duha] = {true, 180, "beep"};
    w.notifier->setSettings(s);
    w.notifier->reschedule(w.now());

    const auto fajr = w.pending("prayer.reminder.fajr.202616440");
    const auto tahajjut = w.pending("prayer.reminder.tahajjut.202616440");
    // The waqt's name is part of the identifier, so two reminders of the same minute do not
    // replace each other.
    ASSERT_TRUE(fajr && tahajjut);
    EXPECT_EQ(fajr->title, "Fajr : Prayer time started @ 05:00");
    EXPECT_EQ(tahajjut->title, "Tahajjut : Prayer time ended @ 05:00");
    EXPECT_EQ(tahajjut->deliverAt, utc(1, 6, 4, 40));

    // Duha at 06:50 + 180 minutes: today's fires at 09:50; the one of 12 January starts before the horizon
    // (06:55 a week on) and is planned though it fires after it.
    EXPECT_TRUE(w.pending("prayer.reminder.duha.202615950"));
    const auto lastDuha = w.pending("prayer.reminder.duha.2026112950");
    ASSERT_TRUE(lastDuha);
    EXPECT_EQ(lastDuha->title, "Duha : Prayer time started @ 06:50");
    EXPECT_TRUE(lastDuha->sound);
    EXPECT_EQ(lastDuha->soundFile, QDir(w.soundsDir.path()).filePath("PrayerBeep.wav"));
    // Today's is among them although its window opened at 06:50, before now: what counts at the
    // near edge is the firing time, at the far edge the window's start.
    int duhas = 0;
    for (const QString& id : w.prayerIds())
        duhas += id.startsWith("prayer.reminder.duha.") ? 1 : 0;
    EXPECT_EQ(duhas, 8) << "5 to 12 January";

    // Both adhans wait for 04:40; only the one queued last (tahajjut's Madinah) plays.
    w.t.clock().advanceTo(utc(1, 6, 4, 39, 58));
    // Two seconds early nothing may play; the five seconds that follow carry the clock past 04:40
    // and over the next check.
    EXPECT_TRUE(w.sounds.played().isEmpty());
    w.t.clock().advance(5s);
    EXPECT_EQ(w.sounds.played(), QStringList{QDir(w.soundsDir.path()).filePath("AdhanMadinah.wav")});
}

TEST(ReminderPlanner, SoundsOfTheReminders)
{
    // `notificationSound` and `file` describe what the request itself carries, `adhan` whether the
    // notifier queues the sound to play on its own. The adhans leave the request silent, so the
    // two do not sound together; an unknown name such as "chime" behaves like "silent".
    const struct {
        QString sound;
        bool notificationSound;
        bool file;
        bool adhan;
    } cases[] = {{"adhanMakkah", false, false, true}, {"adhanMadinah", false, false, true}, {"beep", true, true, false},
                 {"system", true, false, false},      {"silent", false, false, false},      {"chime", false, false, false}};
    for (const auto& c : cases) {
        // A new World for each sound, so that no queued adhan or pending request carries over from
        // the case before.
        World w;
        w.make();
        PrayerNotificationSettings s = PrayerNotificationSettings::defaults();
        s.isMasterEnabled = true;
        s.waqts[W::asr] = {true, 0, c.sound};
        w.notifier->setSettings(s);
        w.notifier->reschedule(w.now());
        const auto asr = w.pending("prayer.reminder.asr.2026151530");
        ASSERT_TRUE(asr) << c.sound.toStdString();
        EXPECT_EQ(asr->sound, c.notificationSound) << c.sound.toStdString();
        EXPECT_EQ(asr->soundFile.has_value(), c.file) << c.sound.toStdString();
        // Seven asr windows, 5 to 11 January: the one of 12 January starts at 15:30, after the
        // noon horizon. Sounds that are not adhans leave the queue empty.
        EXPECT_EQ(w.notifier->queuedAdhans().size(), c.adhan ? 7 : 0) << c.sound.toStdString();
        if (c.adhan)
            EXPECT_EQ(w.notifier->queuedAdhans().first().first, utc(1, 5, 15, 30).toSecsSinceEpoch());
    }
}

TEST(ReminderPlanner, MasterOffClearsOnlyPrayerRequests)
{
    World w;
    w.make();
    w.enableAll("adhanMakkah");
    NotificationRequest other;
    other.identifier = "session.ends";
    other.deliverAt = utc(1, 6, 9, 0);
    // Added before the first planning, so both planning and clearing have to leave this request
    // alone.
    w.center.add(other);
    w.notifier->reschedule(w.now());
    // Its identifier carries the prayer prefix too, so switching the master off has to remove it
    // along with the planned ones.
    w.notifier->sendTestNotification(PrayerReminderSound::beep);
    ASSERT_GT(w.prayerIds().size(), 40);
    ASSERT_TRUE(w.prayerIds().contains("prayer.reminder.test"));
    // With adhans queued the check is running; otherwise the later test that it stopped would
    // prove nothing.
    ASSERT_TRUE(w.notifier->isCheckingAdhans());

    PrayerNotificationSettings off = w.notifier->settings();
    off.isMasterEnabled = false;
    w.notifier->setSettings(off);
    w.notifier->reschedule(w.now());
    // The complete list is compared, so a single prayer request left behind would fail here as
    // well as a lost session one.
    EXPECT_EQ(w.center.pendingIdentifiers(), QStringList{"session.ends"});
    EXPECT_TRUE(w.notifier->queuedAdhans().isEmpty());
    EXPECT_FALSE(w.notifier->isCheckingAdhans());
}

TEST(ReminderPlanner, PlaceInAnotherZone)
{
    World w(utc(1, 5, 12, 0));
    // The computer's zone, set apart from the place's so that a mix-up of the two would show in
    // the title or the identifier.
    w.t.clock().setTimeZone(QTimeZone("Europe/Berlin"));
    w.prayerSettings = place("Asia/Karachi");
    w.make();
    PrayerNotificationSettings s = PrayerNotificationSettings::defaults();
    s.isMasterEnabled = true;
    s.waqts[W::fajr] = {true, 0, "silent"};
    w.notifier->setSettings(s);
    w.notifier->reschedule(w.now());
    // Fajr at 05:00 in Karachi (UTC+5) is 01:00 in Berlin (UTC+1): the title shows the place's time, the
    // identifier and the trigger the computer's.
    const auto fajr = w.pending("prayer.reminder.fajr.20261610");
    ASSERT_TRUE(fajr) << w.prayerIds().join(' ').toStdString();
    EXPECT_EQ(fajr->title, "Fajr : Prayer time started @ 05:00");
    // Karachi's 05:00 on 6 January is midnight UTC, twelve hours after the start of the test.
    EXPECT_EQ(fajr->deliverAt, utc(1, 6, 0, 0));
}

TEST(ReminderPlanner, AdhanPlaybackRules)
{
    World w(utc(1, 6, 5, 3, 58));
    w.make();
    const qint64 due = utc(1, 6, 5, 4).toSecsSinceEpoch();
    // Queued directly, without settings or planning, so only the playback rules are at work.
    w.notifier->queueAdhan(PrayerReminderSound::adhanMakkah, due);
    EXPECT_TRUE(w.notifier->isCheckingAdhans());
    w.t.clock().advance(5s); // 05:04:03, the first check at or after 05:04
    EXPECT_EQ(w.sounds.played(), QStringList{QDir(w.soundsDir.path()).filePath("AdhanMakkah.wav")});
    // The queue is empty: the check and its activity end.
    EXPECT_FALSE(w.notifier->isCheckingAdhans());
    // The end of the check must not end the sound: the adhan outlives the queue entry that started
    // it.
    EXPECT_TRUE(w.sounds.isPlaying());

    // Woken at 05:06:07: the adhan of 05:04 is dropped at the first check, the one of 05:06 plays there.
    World late(utc(1, 6, 5, 6, 7));
    late.make();
    late.notifier->queueAdhan(PrayerReminderSound::adhanMadinah, due);
    late.notifier->queueAdhan(PrayerReminderSound::adhanMakkah, utc(1, 6, 5, 6).toSecsSinceEpoch());
    late.notifier->queueAdhan(PrayerReminderSound::beep, utc(1, 6, 5, 10).toSecsSinceEpoch());
    // The check falls at 05:06:12 at the latest. By then the first adhan is over two minutes late,
    // the second at most 12 seconds, and the third is due only at 05:10.
    late.t.clock().advance(5s);
    EXPECT_EQ(late.sounds.played(), QStringList{QDir(late.soundsDir.path()).filePath("AdhanMakkah.wav")});
    EXPECT_EQ(late.notifier->queuedAdhans().size(), 1);
    EXPECT_TRUE(late.notifier->isCheckingAdhans()) << "one adhan still waits";

    // Only a late one: nothing plays.
    World asleep(utc(1, 6, 5, 6, 10));
    asleep.make();
    asleep.notifier->queueAdhan(PrayerReminderSound::adhanMakkah, due);
    // The adhan is already more than two minutes late when queued, so it is dropped and the check,
    // with nothing left to wait for, ends.
    asleep.t.clock().advance(5s);
    EXPECT_TRUE(asleep.sounds.played().isEmpty());
    EXPECT_FALSE(asleep.notifier->isCheckingAdhans());

    // System and silent play nothing; a missing file plays nothing and stops nothing.
    World quiet(utc(1, 6, 5, 3, 58));
    quiet.make();
    // The sounds are queued one after another, each with its own five seconds, so that each is
    // taken up alone and none hides behind a later one.
    quiet.notifier->queueAdhan(PrayerReminderSound::system, due);
    quiet.t.clock().advance(5s);
    quiet.notifier->queueAdhan(PrayerReminderSound::silent, due);
    quiet.t.clock().advance(5s);
    QFile::remove(QDir(quiet.soundsDir.path()).filePath("AdhanMakkah.wav"));
    quiet.notifier->queueAdhan(PrayerReminderSound::adhanMakkah, due);
    quiet.t.clock().advance(5s);
    EXPECT_TRUE(quiet.sounds.played().isEmpty());
}

TEST(ReminderPlanner, ClearingLetsAPlayingAdhanFinishAndANewOneCutsItOff)
{
    World w(utc(1, 5, 15, 29, 58));
    w.make();
    PrayerNotificationSettings s = PrayerNotificationSettings::defaults();
    s.isMasterEnabled = true;
    s.waqts[W::asr] = {true, 0, "adhanMakkah"};
    s.waqts[W::maghrib] = {true, 0, "adhanMadinah"};
    w.notifier->setSettings(s);
    w.notifier->reschedule(w.now());
    // From 15:29:58 to 15:30:03, past the start of asr, so its adhan is playing when the settings
    // change below.
    w.t.clock().advance(5s);
    ASSERT_TRUE(w.sounds.isPlaying());

    s.isMasterEnabled = false;
    w.notifier->setSettings(s);
    w.notifier->reschedule(w.now());
    // Planning with the master off empties the queue and ends the check, but does not touch the
    // player.
    EXPECT_TRUE(w.sounds.isPlaying());
    EXPECT_EQ(w.sounds.interruptions(), 0);
    EXPECT_TRUE(w.notifier->queuedAdhans().isEmpty());
    EXPECT_FALSE(w.notifier->isCheckingAdhans());

    // A second adhan while the first plays stops the first.
    w.notifier->queueAdhan(PrayerReminderSound::adhanMadinah, w.now());
    w.t.clock().advance(5s);
    EXPECT_EQ(w.sounds.interruptions(), 1);
    // The asr adhan and this one; the maghrib adhan was cleared with the plan and never reached
    // the player.
    EXPECT_EQ(w.sounds.played().size(), 2);
}

TEST(ReminderPlanner, PermissionPaths)
{
    // `answer` is the reply the user would give and matters only where permission is still
    // undetermined and a place is known. Just `authorized` allows planning: provisional and
    // ephemeral permission count as refused.
    const struct {
        NotificationAuthorization status;
        bool hasPlace;
        bool answer;
        bool denied;
        bool needsPlace;
        bool planned;
    } cases[] = {
        {NotificationAuthorization::authorized, true, true, false, false, true},
        {NotificationAuthorization::authorized, false, true, false, true, false},
        // Never asked and no place yet: not a refusal, and nothing is asked.
        {NotificationAuthorization::notDetermined, false, true, false, true, false},
        {NotificationAuthorization::notDetermined, true, true, false, false, true},
        {NotificationAuthorization::notDetermined, true, false, true, false, false},
        {NotificationAuthorization::denied, true, true, true, false, false},
        {NotificationAuthorization::provisional, true, true, true, false, false},
        {NotificationAuthorization::ephemeral, true, true, true, false, false},
    };
    for (const auto& c : cases) {
        World w;
        w.center.setAuthorization(c.status);
        w.center.setAnswer(c.answer);
        // No place means no windows to plan, which is reported through needsPlace() and not as a
        // refusal.
        if (!c.hasPlace)
            w.prayerSettings.reset();
        w.make();
        w.enableAll("silent");
        w.notifier->reschedule(w.now());
        const std::string label = std::to_string(int(c.status)) + (c.hasPlace ? " place" : " no place");
        EXPECT_EQ(w.notifier->permissionDenied(), c.denied) << label;
        EXPECT_EQ(w.notifier->needsPlace(), c.needsPlace) << label;
        EXPECT_EQ(!w.prayerIds().isEmpty(), c.planned) << label;
        // A refusal met while planning leaves the master switch as the user set it;
        // applyAuthorizationResult(false), tested further down, turns it off.
        EXPECT_TRUE(w.notifier->isMasterEnabled()) << label;
        if (c.status == NotificationAuthorization::notDetermined && !c.hasPlace)
            EXPECT_EQ(w.center.authorizationStatus(), NotificationAuthorization::notDetermined) << "nothing was asked";
    }
}

TEST(ReminderPlanner, ReplansAreSerialisedAndTheLastOneRunsAfterTheAnswer)
{
    World w;
    w.center.setAuthorization(NotificationAuthorization::notDetermined);
    // Keeps the permission request open until releaseAnswers(), so the re-plans below arrive while
    // the first one is still waiting.
    w.center.holdAnswers(true);
    w.make();
    PrayerNotificationSettings s = PrayerNotificationSettings::defaults();
    s.isMasterEnabled = true;
    s.waqts[W::asr] = {true, 0, "silent"};
    w.notifier->setSettings(s);
    w.notifier->reschedule(w.now());
    // While the answer is awaited the user also turns Isha on; its re-plan waits for the first one.
    s.waqts[W::isha] = {true, 0, "silent"};
    w.notifier->setSettings(s);
    w.notifier->reschedule(w.now());
    w.notifier->reschedule(w.now());
    EXPECT_EQ(w.center.heldAnswerCount(), 1) << "one permission request at a time";
    // Nothing may be planned before the answer is known.
    EXPECT_TRUE(w.prayerIds().isEmpty());

    // Lets the waiting planning go on. Isha was switched on after that planning began, so its
    // reminder shows that the later settings were used.
    w.center.releaseAnswers();
    EXPECT_EQ(w.center.heldAnswerCount(), 0);
    EXPECT_TRUE(w.pending("prayer.reminder.asr.2026151530"));
    EXPECT_TRUE(w.pending("prayer.reminder.isha.2026151930")) << "the re-plan asked meanwhile ran with the latest settings";
    EXPECT_FALSE(w.notifier->permissionDenied());
}

TEST(ReminderPlanner, ThePlanIsRenewedDailyOnWakeAndWhenTheClockIsSet)
{
    World w;
    w.make();
    PrayerNotificationSettings s = PrayerNotificationSettings::defaults();
    s.isMasterEnabled = true;
    s.waqts[W::asr] = {true, 0, "silent"};
    w.notifier->setSettings(s);
    w.notifier->reschedule(w.now());
    // Seven days from noon end at noon on 12 January, before that day's asr, so this reminder can
    // only come from a later planning.
    EXPECT_FALSE(w.pending("prayer.reminder.asr.20261121530"));

    // Left running for a fortnight with nobody re-planning: every day's reminder is still there.
    w.t.clock().advanceTo(utc(1, 19, 15, 0));
    EXPECT_TRUE(w.pending("prayer.reminder.asr.20261191530"));
    EXPECT_TRUE(w.pending("prayer.reminder.asr.20261251530")) << w.prayerIds().join(' ').toStdString();
    EXPECT_FALSE(w.center.shown().isEmpty());
    // That of 19 January is not among them, because the clock stands half an hour before its asr.
    EXPECT_EQ(w.center.shown().size(), 14) << "one asr reminder shown on each day from 5 to 18 January";

    // The clock set forward: the next check re-plans (the edit below is picked up only by a re-plan).
    s.waqts[W::maghrib] = {true, 0, "silent"};
    w.notifier->setSettings(s);
    // A jump from 15:00 to 17:00. Maghrib at 18:00 stays ahead, so its reminder can still be
    // planned for the same day.
    w.t.clock().setNow(w.t.clock().now().addSecs(2 * 3600));
    w.t.clock().advance(5min);
    EXPECT_TRUE(w.pending("prayer.reminder.maghrib.2026119180")) << w.prayerIds().join(' ').toStdString();

    // On wake.
    s.waqts[W::isha] = {true, 0, "silent"};
    w.notifier->setSettings(s);
    // The notice alone has to bring the new plan: the clock does not move before the next check.
    w.t->workspaceCenter().post(QString::fromLatin1(platform::workspace_notification::didWake));
    EXPECT_TRUE(w.pending("prayer.reminder.isha.20261191930"));

    // A new time zone on the computer.
    s.waqts[W::fajr] = {true, 0, "silent"};
    w.notifier->setSettings(s);
    // The windows stay where they are, in UTC, but identifiers use the computer's zone, so the
    // digits change to Tokyo's time.
    w.t.clock().setTimeZone(QTimeZone("Asia/Tokyo"));
    w.t.clock().advance(5min);
    EXPECT_TRUE(w.pending("prayer.reminder.fajr.2026120140")) << "fajr 05:00 UTC is 14:00 in Tokyo";
}

// The computer's timers count only waking time: a reminder planned before a sleep would come late by the
// sleep's length. The first check after waking re-plans, so the reminder comes at its minute.
TEST(ReminderPlanner, AfterASleepTheRemindersComeOnTime)
{
    World w;
    w.make();
    PrayerNotificationSettings s = PrayerNotificationSettings::defaults();
    s.isMasterEnabled = true;
    s.waqts[W::asr] = {true, 0, "silent"};
    w.notifier->setSettings(s);
    w.notifier->reschedule(w.now());
    ASSERT_TRUE(w.pending("prayer.reminder.asr.2026151530")) << w.prayerIds().join(' ').toStdString();

    // The clock goes on to 14:00 while timers stand still. No wake notice is posted here, so the
    // notifier has to discover the gap through its own check.
    w.t.clock().sleep(2h);
    // Thirty seconds past asr: enough for a reminder on time, far too little for one that is two
    // hours late.
    w.t.clock().advanceTo(utc(1, 5, 15, 30, 30));
    ASSERT_FALSE(w.center.shown().isEmpty()) << "the reminder comes at 15:30, not two hours later";
    EXPECT_EQ(w.center.shown().last().request.identifier, "prayer.reminder.asr.2026151530");
}

// The computer sleeps from noon to 19:27: of the reminders that came due meanwhile only the last one
// (maghrib) shows at the wake notice, and the isha three minutes later comes at its minute.
TEST(ReminderPlanner, OnWakeTheLastReminderDueInTheSleepShowsAndTheNextComesOnTime)
{
    World w;
    w.make();
    PrayerNotificationSettings s = PrayerNotificationSettings::defaults();
    s.isMasterEnabled = true;
    for (W waqt : {W::asr, W::maghrib, W::isha})
        s.waqts[waqt] = {true, 0, "silent"};
    w.notifier->setSettings(s);
    w.notifier->reschedule(w.now());

    // From 12:00 to 19:27, past asr at 15:30 and maghrib at 18:00 but short of isha at 19:30.
    w.t.clock().sleep(7h + 27min);
    w.t->workspaceCenter().post(QString::fromLatin1(platform::workspace_notification::didWake));
    ASSERT_EQ(w.center.shown().size(), 1);
    EXPECT_EQ(w.center.shown().first().request.identifier, "prayer.reminder.maghrib.202615180");
    EXPECT_EQ(w.center.shown().first().request.title, "Maghrib : Prayer time started @ 18:00");
    // Once shown it must leave the pending list, or it could come a second time.
    EXPECT_FALSE(w.pending("prayer.reminder.maghrib.202615180"));

    w.t.clock().advanceTo(utc(1, 5, 19, 30));
    ASSERT_EQ(w.center.shown().size(), 2);
    EXPECT_EQ(w.center.shown().last().request.identifier, "prayer.reminder.isha.2026151930");
    // None of the three enabled reminders is due between 19:30 and 03:00, so a further one could
    // only be a repeat.
    w.t.clock().advanceTo(utc(1, 6, 3, 0));
    EXPECT_EQ(w.center.shown().size(), 2) << "nothing comes twice";
}

TEST(ReminderPlanner, AnswersAndChoicesAreSavedAndReplanned)
{
    World w;
    w.make();
    // Turns the master on, enables the chosen prayers, saves and plans in one call; no
    // reschedule() is needed here.
    w.notifier->applySetupChoice({W::fajr, W::asr}, PrayerReminderSound::beep);
    EXPECT_TRUE(w.notifier->isMasterEnabled());
    // Loaded afresh from the stored defaults, which shows that the choice was saved and not just
    // held in memory.
    EXPECT_EQ(PrayerNotificationSettings::load(w.t->standardDefaults(), w.t.clock()), w.notifier->settings());
    EXPECT_TRUE(w.pending("prayer.reminder.asr.2026151530"));
    EXPECT_FALSE(w.pending("prayer.reminder.isha.2026151930"));

    // A refusal switches the master off, saves that and clears the plan.
    w.notifier->applyAuthorizationResult(false);
    EXPECT_TRUE(w.notifier->permissionDenied());
    EXPECT_FALSE(w.notifier->isMasterEnabled());
    EXPECT_FALSE(PrayerNotificationSettings::load(w.t->standardDefaults(), w.t.clock()).isMasterEnabled);
    EXPECT_TRUE(w.prayerIds().isEmpty());

    w.notifier->applyAuthorizationResult(true);
    EXPECT_FALSE(w.notifier->permissionDenied());
    // The earlier choice of prayers survived the refusal, so a later permission brings asr back
    // without a new setup.
    EXPECT_TRUE(w.pending("prayer.reminder.asr.2026151530"));
}

TEST(ReminderPlanner, SetupIsOfferedOncePerInstallation)
{
    World w;
    w.make();
    w.notifier->offerSetupIfNeeded("Mecca");
    // The second call finds the offer already recorded in the defaults and presents nothing.
    w.notifier->offerSetupIfNeeded("Mecca");
    EXPECT_EQ(w.presented, QStringList{"Mecca"});
    EXPECT_TRUE(w.t->standardDefaults().boolValue("prayer_notifications_offered"));

    World on;
    on.make();
    on.enableAll("beep");
    on.notifier->offerSetupIfNeeded("Mecca");
    EXPECT_TRUE(on.presented.isEmpty());
    // With reminders already on, no offer is made and none is recorded as made.
    EXPECT_FALSE(on.t->standardDefaults().contains("prayer_notifications_offered"));
}

TEST(ReminderPlanner, TestReminderLinesAndAdhan)
{
    World w(utc(1, 5, 9, 41, 7));
    w.make();
    // Set up before the test reminder is sent, because the lines checked below are printed during
    // that call.
    StdoutCapture out;
    w.notifier->sendTestNotification(PrayerReminderSound::adhanMakkah);
    // The pending count is printed ahead of the "added" line and so does not include the test
    // reminder itself.
    EXPECT_EQ(out.finish(), "[PrayerNotifier] auth=2 alert=2 sound=2\n"
                            "[PrayerNotifier] pending prayer requests: 0\n"
                            "[PrayerNotifier] test request: added, fires in 5s\n");
    const auto test = w.pending("prayer.reminder.test");
    ASSERT_TRUE(test);
    // The time does not come from the timeText double, which would have written 09:41.
    EXPECT_EQ(test->title, "Dhuhr : Prayer time started @ 9:41 AM");
    EXPECT_EQ(test->body, "Use miswak and perform ablution. Prepare for prayer. (test)");
    // Silent because the notifier plays the adhan itself, as with a planned reminder.
    EXPECT_FALSE(test->sound);
    EXPECT_EQ(test->deliverAt, utc(1, 5, 9, 41, 12));
    // Reaches 09:41:17, past the delivery at 09:41:12 and over a following check of the adhan
    // queue.
    w.t.clock().advance(10s);
    EXPECT_EQ(w.sounds.played(), QStringList{QDir(w.soundsDir.path()).filePath("AdhanMakkah.wav")});
}

TEST(ReminderPlanner, IdentifiersAndFormats)
{
    const QTimeZone zone("UTC");
    // 7 March, 05:04, gives 2026, 3, 7, 5 and 4, again without padding.
    EXPECT_EQ(PrayerNotifier::reminderIdentifier(W::fajr, utc(3, 7, 5, 4).toSecsSinceEpoch(), zone),
              "prayer.reminder.fajr.20263754");
    // The two adjacent literals form one string, split only to set the minutes apart: 2026, 12,
    // 31, 23, 59.
    EXPECT_EQ(PrayerNotifier::reminderIdentifier(W::isha, utc(12, 31, 23, 59).toSecsSinceEpoch(), zone),
              "prayer.reminder.isha.2026123123" "59");
    EXPECT_EQ(PrayerNotifier::fillFormat("%@ : Prayer time started @ %@", {"Asr", "15:30"}),
              "Asr : Prayer time started @ 15:30");
    // Numbered placeholders pick their argument by position, so a translation can put the time
    // before the name.
    EXPECT_EQ(PrayerNotifier::fillFormat("%2$@ — %1$@", {"Asr", "15:30"}), "15:30 — Asr");
    // Arguments without a placeholder are dropped, not appended.
    EXPECT_EQ(PrayerNotifier::fillFormat("no placeholders", {"x"}), "no placeholders");
}

TEST(ReminderPlanner, TextsFollowTheApplicationLanguage)
{
    World w;
    // Stored before the LanguageManager below is built on the same defaults, so that it starts in
    // Arabic and not in the given "en".
    w.t->standardDefaults().set("language", "ar");
    LanguageManager language(w.t->standardDefaults(), QStringLiteral("en"));
    LanguageManager::setShared(&language);
    w.make();
    PrayerNotificationSettings s = PrayerNotificationSettings::defaults();
    s.isMasterEnabled = true;
    s.waqts[W::asr] = {true, 0, "silent"};
    s.waqts[W::tahajjut] = {true, -30, "silent"};
    w.notifier->setSettings(s);
    w.notifier->reschedule(w.now());
    // The shared pointer refers to a local object and has to be cleared before that goes away. It
    // happens ahead of the ASSERT, which may leave the test early; the texts are already fixed,
    // having been written during planning.
    LanguageManager::setShared(nullptr);
    const auto asr = w.pending("prayer.reminder.asr.2026151530");
    const auto tahajjut = w.pending("prayer.reminder.tahajjut.202616430");
    ASSERT_TRUE(asr && tahajjut);
    EXPECT_EQ(asr->title, QString::fromUtf8("العصر : بدأ وقت الصلاة @ 15:30"));
    // Tahajjut fires at 04:30, but its title names the end of the window, 05:00.
    EXPECT_EQ(tahajjut->title, QString::fromUtf8("التهجد : انتهى وقت الصلاة @ 05:00"));
    EXPECT_EQ(asr->body, QString::fromUtf8("استخدم السواك وتوضأ. استعد للصلاة."));
}

TEST(ReminderPlanner, TitlesWriteTheTimeInThePrayerSettingsLanguage)
{
    World w;
    w.prayerSettings->language = QStringLiteral("en");
    w.prayerSettings->timeZoneId = QStringLiteral("Asia/Karachi");
    w.make();
    PrayerNotificationSettings s = PrayerNotificationSettings::defaults();
    s.isMasterEnabled = true;
    s.waqts[W::maghrib] = {true, -10, "silent"};
    w.notifier->setSettings(s);
    // The application's own Hijri date and time text in place of the doubles.
    PrayerNotifier::Sources sources;
    sources.settings = [&w] { return w.prayerSettings; };
    sources.dayMoments = [](int y, int m, int d, const PrayerSettings& place, bool) { return fixedDay(y, m, d, place); };
    sources.hijriDay = &prayer::hijriDayFor;
    sources.timeText = &prayer::prayerTimeText;
    // Replaces the notifier from make(), whose sources were the doubles; the settings then have to
    // be given to the new one.
    w.notifier = std::make_unique<PrayerNotifier>(PrayerNotifier::Environment{
        w.t.clock(), w.t->standardDefaults(), w.center, sources, w.soundsDir.path(), {}, &w.sounds, nullptr});
    w.notifier->setSettings(s);
    w.notifier->reschedule(w.now());
    // Maghrib at 18:00 in Karachi is 13:00 UTC; the reminder fires ten minutes before.
    const auto maghrib = w.pending("prayer.reminder.maghrib.20261512" "50");
    ASSERT_TRUE(maghrib) << w.prayerIds().join(' ').toStdString();
    // The time is the window's start, 18:00 in Karachi, not the firing time. The expected text is
    // built with QLocale because the exact characters of a short time depend on its locale data;
    // the check for "6:00" then makes sure of the 12-hour form.
    EXPECT_EQ(maghrib->title,
              "Maghrib : Prayer time started @ " + QLocale(QStringLiteral("en")).toString(QTime(18, 0), QLocale::ShortFormat));
    EXPECT_TRUE(maghrib->title.contains("6:00")) << maghrib->title.toStdString();
}

TEST(ReminderPlanner, AWeekOfRemindersFromTheCalculatedWindows)
{
    World w; // Monday 5 January 2026, 12:00 UTC (15:00 in Mecca)
    w.prayerSettings = place(QStringLiteral("Asia/Riyadh"));
    w.prayerSettings->method = CalculationMethod::ummAlQura;
    w.prayerSettings->madhab = Madhab::standard;
    w.prayerSettings->latitude = 21.4225;
    w.prayerSettings->longitude = 39.8262;
    PrayerNotifier::Sources sources;
    sources.settings = [&w] { return w.prayerSettings; };
    // Unlike the fixed windows, these depend on the method, the madhab, the coordinates and the
    // Ramadan flag.
    sources.dayMoments = [](int y, int m, int d, const PrayerSettings& p, bool isRamadan) {
        return prayer::buildDayMoments(y, m, d, p.method, p.madhab, isRamadan, p.latitude, p.longitude, 0);
    };
    sources.hijriDay = &prayer::hijriDayFor;
    sources.timeText = &prayer::prayerTimeText;
    w.notifier = std::make_unique<PrayerNotifier>(PrayerNotifier::Environment{
        w.t.clock(), w.t->standardDefaults(), w.center, sources, w.soundsDir.path(), {}, &w.sounds, nullptr});
    w.enableAll("silent");
    w.notifier->reschedule(w.now());

    QHash<QString, int> perWaqt;
    for (const NotificationRequest& r : w.center.pendingRequests()) {
        // The third part between the dots is the waqt: "fajr" in prayer.reminder.fajr.20261650.
        perWaqt[r.identifier.section('.', 2, 2)] += 1;
        EXPECT_GT(*r.deliverAt, w.t.clock().now());
        EXPECT_LE(*r.deliverAt, w.t.clock().now().addDays(7).addSecs(3 * 3600)) << r.identifier.toStdString();
    }
    // The horizon is 15:00 in Mecca on 12 January: fajr, tahajjut, duha and dhuhr (jumma on Friday) from
    // tomorrow to 12 January; asr (after 15:00 in January), maghrib and isha from today to 11 January.
    EXPECT_EQ(perWaqt.value("fajr"), 7);
    EXPECT_EQ(perWaqt.value("tahajjut"), 7);
    EXPECT_EQ(perWaqt.value("duha"), 7);
    EXPECT_EQ(perWaqt.value("dhuhr"), 7);
    EXPECT_EQ(perWaqt.value("maghrib"), 7);
    EXPECT_EQ(perWaqt.value("isha"), 7);
    EXPECT_EQ(perWaqt.value("asr"), 7);
}

// Apia keeps UTC+13 at a longitude whose zone is -11: each of its days follows the sun of the engine's
// previous day. The reminders of each civil day still follow that day's Hijri month: with Umm al-Qura,
// Isha comes 120 minutes after Maghrib from the first day of Ramadan (18 February 2026 in the table).
TEST(ReminderPlanner, NearTheDateLineEachDaysIshaFollowsThatDaysMonth)
{
    ServiceRig rig;
    PrayerSettings apia = place(QStringLiteral("Pacific/Apia"));
    apia.method = CalculationMethod::ummAlQura;
    apia.madhab = Madhab::standard;
    apia.latitude = -13.8333;
    apia.longitude = -171.7667;
    apia.hijriMode = HijriMode::managed;
    // Both files are written before make() creates the service; the check of settings() below
    // confirms that the place was read.
    rig.write(prayer::settingsFileName, *apia.encoded());
    rig.write(prayer::monthsFileName,
              R"([{"order":9,"name":"Ramadan","start":"2026-02-18","end":"2026-03-19","hijri_year":"1447"}])");
    PrayerTimeService& service = rig.make();
    ASSERT_TRUE(service.settings());

    const QTimeZone zone("Pacific/Apia");
    // Noon on 16 February in Apia is 23:00 UTC on the 15th, so the computer's date and the place's
    // differ at the start.
    World w(QDateTime(QDate(2026, 2, 16), QTime(12, 0), zone).toUTC());
    // The sources come from the real service here, so its settings, month table and calculation
    // are tested together with the planner.
    w.notifier = std::make_unique<PrayerNotifier>(PrayerNotifier::Environment{
        w.t.clock(), w.t->standardDefaults(), w.center, PrayerNotifier::Sources(service), w.soundsDir.path(), {},
        &w.sounds, nullptr});
    PrayerNotificationSettings s = PrayerNotificationSettings::defaults();
    s.isMasterEnabled = true;
    s.waqts[W::maghrib] = {true, 0, "silent"};
    s.waqts[W::isha] = {true, 0, "silent"};
    w.notifier->setSettings(s);
    w.notifier->reschedule(w.now());

    QHash<QDate, QHash<QString, QDateTime>> byDay;
    for (const NotificationRequest& r : w.center.pendingRequests())
        byDay[r.deliverAt->toTimeZone(zone).date()][r.identifier.section('.', 2, 2)] = *r.deliverAt;
    // Minutes from maghrib to isha on one civil day in Apia, or -1 when either reminder is
    // missing, which matches none of the expected values.
    const auto ishaAfterMaghrib = [&](QDate day) {
        const auto& reminders = byDay.value(day);
        return reminders.contains("maghrib") && reminders.contains("isha")
            ? reminders.value("maghrib").secsTo(reminders.value("isha")) / 60
            : -1;
    };
    EXPECT_EQ(ishaAfterMaghrib(QDate(2026, 2, 16)), 90);
    // The pair around the first of Ramadan is the heart of the test: taking the Hijri month from a
    // neighbouring day would give 120 here or 90 on the 18th.
    EXPECT_EQ(ishaAfterMaghrib(QDate(2026, 2, 17)), 90);
    EXPECT_EQ(ishaAfterMaghrib(QDate(2026, 2, 18)), 120);
    EXPECT_EQ(ishaAfterMaghrib(QDate(2026, 2, 22)), 120);
    EXPECT_EQ(byDay.size(), 7) << "16 to 22 February: the week ends at noon on the 23rd";
}
