/*
 * Loads the points of one local day, keeps them with a camera rectangle and a selection, and turns
 * them into markers, a scale and summary texts. New points go through setPoints, which stores
 * them, lets coverPoints widen the camera and then has relayout compute the map. The coroutines
 * resume long after their callers have returned, so they hold a QPointer to the model and test it
 * before touching members again; the day load, the refresh loop and the locate wait also compare a
 * generation number that newer work has bumped. The status getters read the device record afresh
 * on each call and cache nothing.
 */
#include "managed/ManagedLocationModel.h"

#include "managed/ManagedDeviceModel.h"
#include "managed/ManagedDeviceService.h"
#include "managed/ManagedScreenContext.h"
#include "lock/PinGate.h"
#include "platform/Clock.h"
#include "platform/ClockSleep.h"
#include "ui-kit/DisplayFormat.h"
#include "ui-kit/Localization.h"

#include <QRandomGenerator>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace std::chrono_literals;

namespace {

// Today and the six days before it; valid day numbers are 0 to 6, and dayLabels yields one label
// for each.
constexpr int dayCount = 7;

// `key` in the selected language with its "%lld" filled by `value` in the display locale's digits.
QString localizedCount(const QString& key, const QString& value)
{
    QString text = appLocalized(key);
    text.replace(QLatin1String("%lld"), value);
    return text;
}

// Converts fractional seconds, such as a jittered wait of 67.5, to the clock's own duration type;
// anything finer than that type's tick is cut off.
platform::Duration seconds(double value)
{
    return std::chrono::duration_cast<platform::Duration>(std::chrono::duration<double>(value));
}

// The relative time of a moment `ago` seconds back, numeric with abbreviated units.
QString relativeText(qint64 ago, const QLocale& locale)
{
    // A point stamped slightly ahead of the clock would give a negative age; it is shown as 0
    // seconds.
    ago = std::max<qint64>(ago, 0);
    // Each unit is a whole-number division that rounds down: 59 stays 59 sec., 119 gives 1 min.,
    // 7199 gives 1 hr. and 86400 gives 1 day. The tests must run from the smallest unit to the
    // largest.
    if (ago < 60)
        return localizedCount(QStringLiteral("%lld sec. ago"), DisplayFormat::count(ago, locale));
    if (ago < 3600)
        return localizedCount(QStringLiteral("%lld min. ago"), DisplayFormat::count(ago / 60, locale));
    if (ago < 86400)
        return localizedCount(QStringLiteral("%lld hr. ago"), DisplayFormat::count(ago / 3600, locale));
    const qint64 days = ago / 86400;
    return localizedCount(days == 1 ? QStringLiteral("%lld day ago") : QStringLiteral("%lld days ago"),
                          DisplayFormat::count(days, locale));
}

} // namespace

// Connects to the device model the context holds at this moment. The saving state is republished
// through deviceChanged, because the isSaving property notifies with that signal.
ManagedLocationModel::ManagedLocationModel(ManagedScreenContext* context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    Q_ASSERT(context);
    if (ManagedDeviceModel* model = context->model()) {
        connect(model, &ManagedDeviceModel::deviceChanged, this, &ManagedLocationModel::deviceChanged);
        connect(model, &ManagedDeviceModel::isSavingChanged, this, &ManagedLocationModel::deviceChanged);
    }
    // Records today's date without a signal and starts the midnight wait before the first load.
    followDate();
    loadDay(++m_dayGeneration);
}

ManagedLocationModel::~ManagedLocationModel() = default;

void ManagedLocationModel::setRandom(std::function<double()> random)
{
    m_random = std::move(random);
}

double ManagedLocationModel::random() const
{
    // The clamp holds an injected source to the range too, so that a refresh wait's jitter stays
    // between 0 and 15 seconds.
    return std::clamp(m_random ? m_random() : QRandomGenerator::global()->generateDouble(), 0.0, 1.0);
}

// Gives nothing both when the context or its model is gone and when the model has no record yet;
// callers treat these cases alike.
std::optional<ManagedDevice> ManagedLocationModel::device() const
{
    ManagedDeviceModel* model = m_context ? m_context->model() : nullptr;
    return model ? model->record() : std::nullopt;
}

std::optional<QString> ManagedLocationModel::deviceId() const
{
    ManagedDeviceModel* model = m_context ? m_context->model() : nullptr;
    return model ? model->deviceId() : std::nullopt;
}

