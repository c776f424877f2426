import QtQuick
import VeskRuzav.UiKit

// A one-point hairline in the primary colour at 10 % opacity, as wide as its container.
Rectangle {
    id: root
    objectName: "permissionRule"
    implicitHeight: 1
    height: 1
    color: Qt.rgba(Theme.palette(root).primaryLabel.r, Theme.palette(root).primaryLabel.g, Theme.palette(root).primaryLabel.b, 0.10)
}
