#include "prayer/PrayerNotificationSettings.h"

#include "platform/Defaults.h"
#include "platform/StoredJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace prayer {

QString name(PrayerReminderWaqt waqt)
{
    switch (waqt) {
    case PrayerReminderWaqt::fajr: return QStringLiteral("fajr");
    case PrayerReminderWaqt::duha: return QStringLiteral("duha");
    case PrayerReminderWaqt::dhuhr: return QStringLiteral("dhuhr");
    case PrayerReminderWaqt::asr: return QStringLiteral("asr");
    case PrayerReminderWaqt::maghrib: return QStringLiteral("maghrib");
    case PrayerReminderWaqt::isha: return QStringLiteral("isha");
    case PrayerReminderWaqt::tahajjut: return QStringLiteral("tahajjut");
    }
    return {};
}

QString name(PrayerReminderSound sound)
{
    switch (sound) {
    case PrayerReminderSound::adhanMakkah: return QStringLiteral("adhanMakkah");
    case PrayerReminderSound::adhanMadinah: return QStringLiteral("adhanMadinah");
    case PrayerReminderSound::beep: return QStringLiteral("beep");
    case PrayerReminderSound::system: return QStringLiteral("system");
    case PrayerReminderSound::silent: return QStringLiteral("silent");
    }
    return {};
}

std::optional<PrayerReminderWaqt> reminderWaqtFromName(const QString& text)
{
    for (PrayerReminderWaqt waqt : allReminderWaqts) {
        if (name(waqt) == text)
            return waqt;
    }
    return std::nullopt;
}

std::optional<PrayerReminderSound> reminderSoundFromName(const QString& text)
{
    for (PrayerReminderSound sound : allReminderSounds) {
        if (name(sound) == text)
            return sound;
    }
    return std::nullopt;
}

QString title(PrayerReminderWaqt waqt)
{
    switch (waqt) {
    case PrayerReminderWaqt::fajr: return QStringLiteral("Fajr");
    case PrayerReminderWaqt::duha: return QStringLiteral("Duha");
    case PrayerReminderWaqt::dhuhr: return QStringLiteral("Dhuhr");
    case PrayerReminderWaqt::asr: return QStringLiteral("Asr");
    case PrayerReminderWaqt::maghrib: return QStringLiteral("Maghrib");
    case PrayerReminderWaqt::isha: return QStringLiteral("Isha");
    case PrayerReminderWaqt::tahajjut: return QStringLiteral("Tahajjut");
    }
    return {};
}

QString symbolName(PrayerReminderWaqt waqt)
{
    switch (waqt) {
    case PrayerReminderWaqt::fajr: return QStringLiteral("sun.haze.fill");
    case PrayerReminderWaqt::duha: return QStringLiteral("sunrise.fill");
    case PrayerReminderWaqt::dhuhr: return QStringLiteral("sun.max.fill");
    case PrayerReminderWaqt::asr: return QStringLiteral("cloud.sun.fill");
    case PrayerReminderWaqt::maghrib: return QStringLiteral("sunset.fill");
    case PrayerReminderWaqt::isha: return QStringLiteral("moon.stars.fill");
    case PrayerReminderWaqt::tahajjut: return QStringLiteral("moon.fill");
    }
    return {};
}

QString label(PrayerReminderSound sound)
{
    switch (sound) {
    case PrayerReminderSound::adhanMakkah: return QStringLiteral("Adhan — Makkah");
    case PrayerReminderSound::adhanMadinah: return QStringLiteral("Adhan — Madinah");
    case PrayerReminderSound::beep: return QStringLiteral("Beep");
    case PrayerReminderSound::system: return QStringLiteral("System sound");
    case PrayerReminderSound::silent: return QStringLiteral("Silent");
    }
    return {};
}

