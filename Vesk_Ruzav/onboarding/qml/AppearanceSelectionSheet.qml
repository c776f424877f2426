import QtQuick

// The appearance sheet: the system's, light or dark; `closed()` when it goes away.
Item {
    objectName: "appearanceSelectionSheet"
    signal closed()
}