// Days ------------------------------------------------------------------------------------------------

void ManagedLocationModel::setDay(int day)
{
    // Brings the labels up to date first, so that a number chosen from the chips is counted from
    // the same date dayBounds will use.
    followDate();
    day = std::clamp(day, 0, dayCount - 1);
    // Choosing the day already shown does not reload it, and keeps the selection and the camera.
    if (day == m_day)
        return;
    m_day = day;
    emit dayChanged();
    // The bump makes a load still under way for the earlier day drop its answer. loadDay runs up
    // to its first wait inside this call, so the old points are gone when setDay returns.
    loadDay(++m_dayGeneration);
}

// Reads the clock on each call, so day 0 moves on by itself at midnight. With today 10 March, day
// 1 gives 9 March 00:00 to 10 March 00:00.
std::pair<QDateTime, QDateTime> ManagedLocationModel::dayBounds(int day) const
{
    if (!m_context)
        return {};
    const QTimeZone zone = m_context->zone();
    const QDate today = m_context->now().toTimeZone(zone).date();
    const QDate date = today.addDays(-day);
    const QDateTime from = date.startOfDay(zone);
    // Taken as the start of the next date and not as 24 hours later, since a day on which the zone
    // changes its offset can last 23 or 25 hours. Without a valid end the window is empty.
    const QDateTime to = date.addDays(1).startOfDay(zone);
    return {from, to.isValid() ? to : from};
}

// Each call starts the next wait itself, so the chain goes on from midnight to midnight once the
// constructor has begun it.
void ManagedLocationModel::followDate()
{
    if (!m_context)
        return;
    const QTimeZone zone = m_context->zone();
    const QDateTime now = m_context->now().toTimeZone(zone);
    const QDate today = now.date();
    if (today != m_labelDate) {
        // The first date only fills m_labelDate; there are no earlier labels to replace, so no
        // signal is sent.
        const bool first = !m_labelDate.isValid();
        m_labelDate = today;
        if (!first)
            emit dayLabelsChanged();
    }
    // Checked again at the next local midnight (and on each reload and choice of a day, in case the clock
    // was set meanwhile); at least a second apart, and hourly should the zone give no next midnight.
    const QDateTime next = today.addDays(1).startOfDay(zone);
    // The extra millisecond puts the wake-up past midnight. At 23:59:59.900 the 101 ms are raised
    // to 1000, which wakes at 00:00:00.900, already in the new date.
    const qint64 ms = next.isValid() ? std::max<qint64>(now.msecsTo(next) + 1, 1000) : 3600 * 1000;
    QPointer<ManagedLocationModel> self(this);
    // m_midnight owns a single timer, so a further call replaces the earlier wait.
    m_midnight = m_context->clock().continuousSingleShot(std::chrono::milliseconds(ms), [self] {
        if (self)
            self->followDate();
    });
}

// The position in the list is the day number setDay takes. From 2 on the weekday is read from that
// day's own start: on a Friday, entry 2 is Wednesday.
QStringList ManagedLocationModel::dayLabels() const
{
    const QLocale locale = DisplayFormat::displayLocale();
    QStringList labels{appLocalized(QStringLiteral("Today")), appLocalized(QStringLiteral("Yesterday"))};
    for (int n = 2; n < dayCount; ++n)
        labels << locale.dayName(dayBounds(n).first.date().dayOfWeek(), QLocale::ShortFormat);
    return labels;
}

// Runs at once up to the first wait in fetch, so the screen shows an empty map while the answer is
// on its way.
QCoro::Task<void> ManagedLocationModel::loadDay(quint64 generation)
{
    // The list and the selection go before the new day loads.
    m_camera.reset();
    // The selection is a point's time, which would mean nothing in another day's list.
    m_selected.reset();
    m_points.clear();
    emit pointsChanged();
    relayout();
    const auto [from, to] = dayBounds(m_day);
    QPointer<ManagedLocationModel> self(this);
    std::optional<QList<ManagedDevice::Point>> result = co_await fetch(from, to);
    // With day 1 loading as generation 2, choosing day 3 makes the generation 3, and the answer
    // for 2 is dropped here. A failed fetch also ends here and adds nothing to the cleared list.
    if (!self || generation != m_dayGeneration || !result)
        co_return;
    // Set before setPoints, so that coverPoints finds a camera fitted to this whole list instead
    // of widening an older one.
    m_camera = ManagedLocationMap::fittedCamera(*result);
    setPoints(std::move(*result));
}

