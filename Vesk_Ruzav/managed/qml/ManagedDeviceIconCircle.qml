import QtQuick
import VeskRuzav.UiKit

// A symbol of the managed device screen on a round glass surface: the symbol at 40 % of the circle's
// diameter, semibold.
GlassCircle {
    id: root

    property string name
    property real size: 40

    implicitWidth: size
    implicitHeight: size

    ManagedDeviceSymbol {
        anchors.centerIn: parent
        width: root.size * 0.48
        height: root.size * 0.48
        name: root.name
        pointSize: root.size * 0.4
        weight: Font.DemiBold
    }
}
