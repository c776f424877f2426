import QtQuick

// Adding habits.
ScreenPlaceholder {
    objectName: "habitAddingView"
    symbol: "checkmark.circle"
}
