/*
 * Holds the weekly schedule while it is edited and converts it into the record that is handed on.
 * Each setter copies the current draft, changes the copy and passes it to write(), which stores it
 * and signals only when something differs. Day indexes coming from QML pass through dayAt(), so an
 * index outside the list has no effect. Conversion does not test isAcceptable(), so that check
 * belongs to the caller.
 */
#include "block-editor/ScheduleDraft.h"

#include "block-editor/EditorControls.h"

#include <QLocale>

namespace {

const std::set<DayOfWeek> workingWeek{DayOfWeek::monday, DayOfWeek::tuesday, DayOfWeek::wednesday,
                                      DayOfWeek::thursday, DayOfWeek::friday};
const std::set<DayOfWeek> weekend{DayOfWeek::saturday, DayOfWeek::sunday};

std::optional<DayOfWeek> dayAt(int index)
{
    const auto all = dayOfWeekAllCases();
    if (index < 0 || index >= int(all.size()))
        return std::nullopt;
    return all[std::size_t(index)];
}

} // namespace

QString scheduleWireTime(QTime time) { return QLocale::c().toString(time, QStringLiteral("HH:mm")); }

QString scheduleShownTime(QTime time, const QLocale& locale) { return locale.toString(time, QLocale::ShortFormat); }

BlockSchedule ScheduleDraft::toBlockSchedule() const
{
    BlockSchedule schedule;
    schedule.name = EditorControls::isBlankName(name) ? QStringLiteral("Schedule") : name;
    schedule.startTime = scheduleWireTime(start);
    schedule.endTime = scheduleWireTime(end);
    for (DayOfWeek day : days)
        schedule.daysOfWeek << day;
    schedule.isEnabled = true;
    return schedule;
}

ScheduleDraftModel::ScheduleDraftModel(QObject* parent) : QObject(parent) {}

void ScheduleDraftModel::setDraft(const ScheduleDraft& draft) { write(draft); }

void ScheduleDraftModel::write(const ScheduleDraft& draft)
{
    // An equal draft ends here, so a control that writes back the value it was just given cannot
    // set off a loop of change signals.
    if (draft == m_draft)
        return;
    m_draft = draft;
    emit draftChanged();
}

void ScheduleDraftModel::setName(const QString& name)
{
    ScheduleDraft draft = m_draft;
    draft.name = name;
    write(draft);
}

bool ScheduleDraftModel::weekdays() const { return m_draft.days == workingWeek; }
bool ScheduleDraftModel::weekends() const { return m_draft.days == weekend; }

bool ScheduleDraftModel::uses12HourClock() const
{
    const QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // Qt time patterns mark the day period with the letter a in either case: "h:mm AP" gives true,
    // "HH:mm" false.
    return format.contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

void ScheduleDraftModel::setStart(int hour, int minute)
{
    const QTime time(hour, minute);
    // An hour of 24 or a minute of 60 makes an invalid QTime, and the draft keeps its old time.
    if (!time.isValid())
        return;
    ScheduleDraft draft = m_draft;
    draft.start = time;
    write(draft);
}

void ScheduleDraftModel::setEnd(int hour, int minute)
{
    const QTime time(hour, minute);
    if (!time.isValid())
        return;
    ScheduleDraft draft = m_draft;
    draft.end = time;
    write(draft);
}

QVariantList ScheduleDraftModel::dayIndexes() const
{
    QVariantList indexes;
    for (DayOfWeek day : m_draft.days)
        indexes << int(day);
    return indexes;
}

bool ScheduleDraftModel::hasDay(int day) const
{
    const auto d = dayAt(day);
    return d && m_draft.days.count(*d) > 0;
}

void ScheduleDraftModel::toggleDay(int day)
{
    const auto d = dayAt(day);
    if (!d)
        return;
    ScheduleDraft draft = m_draft;
    // erase() returns how many entries it removed, so 0 means the day was absent and has to be
    // added. The last day can be removed too, which leaves the draft unacceptable.
    if (!draft.days.erase(*d))
        draft.days.insert(*d);
    write(draft);
}

void ScheduleDraftModel::selectAllDays()
{
    ScheduleDraft draft = m_draft;
    const auto all = dayOfWeekAllCases();
    draft.days = std::set<DayOfWeek>(all.begin(), all.end());
    write(draft);
}

void ScheduleDraftModel::selectWeekdays()
{
    ScheduleDraft draft = m_draft;
    draft.days = workingWeek;
    write(draft);
}

void ScheduleDraftModel::selectWeekends()
{
    ScheduleDraft draft = m_draft;
    draft.days = weekend;
    write(draft);
}

QString ScheduleDraftModel::hourText(int hour) const
{
    // Qt counts "h" to 12 only when the pattern also holds a day period, so the period is
    // requested and then cut off at the space: 15 becomes "3 pm", then "3".
    return QLocale().toString(QTime(hour, 0), uses12HourClock() ? QStringLiteral("h ap") : QStringLiteral("HH"))
        .section(QLatin1Char(' '), 0, 0);
}

QString ScheduleDraftModel::minuteText(int minute) const
{
    return QLocale().toString(QTime(0, minute), QStringLiteral("mm"));
}

QString ScheduleDraftModel::periodText(int hour) const
{
    if (!uses12HourClock())
        return {};
    const QLocale locale;
    return hour < 12 ? locale.amText() : locale.pmText();
}
