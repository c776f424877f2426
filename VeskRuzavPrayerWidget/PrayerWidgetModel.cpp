#include "PrayerWidgetModel.h"

#include "WidgetTexts.h"

#include "platform/Clock.h"
#include "prayer-core/HijriDate.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>

using namespace prayerwidget;

namespace {

// The desktop's scheme shows in its window colour (Qt 6.4 has no colour-scheme hint).
bool paletteIsDark()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

constexpr const char* widgetPath = "/com/quorle/veskruzav/mac/PrayerWidget";
constexpr const char* widgetCenterInterface = "com.quorle.veskruzav.mac.WidgetCenter";
constexpr const char* reloadMember = "ReloadAllTimelines";

} // namespace

PrayerWidgetModel::PrayerWidgetModel(const PrayerTimelineProvider& provider, platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_provider(provider)
    , m_clock(clock)
    , m_dark(paletteIsDark())
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        watchFolder();
        reload();
    });
}

PrayerWidgetModel::~PrayerWidgetModel() = default;

void PrayerWidgetModel::start()
{
    watchFolder();
    reload();
    // The timers count only waking time: after a sleep the entry and reload timers come late, so once a
    // minute the model catches up with the clock itself.
    m_catchUpTimer = m_clock.repeating(std::chrono::minutes(1), [this] { catchUp(); });
}

void PrayerWidgetModel::catchUp()
{
    const qint64 now = nowSeconds();
    if (m_timeline.reloadAfter <= now) {
        reload();
        return;
    }
    for (const PrayerEntry& entry : m_timeline.entries) {
        if (entry.date > m_entry.date && entry.date <= now) {
            step();
            return;
        }
    }
}

bool PrayerWidgetModel::listenForReloads(QDBusConnection bus)
{
    return bus.connect(QString(), QString::fromLatin1(widgetPath), QString::fromLatin1(widgetCenterInterface),
                       QString::fromLatin1(reloadMember), this, SLOT(reloadFromBus()));
}

void PrayerWidgetModel::reloadFromBus()
{
    reload();
}

void PrayerWidgetModel::reload()
{
    m_timeline = m_provider.timelineAt(nowSeconds());
    m_reloadTimer = timerAt(m_timeline.reloadAfter, [this] { reload(); });
    m_hasEntry = false;
    step();
}

void PrayerWidgetModel::step()
{
    const qint64 now = nowSeconds();
    qsizetype index = 0;
    for (qsizetype i = 1; i < m_timeline.entries.size(); ++i) {
        if (m_timeline.entries[i].date <= now)
            index = i;
    }
    if (index + 1 < m_timeline.entries.size())
        m_entryTimer = timerAt(m_timeline.entries[index + 1].date, [this] { step(); });
    else
        m_entryTimer.reset();
    if (!m_timeline.entries.isEmpty())
        show(m_timeline.entries[index]);
}

void PrayerWidgetModel::show(const PrayerEntry& entry)
{
    const bool same = m_hasEntry && m_entry.date == entry.date && m_entry.schedule.has_value() == entry.schedule.has_value()
                      && (!entry.schedule || m_entry.schedule->moments == entry.schedule->moments)
                      && (!entry.schedule || m_entry.schedule->settings == entry.schedule->settings);
    m_entry = entry;
    m_hasEntry = true;
    m_current.reset();
    m_next.reset();
    if (m_entry.schedule) {
        m_current = m_entry.schedule->currentPrayer(m_entry.date);
        m_next = m_entry.schedule->nextPrayer(m_entry.date);
    }
    if (!same)
        emit entryChanged();
    scheduleCountdown();
    emit countdownChanged();
}

void PrayerWidgetModel::scheduleCountdown()
{
    const auto target = countdownTarget();
    if (!target) {
        m_countdownTimer.reset();
        return;
    }
    // Redrawn when the minutes shown change: when the time left crosses a whole minute.
    const qint64 left = *target - nowSeconds();
    if (left <= 0) {
        m_countdownTimer.reset();
        return;
    }
    const qint64 untilChange = (left - 1) % 60 + 1;
    m_countdownTimer = m_clock.singleShot(platform::Duration(untilChange * 1000), [this] {
        scheduleCountdown();
        emit countdownChanged();
    });
}

void PrayerWidgetModel::watchFolder()
{
    // The folder may not exist until the application first writes into it: then its nearest existing
    // parent is watched, and the folder itself once it appears. Files are replaced by renames, which
    // change the folder.
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    QString folder = QDir::cleanPath(m_provider.directory());
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    if (QFileInfo(folder).isDir())
        m_watcher.addPath(folder);
}

qint64 PrayerWidgetModel::nowSeconds() const
{
    return m_clock.now().toSecsSinceEpoch();
}

std::unique_ptr<platform::Timer> PrayerWidgetModel::timerAt(qint64 instant, std::function<void()> fire)
{
    const qint64 delayMs = std::max<qint64>(0, instant * 1000 - m_clock.now().toMSecsSinceEpoch());
    return m_clock.singleShot(platform::Duration(delayMs), std::move(fire));
}

