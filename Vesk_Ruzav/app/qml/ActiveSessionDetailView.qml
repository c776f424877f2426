import QtQuick

// The detail of one block session. It draws its own header.
ScreenPlaceholder {
    objectName: "activeSessionDetailView"
    property string scheduleId
    drawsOwnBack: true
    symbol: "hand.raised"
}
