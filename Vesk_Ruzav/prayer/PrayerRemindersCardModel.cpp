#include "prayer/PrayerRemindersCardModel.h"

#include "platform/Clock.h"
#include "platform/UserNotifications.h"

#include <QVariantMap>

namespace {

std::optional<PrayerReminderWaqt> waqtAt(int row)
{
    if (row < 0 || row >= int(prayer::allReminderWaqts.size()))
        return std::nullopt;
    return prayer::allReminderWaqts[size_t(row)];
}

} // namespace

PrayerRemindersCardModel::PrayerRemindersCardModel(Environment environment, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
}

PrayerRemindersCardModel::~PrayerRemindersCardModel() = default;

PrayerNotificationSettings PrayerRemindersCardModel::settings() const
{
    return m_environment.planner.settings ? m_environment.planner.settings() : PrayerNotificationSettings::defaults();
}

bool PrayerRemindersCardModel::permissionDenied() const
{
    return m_environment.planner.permissionDenied && m_environment.planner.permissionDenied();
}

bool PrayerRemindersCardModel::needsPlace() const
{
    return m_environment.planner.needsPlace && m_environment.planner.needsPlace();
}

QString PrayerRemindersCardModel::offsetText(PrayerReminderWaqt waqt, qint64 offsetMinutes)
{
    if (waqt == PrayerReminderWaqt::tahajjut)
        return QStringLiteral("%1 min before Fajr").arg(qAbs(offsetMinutes));
    if (offsetMinutes == 0)
        return QStringLiteral("on time");
    if (offsetMinutes < 0)
        return QStringLiteral("%1 min").arg(offsetMinutes);
    return QStringLiteral("+%1 min").arg(offsetMinutes);
}

PrayerReminderSound PrayerRemindersCardModel::shownSound(const QString& stored)
{
    return prayer::reminderSoundFromName(stored).value_or(PrayerReminderSound::beep);
}

QVariantList PrayerRemindersCardModel::rows() const
{
    const PrayerNotificationSettings current = settings();
    QVariantList rows;
    for (const PrayerReminderWaqt waqt : prayer::allReminderWaqts) {
        const PrayerReminderConfig entry = current.entry(waqt);
        const auto [lowest, highest] = PrayerNotificationSettings::offsetRange(waqt);
        const PrayerReminderSound sound = shownSound(entry.sound);
        rows.append(QVariantMap{
            {QStringLiteral("waqt"), prayer::name(waqt)},
            {QStringLiteral("title"), prayer::title(waqt)},
            {QStringLiteral("icon"), prayer::symbolName(waqt)},
            {QStringLiteral("isEnabled"), entry.isEnabled},
            {QStringLiteral("offsetText"), offsetText(waqt, entry.offsetMinutes)},
            {QStringLiteral("canDecrease"), entry.offsetMinutes > lowest},
            {QStringLiteral("canIncrease"), entry.offsetMinutes < highest},
            {QStringLiteral("soundIndex"), int(sound)},
            {QStringLiteral("soundLabel"), prayer::label(sound)},
        });
    }
    return rows;
}

QStringList PrayerRemindersCardModel::soundLabels() const
{
    QStringList labels;
    for (const PrayerReminderSound sound : prayer::allReminderSounds)
        labels << prayer::label(sound);
    return labels;
}

void PrayerRemindersCardModel::replan()
{
    if (m_environment.planner.reschedule)
        m_environment.planner.reschedule(m_environment.clock.now().toSecsSinceEpoch());
}

void PrayerRemindersCardModel::store(const PrayerNotificationSettings& settings)
{
    if (m_environment.planner.setSettings)
        m_environment.planner.setSettings(settings);
    if (m_environment.planner.saveSettings)
        m_environment.planner.saveSettings();
    replan();
}

void PrayerRemindersCardModel::setMasterEnabled(bool on)
{
    if (!on) {
        PrayerNotificationSettings next = settings();
        next.isMasterEnabled = false;
        store(next);
        return;
    }
    // The planner records the answer: reminders come on only when the desktop allows them.
    QPointer<PrayerRemindersCardModel> guard(this);
    m_environment.center.requestAuthorization([guard](bool granted) {
        if (guard && guard->m_environment.planner.applyAuthorizationResult)
            guard->m_environment.planner.applyAuthorizationResult(granted);
    });
}

void PrayerRemindersCardModel::sendTestNotification()
{
    if (m_environment.planner.sendTestNotification)
        m_environment.planner.sendTestNotification(shownSound(settings().entry(PrayerReminderWaqt::fajr).sound));
}

void PrayerRemindersCardModel::setWaqtEnabled(int row, bool on)
{
    const auto waqt = waqtAt(row);
    if (!waqt)
        return;
    PrayerNotificationSettings next = settings();
    if (next.waqts.contains(*waqt))
        next.waqts[*waqt].isEnabled = on;
    store(next);
}

void PrayerRemindersCardModel::stepOffset(int row, int direction)
{
    const auto waqt = waqtAt(row);
    if (!waqt || direction == 0)
        return;
    PrayerNotificationSettings next = settings();
    next.adjustOffset(*waqt, direction < 0 ? -offsetStep : offsetStep);
    store(next);
}

void PrayerRemindersCardModel::setSound(int row, int soundIndex)
{
    const auto waqt = waqtAt(row);
    if (!waqt || soundIndex < 0 || soundIndex >= int(prayer::allReminderSounds.size()))
        return;
    PrayerNotificationSettings next = settings();
    if (next.waqts.contains(*waqt))
        next.waqts[*waqt].sound = prayer::name(prayer::allReminderSounds[size_t(soundIndex)]);
    store(next);
}
