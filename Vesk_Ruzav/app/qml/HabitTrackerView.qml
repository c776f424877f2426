import QtQuick

// The Habits tab's screen.
ScreenPlaceholder {
    objectName: "habitTrackerView"
    symbol: "checkmark.circle.fill"
    title: qsTrId("Habits")
}
