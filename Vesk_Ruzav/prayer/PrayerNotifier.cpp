#include "prayer/PrayerNotifier.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/SoundPlayer.h"
#include "platform/UserNotifications.h"
#include "platform/Workspace.h"
#include "ui-kit/LanguageEnum.h"
#include "ui-kit/Localization.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>

#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// The in-app adhan check runs this often while adhans wait.
constexpr platform::Duration adhanCheckInterval = 5s;
// An adhan whose minute passed this long ago or more is dropped without sound.
constexpr qint64 adhanLateLimitSeconds = 60;
// The plan reaches this far past the instant it is made.
constexpr qint64 planHorizonSeconds = 7 * 24 * 60 * 60;
// How often the plan's renewal is checked: a new day, a set clock, a new time zone or a sleep re-plans.
constexpr platform::Duration renewalCheckInterval = 5min;
// A difference between the wall clock and the elapsed time larger than this counts as a set clock.
constexpr qint64 clockJumpToleranceMs = 60 * 1000;
// The test reminder fires this long after it is asked for.
constexpr qint64 testDelaySeconds = 5;
// The reminders are normal notifications with their own sound: the desktops keep a notice of the
// highest urgency on screen until it is dismissed, and a day's reminders would pile up there.
constexpr platform::NotificationInterruptionLevel reminderLevel = platform::NotificationInterruptionLevel::active;

std::optional<PrayerReminderWaqt> reminderWaqtFor(Waqt waqt)
{
    switch (waqt) {
    case Waqt::fajr: return PrayerReminderWaqt::fajr;
    case Waqt::duha: return PrayerReminderWaqt::duha;
    case Waqt::dhuhr:
    case Waqt::jumma: return PrayerReminderWaqt::dhuhr;
    case Waqt::asr: return PrayerReminderWaqt::asr;
    case Waqt::maghrib: return PrayerReminderWaqt::maghrib;
    case Waqt::isha: return PrayerReminderWaqt::isha;
    case Waqt::sunrise:
    case Waqt::zawal: return std::nullopt;
    }
    return std::nullopt;
}

PrayerNotifier* sharedPrayerNotifier = nullptr;

} // namespace

struct PrayerNotifier::Private {
    explicit Private(Environment environment)
        : env(std::move(environment))
    {
    }

    Environment env;
    PrayerNotificationSettings settings;
    bool permissionDenied = false;
    bool needsPlace = false;

    // Single flight: a re-plan waits for the authorisation answer; one asked meanwhile runs after it.
    bool planInFlight = false;
    bool replanAfterFlight = false;

    // In-app adhans.
    QList<std::pair<qint64, PrayerReminderSound>> adhans;
    std::unique_ptr<platform::Timer> adhanTicker;
    bool adhanActivity = false;

    // Renewal: what the last re-plan saw.
    std::unique_ptr<platform::Timer> renewalCheck;
    QDate planDay;
    QByteArray planZone;
    qint64 planClockOffsetMs = 0;
    // The elapsed time (sleep included) at the last renewal check: a check that comes much later than
    // its interval followed a sleep, after which the reminders' timers (which count waking time only) run
    // late.
    platform::Duration lastCheckElapsed{0};
    platform::ObserverToken wakeObserver;

    qint64 now() const { return env.clock.now().toSecsSinceEpoch(); }
    qint64 clockOffsetMs() const
    {
        return env.clock.now().toMSecsSinceEpoch() - std::chrono::duration_cast<std::chrono::milliseconds>(env.clock.elapsed()).count();
    }
};

PrayerNotifier::PrayerNotifier(Environment environment, QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>(std::move(environment)))
{
    d->settings = PrayerNotificationSettings::load(d->env.standardDefaults, d->env.clock);
    d->planDay = d->env.clock.localNow().date();
    d->planZone = d->env.clock.timeZone().id();
    d->planClockOffsetMs = d->clockOffsetMs();
    d->lastCheckElapsed = d->env.clock.elapsed();

    // The plan reaches a week ahead; it is renewed on each new day, after the clock or the time zone was
    // set, and on wake, so that reminders never run out while the application runs.
    QPointer<PrayerNotifier> self(this);
    d->renewalCheck = d->env.clock.repeating(renewalCheckInterval, [self] {
        if (self)
            self->renewIfStale();
    });
    if (d->env.workspaceCenter) {
        d->wakeObserver = d->env.workspaceCenter->addObserver(
            QString::fromLatin1(platform::workspace_notification::didWake), [self](const platform::Notification&) {
                if (self)
                    self->catchUpAfterSleep();
            });
    }
}

