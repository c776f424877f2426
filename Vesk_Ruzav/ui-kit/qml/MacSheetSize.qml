import QtQuick
import VeskRuzav.UiKit

// The root of a dialog that may show as a card or as a sheet: in a card it fills the card's panel (the
// card's size decides); anywhere else it is 800 by 700 points, centred.
Item {
    id: root

    default property alias content: holder.data
    readonly property bool inCard: MacCardEnvironment.isInCard

    implicitWidth: inCard ? 0 : 800
    implicitHeight: inCard ? 0 : 700

    Item {
        id: holder
        objectName: "sheetSizeFrame"
        anchors.centerIn: parent
        width: root.inCard ? root.width : 800
        height: root.inCard ? root.height : 700
    }
}
