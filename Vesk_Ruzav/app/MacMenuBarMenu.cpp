/*
 * Builds the rows of the menu-bar menu from live state and runs the action a row carries. items()
 * composes the list afresh on each call and stores nothing, so itemsChanged tells a view to read
 * it again; the signal is forwarded from the sessions, the Safe Internet state and the language,
 * and setCanCheck() emits it too. A chosen row comes back through trigger() as a bare Action,
 * which reads the current state instead of relying on what the row showed. The work is left to
 * callbacks, and an unset one is skipped.
 */
#include "app/MacMenuBarMenu.h"

#include "app/MenuBarSessions.h"
#include "safe-internet/SafeInternetStatus.h"
#include "ui-kit/LanguageManager.h"
#include "ui-kit/Localization.h"

#include <QGuiApplication>
#include <QWindow>

namespace {
const QString rowSeparator = QStringLiteral(" \u2014 ");

QString stateLabel(SafeInternetStatus::State state)
{
    switch (state) {
    case SafeInternetStatus::State::off:
        return appLocalized(QStringLiteral("Off"));
    case SafeInternetStatus::State::pendingSetup:
        return appLocalized(QStringLiteral("Finish Setup"));
    case SafeInternetStatus::State::on:
        return appLocalized(QStringLiteral("On"));
    case SafeInternetStatus::State::paused:
        return appLocalized(QStringLiteral("Paused"));
    }
    // Reached when the value matches no case above; without a default label, a compiler can warn
    // about a state added later.
    return {};
}
} // namespace

MacMenuBarMenu::MacMenuBarMenu(MenuBarSessions& sessions, SafeInternetStatus& safeInternet, LanguageManager* language,
                               QObject* parent)
    : QObject(parent)
    , m_sessions(sessions)
    , m_safeInternet(safeInternet)
{
    connect(&m_sessions, &MenuBarSessions::sessionsChanged, this, &MacMenuBarMenu::itemsChanged);
    connect(&m_safeInternet, &SafeInternetStatus::stateChanged, this, &MacMenuBarMenu::itemsChanged);
    // Without a language manager the titles still go through appLocalized on each call; what is
    // missing is the signal to read them again.
    if (language)
        connect(language, &LanguageManager::selectedLanguageChanged, this, &MacMenuBarMenu::itemsChanged);
}

MacMenuBarMenu::~MacMenuBarMenu() = default;

QList<MenuBarItem> MacMenuBarMenu::items() const
{
    using Kind = MenuBarItem::Kind;
    using Action = MenuBarItem::Action;
    const SafeInternetStatus::State state = m_safeInternet.state();

    QList<MenuBarItem> items;
    items.append({Kind::button, appLocalized(QStringLiteral("Safe Internet")) + rowSeparator + stateLabel(state), true,
                  Action::safeInternet});
    if (state == SafeInternetStatus::State::paused)
        items.append({Kind::button, appLocalized(QStringLiteral("Retry")), true, Action::retry});
    items.append({Kind::separator, {}, true, Action::none});

    items.append({Kind::section, appLocalized(QStringLiteral("Active Sessions")), true, Action::none});
    if (m_sessions.sessions().isEmpty())
        items.append({Kind::button, appLocalized(QStringLiteral("No active sessions")), false, Action::none});
    for (const MenuBarSessions::Session& session : m_sessions.sessions()) {
        // A session without a remaining time has no end to count down to, so it gets a fixed
        // label.
        const QString left =
            session.remaining ? formatRemaining(*session.remaining) : appLocalized(QStringLiteral("Always on"));
        items.append({Kind::button, session.name + rowSeparator + left, false, Action::none});
    }
    items.append({Kind::separator, {}, true, Action::none});

    items.append({Kind::button, appLocalized(QStringLiteral("Open Vesk Redav")), true, Action::openMainWindow});
    items.append({Kind::button, appLocalized(QStringLiteral("Check for Updates\u2026")), m_canCheck,
                  Action::checkForUpdates});
    return items;
}

void MacMenuBarMenu::trigger(MenuBarItem::Action action)
{
    switch (action) {
    case MenuBarItem::Action::none:
        return;
    case MenuBarItem::Action::safeInternet: {
        // Sampled before the window opens, so the flag tells the state at the time of the choice:
        // true for pendingSetup, false for off, on and paused.
        const bool activation = m_safeInternet.state() == SafeInternetStatus::State::pendingSetup;
        openMainWindow();
        if (m_openSafeInternet)
            m_openSafeInternet(activation);
        return;
    }
    case MenuBarItem::Action::retry:
        if (m_retry)
            m_retry();
        return;
    case MenuBarItem::Action::openMainWindow:
        openMainWindow();
        return;
    case MenuBarItem::Action::checkForUpdates:
        // Checked again because the action may come from a row built while m_canCheck was still
        // true.
        if (m_canCheck && m_checkForUpdates)
            m_checkForUpdates();
        return;
    }
}

void MacMenuBarMenu::openMainWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // A closed window is hidden, not gone: it counts as no window, and the main window opens anew.
        if (!window->objectName().startsWith(QLatin1String("main")) || !window->isVisible())
            continue;
        if (window->windowStates() & Qt::WindowMinimized) {
            // Clears the minimised bit alone, so a window that is minimised and maximised comes
            // back maximised.
            window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
            window->show();
        }
        window->raise();
        window->requestActivate();
        return;
    }
    if (m_openWindow)
        m_openWindow();
}

void MacMenuBarMenu::setCanCheck(bool canCheck)
{
    if (canCheck == m_canCheck)
        return;
    m_canCheck = canCheck;
    emit canCheckChanged();
    // The enabled flag of the update row comes from m_canCheck, so the rows are out of date as
    // well.
    emit itemsChanged();
}
