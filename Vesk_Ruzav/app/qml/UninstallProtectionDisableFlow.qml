import QtQuick

// Turning uninstall protection off.
ScreenPlaceholder {
    objectName: "uninstallProtectionDisableFlow"
    symbol: "shield"
}
