#pragma once

#include "backend/DeviceRole.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AccessibilityPermissionManager;

// The Accessibility step's logic, over the shared permission manager: while the step is shown it counts
// as one of the manager's watchers (so the trust is polled every second); a click asks for the trust
// (isTrusted) and, without it, opens the settings with the guide; the step ends (`completed`) as
// soon as the permission is there, at appearance or when it arrives. It never offers a way to skip.
//
// The note about data follows `role` (the screen draws its texts): a personal Mac keeps everything; a
// child's Mac reports its usage to the parent and an organisation's Mac to the organisation.
// Without an environment nothing is watched, opened or sent. GUI thread only.
class ScreenTimePermissionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasPermission READ hasPermission NOTIFY hasPermissionChanged)
    // Set by the first click; never cleared.
    Q_PROPERTY(bool didRequest READ didRequest NOTIFY didRequestChanged)
    // The Mac's role as its raw value ("personal", "family_child", "fleet"), for the note about data.
    Q_PROPERTY(QString role READ roleRawValue NOTIFY roleChanged)

public:
    struct Environment {
        AccessibilityPermissionManager* manager = nullptr;
        // The process's trust, asked for by the click: the application's asks with the system's prompt,
        // which on the desktop switches its accessibility (AT-SPI2) on when the accessibility bus is there.
        std::function<bool()> isTrusted;
        // The guide beside the Accessibility settings: open (it opens the settings too) and close.
        std::function<void()> showGuide;
        std::function<void()> closeGuide;
        // The Mac's role, and a hook that has `changed` run (while `context` lives) whenever it changes.
        std::function<DeviceRole()> role;
        std::function<void(QObject* context, std::function<void()> changed)> onRoleChange;
        // Captures a first-run event: its own properties over the funnel's common ones.
        std::function<void(const QString& event, const QVariantMap& properties)> capture;
    };

    static void setSharedEnvironment(std::optional<Environment> environment);

    explicit ScreenTimePermissionModel(QObject* parent = nullptr);
    ScreenTimePermissionModel(Environment environment, QObject* parent = nullptr);
    ~ScreenTimePermissionModel() override;

    bool hasPermission() const;
    bool didRequest() const { return m_didRequest; }
    QString roleRawValue() const;

    // The step came on screen / went away.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    // "Grant Accessibility Access" and "Show me the steps again".
    Q_INVOKABLE void requestAccess();

signals:
    void hasPermissionChanged();
    void didRequestChanged();
    void roleChanged();
    // The permission is there; the caller moves on (or not).
    void completed();

private:
    void permissionChanged();
    // The change handler: the permission there ends the step on screen.
    void permissionArrived();
    void capture(const char* event, const QVariantMap& properties = {});

    Environment m_env;
    bool m_didRequest = false;
    bool m_watching = false;
    // A click's request is running, and the permission changed during it.
    bool m_inRequest = false;
    bool m_changedInRequest = false;
    QMetaObject::Connection m_permissionConnection;
};