PrayerNotifier::~PrayerNotifier()
{
    if (sharedPrayerNotifier == this)
        sharedPrayerNotifier = nullptr;
}

PrayerNotifier* PrayerNotifier::shared() { return sharedPrayerNotifier; }
void PrayerNotifier::setShared(PrayerNotifier* instance) { sharedPrayerNotifier = instance; }

const PrayerNotificationSettings& PrayerNotifier::settings() const { return d->settings; }

void PrayerNotifier::setSettings(const PrayerNotificationSettings& settings)
{
    if (d->settings == settings)
        return;
    d->settings = settings;
    emit settingsChanged();
}

bool PrayerNotifier::permissionDenied() const { return d->permissionDenied; }
bool PrayerNotifier::needsPlace() const { return d->needsPlace; }

void PrayerNotifier::saveSettings() { d->settings.save(d->env.standardDefaults); }

void PrayerNotifier::setPermissionDenied(bool denied)
{
    if (d->permissionDenied == denied)
        return;
    d->permissionDenied = denied;
    emit permissionDeniedChanged();
}

void PrayerNotifier::setNeedsPlace(bool needsPlace)
{
    if (d->needsPlace == needsPlace)
        return;
    d->needsPlace = needsPlace;
    emit needsPlaceChanged();
}

void PrayerNotifier::renewIfStale()
{
    if (!d->settings.isMasterEnabled)
        return;
    const bool newDay = d->env.clock.localNow().date() != d->planDay;
    const bool newZone = d->env.clock.timeZone().id() != d->planZone;
    const bool clockSet = std::llabs(d->clockOffsetMs() - d->planClockOffsetMs) > clockJumpToleranceMs;
    const platform::Duration elapsed = d->env.clock.elapsed();
    const bool slept = elapsed - d->lastCheckElapsed > renewalCheckInterval + platform::Duration(clockJumpToleranceMs);
    d->lastCheckElapsed = elapsed;
    if (slept)
        catchUpAfterSleep();
    else if (newDay || newZone || clockSet)
        reschedule(d->now());
}

void PrayerNotifier::catchUpAfterSleep()
{
    if (!d->settings.isMasterEnabled)
        return;
    // The reminders' timers count waking time only: those that came due while the computer slept still
    // wait. The last of them shows now (the earlier ones are past, and one banner says a prayer time came);
    // the re-plan then times the rest from the wall clock again.
    const QDateTime now = d->env.clock.now();
    std::optional<platform::NotificationRequest> missed;
    for (const platform::NotificationRequest& request : d->env.center.pendingRequests()) {
        if (!request.identifier.startsWith(QLatin1String(identifierPrefix)) || !request.deliverAt
            || *request.deliverAt > now)
            continue;
        if (!missed || *request.deliverAt >= *missed->deliverAt)
            missed = request;
    }
    if (missed) {
        d->env.center.removePending({missed->identifier});
        missed->deliverAt.reset();
        d->env.center.add(*missed);
    }
    reschedule(d->now());
}

// MARK: - Re-plan

