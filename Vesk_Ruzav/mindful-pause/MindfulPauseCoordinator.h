#pragma once

#include "mindful-pause/PauseRequest.h"

#include <QObject>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class InstalledApps;
class MindfulPauseStats;
class OrgMindfulPause;

namespace platform {
class Clock;
class Defaults;
class Workspace;
} // namespace platform

// The one owner of the pause in progress. A trigger (the application-activation engine, the website
// pause's window fallback, a "pause" link) asks it to present a pause for a guard key: it records the
// trigger in the statistics and publishes a PauseRequest, which the pause window shows. The window
// answers with letGo or continueToApp: the outcome is booked, the walk-away action runs or the target
// application comes back, and a continue opens a grace period in which the item is not paused again.
//
// A trigger hands its target (the application to bring back on a continue) and its walk-away action
// (run once on a let-go) with the request itself, so a replaced pause never leaves its target or action
// to the next one. A "pause" link may come from any program: it is ignored while a pause is shown, and
// at most one is accepted per second.
//
// GUI thread only.
class MindfulPauseCoordinator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application's pause coordinator is handed to the pause window")
    // True while a request is published (a pause is to be shown).
    Q_PROPERTY(bool hasRequest READ hasRequest NOTIFY requestChanged)
    // The published request's guard key, attempts and seconds ("" and 0 without one).
    Q_PROPERTY(QString app READ app NOTIFY requestChanged)
    Q_PROPERTY(int attempts READ attempts NOTIFY requestChanged)
    Q_PROPERTY(int seconds READ seconds NOTIFY requestChanged)
    Q_PROPERTY(bool isPreview READ isPreview NOTIFY requestChanged)

public:
    static constexpr int defaultPauseSeconds = 9;
    // Pause links closer together than this are ignored.
    static constexpr std::chrono::milliseconds pauseLinkInterval{1000};

    MindfulPauseCoordinator(platform::Defaults& standardDefaults, const platform::Clock& clock,
                            MindfulPauseStats& stats, OrgMindfulPause& org, InstalledApps& installedApps,
                            platform::Workspace& workspace, QObject* parent = nullptr);
    ~MindfulPauseCoordinator() override;

    // The composition root's instance (nullptr until it installs one).
    static MindfulPauseCoordinator* shared();
    static void setShared(MindfulPauseCoordinator* instance);

    const std::optional<PauseRequest>& request() const { return m_request; }
    bool hasRequest() const { return m_request.has_value(); }
    QString app() const;
    int attempts() const;
    int seconds() const;
    bool isPreview() const;

    // The process to unhide and activate on a continue, and the action a let-go runs once.
    std::optional<qint64> target() const { return m_target; }
    bool hasWalkAway() const { return bool(m_walkAway); }

    // Records the trigger (unless a preview), counts the attempts of the last 24 hours, takes the pause
    // length (9, or the organisation's for a key its policy lists, at least 1) and publishes a new
    // request, replacing any shown one (which gets no outcome). `target` and `walkAway` replace the
    // previous ones, also when not given. `triggerRecorded`: the trigger was recorded already (a
    // website pause whose page could not be put into the tab), and is not recorded again.
    void present(const QString& app, bool isPreview = false, std::optional<QRectF> windowFrame = std::nullopt,
                 std::optional<qint64> target = std::nullopt, std::function<void()> walkAway = {},
                 bool triggerRecorded = false);
    // The person walked away: books a let-go (not for a preview), clears the request; unless a preview,
    // forgets the target (left hidden) and runs the walk-away action once.
    Q_INVOKABLE void letGo();
    // The person continued: books a continue and an organisation open (not for a preview), writes the
    // grace (the organisation's for its applications, else resetSeconds), brings the target back and
    // forgets the walk-away action. Without a request nothing is booked or written.
    Q_INVOKABLE void continueToApp();
    // A link "<scheme>://pause?app=<guard key>": presents a pause for the first "app" item when it is a
    // valid guard key on the guarded list (stored, or the organisation's), no pause is shown and no link was accepted in the last second. True when a pause
    // was presented. The host must be exactly "pause": the text form sees it as written ("Pause" is
    // refused), while a QUrl has already lower-cased it, so the shell passes the link as received.
    bool handlePauseLink(const QString& link);
    bool handlePauseLink(const QUrl& url);

    // "mindful_pause_reset_seconds" when it holds a number, else 30.
    double resetSeconds() const;
    // "pause_grace_" + key = now + `seconds` (resetSeconds when none).
    void setGrace(const QString& key, std::optional<double> seconds = std::nullopt);

    // "%lld min" with the minutes, in the selected language ("12 min").
    Q_INVOKABLE static QString minutesLabel(int minutes);
    // minutesLabel below an hour; otherwise "%lldh" with the whole hours, followed by a space and
    // minutesLabel of the rest when there is one ("2h", "2h 5 min").
    Q_INVOKABLE static QString durationLabel(int minutes);

signals:
    void requestChanged();

private:
    void publish(std::optional<PauseRequest> request);
    bool presentFromLink(const QUrl& url);
    bool isGuarded(const QString& key) const;

    platform::Defaults& m_defaults;
    const platform::Clock& m_clock;
    MindfulPauseStats& m_stats;
    OrgMindfulPause& m_org;
    InstalledApps& m_installedApps;
    platform::Workspace& m_workspace;

    std::optional<PauseRequest> m_request;
    std::optional<qint64> m_target;
    std::function<void()> m_walkAway;
    std::optional<std::chrono::milliseconds> m_lastLinkAt; // the clock's elapsed time
};
