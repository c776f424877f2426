#include "prayer/PrayerNotificationSettings.h"

#include "platform/Defaults.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using W = PrayerReminderWaqt;

namespace {

const QString key = QStringLiteral("prayer_notification_settings");

PrayerNotificationSettings loadFrom(TestPlatform& t, const QVariant& stored)
{
    t->standardDefaults().set(key, stored);
    return PrayerNotificationSettings::load(t->standardDefaults(), t.clock());
}

} // namespace

TEST(ReminderSettings, DefaultsAndRanges)
{
    const PrayerNotificationSettings defaults = PrayerNotificationSettings::defaults();
    EXPECT_FALSE(defaults.isMasterEnabled);
    ASSERT_EQ(defaults.waqts.size(), 7);
    for (W waqt : prayer::allReminderWaqts) {
        const PrayerReminderConfig entry = defaults.waqts.value(waqt);
        EXPECT_FALSE(entry.isEnabled);
        EXPECT_EQ(entry.offsetMinutes, waqt == W::tahajjut ? -30 : 0);
        EXPECT_EQ(entry.sound, "adhanMakkah");
        EXPECT_EQ(entry, PrayerNotificationSettings::defaultEntry(waqt));
    }
    const struct {
        W waqt;
        qint64 lowest, highest;
    } ranges[] = {{W::fajr, -30, 30},    {W::duha, 0, 180}, {W::dhuhr, -30, 90},      {W::asr, -30, 30},
                  {W::maghrib, -30, 30}, {W::isha, -30, 90}, {W::tahajjut, -120, -20}};
    for (const auto& r : ranges)
        EXPECT_EQ(PrayerNotificationSettings::offsetRange(r.waqt), std::make_pair(r.lowest, r.highest));
}

TEST(ReminderSettings, AdjustOffsetStaysInRange)
{
    const struct {
        W waqt;
        qint64 start;
        qint64 delta;
        QList<qint64> after; // offsets after each repeated step
    } cases[] = {
        {W::tahajjut, -30, 5, {-25, -20, -20}},
        {W::duha, 0, -5, {0}},
        {W::dhuhr, 85, 5, {90, 90}},
        {W::fajr, -30, -5, {-30}},
        {W::isha, 0, 5, {5, 10}},
    };
    for (const auto& c : cases) {
        PrayerNotificationSettings settings = PrayerNotificationSettings::defaults();
        settings.waqts[c.waqt].offsetMinutes = c.start;
        settings.waqts[c.waqt].isEnabled = true;
        settings.waqts[c.waqt].sound = "beep";
        for (qint64 expected : c.after) {
            settings.adjustOffset(c.waqt, c.delta);
            EXPECT_EQ(settings.waqts.value(c.waqt).offsetMinutes, expected) << prayer::name(c.waqt).toStdString();
        }
        EXPECT_TRUE(settings.waqts.value(c.waqt).isEnabled);
        EXPECT_EQ(settings.waqts.value(c.waqt).sound, "beep");
    }
    // A prayer without an entry starts from its default entry, which is then stored.
    PrayerNotificationSettings sparse;
    sparse.adjustOffset(W::tahajjut, +5);
    EXPECT_EQ(sparse.waqts.value(W::tahajjut), (PrayerReminderConfig{false, -25, "adhanMakkah"}));
    sparse.adjustOffset(W::duha, -5);
    EXPECT_EQ(sparse.waqts.value(W::duha), (PrayerReminderConfig{false, 0, "adhanMakkah"}));
}

TEST(ReminderSettings, ApplyChoice)
{
    PrayerNotificationSettings settings = PrayerNotificationSettings::defaults();
    settings.applyChoice({W::fajr, W::isha}, PrayerReminderSound::beep);
    EXPECT_TRUE(settings.isMasterEnabled);
    for (W waqt : prayer::allReminderWaqts) {
        EXPECT_EQ(settings.waqts.value(waqt).isEnabled, waqt == W::fajr || waqt == W::isha);
        EXPECT_EQ(settings.waqts.value(waqt).sound, "beep");
    }
    // An empty choice turns everything off and still gives every prayer the sound.
    settings.applyChoice({}, PrayerReminderSound::silent);
    EXPECT_FALSE(settings.isMasterEnabled);
    for (W waqt : prayer::allReminderWaqts) {
        EXPECT_FALSE(settings.waqts.value(waqt).isEnabled);
        EXPECT_EQ(settings.waqts.value(waqt).sound, "silent");
    }
    // Prayers without an entry are not given one.
    PrayerNotificationSettings sparse;
    sparse.waqts.insert(W::asr, PrayerNotificationSettings::defaultEntry(W::asr));
    sparse.applyChoice({W::asr, W::fajr}, PrayerReminderSound::adhanMadinah);
    EXPECT_EQ(sparse.waqts.size(), 1);
    EXPECT_EQ(sparse.waqts.value(W::asr), (PrayerReminderConfig{true, 0, "adhanMadinah"}));
}

