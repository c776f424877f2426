#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class DataWiper;
class DeviceRoleState;
class MacRelaunchRuzav;
class QKeyEvent;
class QQmlEngine;
class QQuickWindow;

namespace platform {
class Defaults;
class DnsSettingsManager;
} // namespace platform

// The hidden erase: Ctrl+Alt+Meta+R opens a small prompt that asks for an access code; the right code
// leaves any organisation, removes the system DNS configuration, wipes all of the application's data
// and starts a fresh copy, so that the next launch is a first launch.
//
// The erase does only what the user could do through the normal screens, and the erase itself checks
// it (the prompt only tells why): it is refused on a fleet Mac, on a child's Mac unless a parent has
// unlocked it, and while uninstall protection is armed (protection is switched off through its own
// screens first). When an application PIN is set it is asked before anything is erased. One erase per
// process. GUI thread only.
class DevDataEraser : public QObject {
    Q_OBJECT
    // The code the prompt asks for (shown in the prompt itself).
    Q_PROPERTY(QString accessCode READ accessCode NOTIFY promptChanged)
    // Why the erase cannot go ahead now: "" (it can), "fleet", "child", "protection" or "erased".
    Q_PROPERTY(QString refusal READ refusalName NOTIFY promptChanged)

public:
    // The standard-defaults key of the access code, and the code when that key holds no text.
    static constexpr const char* accessCodeKey = "devDataEraser.accessCode";
    static constexpr const char* defaultAccessCode = "7391";
    // The physical R key on this desktop's keyboards (the X11 / xkb key code), whatever the layout.
    static constexpr quint32 rKeyScanCode = 27;

    enum class Refusal { none, fleet, childLocked, protectionArmed, alreadyErased };

    struct Services {
        platform::Defaults& standardDefaults;
        DeviceRoleState& roles;
        DataWiper& wiper;
        // The system DNS settings manager; null skips the removal.
        platform::DnsSettingsManager* dnsSettingsManager = nullptr;
        // Released so that the final quit goes through and the helper does not reopen this copy; may be null.
        MacRelaunchRuzav* relaunchGuard = nullptr;
        // Leaves any organisation (and sets the role to personal).
        std::function<void()> leaveOrganisation;
        // Whether uninstall protection is armed now; none counts as not armed.
        std::function<bool()> isUninstallProtectionArmed;
        // Asks for the application PIN when one is set and calls `onMatch` after a correct one (at once
        // when no PIN is set); none means no PIN exists.
        std::function<void(std::function<void()> onMatch)> askForPin;
        // Asks the application to terminate.
        std::function<void()> terminate;
    };

    explicit DevDataEraser(Services services, QObject* parent = nullptr);
    ~DevDataEraser() override;

    // The engine the prompt is built in; without one the eraser makes its own on first use.
    void setQmlEngine(QQmlEngine* engine) { m_engine = engine; }

    // Installed on the application object: swallows the chord and opens the prompt; every other event
    // passes on.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Ctrl+Alt+Meta (no Shift) and R, by its text, its key or its physical key; never a held-down repeat.
    static bool isChord(const QKeyEvent& event);

    // Shows the prompt, or brings the one on screen forward.
    void showPrompt();
    QQuickWindow* promptPanel() const { return m_panel; }

    // The prompt's answer: the typed text, or nothing (an undefined or null value) when cancelled. The
    // right code starts the erase; when it is refused the prompt stays open and tells why; anything else
    // closes the prompt and changes nothing.
    Q_INVOKABLE void confirm(const QVariant& typed);

    // Starts the erase (after the PIN, when one is set) unless it is refused; the answer says which.
    Refusal eraseAndRelaunch();
    // Whether the erase would be refused now, and why.
    Refusal refusal() const;
    bool hasErased() const { return m_erased; }

    QString accessCode() const;
    QString refusalName() const;

signals:
    void promptChanged();

private:
    void perform();

    Services m_services;
    QQmlEngine* m_engine = nullptr;
    std::unique_ptr<QQmlEngine> m_ownEngine;
    QPointer<QQuickWindow> m_panel;
    bool m_erased = false;
};
