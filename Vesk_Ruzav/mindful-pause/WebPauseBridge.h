#pragma once

#include "watchers/WebMindfulPause.h"

class InstalledApps;
class MindfulPauseCoordinator;
class MindfulPauseStats;

// The mindful pause's side of the browser watcher's website pause: the statistics it records, the
// pause page's address and the pause window when the tab cannot be steered. GUI thread only.
class WebPauseBridge final : public MindfulPauseLink {
public:
    WebPauseBridge(MindfulPauseCoordinator& coordinator, MindfulPauseStats& stats, InstalledApps& installedApps);

    bool isPauseShown() const override;
    // Books the trigger in the lifetime totals and logs a "triggered" event at `now`.
    void recordTrigger(const QString& guardKey, const QDateTime& now) override;
    void recordOutcome(const QString& guardKey, bool letGo) override;
    // `resourcePage` with the query items, in order: "in" ("Breathe in"), "out" ("Breathe out"),
    // "attempts" (the attempts of the last 24 hours), "attemptsText" ("Attempts to open <name> within
    // 24 hours."), "wait" ("Wait for 9s"), "dismiss" ("I don't want to open <name>"), "continue"
    // ("Continue to <name>") and "url" (the tab's address). Texts in the selected language.
    QUrl pausePageAddress(const QUrl& resourcePage, const QString& guardKey, const QUrl& tabAddress) override;
    // Presents a pause for the key with the browser process as target and `walkAway` (which closes the
    // tab) as the let-go action; a trigger recorded already is not recorded again.
    void presentWindow(const QString& guardKey, qint64 processIdentifier, std::optional<QRectF> frame,
                       std::function<void()> walkAway, bool triggerRecorded = false) override;

private:
    MindfulPauseCoordinator& m_coordinator;
    MindfulPauseStats& m_stats;
    InstalledApps& m_installedApps;
};