// The window is taken by value, because a coroutine's reference parameters could dangle across its
// waits. An empty list means the service answered with no points; nullopt means there was no
// answer, which the refresh loop counts as a failure.
QCoro::Task<std::optional<QList<ManagedDevice::Point>>> ManagedLocationModel::fetch(QDateTime from, QDateTime to)
{
    QPointer<ManagedLocationModel> self(this);
    const std::optional<QString> id = deviceId();
    ManagedDeviceService* service = m_context ? m_context->service() : nullptr;
    if (!id || !service)
        co_return std::nullopt;
    const std::optional<QString> token = co_await service->accessToken();
    if (!self || !token)
        co_return std::nullopt;
    co_return co_await service->fetchLocations(*id, *token, from, to);
}

// The background refresh -------------------------------------------------------------------------------

void ManagedLocationModel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // Bumped when switching off as well: that is what ends the running loop. Off and on again
    // within one wait starts a second loop, and the first one leaves when it wakes and sees the
    // newer number.
    const quint64 generation = ++m_activeGeneration;
    emit activeChanged();
    if (active)
        refreshWhileActive(generation);
}

// One loop per activation. Each round waits first, then refreshes the device record, and fetches
// points only while today is shown.
QCoro::Task<void> ManagedLocationModel::refreshWhileActive(quint64 generation)
{
    QPointer<ManagedLocationModel> self(this);
    QPointer<ManagedScreenContext> context = m_context;
    if (!context)
        co_return;
    // The order of the two tests matters: m_activeGeneration is a member and may be read only once
    // self is known to be alive.
    const auto stale = [&] { return !self || generation != m_activeGeneration; };
    int failures = 0;
    double delay = 60 + 15 * random();
    for (;;) {
        co_await ClockSleep(context->clock(), seconds(delay));
        if (stale() || !context)
            co_return;
        // Each round also checks the date, in case the clock was changed since the midnight wait
        // was set.
        followDate();
        if (QPointer<ManagedDeviceModel> model = context->model()) {
            co_await model->refresh();
            if (stale())
                co_return;
        }
        // Past days are not polled. The device record has been refreshed above, so the status
        // stays current, and the backoff starts anew.
        if (m_day != 0) {
            failures = 0;
            delay = 60 + 15 * random();
            continue;
        }
        const auto [from, to] = dayBounds(0);
        std::optional<QList<ManagedDevice::Point>> list = co_await fetch(from, to);
        // Checked before the failure is counted, so that a loop that was switched off or whose
        // model is gone does nothing more.
        if (stale())
            co_return;
        if (!list) {
            ++failures;
        } else {
            // A list for today that came back after the parent chose another day is dropped; an unchanged
            // one leaves the map as it is; neither moves the camera.
            if (m_day == 0 && *list != m_points)
                setPoints(std::move(*list));
            failures = 0;
        }
        // The cap keeps the shift within an int however long the failures go on.
        const int k = std::min(failures, 16);
        // The wait doubles up to five minutes: no failure gives 60 to 75 s, one 120 to 135 s, two
        // 240 to 255 s, and three or more 300 to 315 s. The jitter is added after the limit, so
        // even the longest waits vary.
        delay = std::min(60.0 * double(1 << k), 300.0) + 15 * random();
    }
}

// The location status --------------------------------------------------------------------------------

ManagedDevice::LocationNote::Kind ManagedLocationModel::noteKind() const
{
    const std::optional<ManagedDevice> record = device();
    // Without a record the status counts as off, which also makes sharing() false.
    return record ? record->locationNote().kind : ManagedDevice::LocationNote::Kind::off;
}

QString ManagedLocationModel::noteName() const
{
    return ManagedDevice::LocationNote::kindName(noteKind());
}

bool ManagedLocationModel::off() const
{
    return noteKind() == ManagedDevice::LocationNote::Kind::off;
}

// Needs both a status other than off and a reported location; a record without one is not live.
bool ManagedLocationModel::live() const
{
    if (off())
        return false;
    const std::optional<ManagedDevice> record = device();
    return record && record->location && record->location->state == 2;
}

int ManagedLocationModel::every() const
{
    const std::optional<ManagedDevice> record = device();
    // Falls back to 2 minutes when there is no record, no policy or no interval in it, so one of
    // the offered choices is still marked.
    return record && record->policy ? record->policy->locationEvery.value_or(2) : 2;
}