std::optional<QString> fileName(PrayerReminderSound sound)
{
    switch (sound) {
    case PrayerReminderSound::adhanMakkah: return QStringLiteral("AdhanMakkah.wav");
    case PrayerReminderSound::adhanMadinah: return QStringLiteral("AdhanMadinah.wav");
    case PrayerReminderSound::beep: return QStringLiteral("PrayerBeep.wav");
    case PrayerReminderSound::system:
    case PrayerReminderSound::silent: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace prayer

PrayerReminderConfig PrayerNotificationSettings::defaultEntry(PrayerReminderWaqt waqt)
{
    PrayerReminderConfig entry;
    entry.offsetMinutes = waqt == PrayerReminderWaqt::tahajjut ? -30 : 0;
    return entry;
}

PrayerNotificationSettings PrayerNotificationSettings::defaults()
{
    PrayerNotificationSettings settings;
    for (PrayerReminderWaqt waqt : prayer::allReminderWaqts)
        settings.waqts.insert(waqt, defaultEntry(waqt));
    return settings;
}

std::pair<qint64, qint64> PrayerNotificationSettings::offsetRange(PrayerReminderWaqt waqt)
{
    switch (waqt) {
    case PrayerReminderWaqt::fajr:
    case PrayerReminderWaqt::asr:
    case PrayerReminderWaqt::maghrib: return {-30, 30};
    case PrayerReminderWaqt::duha: return {0, 180};
    case PrayerReminderWaqt::dhuhr:
    case PrayerReminderWaqt::isha: return {-30, 90};
    case PrayerReminderWaqt::tahajjut: return {-120, -20};
    }
    return {0, 0};
}

PrayerReminderConfig PrayerNotificationSettings::entry(PrayerReminderWaqt waqt) const
{
    return waqts.value(waqt, defaultEntry(waqt));
}

void PrayerNotificationSettings::adjustOffset(PrayerReminderWaqt waqt, qint64 delta)
{
    PrayerReminderConfig config = entry(waqt);
    const auto [lowest, highest] = offsetRange(waqt);
    config.offsetMinutes = std::clamp(config.offsetMinutes + delta, lowest, highest);
    waqts.insert(waqt, config);
}

void PrayerNotificationSettings::applyChoice(const QSet<PrayerReminderWaqt>& selected, PrayerReminderSound sound)
{
    isMasterEnabled = !selected.isEmpty();
    for (PrayerReminderWaqt waqt : prayer::allReminderWaqts) {
        auto it = waqts.find(waqt);
        if (it == waqts.end())
            continue;
        it->isEnabled = selected.contains(waqt);
        it->sound = prayer::name(sound);
    }
}

QByteArray PrayerNotificationSettings::encoded() const
{
    QJsonArray pairs;
    for (PrayerReminderWaqt waqt : prayer::allReminderWaqts) {
        auto it = waqts.constFind(waqt);
        if (it == waqts.constEnd())
            continue;
        pairs.append(prayer::name(waqt));
        pairs.append(QJsonObject{{QStringLiteral("isEnabled"), it->isEnabled},
                                 {QStringLiteral("offsetMinutes"), it->offsetMinutes},
                                 {QStringLiteral("sound"), it->sound}});
    }
    const QJsonObject root{{QStringLiteral("isMasterEnabled"), isMasterEnabled}, {QStringLiteral("waqts"), pairs}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

namespace {

std::optional<PrayerReminderConfig> decodeConfig(const QJsonValue& value, QString* error)
{
    if (!value.isObject()) {
        *error = QStringLiteral("a prayer's configuration is not an object");
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    const QJsonValue enabled = object.value(QStringLiteral("isEnabled"));
    const QJsonValue offset = object.value(QStringLiteral("offsetMinutes"));
    const QJsonValue sound = object.value(QStringLiteral("sound"));
    if (!enabled.isBool() || !offset.isDouble() || !sound.isString()) {
        *error = QStringLiteral("a prayer's configuration lacks a key or has a wrong type");
        return std::nullopt;
    }
    // A whole number that a 64-bit integer holds; JSON numbers arrive as doubles.
    const double minutes = offset.toDouble();
    if (!std::isfinite(minutes) || std::trunc(minutes) != minutes || std::fabs(minutes) > 9.0e15) {
        *error = QStringLiteral("an offset is not a whole number");
        return std::nullopt;
    }
    PrayerReminderConfig config;
    config.isEnabled = enabled.toBool();
    config.offsetMinutes = static_cast<qint64>(minutes);
    config.sound = sound.toString();
    return config;
}

} // namespace

std::optional<PrayerNotificationSettings> PrayerNotificationSettings::decode(const QByteArray& bytes, QString* error)
{
    QString ignored;
    QString& why = error ? *error : ignored;
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (!document.isObject()) {
        why = parse.error != QJsonParseError::NoError ? parse.errorString() : QStringLiteral("not an object");
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    const QJsonValue master = root.value(QStringLiteral("isMasterEnabled"));
    const QJsonValue list = root.value(QStringLiteral("waqts"));
    if (!master.isBool() || !list.isArray()) {
        why = QStringLiteral("\"isMasterEnabled\" or \"waqts\" is missing or of a wrong type");
        return std::nullopt;
    }
    const QJsonArray pairs = list.toArray();
    if (pairs.size() % 2 != 0) {
        why = QStringLiteral("\"waqts\" has an odd number of elements");
        return std::nullopt;
    }
    PrayerNotificationSettings settings;
    settings.isMasterEnabled = master.toBool();
    for (qsizetype i = 0; i < pairs.size(); i += 2) {
        const QJsonValue key = pairs.at(i);
        const std::optional<PrayerReminderWaqt> waqt =
            key.isString() ? prayer::reminderWaqtFromName(key.toString()) : std::nullopt;
        if (!waqt) {
            why = QStringLiteral("\"waqts\" names an unknown prayer");
            return std::nullopt;
        }
        std::optional<PrayerReminderConfig> config = decodeConfig(pairs.at(i + 1), &why);
        if (!config)
            return std::nullopt;
        settings.waqts.insert(*waqt, *config);
    }
    return settings;
}

PrayerNotificationSettings PrayerNotificationSettings::load(platform::Defaults& defaults, const platform::Clock& clock)
{
    PrayerNotificationSettings settings = platform::loadStoredJson<PrayerNotificationSettings>(
        defaults, clock, QString::fromLatin1(defaultsKey),
        [](const QByteArray& bytes, QString* error) { return decode(bytes, error); }, PrayerNotificationSettings::defaults());
    for (PrayerReminderWaqt waqt : prayer::allReminderWaqts) {
        if (!settings.waqts.contains(waqt))
            settings.waqts.insert(waqt, defaultEntry(waqt));
    }
    for (PrayerReminderWaqt waqt : prayer::allReminderWaqts) {
        PrayerReminderConfig& config = settings.waqts[waqt];
        const auto [lowest, highest] = offsetRange(waqt);
        config.offsetMinutes = std::clamp(config.offsetMinutes, lowest, highest);
        // The settings card shows a sound it does not know as "Beep"; the stored text follows what it shows,
        // so that the card and the reminders agree.
        if (!prayer::reminderSoundFromName(config.sound))
            config.sound = prayer::name(PrayerReminderSound::beep);
    }
    return settings;
}

void PrayerNotificationSettings::save(platform::Defaults& defaults) const
{
    defaults.set(QString::fromLatin1(defaultsKey), encoded());
}
