#pragma once

#include "backend/Restriction.h"

#include <QObject>
#include <QString>
#include <QTime>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <set>

// The weekly schedule the quick-block sheet edits before it becomes a BlockSchedule.
struct ScheduleDraft {
    QString name;
    QTime start{9, 0};
    QTime end{17, 0};
    // std::set keeps the days in DayOfWeek order, Sunday first.
    std::set<DayOfWeek> days{DayOfWeek::monday, DayOfWeek::tuesday, DayOfWeek::wednesday, DayOfWeek::thursday,
                             DayOfWeek::friday};

    // The record handed on: the name ("Schedule" when it is blank, as the block editor saves its default
    // name; any other name exactly as typed), start and end as "HH:mm" with ASCII digits whatever the
    // user's language, the days Sunday first, enabled.
    BlockSchedule toBlockSchedule() const;

    // What a schedule needs before it may be handed on, the same rules the block editor keeps: a start
    // that differs from the end and at least one day. A blank name is not refused (see toBlockSchedule).
    bool hasTimeRange() const { return start.hour() != end.hour() || start.minute() != end.minute(); }
    bool isAcceptable() const { return hasTimeRange() && !days.empty(); }

    bool operator==(const ScheduleDraft&) const = default;
};

// A time as stored or sent: "HH:mm" in the C locale (ASCII digits, 24-hour).
QString scheduleWireTime(QTime time);
// A time as shown: the locale's short time format, in its digits and 12- or 24-hour clock.
QString scheduleShownTime(QTime time, const QLocale& locale = QLocale());

// The draft as the schedule controls see it: every control writes the whole draft back at once, and
// the highlighted quick selections and day buttons follow it. Days are passed to QML as their index in
// DayOfWeek order (0 = Sunday). GUI thread only.
class ScheduleDraftModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the sheet that keeps the draft")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY draftChanged)
    Q_PROPERTY(int startHour READ startHour NOTIFY draftChanged)
    Q_PROPERTY(int startMinute READ startMinute NOTIFY draftChanged)
    Q_PROPERTY(int endHour READ endHour NOTIFY draftChanged)
    Q_PROPERTY(int endMinute READ endMinute NOTIFY draftChanged)
    // The times in the user's locale.
    Q_PROPERTY(QString startText READ startText NOTIFY draftChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY draftChanged)
    Q_PROPERTY(bool allDays READ allDays NOTIFY draftChanged)
    Q_PROPERTY(bool weekdays READ weekdays NOTIFY draftChanged)
    Q_PROPERTY(bool weekends READ weekends NOTIFY draftChanged)
    Q_PROPERTY(bool hasDays READ hasDays NOTIFY draftChanged)
    // The chosen days' indexes, Sunday (0) first.
    Q_PROPERTY(QVariantList days READ dayIndexes NOTIFY draftChanged)
    Q_PROPERTY(bool acceptable READ acceptable NOTIFY draftChanged)
    // The locale shows a 12-hour clock with a day period.
    Q_PROPERTY(bool uses12HourClock READ uses12HourClock CONSTANT)

public:
    explicit ScheduleDraftModel(QObject* parent = nullptr);

    const ScheduleDraft& draft() const { return m_draft; }
    void setDraft(const ScheduleDraft& draft);

    const QString& name() const { return m_draft.name; }
    void setName(const QString& name);
    int startHour() const { return m_draft.start.hour(); }
    int startMinute() const { return m_draft.start.minute(); }
    int endHour() const { return m_draft.end.hour(); }
    int endMinute() const { return m_draft.end.minute(); }
    QString startText() const { return scheduleShownTime(m_draft.start); }
    QString endText() const { return scheduleShownTime(m_draft.end); }
    bool allDays() const { return m_draft.days.size() == 7; }
    bool weekdays() const;
    bool weekends() const;
    bool hasDays() const { return !m_draft.days.empty(); }
    QVariantList dayIndexes() const;
    bool acceptable() const { return m_draft.isAcceptable(); }
    bool uses12HourClock() const;

    Q_INVOKABLE void setStart(int hour, int minute);
    Q_INVOKABLE void setEnd(int hour, int minute);
    Q_INVOKABLE bool hasDay(int day) const;
    Q_INVOKABLE void toggleDay(int day);
    Q_INVOKABLE void selectAllDays();
    Q_INVOKABLE void selectWeekdays();
    Q_INVOKABLE void selectWeekends();

    // The parts of a time picker in the user's locale: the hour (12-hour when the locale uses it), the
    // two-digit minute, and the day period ("AM"/"PM" in the locale's words; empty on a 24-hour clock).
    Q_INVOKABLE QString hourText(int hour) const;
    Q_INVOKABLE QString minuteText(int minute) const;
    Q_INVOKABLE QString periodText(int hour) const;

signals:
    void draftChanged();

private:
    void write(const ScheduleDraft& draft);

    ScheduleDraft m_draft;
};
