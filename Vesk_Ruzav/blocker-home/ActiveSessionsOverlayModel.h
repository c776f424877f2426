#pragma once

#include "blocker-home/ActiveSessionsSource.h"
#include "platform/NotificationCenter.h"

#include <QLocale>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

namespace platform {
class Timer;
}

// The floating panel of what blocks now: its rows against a clock that ticks every second while the panel
// is shown, the time limits re-read every ten seconds, a full reload when it is shown, when the application
// becomes active again and on "veskBlockingPolicyChanged", and the folded flag that survives restarts.
//
// A click on a row is decided here: time limits and organisation rows open the Blocker tab, the user's own
// sessions their detail. Rows appear to QML as activeSessionRow maps. GUI thread only.
class ActiveSessionsOverlayModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(int count READ count NOTIFY rowsChanged)
    Q_PROPERTY(bool collapsed READ collapsed WRITE setCollapsed NOTIFY collapsedChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    static constexpr std::chrono::seconds tickInterval{1};
    static constexpr std::chrono::seconds limitsInterval{10};
    static constexpr const char* collapsedKey = "vesk_ruzav_active_sessions_collapsed";
    static constexpr const char* policyChangedNotification = "veskBlockingPolicyChanged";

    // `services` and `clock` outlive the model; the clock drives the ticks.
    ActiveSessionsOverlayModel(const ActiveSessionsSource::Services& services, platform::Clock& clock,
                               QObject* parent = nullptr);
    ~ActiveSessionsOverlayModel() override;

    QVariantList rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    bool collapsed() const;
    void setCollapsed(bool collapsed);
    bool shown() const { return m_shown; }
    // Showing reloads and starts the clock; hiding stops it.
    void setShown(bool shown);
    const ActiveSessionsSource& source() const { return m_source; }

    // The application came back to the front: a full reload while shown.
    Q_INVOKABLE void applicationBecameActive();
    // A click on the row `id`: openBlockerTab for a time limit or an organisation row, else
    // openSessionDetail(id).
    Q_INVOKABLE void open(const QString& id);

signals:
    void rowsChanged();
    void collapsedChanged();
    void shownChanged();
    void openBlockerTab();
    void openSessionDetail(const QString& id);

private:
    void reload();
    void recompute();

    const ActiveSessionsSource::Services& m_services;
    platform::Clock& m_clock;
    ActiveSessionsSource m_source;
    QVariantList m_rows;
    bool m_shown = false;
    platform::ObserverToken m_policyObserver;
    // The application coming to the front reloads as a policy change does.
    platform::ObserverToken m_activeObserver;
    std::unique_ptr<platform::Timer> m_tick;
    std::unique_ptr<platform::Timer> m_limitsTick;
};
