import QtQuick

// The uninstall-protection step; reports once protection is on and healthy.
Item {
    objectName: "uninstallProtectionPermissionView"
    signal completed()
}
