#include "prayer/TrialPrayerCommands.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Platform.h"
#include "prayer-core/PrayerRecords.h"
#include "prayer/PrayerNotificationSettings.h"
#include "prayer/PrayerNotifier.h"
#include "prayer/CitySearchStore.h"
#include "prayer/PrayerServices.h"
#include "prayer/PrayerSettingsSheetModel.h"
#include "prayer/PrayerTimeService.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>

using platform::consoleLine;

namespace {

void later(const std::function<void()>& done) { QTimer::singleShot(0, done); }

// The case names of the reminders' sounds and prayers, in their enumerations' order.
const QStringList soundNames{"adhanMakkah", "adhanMadinah", "beep", "system", "silent"};
const QStringList reminderWaqtNames{"fajr", "duha", "dhuhr", "asr", "maghrib", "isha", "tahajjut"};

std::optional<QSet<PrayerReminderWaqt>> reminderWaqtsOf(const QString& text)
{
    QSet<PrayerReminderWaqt> waqts;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype index = reminderWaqtNames.indexOf(part.trimmed());
        if (index < 0)
            return std::nullopt;
        waqts.insert(PrayerReminderWaqt(index));
    }
    return waqts;
}

QString hourMinute(qint64 t, const QTimeZone& zone)
{
    return QDateTime::fromSecsSinceEpoch(t, zone).toString(QStringLiteral("HH:mm"));
}

// A window as the trial prints it: its name, its first minute and the minute the next one begins.
QString windowText(const PrayerMoment& moment, const QTimeZone& zone)
{
    const qint64 next = moment.waqt == Waqt::isha ? moment.end : moment.end + 1;
    return QStringLiteral("%1 %2–%3").arg(prayer::name(moment.waqt), hourMinute(moment.start, zone), hourMinute(next, zone));
}

} // namespace

TrialPrayerCommands::TrialPrayerCommands(Reach reach, QObject* parent)
    : QObject(parent)
    , m_reach(std::move(reach))
{
}

TrialPrayerCommands::~TrialPrayerCommands()
{
    if (m_widget) {
        m_widget->disconnect(this);
        m_widget->terminate();
        if (!m_widget->waitForFinished(2000))
            m_widget->kill();
        m_widget->waitForFinished(1000);
        delete m_widget;
    }
}

QString TrialPrayerCommands::cityLine(int number, const CitySearchResult& city)
{
    const std::optional<QString> code = city.countryCode();
    return QStringLiteral("%1. %2, %3%4 %5, %6")
        .arg(number)
        .arg(city.cityName, city.countryName, code ? QStringLiteral(" (%1)").arg(*code) : QString())
        .arg(city.latitude, 0, 'f', 2)
        .arg(city.longitude, 0, 'f', 2);
}

QString TrialPrayerCommands::widgetProgram(const QString& mainBundlePath)
{
    if (mainBundlePath.isEmpty())
        return {};
    return mainBundlePath
        + QStringLiteral("/Contents/PlugIns/VeskRuzavPrayerWidget.appex/Contents/MacOS/VeskRuzavPrayerWidget");
}

