#pragma once

#include "reports/AnalyticsDateSelection.h"
#include "reports/AnalyticsDateSelectorModel.h"
#include "reports/AnalyticsEnvironment.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The analytics tab: its own date selection and selector (starting on Day), and the accessibility
// check in front of the report. Until the screen's first check has run it is "checking"; then
// "warning" while the permission manager holds no permission, "report" while it does, following the
// manager's answer in both directions without checking again. Each appearance checks the trust again,
// and so does a press on the warning card; a check without the trust opens the accessibility guide.
// GUI thread only.
class AnalyticsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(AnalyticsDateSelection* dateSelection READ dateSelection CONSTANT)
    Q_PROPERTY(AnalyticsDateSelectorModel* selector READ selector CONSTANT)
    // "checking", "warning" or "report".
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool hasAttemptedPermissionCheck READ hasAttemptedPermissionCheck NOTIFY stateChanged)
    // What the report shows: the chosen period ("Month", "Week", "Day") and its remembered date.
    Q_PROPERTY(QString period READ period NOTIFY reportChanged)
    Q_PROPERTY(QDateTime date READ date NOTIFY reportChanged)

public:
    // On the installed analytics environment.
    explicit AnalyticsViewModel(QObject* parent = nullptr);
    explicit AnalyticsViewModel(AnalyticsEnvironment environment, QObject* parent = nullptr);

    static void setEnvironment(AnalyticsEnvironment environment) { AnalyticsEnvironment::install(std::move(environment)); }

    AnalyticsDateSelection* dateSelection() const { return m_selection; }
    AnalyticsDateSelectorModel* selector() const { return m_selector; }
    QString state() const;
    bool hasAttemptedPermissionCheck() const { return m_attempted; }
    QString period() const { return m_selector->period(); }
    QDateTime date() const { return m_selection->date(m_selector->currentPeriod()); }

    // Asks the system for the trust now, hands it to the permission manager and, without it, opens the
    // guide. Gives the answer.
    Q_INVOKABLE bool checkPermission();
    // The screen came on screen: the check runs after this turn of the event loop, then the screen
    // leaves the checking state.
    Q_INVOKABLE void appeared();
    // The warning card was pressed: the check runs again (after this turn of the event loop).
    Q_INVOKABLE void warningPressed();

signals:
    void stateChanged();
    void reportChanged();

private:
    bool hasPermission() const;

    AnalyticsEnvironment m_env;
    AnalyticsDateSelection* m_selection;
    AnalyticsDateSelectorModel* m_selector;
    bool m_attempted = false;
};
