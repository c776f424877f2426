import QtQuick

// The Accessibility permission step; reports once the permission is granted and the user finished.
Item {
    objectName: "screenTimePermissionView"
    signal completed()
}
