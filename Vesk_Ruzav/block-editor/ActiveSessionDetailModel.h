#pragma once

#include "block-editor/SessionTimeline.h"
#include "blocking/InstalledApps.h"
#include "blocking/PCSchedule.h"
#include "lock/PinGate.h"
#include "platform/Clock.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class AnalyticsManager;
class ChildBlockerLink;
class DeviceRoleState;
class EmergencyPassSkips;
class ScheduleStore;
class SessionEditPolicy;
class SessionWriter;

namespace platform {
class Defaults;
class NotificationCenter;
} // namespace platform

// What the session detail screens read and change, gathered once by the composition root and handed to
// the models the screens create (SessionDetailContext::shared()). It also owns the one 1-second tick
// that every open detail screen shares: the timer runs while at least one screen listens. GUI thread only.
class SessionDetailContext {
public:
    struct Services {
        platform::Defaults& standardDefaults;
        platform::NotificationCenter& defaultCenter;
        platform::Clock& clock;
        ChildBlockerLink& childBlocker;
        const EmergencyPassSkips& skips;
        DeviceRoleState& roles;
        SessionWriter& writer;
        // The writer's PIN gate: the screen shows its pad while it asks.
        PinGate& pinGate;
        AnalyticsManager& analytics;
    };
    // The name and icon of an installed application; nothing when it is not installed on this Mac.
    using AppInfo = std::function<std::optional<InstalledApps::Info>(const QString& bundleId)>;

    explicit SessionDetailContext(Services services);
    SessionDetailContext(const SessionDetailContext&) = delete;
    SessionDetailContext& operator=(const SessionDetailContext&) = delete;
    ~SessionDetailContext();

    // The composition root's instance (nullptr until it installs one).
    static SessionDetailContext* shared();
    static void setShared(SessionDetailContext* instance);

    const Services& services() const { return m_services; }

    // Installed applications; without it no application counts as installed.
    void setAppInfo(AppInfo appInfo) { m_appInfo = std::move(appInfo); }
    std::optional<InstalledApps::Info> appInfo(const QString& bundleId) const;
    // The locale times, days and digits are shown in; the display locale unless set.
    void setLocale(std::function<QLocale()> locale) { m_locale = std::move(locale); }
    QLocale locale() const;

    // Listening to the shared tick. Destroying the handle stops listening.
    class Listener {
    public:
        ~Listener();
        Listener(const Listener&) = delete;
        Listener& operator=(const Listener&) = delete;

    private:
        friend class SessionDetailContext;
        Listener(SessionDetailContext& context, int id);
        SessionDetailContext& m_context;
        int m_id;
    };
    [[nodiscard]] std::unique_ptr<Listener> listen(std::function<void()> tick);
    bool isTicking() const { return m_timer != nullptr; }

private:
    void stopListening(int id);
    void fire();

    Services m_services;
    AppInfo m_appInfo;
    std::function<QLocale()> m_locale;
    std::map<int, std::function<void()>> m_listeners;
    int m_nextListener = 0;
    std::unique_ptr<platform::Timer> m_timer;
};