QVariantList ManagedLocationModel::intervalChoices() const
{
    const QLocale locale = DisplayFormat::displayLocale();
    QVariantList choices;
    // selectInterval accepts just these three values; a new choice must be added there as well.
    for (const int minutes : {2, 5, 10})
        choices.append(QVariantMap{{QStringLiteral("minutes"), minutes},
                                   {QStringLiteral("label"), localizedCount(QStringLiteral("%lld min"),
                                                                            DisplayFormat::count(minutes, locale))}});
    return choices;
}

QObject* ManagedLocationModel::deviceModel() const
{
    return m_context ? m_context->model() : nullptr;
}

PinGate* ManagedLocationModel::pinGate() const
{
    return m_context ? m_context->pinGate() : nullptr;
}

bool ManagedLocationModel::isSaving() const
{
    ManagedDeviceModel* model = m_context ? m_context->model() : nullptr;
    // Read through the property system by name. An unknown name gives an invalid QVariant and so
    // false, without a compile error, so a rename must be carried over here.
    return model && model->property("isSaving").toBool();
}

// Points and their details ----------------------------------------------------------------------------

void ManagedLocationModel::setPoints(QList<ManagedDevice::Point> points)
{
    // A reload that brings the same list sends no signals and leaves the layout alone.
    if (points == m_points)
        return;
    m_points = std::move(points);
    // Must come before relayout, which places the markers by the camera.
    coverPoints();
    emit pointsChanged();
    relayout();
}

void ManagedLocationModel::coverPoints()
{
    // The offline map cannot be panned, so every point must lie inside the camera. A camera that already
    // holds them all stays as it is (a reload does not make the view jump); one that misses some grows just
    // enough to take them in (with the fitted margin around them); none yet is fitted to the points.
    if (!m_camera) {
        m_camera = ManagedLocationMap::fittedCamera(m_points);
        return;
    }
    QList<ManagedDevice::Point> outside;
    for (const ManagedDevice::Point& point : m_points) {
        if (!m_camera->contains(ManagedLocationMap::project(point.lat, point.lng)))
            outside.append(point);
    }
    // Only the missed points are fitted, and the result is united with the present camera, so the
    // view can grow here but not shrink.
    if (const std::optional<QRectF> around = ManagedLocationMap::fittedCamera(outside))
        m_camera = m_camera->united(*around);
}

// Selects by a point's time. A time that is not in the list is kept, and shownPoint then falls
// back to the latest point.
void ManagedLocationModel::select(qint64 t)
{
    if (m_selected == t)
        return;
    m_selected = t;
    // The list itself is unchanged, but the selected value and the summary texts notify with this
    // signal. The relayout after it is needed because the layout takes the selection as input.
    emit pointsChanged();
    relayout();
}

QVariant ManagedLocationModel::selectedValue() const
{
    return m_selected ? QVariant(m_selected.value()) : QVariant();
}

std::optional<ManagedDevice::Point> ManagedLocationModel::shownPoint() const
{
    if (m_points.isEmpty())
        return std::nullopt;
    if (m_selected) {
        for (const ManagedDevice::Point& point : m_points) {
            if (point.t == *m_selected)
                return point;
        }
    }
    // Reached without a selection, or when the selected time is missing from the list after a
    // reload. The last entry counts as the latest.
    return m_points.last();
}

QString ManagedLocationModel::summaryTime() const
{
    const std::optional<ManagedDevice::Point> point = shownPoint();
    if (!point)
        return {};
    const QDateTime at = QDateTime::fromSecsSinceEpoch(point->t, QTimeZone::utc()).toTimeZone(m_context->zone());
    return DisplayFormat::displayLocale().toString(at.time(), QLocale::ShortFormat);
}

QString ManagedLocationModel::summaryRelative() const
{
    const std::optional<ManagedDevice::Point> point = shownPoint();
    // The age is given for the latest point only; an older selected point shows just its time. The
    // list cannot be empty at last(), since shownPoint would have given nothing.
    if (!point || !(*point == m_points.last()))
        return {};
    return relativeText(m_context->now().toSecsSinceEpoch() - point->t, DisplayFormat::displayLocale());
}

