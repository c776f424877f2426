#pragma once

#include "blocker-home/ActiveSessionsSource.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The start of a session as the Blocker tab writes it, in `locale`: today and tomorrow by name with the
// short time ("Today, 14:00"), a start within the next six days by abbreviated weekday and time
// ("Thu 09:30"), and a start further away (or in the past) with its date as well ("Mon 19/01/2026, 09:30"),
// so that a start a week or more ahead is never read as this week's.
QString sessionStartText(const QDateTime& start, const QDateTime& now, const QTimeZone& zone, const QLocale& locale);
// The time of a session's end in `locale` (hour and minutes, AM/PM where the locale uses it), no day.
QString sessionEndTimeText(const QDateTime& end, const QTimeZone& zone, const QLocale& locale);
// The symbol name of a row's kind: "bolt.fill", "nosign", "calendar", "hourglass".
QString sessionKindSymbol(SessionKind kind);

// A row of what blocks now for QML: {id, name, kind, symbol, isLimit, remaining (a number, or undefined
// without an end), remainingText ("" without an end), progress, apps, sites, allowed (a number or
// undefined), isLocked}.
QVariantMap activeSessionRow(const ActiveSession& session);
// A row of what starts later for QML: {id, name, kind, symbol, startText, untilTime, apps, sites, isLocked}.
QVariantMap upcomingSessionRow(const UpcomingSession& session, const QDateTime& now, const QTimeZone& zone,
                               const QLocale& locale);

// What the organisation, or a parent, blocks behind one of its rows: one window, or the standing block
// with its allow-only list. Read once, when the row is opened.
struct OrgBlockDetail {
    QString id;
    QString title;
    // Installed applications only, in display order.
    QStringList apps;
    QStringList hosts;
    // The only websites that open; empty: every website is blocked; none: no allow-only list.
    std::optional<QStringList> allowed;

    bool operator==(const OrgBlockDetail&) const = default;
};

// The detail behind the organisation row `rowId` ("org" or a window's id, which begins with "org-"): the
// window with that id (none on a family child's Mac), titled by its name or, when it has none, by the
// organisation's name as its row is; otherwise the standing block titled "Always Blocked", its hosts and
// allow-only list sorted.
OrgBlockDetail orgBlockDetail(const QString& rowId, const ActiveSessionsSource::Services& services);

// The organisation block details sheet's content: the detail, with the applications' names and the
// subtitle ("Family protected" on a family child's Mac, else "Set by your organisation"). Names and hosts
// are plain text. GUI thread only.
class OrgBlockDetailModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Blocker tab for the row it opens")
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    // The subtitle's localisation key.
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    // [{bundleID, name}], the name being the bundle identifier when the application has none.
    Q_PROPERTY(QVariantList apps READ apps CONSTANT)
    Q_PROPERTY(QStringList hosts READ hosts CONSTANT)
    Q_PROPERTY(bool hasAllowed READ hasAllowed CONSTANT)
    Q_PROPERTY(QStringList allowed READ allowed CONSTANT)

public:
    OrgBlockDetailModel(const QString& rowId, const ActiveSessionsSource::Services& services, QObject* parent = nullptr);

    const OrgBlockDetail& detail() const { return m_detail; }
    QString id() const { return m_detail.id; }
    QString title() const { return m_detail.title; }
    QString subtitle() const { return m_subtitle; }
    QVariantList apps() const { return m_apps; }
    QStringList hosts() const { return m_detail.hosts; }
    bool hasAllowed() const { return m_detail.allowed.has_value(); }
    QStringList allowed() const { return m_detail.allowed.value_or(QStringList()); }

private:
    OrgBlockDetail m_detail;
    QString m_subtitle;
    QVariantList m_apps;
};
