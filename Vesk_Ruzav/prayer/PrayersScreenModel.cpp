/*
 * Feeds the prayer screen: it turns the saved settings, the month table and the clock into a
 * schedule, then answers the texts, rows and countdown target from it. A source object stands
 * between the model and the prayer service, and its change signal and a timer on each full minute
 * both lead to rebuild(). That step refreshes the whole-minute time, the schedule and the
 * countdown before announcing the change. The getters derive their answers anew from the schedule,
 * that time and the previewed row, so the three must stay in step. A preview takes precedence over
 * the present moment until it is cleared.
 */
#include "prayer/PrayersScreenModel.h"

#include "prayer/LiveCountdownModel.h"
#include "prayer/PrayerRowModel.h"
#include "prayer/PrayerTimeService.h"

#include "prayer-core/HijriDate.h"
#include "prayer-core/PrayerQueries.h"

#include "platform/Clock.h"

#include <QFile>
#include <QLocale>
#include <QPointer>

#include <chrono>

namespace {

constexpr qint64 minuteMs = 60'000;

// Read once by the constructor that takes no source, so it must be set before such a model is
// made; setting it later does not reach existing models. Not owned here.
platform::Clock* installedClock = nullptr;

bool isProhibited(Waqt waqt)
{
    return waqt == Waqt::sunrise || waqt == Waqt::zawal;
}

// Adapts the service to the source interface and folds its separate change signals into one, since
// the model rebuilds everything whichever of them fired.
class ServiceSource final : public PrayerScreenSource {
public:
    explicit ServiceSource(PrayerTimeService& service)
        : m_service(&service)
    {
        for (auto signal : {&PrayerTimeService::settingsChanged, &PrayerTimeService::monthsChanged,
                            &PrayerTimeService::isLocatingChanged, &PrayerTimeService::locationErrorChanged})
            connect(&service, signal, this, &PrayerScreenSource::changed);
    }

    std::optional<PrayerSettings> settings() const override
    {
        return m_service ? m_service->settings() : std::nullopt;
    }
    QList<HijriMonth> months() const override { return m_service ? m_service->months() : QList<HijriMonth>{}; }
    bool isLocating() const override { return m_service && m_service->isLocating(); }
    QString locationError() const override { return m_service ? m_service->locationError() : QString(); }
    void detectLocation() override
    {
        if (m_service)
            m_service->detectLocation();
    }
    QCoro::Task<void> refreshHijriFeed() override
    {
        if (m_service)
            return m_service->refreshHijriFeed();
        // The caller awaits the result unconditionally, so without a service it still needs a
        // valid task, here one that finishes at once.
        return []() -> QCoro::Task<void> { co_return; }();
    }

private:
    // Becomes null when the service is destroyed, and each getter then falls back to an empty
    // answer instead of reaching a dead object.
    QPointer<PrayerTimeService> m_service;
};

} // namespace

std::unique_ptr<PrayerScreenSource> PrayerScreenSource::over(PrayerTimeService& service)
{
    return std::make_unique<ServiceSource>(service);
}

// Takes the shared service and the installed clock, either of which may be absent: without a
// service there are no settings, without a clock there is neither countdown nor minute tick, and
// in both cases no schedule.
PrayersScreenModel::PrayersScreenModel(QObject* parent)
    : QObject(parent)
{
    if (PrayerTimeService* service = PrayerTimeService::shared())
        m_source = PrayerScreenSource::over(*service);
    m_clock = installedClock;
    if (m_clock)
        m_countdown = std::make_unique<LiveCountdownModel>(*m_clock);
    m_build = &PrayerSchedule::build;
    if (m_source)
        connect(m_source.get(), &PrayerScreenSource::changed, this, &PrayersScreenModel::rebuild);
    rebuild();
    armMinuteTick();
}

