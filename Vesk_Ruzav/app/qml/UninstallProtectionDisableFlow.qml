import QtQuick
import VeskRuzav.Protection

// Turning uninstall protection off.
UninstallProtectionDisableScreen {
    objectName: "uninstallProtectionDisableFlow"
}
