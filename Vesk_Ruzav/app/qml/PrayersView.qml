import QtQuick

// The Prayers tab's screen.
ScreenPlaceholder {
    objectName: "prayersView"
    symbol: "moon.stars.fill"
    title: qsTrId("Prayers")
}