void PrayerNotifier::reschedule(qint64 now)
{
    if (d->planInFlight) {
        d->replanAfterFlight = true;
        return;
    }
    d->planDay = d->env.clock.localNow().date();
    d->planZone = d->env.clock.timeZone().id();
    d->planClockOffsetMs = d->clockOffsetMs();

    const bool hasPlace = d->env.service.settings && d->env.service.settings().has_value();
    setNeedsPlace(d->settings.isMasterEnabled && !hasPlace);
    if (!d->settings.isMasterEnabled) {
        clearPrayerReminders();
        return;
    }
    switch (d->env.center.authorizationStatus()) {
    case platform::NotificationAuthorization::authorized:
        clearPrayerReminders();
        schedulePrayerReminders(now);
        return;
    case platform::NotificationAuthorization::notDetermined: {
        if (!hasPlace) {
            // Nothing could be planned, and nobody refused anything: the card says a place is needed.
            clearPrayerReminders();
            return;
        }
        d->planInFlight = true;
        QPointer<PrayerNotifier> self(this);
        d->env.center.requestAuthorization([self](bool granted) {
            if (!self)
                return;
            self->setPermissionDenied(!granted);
            self->clearPrayerReminders();
            if (granted)
                self->schedulePrayerReminders(self->d->now());
            self->finishFlight();
        });
        return;
    }
    case platform::NotificationAuthorization::denied:
    case platform::NotificationAuthorization::provisional:
    case platform::NotificationAuthorization::ephemeral:
        setPermissionDenied(true);
        clearPrayerReminders();
        return;
    }
}

void PrayerNotifier::finishFlight()
{
    d->planInFlight = false;
    if (std::exchange(d->replanAfterFlight, false))
        reschedule(d->now());
}

void PrayerNotifier::clearPrayerReminders()
{
    d->adhans.clear();
    stopAdhanCheck();
    QStringList ours;
    for (const QString& identifier : d->env.center.pendingIdentifiers()) {
        if (identifier.startsWith(QLatin1String(identifierPrefix)))
            ours << identifier;
    }
    if (!ours.isEmpty())
        d->env.center.removePending(ours);
}

// MARK: - Plan

QString PrayerNotifier::reminderIdentifier(PrayerReminderWaqt waqt, qint64 fire, const QTimeZone& zone)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(fire, zone);
    return QString::fromLatin1(identifierPrefix) + prayer::name(waqt) + QLatin1Char('.')
        + QString::number(local.date().year()) + QString::number(local.date().month())
        + QString::number(local.date().day()) + QString::number(local.time().hour())
        + QString::number(local.time().minute());
}

QString PrayerNotifier::fillFormat(const QString& format, const QStringList& arguments)
{
    static const QRegularExpression placeholder(QStringLiteral("%(?:(\\d+)\\$)?@"));
    QString result;
    qsizetype last = 0;
    int next = 0;
    auto it = placeholder.globalMatch(format);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += format.mid(last, match.capturedStart() - last);
        const int index = match.captured(1).isEmpty() ? next++ : match.captured(1).toInt() - 1;
        result += arguments.value(index);
        last = match.capturedEnd();
    }
    result += format.mid(last);
    return result;
}

namespace {

// The application language's code: the stored "language", else the desktop's, as one of the twelve.
QString appLanguageCode(platform::Defaults& defaults)
{
    const std::optional<QString> stored = defaults.string(QStringLiteral("language"));
    return LanguageEnum::fromIdentifier(stored.value_or(LanguageEnum::systemDefaultCode())).code();
}

} // namespace

void PrayerNotifier::schedulePrayerReminders(qint64 start)
{
    const Sources& sources = d->env.service;
    if (!sources.settings || !sources.dayMoments || !sources.hijriDay || !sources.timeText)
        return;
    const std::optional<PrayerSettings> place = sources.settings();
    if (!place)
        return;
    const QList<HijriMonth> months = sources.months ? sources.months() : QList<HijriMonth>{};
    QTimeZone zone(place->timeZoneId.toUtf8());
    if (!zone.isValid())
        zone = d->env.clock.timeZone();
    const qint64 horizon = start + planHorizonSeconds;
    const QDateTime startInZone = QDateTime::fromSecsSinceEpoch(start, zone);

    for (int offset = -1; offset <= 7; ++offset) {
        const QDateTime day = startInZone.addDays(offset);
        if (!day.isValid())
            continue;
        const HijriDate hijri = sources.hijriDay(day.toSecsSinceEpoch(), *place, months, place->hijriChangesAtSunset, zone);
        const QList<PrayerMoment> moments =
            sources.dayMoments(day.date().year(), day.date().month(), day.date().day(), *place, hijri.month == 9);
        for (const PrayerMoment& moment : moments) {
            if (moment.start > horizon)
                continue;
            if (const std::optional<PrayerReminderWaqt> waqt = reminderWaqtFor(moment.waqt)) {
                const auto entry = d->settings.waqts.constFind(*waqt);
                if (entry != d->settings.waqts.constEnd() && entry->isEnabled) {
                    const qint64 fire = moment.start + entry->offsetMinutes * 60;
                    if (fire > start)
                        postReminder(*waqt, QString::fromLatin1(startedFormatKey), prayer::title(*waqt), moment.start,
                                     fire, *entry, *place, zone);
                }
            }
            if (moment.waqt == Waqt::fajr) {
                const auto tahajjut = d->settings.waqts.constFind(PrayerReminderWaqt::tahajjut);
                if (tahajjut != d->settings.waqts.constEnd() && tahajjut->isEnabled) {
                    const qint64 fire = moment.start + tahajjut->offsetMinutes * 60;
                    if (fire > start)
                        postReminder(PrayerReminderWaqt::tahajjut, QString::fromLatin1(endedFormatKey),
                                     prayer::title(PrayerReminderWaqt::tahajjut), moment.start, fire, *tahajjut,
                                     *place, zone);
                }
            }
        }
    }
}