PrayersScreenModel::PrayersScreenModel(std::unique_ptr<PrayerScreenSource> source, platform::Clock& clock,
                                       ScheduleBuilder build, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_clock(&clock)
    , m_build(build ? std::move(build) : ScheduleBuilder(&PrayerSchedule::build))
    , m_countdown(std::make_unique<LiveCountdownModel>(clock))
{
    if (m_source)
        connect(m_source.get(), &PrayerScreenSource::changed, this, &PrayersScreenModel::rebuild);
    rebuild();
    armMinuteTick();
}

PrayersScreenModel::~PrayersScreenModel() = default;

void PrayersScreenModel::installClock(platform::Clock* clock)
{
    installedClock = clock;
}

// Arms a single shot that arms its successor, rather than a repeating timer, so the delay is
// measured from the clock each time and lateness does not add up.
void PrayersScreenModel::armMinuteTick()
{
    if (!m_clock)
        return;
    const qint64 nowMs = m_clock->now().toMSecsSinceEpoch();
    // The double modulo keeps the remainder within 0 to 59,999 even for times before 1970. At
    // 125,000 ms the remainder is 5,000 and the wait 55,000; exactly on a minute the wait is a
    // full 60,000, never zero, so the tick cannot spin.
    const qint64 untilNextMinute = minuteMs - (nowMs % minuteMs + minuteMs) % minuteMs;
    m_minuteTick = m_clock->singleShot(std::chrono::milliseconds(untilNextMinute), [this] {
        rebuild();
        armMinuteTick();
    });
}

void PrayersScreenModel::rebuild()
{
    if (m_clock) {
        const qint64 nowMs = m_clock->now().toMSecsSinceEpoch();
        // Rounds down to the minute and converts to seconds: 125,000 ms becomes 120. Every getter
        // uses this one value, so they all agree until the next rebuild.
        m_now = (nowMs - (nowMs % minuteMs + minuteMs) % minuteMs) / 1000;
    }
    const std::optional<PrayerSettings> settings = m_source ? m_source->settings() : std::nullopt;
    if (settings && m_clock)
        m_schedule = m_build(*settings, m_source->months(), m_now, m_clock->timeZone());
    else
        m_schedule.reset();
    // Comes before the signal so that whoever reads the screen in response finds the countdown
    // already on its new target.
    updateCountdown();
    emit screenChanged();
}

void PrayersScreenModel::updateCountdown()
{
    if (!m_countdown)
        return;
    m_countdown->setLanguage(displayLanguage());
    const QString column = firstColumn();
    // The dereferences below rely on firstColumn(): it answers "endsIn" only with a current moment
    // and "startsIn" only with a next prayer. For "time" or no column the old target stays.
    if (column == QLatin1String("endsIn"))
        m_countdown->setTarget(currentMoment()->end);
    else if (column == QLatin1String("startsIn"))
        m_countdown->setTarget(nextPrayer()->start);
}

bool PrayersScreenModel::hasSettings() const
{
    return m_source && m_source->settings().has_value();
}

bool PrayersScreenModel::isLocating() const
{
    return m_source && m_source->isLocating();
}

QString PrayersScreenModel::locationError() const
{
    return m_source ? m_source->locationError() : QString();
}

void PrayersScreenModel::setShowSettings(bool show)
{
    if (show == m_showSettings)
        return;
    m_showSettings = show;
    emit showSettingsChanged();
}

std::optional<PrayerMoment> PrayersScreenModel::currentMoment() const
{
    return m_schedule ? m_schedule->currentMoment(m_now) : std::nullopt;
}

std::optional<PrayerMoment> PrayersScreenModel::currentPrayer() const
{
    return m_schedule ? m_schedule->currentPrayer(m_now) : std::nullopt;
}

std::optional<PrayerMoment> PrayersScreenModel::nextPrayer() const
{
    return m_schedule ? m_schedule->nextPrayer(m_now) : std::nullopt;
}

std::optional<PrayerMoment> PrayersScreenModel::shownMoment() const
{
    if (m_preview)
        return m_preview;
    if (auto current = currentMoment())
        return current;
    return nextPrayer();
}

// Rows and taps both index into this filtered list, so a row's index is its place after sunrise
// and zawal have been dropped.
QList<PrayerMoment> PrayersScreenModel::todaysList() const
{
    QList<PrayerMoment> list;
    if (!m_schedule)
        return list;
    for (const PrayerMoment& moment : m_schedule->momentsOnSameDay(m_now)) {
        if (!isProhibited(moment.waqt))
            list.append(moment);
    }
    return list;
}

// A true answer implies a schedule and a shown moment, which is what lets the text getters
// dereference both after this check.
bool PrayersScreenModel::heroVisible() const
{
    return m_schedule && shownMoment();
}

QString PrayersScreenModel::displayLanguage() const
{
    return m_schedule ? m_schedule->settings.language : QString();
}

QString PrayersScreenModel::hijriDateText() const
{
    if (!heroVisible())
        return {};
    return prayer::hijriDateText(QLocale(m_schedule->settings.language), m_schedule->hijriDateAt(m_now));
}

QString PrayersScreenModel::civilDateText() const
{
    if (!heroVisible())
        return {};
    // The civil day is the computer's, whatever the place's zone is.
    const QDate today = QDateTime::fromSecsSinceEpoch(m_now, m_clock->timeZone()).date();
    return QLocale(m_schedule->settings.language).toString(today, QLocale::LongFormat);
}

QString PrayersScreenModel::dateLine() const
{
    if (!heroVisible())
        return {};
    return hijriDateText() + QStringLiteral("  \u00B7  ") + civilDateText();
}

QString PrayersScreenModel::title() const
{
    if (!heroVisible())
        return {};
    return prayer::waqtTitle(shownMoment()->waqt);
}

QString PrayersScreenModel::backgroundWaqt() const
{
    const std::optional<PrayerMoment> shown = m_schedule ? shownMoment() : std::nullopt;
    return shown ? prayer::name(shown->waqt) : QString();
}

// Decides what the first column holds, and the label, the countdown target and the next-prayer
// texts follow from it. The order matters: a preview hides the running countdown, and a current
// moment comes before an upcoming one.
QString PrayersScreenModel::firstColumn() const
{
    if (!m_schedule)
        return {};
    if (m_preview)
        return QStringLiteral("time");
    if (currentMoment())
        return QStringLiteral("endsIn");
    if (nextPrayer())
        return QStringLiteral("startsIn");
    return {};
}

QString PrayersScreenModel::firstLabelKey() const
{
    const QString column = firstColumn();
    if (column == QLatin1String("time"))
        return QStringLiteral("Time");
    if (column == QLatin1String("endsIn"))
        return QStringLiteral("Waqt ends in");
    if (column == QLatin1String("startsIn"))
        return QStringLiteral("Waqt starts in");
    return {};
}

QString PrayersScreenModel::timeRangeText() const
{
    if (!m_schedule || !m_preview)
        return {};
    return prayer::prayerTimeText(m_preview->start, m_schedule->settings, m_schedule->zone)
        + QStringLiteral(" \u2013 ") + prayer::prayerTimeText(m_preview->end, m_schedule->settings, m_schedule->zone);
}

// True only with a next prayer, and through firstColumn() only with a schedule, so the two getters
// below may dereference both. During a preview it is false.
bool PrayersScreenModel::showNext() const
{
    return firstColumn() == QLatin1String("endsIn") && nextPrayer().has_value();
}

QString PrayersScreenModel::nextTitle() const
{
    return showNext() ? prayer::waqtTitle(nextPrayer()->waqt) : QString();
}

QString PrayersScreenModel::nextTimeText() const
{
    if (!showNext())
        return {};
    return prayer::prayerTimeText(nextPrayer()->start, m_schedule->settings, m_schedule->zone);
}

QVariantList PrayersScreenModel::rows() const
{
    QVariantList rows;
    const QList<PrayerMoment> list = todaysList();
    const std::optional<PrayerMoment> current = currentPrayer();
    for (int i = 0; i < list.size(); ++i) {
        PrayerRow row;
        row.moment = list.at(i);
        // The first row has no previous prayer and the last no following one; those fields then
        // stay unset.
        if (i > 0)
            row.previous = list.at(i - 1);
        if (i + 1 < list.size())
            row.following = list.at(i + 1);
        row.index = i;
        row.count = int(list.size());
        row.settings = m_schedule->settings;
        row.now = m_now;
        row.isCurrent = current && *current == list.at(i);
        row.isPreviewed = m_preview && *m_preview == list.at(i);
        row.fallbackZone = m_clock->timeZone();
        rows.append(row.toVariant());
    }
    return rows;
}

QUrl PrayersScreenModel::settingsSheetUrl()
{
    static const QString path = QStringLiteral(":/qt/qml/VeskRuzav/Prayer/PrayerSettingsSheet.qml");
    // The file check needs the ":/" resource path while QML needs the "qrc:/" form, hence the
    // prefix. An empty URL tells that the sheet is not built in.
    return QFile::exists(path) ? QUrl(QStringLiteral("qrc") + path) : QUrl();
}

bool PrayersScreenModel::showCityButton() const
{
    const std::optional<PrayerSettings> settings = m_source ? m_source->settings() : std::nullopt;
    return settings && !settings->cityLabel.isEmpty();
}

QString PrayersScreenModel::cityLabel() const
{
    const std::optional<PrayerSettings> settings = m_source ? m_source->settings() : std::nullopt;
    return settings ? settings->cityLabel : QString();
}

void PrayersScreenModel::tapRow(int index)
{
    const QList<PrayerMoment> list = todaysList();
    if (index < 0 || index >= list.size())
        return;
    const PrayerMoment& tapped = list.at(index);
    const std::optional<PrayerMoment> current = currentPrayer();
    // Tapping the previewed row again, or the current prayer's row, returns to the present; any
    // other row becomes the preview.
    if ((m_preview && *m_preview == tapped) || (current && *current == tapped))
        setPreview(std::nullopt);
    else
        setPreview(tapped);
}

void PrayersScreenModel::backToNow()
{
    setPreview(std::nullopt);
}

// Every preview change passes through here. The countdown is updated too, because its target is
// not followed during a preview and must be set again when the preview ends.
void PrayersScreenModel::setPreview(std::optional<PrayerMoment> preview)
{
    if (preview == m_preview)
        return;
    m_preview = std::move(preview);
    ++m_previewChanges;
    updateCountdown();
    emit screenChanged();
}

void PrayersScreenModel::detectLocation()
{
    if (m_source)
        m_source->detectLocation();
}

void PrayersScreenModel::appear()
{
    if (m_shown)
        return;
    m_shown = true;
    // Each appearance gets its own number, so a refresh begun in an earlier one can tell that it
    // is outdated.
    refreshWhileShown(++m_appearance);
}

void PrayersScreenModel::disappear()
{
    if (!m_shown)
        return;
    m_shown = false;
    // Ends this appearance's task: whatever the refresh still does, the screen no longer waits for it.
    ++m_appearance;
}

QCoro::Task<void> PrayersScreenModel::refreshWhileShown(quint64 appearance)
{
    if (!m_source)
        co_return;
    // The model may be destroyed while the refresh is awaited, so after the wait this guard must
    // be checked before any member is touched.
    QPointer<PrayersScreenModel> self(this);
    co_await m_source->refreshHijriFeed();
    if (!self || self->m_appearance != appearance)
        co_return;
    // The new month table, if any, arrives through the source's change signal.
}
