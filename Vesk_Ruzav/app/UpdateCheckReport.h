#pragma once

#include "app/AppUpdater.h"
#include "ui-kit/ResultSheet.h"

#include <QObject>

#include <functional>

// What the user sees of an update check they asked for ("Check for Updates…" in the menu-bar menu, or a
// tap on the update notification): the main window comes to the front with the result sheet saying that
// the check runs, and the same sheet then says how it ended: up to date, an update found (downloaded and
// installed at once, after which the application restarts), or that it could not check or install, and
// why. The sheet is the shell's own result sheet over the main window, so it shows whether or not the
// desktop runs a notification service and whatever the notification permission. Background checks
// report nothing here. GUI thread only.
class UpdateCheckReport : public QObject {
    Q_OBJECT
    Q_PROPERTY(ResultSheetPresentation* presentation READ presentation CONSTANT)

public:
    // `showWindow` brings the main window to the front.
    UpdateCheckReport(AppUpdater& updater, std::function<void()> showWindow, QObject* parent = nullptr);

    ResultSheetPresentation* presentation() { return &m_presentation; }

    // The user's check: "checking" at once, then the outcome.
    void checkForUpdates();

    // The sheets, with their texts as keys or already in the selected language.
    static ResultSheetModel checkingSheet();
    static ResultSheetModel foundSheet(const QString& displayVersion);
    static ResultSheetModel outcomeSheet(AppUpdater::CheckOutcome outcome, AppUpdater::FeedProblem problem);

private:
    QCoro::Task<> run();

    AppUpdater& m_updater;
    std::function<void()> m_showWindow;
    ResultSheetPresentation m_presentation;
};