QString ManagedLocationModel::summaryDetail() const
{
    const std::optional<ManagedDevice::Point> point = shownPoint();
    if (!point)
        return {};
    const QLocale locale = DisplayFormat::displayLocale();
    // An accuracy beyond a whole number's range is written out in full; a nonsense one as a dash.
    const QString accuracy = std::isfinite(point->acc)
        ? DisplayFormat::withLocaleDigits(QString::number(std::trunc(point->acc), 'f', 0), locale)
        : QStringLiteral("–");
    return localizedCount(QStringLiteral("Accurate to %lld m"), accuracy) + QStringLiteral(" · ")
        + localizedCount(QStringLiteral("%lld points"), DisplayFormat::count(m_points.size(), locale));
}

// The map -----------------------------------------------------------------------------------------------

void ManagedLocationModel::setViewWidth(qreal width)
{
    // An unchanged size stops here, which spares a layout pass and a mapChanged when the view
    // writes back the value it was just told.
    if (width == m_view.width())
        return;
    m_view.setWidth(width);
    relayout();
}

void ManagedLocationModel::setViewHeight(qreal height)
{
    if (height == m_view.height())
        return;
    m_view.setHeight(height);
    relayout();
}

// Recomputes the whole layout from the points, the selection, the view size and the camera. It
// must follow a change to any of these, since markers() and the scale read only the stored result.
void ManagedLocationModel::relayout()
{
    ManagedLocationMap::Frame frame;
    frame.view = m_view;
    frame.insets = QMarginsF(0, topInset, 0, bottomInset);
    // Without a camera the layout gets an empty rectangle.
    frame.camera = m_camera.value_or(QRectF());
    m_layout = ManagedLocationMap::layout(m_points, m_selected, frame);
    emit mapChanged();
}

// Joins the layout's markers with m_points by index, so both must be in the same order.
QVariantList ManagedLocationModel::markers() const
{
    QVariantList list;
    list.reserve(m_layout.markers.size());
    const QLocale locale = DisplayFormat::displayLocale();
    const QTimeZone zone = m_context ? m_context->zone() : QTimeZone::utc();
    // Both sizes bound the loop because setPoints sends pointsChanged before relayout; a listener
    // that reads the markers at that moment meets the new points with the old layout.
    for (qsizetype i = 0; i < m_layout.markers.size() && i < m_points.size(); ++i) {
        const ManagedLocationMap::Marker& marker = m_layout.markers.at(i);
        const qint64 t = m_points.at(i).t;
        QString label;
        if (marker.labelShown)
            label = locale.toString(QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()).toTimeZone(zone).time(),
                                    QLocale::ShortFormat);
        list.append(QVariantMap{{QStringLiteral("x"), marker.position.x()},
                                {QStringLiteral("y"), marker.position.y()},
                                {QStringLiteral("t"), t},
                                {QStringLiteral("latest"), marker.latest},
                                {QStringLiteral("selected"), marker.selected},
                                {QStringLiteral("label"), label}});
    }
    return list;
}

QString ManagedLocationModel::scaleText() const
{
    const double metres = m_layout.scale.metres;
    // Zero or less means there is no scale to show.
    if (metres <= 0)
        return {};
    const QLocale locale = DisplayFormat::displayLocale();
    // 500 gives "500 m" and 2000 gives "2 km", with the digits of the display locale.
    if (metres < 1000)
        return localizedCount(QStringLiteral("%lld m"), DisplayFormat::count(qint64(std::llround(metres)), locale));
    return localizedCount(QStringLiteral("%lld km"), DisplayFormat::count(qint64(std::llround(metres / 1000)), locale));
}

// Settings ---------------------------------------------------------------------------------------------

void ManagedLocationModel::setSharing(bool on)
{
    if (!m_context || !m_context->model())
        return;
    if (on) {
        m_context->model()->enableLocation();
        return;
    }
    QPointer<ManagedLocationModel> self(this);
    // The callback may run long after this call, when the model could be gone, hence the guarded
    // pointer.
    m_context->behindPin([self] {
        if (self)
            self->switchSharingOff();
    });
}

QCoro::Task<void> ManagedLocationModel::switchSharingOff()
{
    QPointer<ManagedLocationModel> self(this);
    QPointer<ManagedDeviceModel> model = m_context ? m_context->model() : nullptr;
    if (!model)
        co_return;
    co_await model->disableLocation();
    if (!self)
        co_return;
    // A failed switch-off leaves sharing on, and the map keeps its points.
    const std::optional<ManagedDevice> record = device();
    if (record && record->policy && record->policy->location == true)
        co_return;
    // Cleared before setPoints, so that the layout it triggers no longer marks a selected point.
    m_selected.reset();
    setPoints({});
}