void TrialPrayerCommands::registerCommands(TrialCommandRegistry& registry)
{
    registry.add(QStringLiteral("prayer-search"), {1, -1}, QStringLiteral("<text>  prints the first cities found"),
                 [this](int, const QString&, const QStringList& arguments) { search(arguments.join(QLatin1Char(' '))); });
    registry.add(
        QStringLiteral("prayer-pick"), {1, 1},
        QStringLiteral("<n>  saves the n-th city of the last search as the prayer place and prints the settings"),
        [this](int, const QString&, const QStringList& arguments) { pick(arguments.first().toInt()); },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            if (arguments.first().toInt() <= 0)
                return QStringLiteral("the city's number is a whole number from 1");
            return std::nullopt;
        });
    registry.add(QStringLiteral("prayer-windows"), {0, 0}, QStringLiteral("prints today's prayer windows"),
                 [this](int, const QString&, const QStringList&) { windows(); });
    registry.add(
        QStringLiteral("prayer-reminders"), {1, 2},
        QStringLiteral("<sound> [waqt,...]  turns the prayer reminders on and prints the next one"),
        [this](int, const QString&, const QStringList& arguments) { reminders(arguments); },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            if (!soundNames.contains(arguments.first()))
                return QStringLiteral("the sound is one of ") + soundNames.join(QStringLiteral(", "));
            if (arguments.size() > 1 && !reminderWaqtsOf(arguments.at(1)))
                return QStringLiteral("the prayers are a list like fajr,dhuhr of ") + reminderWaqtNames.join(QLatin1Char(','));
            return std::nullopt;
        });
    registry.add(QStringLiteral("prayer-state"), {0, 0},
                 QStringLiteral("prints the current and next prayer, the delivered reminders and the adhans played"),
                 [this](int, const QString&, const QStringList&) { state(); });
    registry.add(
        QStringLiteral("prayer-widget-start"), {0, 1}, QStringLiteral("[small|medium]  starts the prayer widget"),
        [this](int, const QString&, const QStringList& arguments) {
            startWidget(arguments.isEmpty() ? QStringLiteral("small") : arguments.first());
        },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            if (!arguments.isEmpty() && arguments.first() != QLatin1String("small")
                && arguments.first() != QLatin1String("medium"))
                return QStringLiteral("the widget's size is small or medium");
            return std::nullopt;
        });
    registry.addHolding(QStringLiteral("prayer-widget-sync"), {0, 0},
                        QStringLiteral("hands the trial's time to the widget and waits for its next line"),
                        [this](int, const QString&, const QStringList&, std::function<void()> done) {
                            syncWidget(std::move(done));
                        });
}

void TrialPrayerCommands::search(const QString& text)
{
    PrayerServices* services = m_reach.services ? m_reach.services() : nullptr;
    if (!services) {
        consoleLine(QStringLiteral("prayer-search: the application has not started"));
        return;
    }
    m_results = services->searchCities(text);
    if (m_results.isEmpty()) {
        consoleLine(QStringLiteral("prayer-search: no city found for \"%1\"").arg(text));
        return;
    }
    for (int i = 0; i < std::min<int>(listedCities, int(m_results.size())); ++i)
        consoleLine(cityLine(i + 1, m_results.at(i)));
}

void TrialPrayerCommands::pick(int number)
{
    PrayerServices* services = m_reach.services ? m_reach.services() : nullptr;
    if (!services) {
        consoleLine(QStringLiteral("prayer-pick: the application has not started"));
        return;
    }
    if (number < 1 || number > m_results.size()) {
        consoleLine(QStringLiteral("prayer-pick: the last search found %1 cities").arg(m_results.size()));
        return;
    }
    // The settings sheet picks the city, over the running service.
    PrayerTimeService& service = services->timeService();
    PrayerSettingsSheetModel::Environment environment{
        platformNow().clock(), [&service] { return service.settings(); },
        [&service](PrayerSettings settings) { service.saveSettings(std::move(settings)); }};
    environment.cityTimeZone = [services](double latitude, double longitude, const std::optional<QString>& countryCode,
                                          const QTimeZone& fallback) {
        return services->cityTimeZone(latitude, longitude, countryCode, fallback);
    };
    PrayerSettingsSheetModel sheet(std::move(environment));
    sheet.selectCity(CitySearchStore::cityMap(m_results.at(number - 1)));

    const std::optional<PrayerSettings>& saved = service.settings();
    if (!saved) {
        consoleLine(QStringLiteral("prayer-pick: the settings were not saved"));
        return;
    }
    consoleLine(QStringLiteral("prayer settings: %1, country %2, zone %3, method %4, madhab %5")
                    .arg(saved->cityLabel, saved->countryCode.value_or(QStringLiteral("none")), saved->timeZoneId,
                         prayer::name(saved->method), prayer::name(saved->madhab)));
}