void PrayerWidgetModel::setFamily(const QString& family)
{
    const QString value = family == QLatin1String("small") ? QStringLiteral("small") : QStringLiteral("medium");
    if (value == m_family)
        return;
    m_family = value;
    emit familyChanged();
}

void PrayerWidgetModel::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit darkChanged();
}

bool PrayerWidgetModel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        setDark(paletteIsDark());
    return QObject::eventFilter(watched, event);
}

QTimeZone PrayerWidgetModel::zone() const
{
    if (!m_entry.schedule)
        return m_clock.timeZone();
    return m_entry.schedule->settings.zone(m_clock.timeZone());
}

QString PrayerWidgetModel::timeText(qint64 t) const
{
    return prayer::prayerTimeText(t, m_entry.schedule->settings, zone());
}

QString PrayerWidgetModel::language() const
{
    // Without settings the prompt follows the desktop's language.
    return m_entry.schedule ? m_entry.schedule->settings.language : QLocale().name();
}

bool PrayerWidgetModel::rightToLeft() const
{
    return isRightToLeft(language());
}

QString PrayerWidgetModel::promptText() const
{
    return localized(QStringLiteral("Open Vesk Redav to set your location"), language());
}

QString PrayerWidgetModel::hijriText() const
{
    if (!m_entry.schedule)
        return {};
    return prayer::hijriDateText(QLocale(language()), m_entry.schedule->hijriDateAt(m_entry.date));
}

QString PrayerWidgetModel::cityLabel() const
{
    return m_entry.schedule ? m_entry.schedule->settings.cityLabel : QString();
}

QString PrayerWidgetModel::symbol() const
{
    const auto shown = m_current ? m_current : m_next;
    return waqtSymbol(shown ? std::optional<Waqt>(shown->waqt) : std::nullopt);
}

QString PrayerWidgetModel::title() const
{
    const auto shown = m_current ? m_current : m_next;
    return shown ? localized(waqtTitleKey(shown->waqt), language()) : QString();
}

QString PrayerWidgetModel::countdownKey() const
{
    if (m_current)
        return localized(QStringLiteral("Waqt ends in"), language());
    if (m_next)
        return localized(QStringLiteral("Waqt starts in"), language());
    return {};
}

std::optional<qint64> PrayerWidgetModel::countdownTarget() const
{
    if (m_current)
        return m_current->end;
    if (m_next)
        return m_next->start;
    return std::nullopt;
}

QString PrayerWidgetModel::countdownText() const
{
    const auto target = countdownTarget();
    if (!target)
        return {};
    return countdownKey() + QLatin1Char(' ') + relativeCountdown(*target - nowSeconds(), language());
}

bool PrayerWidgetModel::showNextLine() const
{
    return m_next && m_next != m_current;
}

QString PrayerWidgetModel::nextLineText() const
{
    if (!showNextLine())
        return {};
    return localized(QStringLiteral("Next"), language()) + QLatin1Char(' ')
           + localized(waqtTitleKey(m_next->waqt), language()) + QLatin1Char(' ') + timeText(m_next->start);
}

QVariantList PrayerWidgetModel::dayColumns() const
{
    QVariantList columns;
    if (!m_entry.schedule)
        return columns;
    for (const PrayerMoment& moment : m_entry.schedule->momentsOnSameDay(m_entry.date)) {
        if (moment.waqt == Waqt::sunrise || moment.waqt == Waqt::zawal)
            continue;
        columns.append(QVariantMap{
            {QStringLiteral("title"), localized(waqtTitleKey(moment.waqt), language())},
            {QStringLiteral("time"), timeText(moment.start)},
            {QStringLiteral("current"), m_current == moment},
            {QStringLiteral("next"), m_next == moment},
            {QStringLiteral("waqt"), prayer::name(moment.waqt)},
        });
    }
    return columns;
}

QString PrayerWidgetModel::backgroundWaqt() const
{
    return m_current ? prayer::name(m_current->waqt) : QString();
}

QString PrayerWidgetModel::summaryLine() const
{
    const QString head = QStringLiteral("[PrayerWidget] ") + m_family;
    if (!m_entry.schedule)
        return head + QStringLiteral(" no place");
    const auto hhmm = [this](qint64 t) {
        return QDateTime::fromSecsSinceEpoch(t, zone()).toString(QStringLiteral("HH:mm"));
    };
    QString line = head;
    if (m_current)
        line += QLatin1Char(' ') + prayer::name(m_current->waqt) + QStringLiteral(" ends ") + hhmm(m_current->end);
    else if (m_next)
        line += QLatin1Char(' ') + prayer::name(m_next->waqt) + QStringLiteral(" starts ") + hhmm(m_next->start);
    else
        line += QStringLiteral(" none");
    if (m_next)
        line += QStringLiteral(" next ") + prayer::name(m_next->waqt) + QLatin1Char(' ') + hhmm(m_next->start);
    else
        line += QStringLiteral(" next none");
    return line;
}

QString PrayerWidgetModel::text(const QString& key) const
{
    return localized(key, language());
}