void ManagedLocationModel::selectInterval(int minutes)
{
    // Other values are ignored without a signal.
    if (!m_context || !m_context->model() || (minutes != 2 && minutes != 5 && minutes != 10))
        return;
    m_context->model()->setLocationInterval(minutes);
}

// The locate request -------------------------------------------------------------------------------------

void ManagedLocationModel::setLocate(bool locating, bool unreachable)
{
    if (locating == m_locating && unreachable == m_unreachable)
        return;
    m_locating = locating;
    m_unreachable = unreachable;
    emit locateChanged();
}

void ManagedLocationModel::trackNow()
{
    // One request at a time: a second press is ignored until the running one has been answered,
    // refused or given up.
    if (m_locating)
        return;
    setDay(0);
    // Must come before requestLocate, which can fail before its first wait; its setLocate(false,
    // true) would otherwise be overwritten and the screen would stay locating.
    setLocate(true, false);
    requestLocate();
}

QCoro::Task<void> ManagedLocationModel::requestLocate()
{
    QPointer<ManagedLocationModel> self(this);
    const std::optional<QString> id = deviceId();
    ManagedDeviceService* service = m_context ? m_context->service() : nullptr;
    if (!id || !service) {
        setLocate(false, true);
        co_return;
    }
    const std::optional<QString> token = co_await service->accessToken();
    if (!self)
        co_return;
    if (!token) {
        setLocate(false, true);
        co_return;
    }
    const ManagedDeviceService::LocateResult reply = co_await service->requestLocate(*id, *token);
    if (!self)
        co_return;
    switch (reply.kind) {
    case ManagedDeviceService::LocateResult::Kind::asked:
        m_asked = reply.asked;
        // The reply's stamp identifies this request, and pollLocate looks for a point that carries
        // it. Locating stays true until that wait ends.
        pollLocate(++m_askedGeneration, reply.asked);
        break;
    case ManagedDeviceService::LocateResult::Kind::throttled:
        // A throttled request ends the locating state without marking the phone unreachable.
        setLocate(false, false);
        break;
    case ManagedDeviceService::LocateResult::Kind::conflict:
    case ManagedDeviceService::LocateResult::Kind::failed:
        setLocate(false, true);
        break;
    }
}

// Waits 5 s before each of up to 18 fetches, so it gives up after at least 90 s plus the time the
// fetches take.
QCoro::Task<void> ManagedLocationModel::pollLocate(quint64 generation, qint64 stamp)
{
    QPointer<ManagedLocationModel> self(this);
    QPointer<ManagedScreenContext> context = m_context;
    const auto stale = [&] { return !self || !context || generation != m_askedGeneration; };
    for (int attempt = 0; attempt < locateAttempts; ++attempt) {
        co_await ClockSleep(context->clock(), 5s, ClockSleep::continuous);
        if (stale())
            co_return;
        // The window runs from two minutes before the stamp to one minute past the present, so a
        // point whose time differs somewhat from the request's is still fetched.
        const QDateTime from = QDateTime::fromSecsSinceEpoch(stamp - 120, QTimeZone::utc());
        const QDateTime to = context->now().addSecs(60);
        const std::optional<QList<ManagedDevice::Point>> list = co_await fetch(from, to);
        if (stale())
            co_return;
        // A failed fetch uses up one attempt and the wait goes on.
        if (!list)
            continue;
        // Searched from the end, so the last of several points with this stamp wins.
        const auto found = std::find_if(list->crbegin(), list->crend(),
                                        [&](const ManagedDevice::Point& point) { return point.asked == stamp; });
        if (found == list->crend())
            continue;
        const ManagedDevice::Point answer = *found;
        m_asked.reset();
        ++m_askedGeneration;
        // Set before setPoints, so that the layout it triggers already marks the answer as
        // selected.
        m_selected = answer.t;
        // The answer is added only to today's list, and only if a refresh has not brought it
        // already.
        if (m_day == 0 && !m_points.contains(answer)) {
            QList<ManagedDevice::Point> points = m_points;
            points.append(answer);
            setPoints(std::move(points));
        } else {
            // The list stays as it is, so setPoints would not run; the changed selection has to be
            // published here.
            emit pointsChanged();
            relayout();
        }
        setLocate(false, false);
        co_return;
    }
    // All attempts are used up: the request is forgotten and the phone marked unreachable.
    m_asked.reset();
    ++m_askedGeneration;
    setLocate(false, true);
}
