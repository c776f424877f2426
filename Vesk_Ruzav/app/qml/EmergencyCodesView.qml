import QtQuick

// The parent's emergency codes.
ScreenPlaceholder {
    objectName: "emergencyCodesView"
    symbol: "lock.fill"
}