TEST(ReminderSettings, EncodedAsAlternatingPairs)
{
    PrayerNotificationSettings settings;
    settings.isMasterEnabled = true;
    settings.waqts.insert(W::fajr, {true, -10, "adhanMakkah"});
    settings.waqts.insert(W::tahajjut, {false, -30, "beep"});
    const QJsonObject root = QJsonDocument::fromJson(settings.encoded()).object();
    EXPECT_EQ(root.value("isMasterEnabled"), QJsonValue(true));
    const QJsonArray pairs = root.value("waqts").toArray();
    ASSERT_EQ(pairs.size(), 4);
    QHash<QString, QJsonObject> byName;
    for (int i = 0; i < pairs.size(); i += 2)
        byName.insert(pairs.at(i).toString(), pairs.at(i + 1).toObject());
    EXPECT_EQ(byName.value("fajr"), (QJsonObject{{"isEnabled", true}, {"offsetMinutes", -10}, {"sound", "adhanMakkah"}}));
    EXPECT_EQ(byName.value("tahajjut"), (QJsonObject{{"isEnabled", false}, {"offsetMinutes", -30}, {"sound", "beep"}}));
    EXPECT_FALSE(settings.encoded().contains('\n'));
}

TEST(ReminderSettings, DecodeRefusesMalformedDocuments)
{
    const char* documents[] = {
        "not json",
        "[]",
        R"({"waqts":[]})",
        R"({"isMasterEnabled":true})",
        R"({"isMasterEnabled":1,"waqts":[]})",
        R"({"isMasterEnabled":true,"waqts":{}})",
        R"({"isMasterEnabled":true,"waqts":["fajr"]})",
        R"({"isMasterEnabled":true,"waqts":["jumma",{"isEnabled":true,"offsetMinutes":0,"sound":"beep"}]})",
        R"({"isMasterEnabled":true,"waqts":[3,{"isEnabled":true,"offsetMinutes":0,"sound":"beep"}]})",
        R"({"isMasterEnabled":true,"waqts":["fajr",{"offsetMinutes":0,"sound":"beep"}]})",
        R"({"isMasterEnabled":true,"waqts":["fajr",{"isEnabled":true,"sound":"beep"}]})",
        R"({"isMasterEnabled":true,"waqts":["fajr",{"isEnabled":true,"offsetMinutes":0}]})",
        R"({"isMasterEnabled":true,"waqts":["fajr",{"isEnabled":true,"offsetMinutes":1.5,"sound":"beep"}]})",
        R"({"isMasterEnabled":true,"waqts":["fajr",{"isEnabled":true,"offsetMinutes":"5","sound":"beep"}]})",
        R"({"isMasterEnabled":true,"waqts":["fajr",{"isEnabled":true,"offsetMinutes":0,"sound":7}]})",
        R"({"isMasterEnabled":true,"waqts":["fajr","isha"]})",
    };
    for (const char* document : documents) {
        QString error;
        EXPECT_FALSE(PrayerNotificationSettings::decode(QByteArray(document), &error)) << document;
        EXPECT_FALSE(error.isEmpty()) << document;
    }
    const auto decoded = PrayerNotificationSettings::decode(
        R"({"isMasterEnabled":true,"extra":1,"waqts":["isha",{"isEnabled":true,"offsetMinutes":500,"sound":"x"}]})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->waqts.value(W::isha), (PrayerReminderConfig{true, 500, "x"}));
}

TEST(ReminderSettings, LoadCompletesClampsAndNormalises)
{
    TestPlatform t;
    EXPECT_EQ(PrayerNotificationSettings::load(t->standardDefaults(), t.clock()), PrayerNotificationSettings::defaults());

    const PrayerNotificationSettings loaded = loadFrom(
        t, QByteArray(R"({"isMasterEnabled":true,"waqts":[)"
                      R"("isha",{"isEnabled":true,"offsetMinutes":500,"sound":"adhanMadinah"},)"
                      R"("fajr",{"isEnabled":true,"offsetMinutes":-10,"sound":"chime"}]})"));
    EXPECT_TRUE(loaded.isMasterEnabled);
    ASSERT_EQ(loaded.waqts.size(), 7);
    EXPECT_EQ(loaded.waqts.value(W::isha), (PrayerReminderConfig{true, 90, "adhanMadinah"}));
    // A sound the settings do not know becomes "beep", the sound the card shows for it.
    EXPECT_EQ(loaded.waqts.value(W::fajr), (PrayerReminderConfig{true, -10, "beep"}));
    for (W waqt : {W::duha, W::dhuhr, W::asr, W::maghrib, W::tahajjut})
        EXPECT_EQ(loaded.waqts.value(waqt), PrayerNotificationSettings::defaultEntry(waqt));

    const struct {
        W waqt;
        qint64 stored, loaded;
    } clamps[] = {{W::isha, 500, 90}, {W::duha, -15, 0}, {W::tahajjut, 0, -20}, {W::tahajjut, -500, -120}, {W::fajr, 7, 7}};
    for (const auto& c : clamps) {
        PrayerNotificationSettings stored = PrayerNotificationSettings::defaults();
        stored.waqts[c.waqt].offsetMinutes = c.stored;
        EXPECT_EQ(loadFrom(t, stored.encoded()).waqts.value(c.waqt).offsetMinutes, c.loaded);
    }
    // Nothing is written back by a load.
    EXPECT_EQ(t->standardDefaults().value(key).toByteArray(),
              [] {
                  PrayerNotificationSettings s = PrayerNotificationSettings::defaults();
                  s.waqts[W::fajr].offsetMinutes = 7;
                  return s.encoded();
              }());
}

TEST(ReminderSettings, UnreadableStoredSettingsAreSetAside)
{
    TestPlatform t;
    t.clock().setNow(QDateTime(QDate(2026, 12, 16), QTime(3, 16, 38), QTimeZone::utc()));
    const QByteArray unreadable[] = {
        R"({"isMasterEnabled":true,"waqts":["jumma",{"isEnabled":true,"offsetMinutes":0,"sound":"beep"}]})",
        R"({"isMasterEnabled":true,"waqts":["fajr"]})",
        "\x01garbage",
    };
    for (const QByteArray& bytes : unreadable) {
        auto& defaults = t->standardDefaults();
        for (const QString& k : defaults.keys())
            defaults.set(k, QVariant());
        StdoutCapture out;
        EXPECT_EQ(loadFrom(t, bytes), PrayerNotificationSettings::defaults());
        const QString output = out.finish();
        const QString aside = "prayer_notification_settings.corrupt.2026-12-16T031638Z";
        EXPECT_EQ(defaults.value(aside).toByteArray(), bytes);
        EXPECT_FALSE(defaults.contains(key));
        EXPECT_EQ(output.count('\n'), 1) << output.toStdString();
        EXPECT_TRUE(output.contains(aside)) << output.toStdString();
    }
    // A value that is not data at all is set aside too.
    StdoutCapture out;
    EXPECT_EQ(loadFrom(t, QStringLiteral("text")), PrayerNotificationSettings::defaults());
    out.finish();
    EXPECT_FALSE(t->standardDefaults().contains(key));
}

TEST(ReminderSettings, SaveAndLoadRoundTrip)
{
    TestPlatform t;
    PrayerNotificationSettings settings = PrayerNotificationSettings::defaults();
    settings.applyChoice({W::fajr, W::tahajjut, W::dhuhr}, PrayerReminderSound::adhanMadinah);
    settings.adjustOffset(W::tahajjut, -60);
    settings.adjustOffset(W::dhuhr, 45);
    settings.save(t->standardDefaults());
    EXPECT_EQ(PrayerNotificationSettings::load(t->standardDefaults(), t.clock()), settings);

    // The order of the pairs does not matter.
    QJsonObject root = QJsonDocument::fromJson(settings.encoded()).object();
    QJsonArray pairs = root.value("waqts").toArray();
    QJsonArray reversed;
    for (int i = pairs.size() - 2; i >= 0; i -= 2) {
        reversed.append(pairs.at(i));
        reversed.append(pairs.at(i + 1));
    }
    root.insert("waqts", reversed);
    EXPECT_EQ(loadFrom(t, QJsonDocument(root).toJson(QJsonDocument::Compact)), settings);
}
