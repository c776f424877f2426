import QtQuick

// The time limits.
ScreenPlaceholder {
    objectName: "blockerView"
    symbol: "hand.raised"
}
