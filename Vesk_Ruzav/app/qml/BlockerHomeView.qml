import QtQuick

// The Blocker tab's screen (under the shell's "Blocker" title).
ScreenPlaceholder {
    objectName: "blockerHomeView"
    symbol: "hand.raised.fill"
}