void PrayerNotifier::postReminder(PrayerReminderWaqt waqt, const QString& formatKey, const QString& titleKey,
                                  qint64 shown, qint64 fire, const PrayerReminderConfig& config,
                                  const PrayerSettings& place, const QTimeZone& placeZone)
{
    const QTimeZone computerZone = d->env.clock.timeZone();
    platform::NotificationRequest request;
    request.identifier = reminderIdentifier(waqt, fire, computerZone);
    request.title = fillFormat(appLocalized(formatKey),
                               {appLocalized(titleKey), d->env.service.timeText(shown, place, placeZone)});
    request.body = appLocalized(QString::fromLatin1(bodyKey));
    request.interruptionLevel = reminderLevel;
    // The reminder shows at the start of its minute in the computer's calendar.
    QDateTime trigger = QDateTime::fromSecsSinceEpoch(fire, computerZone);
    trigger.setTime(QTime(trigger.time().hour(), trigger.time().minute(), 0));
    request.deliverAt = trigger.toUTC();
    applySound(request, prayer::reminderSoundFromName(config.sound), std::floor(double(fire) / 60.0) * 60);
    d->env.center.add(request);
}

void PrayerNotifier::applySound(platform::NotificationRequest& request, std::optional<PrayerReminderSound> sound,
                                qint64 adhanAt)
{
    request.sound = false;
    if (!sound)
        return;
    switch (*sound) {
    case PrayerReminderSound::adhanMakkah:
    case PrayerReminderSound::adhanMadinah:
        // The adhans never travel with the notification: the application plays them itself.
        queueAdhan(*sound, adhanAt);
        return;
    case PrayerReminderSound::beep:
        request.sound = true;
        request.soundFile = QDir(d->env.soundsFolder).filePath(*prayer::fileName(*sound));
        return;
    case PrayerReminderSound::system:
        request.sound = true;
        return;
    case PrayerReminderSound::silent:
        return;
    }
}

// MARK: - Answers and choices

void PrayerNotifier::applyAuthorizationResult(bool granted)
{
    setPermissionDenied(!granted);
    PrayerNotificationSettings changed = d->settings;
    changed.isMasterEnabled = granted;
    setSettings(changed);
    saveSettings();
    reschedule(d->now());
}

void PrayerNotifier::applySetupChoice(const QSet<PrayerReminderWaqt>& selected, PrayerReminderSound sound)
{
    PrayerNotificationSettings changed = d->settings;
    changed.applyChoice(selected, sound);
    setSettings(changed);
    saveSettings();
    reschedule(d->now());
}

void PrayerNotifier::offerSetupIfNeeded(const QString& cityLabel)
{
    const QString key = QString::fromLatin1(offeredKey);
    if (d->env.standardDefaults.boolValue(key))
        return;
    if (d->settings.isMasterEnabled)
        return;
    // Set before the card shows, so that closing it in any way never brings it back.
    d->env.standardDefaults.set(key, true);
    if (d->env.presentSetup)
        d->env.presentSetup(cityLabel);
}

