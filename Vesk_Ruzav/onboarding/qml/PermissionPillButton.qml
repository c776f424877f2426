import QtQuick

// The green full-width call-to-action capsule of the first-run steps; `clicked()` once per click while
// enabled. `toolTip` shows on hover when not empty.
Item {
    id: root
    property string title
    property string toolTip
    signal clicked()
    implicitHeight: 52
}
