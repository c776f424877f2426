#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class LanguageManager;
class MenuBarSessions;
class SafeInternetStatus;

// One row of the menu-bar menu.
struct MenuBarItem {
    enum class Kind { button, separator, section };
    // What choosing the row does; rows that only display have none.
    enum class Action { none, safeInternet, retry, openMainWindow, checkForUpdates };

    Kind kind = Kind::button;
    QString title;
    bool enabled = true;
    Action action = Action::none;

    bool operator==(const MenuBarItem&) const = default;
};

// The menu-bar item's pull-down menu, top to bottom: the Safe Internet state (with "Retry" while the
// filter is paused), the active sessions (display only), "Open Vesk Redav" and "Check for Updates…".
// It has no quit command. The rows are rebuilt from the sessions, the Safe Internet state, whether the
// updater can check and the selected language; the tray shows them as they are.
//
// GUI thread only.
class MacMenuBarMenu : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheck READ canCheck WRITE setCanCheck NOTIFY canCheckChanged)

public:
    // `language`, when given, rebuilds the rows in a newly selected language.
    MacMenuBarMenu(MenuBarSessions& sessions, SafeInternetStatus& safeInternet, LanguageManager* language = nullptr,
                   QObject* parent = nullptr);
    ~MacMenuBarMenu() override;

    QList<MenuBarItem> items() const;

    // Runs a row's action. The update check runs only while the updater can check; rows without an
    // action do nothing.
    void trigger(MenuBarItem::Action action);

    // Brings the first visible window whose object name begins with "main" to the front (restoring it
    // when minimised); when there is none, opens the main window anew.
    void openMainWindow();

    // Wired by the composition root: opening the main window when none is shown; opening the Safe Internet
    // screens after the main window (the activation guide when `activation`, else the protection-level
    // choice); asking the Safe Internet monitor for a check at once; a user-initiated update check.
    void setOpenWindow(std::function<void()> openWindow) { m_openWindow = std::move(openWindow); }
    void setOpenSafeInternet(std::function<void(bool activation)> open) { m_openSafeInternet = std::move(open); }
    void setRetry(std::function<void()> retry) { m_retry = std::move(retry); }
    void setCheckForUpdates(std::function<void()> check) { m_checkForUpdates = std::move(check); }

    // Whether the updater can check now; the composition root keeps it current.
    bool canCheck() const { return m_canCheck; }
    void setCanCheck(bool canCheck);

signals:
    void itemsChanged();
    void canCheckChanged();

private:
    MenuBarSessions& m_sessions;
    SafeInternetStatus& m_safeInternet;
    bool m_canCheck = false;
    std::function<void()> m_openWindow;
    std::function<void(bool)> m_openSafeInternet;
    std::function<void()> m_retry;
    std::function<void()> m_checkForUpdates;
};