void PrayerNotifier::sendTestNotification(PrayerReminderSound sound)
{
    platform::UserNotificationCenter& center = d->env.center;
    const platform::NotificationAuthorization status = center.authorizationStatus();
    const bool authorized = status == platform::NotificationAuthorization::authorized;
    // The raw values of the system's settings: 2 enabled, 1 disabled.
    const int setting = authorized ? 2 : 1;
    platform::consoleLine(QStringLiteral("[PrayerNotifier] auth=%1 alert=%2 sound=%3")
                              .arg(static_cast<int>(status))
                              .arg(setting)
                              .arg(setting));
    int pending = 0;
    for (const QString& identifier : center.pendingIdentifiers())
        pending += identifier.startsWith(QLatin1String(identifierPrefix)) ? 1 : 0;
    platform::consoleLine(QStringLiteral("[PrayerNotifier] pending prayer requests: %1").arg(pending));

    const QLocale locale(appLanguageCode(d->env.standardDefaults));
    const QDateTime localNow = d->env.clock.localNow();
    platform::NotificationRequest request;
    request.identifier = QString::fromLatin1(testIdentifier);
    request.title = fillFormat(appLocalized(QString::fromLatin1(startedFormatKey)),
                               {appLocalized(QStringLiteral("Dhuhr")), locale.toString(localNow.time(), QLocale::ShortFormat)});
    request.body = appLocalized(QString::fromLatin1(bodyKey)) + QStringLiteral(" (test)");
    request.interruptionLevel = reminderLevel;
    request.deliverAt = d->env.clock.now().addSecs(testDelaySeconds);
    applySound(request, sound, d->now() + testDelaySeconds);
    if (!authorized) {
        platform::consoleLine(QStringLiteral("[PrayerNotifier] test request: failed — notifications are not allowed"));
        return;
    }
    center.add(request);
    platform::consoleLine(QStringLiteral("[PrayerNotifier] test request: added, fires in 5s"));
}

// MARK: - In-app adhans

void PrayerNotifier::queueAdhan(PrayerReminderSound sound, qint64 at)
{
    d->adhans.append({at, sound});
    if (d->adhanTicker)
        return;
    d->adhanActivity = true;
    QPointer<PrayerNotifier> self(this);
    d->adhanTicker = d->env.clock.repeating(adhanCheckInterval, [self] {
        if (self)
            self->adhanTick();
    });
}

QList<std::pair<qint64, PrayerReminderSound>> PrayerNotifier::queuedAdhans() const { return d->adhans; }
bool PrayerNotifier::isCheckingAdhans() const { return d->adhanTicker != nullptr && d->adhanActivity; }

void PrayerNotifier::adhanTick()
{
    const qint64 now = d->now();
    QList<std::pair<qint64, PrayerReminderSound>> due;
    QList<std::pair<qint64, PrayerReminderSound>> waiting;
    for (const auto& entry : std::as_const(d->adhans))
        (entry.first <= now ? due : waiting).append(entry);
    d->adhans = waiting;
    // Only the last adhan queued for a minute plays; one whose minute passed a minute ago or more (the
    // computer slept, or the application was busy) is dropped.
    for (auto it = due.crbegin(); it != due.crend(); ++it) {
        if (now - it->first < adhanLateLimitSeconds) {
            playAdhan(it->second);
            break;
        }
    }
    // Nothing left to wait for: the check and its activity end until the next adhan is queued.
    if (d->adhans.isEmpty())
        stopAdhanCheck();
}

void PrayerNotifier::stopAdhanCheck()
{
    // The ticker may be the very timer running this: its callback may drop its own handle.
    d->adhanTicker.reset();
    d->adhanActivity = false;
}

void PrayerNotifier::playAdhan(PrayerReminderSound sound)
{
    const std::optional<QString> name = prayer::fileName(sound);
    if (!name || !d->env.sounds)
        return;
    const QString path = QDir(d->env.soundsFolder).filePath(*name);
    if (!QFileInfo(path).isFile())
        return;
    d->env.sounds->play(path);
}
