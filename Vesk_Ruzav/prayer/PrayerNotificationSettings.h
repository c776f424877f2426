#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace platform {
class Clock;
class Defaults;
} // namespace platform

// The user's prayer reminder choices: which prayers are reminded of, how many minutes before or after
// their start, and with which sound. Stored as JSON under the standard-defaults key
// "prayer_notification_settings".

// The prayers a reminder can be set for, in this order. Tahajjut has no window of its own: it is
// reminded of before each Fajr.
enum class PrayerReminderWaqt : quint8 { fajr, duha, dhuhr, asr, maghrib, isha, tahajjut };

// The sounds a reminder can use, in this order.
enum class PrayerReminderSound : quint8 { adhanMakkah, adhanMadinah, beep, system, silent };

inline size_t qHash(PrayerReminderWaqt waqt, size_t seed = 0) { return ::qHash(static_cast<int>(waqt), seed); }

namespace prayer {
inline constexpr std::array<PrayerReminderWaqt, 7> allReminderWaqts{
    PrayerReminderWaqt::fajr,    PrayerReminderWaqt::duha, PrayerReminderWaqt::dhuhr,   PrayerReminderWaqt::asr,
    PrayerReminderWaqt::maghrib, PrayerReminderWaqt::isha, PrayerReminderWaqt::tahajjut};
inline constexpr std::array<PrayerReminderSound, 5> allReminderSounds{
    PrayerReminderSound::adhanMakkah, PrayerReminderSound::adhanMadinah, PrayerReminderSound::beep,
    PrayerReminderSound::system, PrayerReminderSound::silent};

// The case names (the stored texts).
QString name(PrayerReminderWaqt waqt);
QString name(PrayerReminderSound sound);
std::optional<PrayerReminderWaqt> reminderWaqtFromName(const QString& text);
// Exactly a case name; nothing for any other text.
std::optional<PrayerReminderSound> reminderSoundFromName(const QString& text);

// The display key ("Fajr", ..., "Tahajjut") and the symbol ("sun.haze.fill", ..., "moon.fill").
QString title(PrayerReminderWaqt waqt);
QString symbolName(PrayerReminderWaqt waqt);
// The picker text: "Adhan — Makkah", "Adhan — Madinah", "Beep", "System sound", "Silent".
QString label(PrayerReminderSound sound);
// The bundle sound: "AdhanMakkah.wav", "AdhanMadinah.wav", "PrayerBeep.wav"; none for system and silent.
std::optional<QString> fileName(PrayerReminderSound sound);
} // namespace prayer

// The reminder of one prayer.
struct PrayerReminderConfig {
    bool isEnabled = false;
    // Minutes added to the prayer's start (negative: before), kept within the prayer's range.
    qint64 offsetMinutes = 0;
    // The raw text of a PrayerReminderSound; an unknown text is kept as it is and counts as no sound.
    QString sound = QStringLiteral("adhanMakkah");

    bool operator==(const PrayerReminderConfig&) const = default;
};

struct PrayerNotificationSettings {
    bool isMasterEnabled = false;
    QHash<PrayerReminderWaqt, PrayerReminderConfig> waqts;

    // Master off; every prayer off at offset 0 (tahajjut -30) with "adhanMakkah".
    static PrayerNotificationSettings defaults();
    static PrayerReminderConfig defaultEntry(PrayerReminderWaqt waqt);
    // Both ends included: fajr, asr, maghrib -30..30; duha 0..180; dhuhr, isha -30..90; tahajjut -120..-20.
    static std::pair<qint64, qint64> offsetRange(PrayerReminderWaqt waqt);

    // The entry, or the default entry when there is none.
    PrayerReminderConfig entry(PrayerReminderWaqt waqt) const;
    // Offset + delta clamped into the range, from the default entry when there is none (then stored).
    void adjustOffset(PrayerReminderWaqt waqt, qint64 delta);
    // Master on exactly when `selected` is not empty; every prayer that has an entry is enabled exactly
    // when selected and gets the sound.
    void applyChoice(const QSet<PrayerReminderWaqt>& selected, PrayerReminderSound sound);

    // {"isMasterEnabled": bool, "waqts": [name, config, name, config, ...]}.
    QByteArray encoded() const;
    // Nothing when the bytes are not such a document (a missing key, a wrong type, a fractional offset,
    // an odd-length "waqts", an unknown prayer name); `error` (when given) then says why. A prayer named
    // twice keeps its last configuration.
    static std::optional<PrayerNotificationSettings> decode(const QByteArray& bytes, QString* error = nullptr);

    // The standard-defaults key of the stored settings.
    static constexpr const char* defaultsKey = "prayer_notification_settings";
    // The stored settings, completed: bytes that cannot be read are set aside under
    // "prayer_notification_settings.corrupt.<time>" (one console line) and the defaults are used; then
    // every prayer without an entry gets its default entry, every offset is clamped into its range, and a
    // sound text that names no sound becomes "beep" (what the settings show for it). Nothing is written
    // back here except the setting aside.
    static PrayerNotificationSettings load(platform::Defaults& defaults, const platform::Clock& clock);
    // Stores the encoded settings under defaultsKey.
    void save(platform::Defaults& defaults) const;

    bool operator==(const PrayerNotificationSettings&) const = default;
};