void TrialPrayerCommands::windows()
{
    PrayerServices* services = m_reach.services ? m_reach.services() : nullptr;
    const std::optional<PrayerSettings> settings =
        services ? services->timeService().settings() : std::optional<PrayerSettings>();
    if (!settings) {
        consoleLine(QStringLiteral("prayer-windows: no place is set"));
        return;
    }
    const platform::Clock& clock = platformNow().clock();
    const qint64 now = clock.now().toSecsSinceEpoch();
    const PrayerSchedule schedule =
        PrayerSchedule::build(*settings, services->timeService().months(), now, clock.timeZone());
    for (const PrayerMoment& moment : schedule.momentsOnSameDay(now))
        consoleLine(windowText(moment, schedule.zone));
}

void TrialPrayerCommands::reminders(const QStringList& arguments)
{
    PrayerServices* services = m_reach.services ? m_reach.services() : nullptr;
    PrayerNotifier* notifier = services ? services->notifier() : nullptr;
    if (!notifier) {
        consoleLine(QStringLiteral("prayer-reminders: the application has no reminder planner"));
        return;
    }
    const PrayerReminderSound sound = PrayerReminderSound(soundNames.indexOf(arguments.first()));
    QSet<PrayerReminderWaqt> waqts;
    if (arguments.size() > 1)
        waqts = *reminderWaqtsOf(arguments.at(1));
    else
        waqts = {PrayerReminderWaqt::fajr, PrayerReminderWaqt::dhuhr, PrayerReminderWaqt::asr,
                 PrayerReminderWaqt::maghrib, PrayerReminderWaqt::isha};
    notifier->applySetupChoice(waqts, sound);

    const QString prefix = QString::fromLatin1(PrayerNotifier::identifierPrefix);
    platform::UserNotificationCenter* center = m_reach.notifications ? m_reach.notifications() : nullptr;
    QList<platform::NotificationRequest> pending = center ? center->pendingRequests() : QList<platform::NotificationRequest>();
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&prefix](const platform::NotificationRequest& r) { return !r.identifier.startsWith(prefix); }),
                  pending.end());
    consoleLine(QStringLiteral("prayer reminders pending: %1").arg(pending.size()));
    const auto next = std::min_element(pending.cbegin(), pending.cend(), [](const auto& a, const auto& b) {
        return a.deliverAt.value_or(QDateTime()) < b.deliverAt.value_or(QDateTime());
    });
    if (next != pending.cend() && next->deliverAt) {
        const std::optional<PrayerSettings> settings = services->timeService().settings();
        const QTimeZone zone = settings ? settings->zone(platformNow().clock().timeZone())
                                        : platformNow().clock().timeZone();
        consoleLine(QStringLiteral("next reminder: %1 at %2")
                        .arg(next->identifier, next->deliverAt->toTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    }
}

void TrialPrayerCommands::state()
{
    PrayerServices* services = m_reach.services ? m_reach.services() : nullptr;
    const std::optional<PrayerSettings> settings =
        services ? services->timeService().settings() : std::optional<PrayerSettings>();
    if (!settings) {
        consoleLine(QStringLiteral("prayer-state: no place is set"));
    } else {
        const platform::Clock& clock = platformNow().clock();
        const qint64 now = clock.now().toSecsSinceEpoch();
        const PrayerSchedule schedule =
            PrayerSchedule::build(*settings, services->timeService().months(), now, clock.timeZone());
        const std::optional<PrayerMoment> current = schedule.currentPrayer(now);
        const std::optional<PrayerMoment> next = schedule.nextPrayer(now);
        consoleLine(QStringLiteral("current prayer: %1; next prayer: %2")
                        .arg(current ? windowText(*current, schedule.zone) : QStringLiteral("none"),
                             next ? QStringLiteral("%1 at %2").arg(prayer::name(next->waqt), hourMinute(next->start, schedule.zone))
                                  : QStringLiteral("none")));
    }
    platform::UserNotificationCenter* center = m_reach.notifications ? m_reach.notifications() : nullptr;
    const QStringList delivered = center ? center->deliveredIdentifiers().filter(QRegularExpression(QStringLiteral("^prayer\\.reminder\\.")))
                                         : QStringList();
    consoleLine(QStringLiteral("prayer reminders delivered: %1")
                    .arg(delivered.isEmpty() ? QStringLiteral("none") : delivered.join(QStringLiteral(", "))));
    const QStringList adhans = m_reach.adhansPlayed ? m_reach.adhansPlayed() : QStringList();
    consoleLine(QStringLiteral("adhans played: %1").arg(adhans.isEmpty() ? QStringLiteral("none") : adhans.join(QStringLiteral(", "))));
}

QString TrialPrayerCommands::clockFilePath() const
{
    const QString folder = m_reach.root.isEmpty() ? platformNow().paths().applicationSupport() : m_reach.root;
    return folder + QLatin1Char('/') + QLatin1String(widgetClockFileName);
}

void TrialPrayerCommands::writeWidgetClock()
{
    QSaveFile file(clockFilePath());
    const QByteArray now = platformNow().clock().now().toUTC().toString(Qt::ISODateWithMs).toUtf8() + '\n';
    if (file.open(QIODevice::WriteOnly) && file.write(now) == now.size())
        file.commit();
}

void TrialPrayerCommands::startWidget(const QString& family)
{
    if (m_widget) {
        consoleLine(QStringLiteral("prayer-widget-start: the widget runs already"));
        return;
    }
    if (!m_reach.platform || !m_reach.platform()) {
        consoleLine(QStringLiteral("prayer-widget-start: the application has not started"));
        return;
    }
    const QString program = widgetProgram(platformNow().mainBundlePath());
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        consoleLine(QStringLiteral("prayer-widget-start: the widget program is not in the bundle"));
        return;
    }
    writeWidgetClock();
    m_widget = new QProcess(this);
    m_widget->setProgram(program);
    m_widget->setArguments({QStringLiteral("--family"), family, QStringLiteral("--trial-clock-file"), clockFilePath(),
                            QStringLiteral("--print-entries")});
    m_widget->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_widget, &QProcess::readyReadStandardOutput, this, &TrialPrayerCommands::relayWidgetOutput);
    connect(m_widget, &QProcess::finished, this, [this](int code) {
        relayWidgetOutput();
        consoleLine(QStringLiteral("prayer widget ended (%1)").arg(code));
        if (m_syncDone) {
            m_syncLimit.reset();
            std::exchange(m_syncDone, {})();
        }
        if (m_widget)
            m_widget->deleteLater();
    });
    m_widget->start();
    if (!m_widget->waitForStarted(5000)) {
        consoleLine(QStringLiteral("prayer-widget-start: the widget program did not start"));
        delete m_widget;
        return;
    }
    consoleLine(QStringLiteral("prayer widget started (%1)").arg(family));
}

