import QtQuick

// The Home tab's screen.
ScreenPlaceholder {
    objectName: "homeView"
    symbol: "house.fill"
    title: qsTrId("Home")
}
