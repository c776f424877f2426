#pragma once

#include "mindful-pause/MindfulScreensContext.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The summary page's figures: preventions and time saved of all time and of the last 24 hours, over
// every guard key. Read at each reload (the page appearing, the application becoming active), never
// live. GUI thread only.
class MindfulPauseSummaryViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString allTimePreventionsText READ allTimePreventionsText NOTIFY reloaded)
    Q_PROPERTY(QString allTimeMinutesText READ allTimeMinutesText NOTIFY reloaded)
    Q_PROPERTY(QString lastDayPreventionsText READ lastDayPreventionsText NOTIFY reloaded)
    Q_PROPERTY(QString lastDayMinutesText READ lastDayMinutesText NOTIFY reloaded)
    // The first card's description (a localisation key): "Nothing yet" until the first prevention.
    Q_PROPERTY(QString allTimeDescription READ allTimeDescription NOTIFY reloaded)

public:
    static constexpr double lastDaySeconds = 86400;

    explicit MindfulPauseSummaryViewModel(QObject* parent = nullptr);
    explicit MindfulPauseSummaryViewModel(MindfulScreensContext* context, QObject* parent = nullptr);

    const MindfulPauseStats::Totals& allTime() const { return m_allTime; }
    const MindfulPauseStats::Totals& lastDay() const { return m_lastDay; }
    QString allTimePreventionsText() const;
    QString allTimeMinutesText() const;
    QString lastDayPreventionsText() const;
    QString lastDayMinutesText() const;
    QString allTimeDescription() const;

    Q_INVOKABLE void reload();

signals:
    void reloaded();

private:
    MindfulScreensContext* m_context;
    MindfulPauseStats::Totals m_allTime;
    MindfulPauseStats::Totals m_lastDay;
};

// One guarded target's page: its time saved, its all-time and last-24-hours counts and the minutes one
// let-go credits; and its removal (figures forgotten, taken off the guarded list). GUI thread only.
class MindfulPauseAppDetailViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString app READ app WRITE setApp NOTIFY appChanged)
    // The display name, shown verbatim.
    Q_PROPERTY(QString name READ name NOTIFY appChanged)
    Q_PROPERTY(QString timeSavedText READ timeSavedText NOTIFY reloaded)
    Q_PROPERTY(int allTimeTriggers READ allTimeTriggers NOTIFY reloaded)
    Q_PROPERTY(int allTimePreventions READ allTimePreventions NOTIFY reloaded)
    Q_PROPERTY(int lastDayTriggers READ lastDayTriggers NOTIFY reloaded)
    Q_PROPERTY(int lastDayPreventions READ lastDayPreventions NOTIFY reloaded)
    Q_PROPERTY(QString creditText READ creditText NOTIFY appChanged)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY reloaded)

public:
    explicit MindfulPauseAppDetailViewModel(QObject* parent = nullptr);
    explicit MindfulPauseAppDetailViewModel(MindfulScreensContext* context, QObject* parent = nullptr);

    QString app() const { return m_app; }
    void setApp(const QString& key);
    QString name() const;
    QString timeSavedText() const;
    int allTimeTriggers() const { return int(m_allTime.triggers); }
    int allTimePreventions() const { return int(m_allTime.preventions); }
    int lastDayTriggers() const { return int(m_lastDay.triggers); }
    int lastDayPreventions() const { return int(m_lastDay.preventions); }
    QString creditText() const;
    bool canRemove() const;

    Q_INVOKABLE void refresh();
    // Forgets the target's figures and takes it off the guarded list, then reports `removed`. Refused
    // (false) while settings cannot be changed.
    Q_INVOKABLE bool remove();

signals:
    void appChanged();
    void reloaded();
    void removed();

private:
    MindfulScreensContext* m_context;
    QString m_app;
    MindfulPauseStats::Totals m_allTime;
    MindfulPauseStats::Totals m_lastDay;
};