// The detail screen of one block session: its header, live status, progress, times, targets and the
// actions on it (edit, stop or delete, or "Session Locked" for a strict one), for the shell's route
// `sessionDetail`. The session is looked up by `scheduleId` in a store of the model's own, again at every
// tick of the shared 1-second clock while the screen is `shown`; a tick at which it is gone asks the
// screen to leave (`dismissRequested`).
//
// Every action goes through the session writer, which asks the edit policy itself: an organisation's
// Mac refuses, a child's Mac without a parent unlock asks for the parent (`askingParent`), a strict
// session shows the strict-lock alert, and edit and stop wait behind the application PIN when one is
// set. The view's state (`actionsDisabled`, `parentLocked`, `isStrict`) comes from the same answers.
//
// Times follow the display locale (its 12- or 24-hour clock and digits); an instant session's start and
// end carry their day when they are not today. Names and targets are data, shown as plain text.
class ActiveSessionDetailModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString scheduleId READ scheduleId WRITE setScheduleId NOTIFY scheduleIdChanged)
    // The screen is on show: it listens to the shared tick.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    // "instant", "always" or "daily".
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QString headerSymbol READ headerSymbol NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    // "running", "always", "upcoming" or "ended".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(bool isDimmed READ isDimmed NOTIFY changed)
    Q_PROPERTY(bool showsTimes READ showsTimes NOTIFY changed)
    Q_PROPERTY(QString startText READ startText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    // [{letter, selected}] Sunday to Saturday, for a daily schedule; empty otherwise.
    Q_PROPERTY(QVariantList dayLetters READ dayLetters NOTIFY changed)
    Q_PROPERTY(bool isStrict READ isStrict NOTIFY changed)
    Q_PROPERTY(QString stopTitle READ stopTitle NOTIFY changed)
    Q_PROPERTY(QString stopSymbol READ stopSymbol NOTIFY changed)
    Q_PROPERTY(QString confirmationMessage READ confirmationMessage NOTIFY changed)
    Q_PROPERTY(bool showsTargets READ showsTargets NOTIFY changed)
    // [{bundleId, name, iconPath, iconUrl (where a screen loads the icon from, appicon::url)}] of at most
    // six installed applications, by bundle identifier.
    Q_PROPERTY(QVariantList targetIcons READ targetIcons NOTIFY changed)
    Q_PROPERTY(QString targetsSummary READ targetsSummary NOTIFY changed)

    Q_PROPERTY(bool actionsDisabled READ actionsDisabled NOTIFY rightsChanged)
    Q_PROPERTY(bool parentLocked READ parentLocked NOTIFY rightsChanged)

    Q_PROPERTY(bool showEdit READ showEdit WRITE setShowEdit NOTIFY showEditChanged)
    Q_PROPERTY(bool showStopConfirmation READ showStopConfirmation WRITE setShowStopConfirmation NOTIFY
                   showStopConfirmationChanged)
    Q_PROPERTY(bool showStrictLockedAlert READ showStrictLockedAlert WRITE setShowStrictLockedAlert NOTIFY
                   showStrictLockedAlertChanged)
    // A tap on the gated actions of a child's Mac asks for the parent's lock PIN.
    Q_PROPERTY(bool askingParent READ askingParent WRITE setAskingParent NOTIFY askingParentChanged)
    Q_PROPERTY(QString strictAlertTitle READ strictAlertTitle CONSTANT)
    Q_PROPERTY(QString strictAlertMessage READ strictAlertMessage CONSTANT)
    Q_PROPERTY(PinGate* pinGate READ pinGate CONSTANT)

public:
    // Over the shared context; an empty screen without one.
    explicit ActiveSessionDetailModel(QObject* parent = nullptr);
    explicit ActiveSessionDetailModel(SessionDetailContext* context, QObject* parent = nullptr);
    ~ActiveSessionDetailModel() override;

    QString scheduleId() const { return m_scheduleId; }
    void setScheduleId(const QString& id);
    bool shown() const { return m_listener != nullptr; }
    void setShown(bool shown);

    bool exists() const { return m_schedule.has_value(); }
    QString kind() const;
    QString headerSymbol() const;
    QString name() const;
    QString phase() const;
    QString statusText() const;
    double progress() const { return m_timeline.progress; }
    bool isDimmed() const { return m_timeline.phase == SessionTimeline::Phase::upcoming; }
    bool showsTimes() const { return exists() && m_schedule->type != ScheduleType::alltime; }
    QString startText() const;
    QString endText() const;
    QVariantList dayLetters() const;
    bool isStrict() const { return exists() && m_schedule->isStrict; }
    QString stopTitle() const;
    QString stopSymbol() const;
    QString confirmationMessage() const;
    bool showsTargets() const { return m_showsTargets; }
    QVariantList targetIcons() const { return m_targetIcons; }
    QString targetsSummary() const { return m_targetsSummary; }

    bool actionsDisabled() const;
    bool parentLocked() const;

    bool showEdit() const { return m_showEdit; }
    void setShowEdit(bool show);
    bool showStopConfirmation() const { return m_showStopConfirmation; }
    void setShowStopConfirmation(bool show);
    bool showStrictLockedAlert() const { return m_showStrictLockedAlert; }
    void setShowStrictLockedAlert(bool show);
    bool askingParent() const { return m_askingParent; }
    void setAskingParent(bool asking);
    static QString strictAlertTitle();
    static QString strictAlertMessage();
    PinGate* pinGate() const;

    // "Edit Session": opens the editor card, behind the PIN when one is set. False when refused.
    Q_INVOKABLE bool edit();
    // The stop or delete button: shows the confirmation, behind the PIN when one is set.
    Q_INVOKABLE bool stop();
    // The confirmation's destructive button: stops the session and leaves the screen. A refused stop
    // (the session became strict meanwhile) stays, with the strict-lock alert.
    Q_INVOKABLE bool confirmStop();
    // "Session Locked": records the refused stop and shows the strict-lock alert.
    Q_INVOKABLE void pressLocked();
    // Looks the session up again and recomputes everything at the clock's now.
    Q_INVOKABLE void refresh();

signals:
    void scheduleIdChanged();
    void shownChanged();
    void changed();
    void rightsChanged();
    void showEditChanged();
    void showStopConfirmationChanged();
    void showStrictLockedAlertChanged();
    void askingParentChanged();
    // The screen should leave (the session is gone or was stopped).
    void dismissRequested();

private:
    void tick();
    // The refusal's visible answer; true when allowed.
    bool answer(int refusal);
    QString timeText(const QDateTime& date) const;

    SessionDetailContext* m_context;
    std::unique_ptr<ScheduleStore> m_store;
    std::unique_ptr<SessionDetailContext::Listener> m_listener;
    QString m_scheduleId;
    std::optional<PCSchedule> m_schedule;
    QDateTime m_now;
    SessionTimeline m_timeline;
    bool m_showsTargets = false;
    QVariantList m_targetIcons;
    QString m_targetsSummary;
    bool m_showEdit = false;
    bool m_showStopConfirmation = false;
    bool m_showStrictLockedAlert = false;
    bool m_askingParent = false;
};

// The date a detail time shows: the time alone when `date` falls on `today`, else preceded by its day
// (the weekday within the coming week, the short date beyond), in `locale`'s clock and digits.
QString sessionDetailTimeText(const QDateTime& date, const QDate& today, const QTimeZone& zone, const QLocale& locale,
                              bool withDay);