void TrialPrayerCommands::relayWidgetOutput()
{
    if (!m_widget)
        return;
    m_widgetBuffer += m_widget->readAllStandardOutput();
    bool printed = false;
    for (qsizetype end = m_widgetBuffer.indexOf('\n'); end >= 0; end = m_widgetBuffer.indexOf('\n')) {
        consoleLine(QStringLiteral("widget: ") + QString::fromUtf8(m_widgetBuffer.left(end)));
        m_widgetBuffer.remove(0, end + 1);
        printed = true;
    }
    if (printed && m_syncDone) {
        m_syncLimit.reset();
        later(std::exchange(m_syncDone, {}));
    }
}

void TrialPrayerCommands::syncWidget(std::function<void()> done)
{
    if (!m_widget || m_syncDone || !m_reach.platform || !m_reach.platform()) {
        consoleLine(m_widget ? QStringLiteral("prayer-widget-sync: a sync waits already")
                             : QStringLiteral("prayer-widget-sync: no widget runs"));
        later(done);
        return;
    }
    m_syncDone = std::move(done);
    writeWidgetClock();
    m_syncLimit = platformNow().clock().singleShot(widgetSyncLimit, [this] {
        if (!m_syncDone)
            return;
        consoleLine(QStringLiteral("prayer-widget-sync: the widget printed nothing within %1 s").arg(widgetSyncLimit.count()));
        later(std::exchange(m_syncDone, {}));
    });
}
