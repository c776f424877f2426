import QtQuick

// The notification permission step; without requiresSetup it may be postponed ("Not now").
Item {
    objectName: "notificationPermissionView"
    property bool requiresSetup: false
    signal completed()
}
