import QtQuick

// The Parental tab's screen.
ScreenPlaceholder {
    objectName: "parentalControlView"
    symbol: "figure.and.child.holdinghands"
    title: qsTrId("Parental")
}
