import QtQuick

// The mindful-pause screen. It draws its own header.
ScreenPlaceholder {
    objectName: "mindfulPauseHomeView"
    drawsOwnBack: true
    symbol: "leaf"
}
