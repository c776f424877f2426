import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Lock
import VeskRuzav.BlockEditor
import VeskRuzav.Home

// The applications that stay allowed under the VPN and Tor guard, at the bottom of that guard's dark
// sheet: "Allowed apps" with "Add app" (the app picker card), then the hint or the chips; a tap on a chip
// removes its application. Created with no arguments over the environment the composition root installed.
//
//     VpnAllowedAppsEditor { width: parent.width }
Item {
    id: root

    property VpnAllowedAppsEditorModel viewModel: VpnAllowedAppsEditorModel {}
    // Off when the sheet around the editor shows the PIN pad of the same gate itself.
    property bool showsPinCover: true

    implicitWidth: 480
    implicitHeight: column.implicitHeight + 20

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 10

        Item {
            width: parent.width
            implicitHeight: Math.max(header.implicitHeight, addButton.implicitHeight)
            Text {
                id: header
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("Allowed apps")
                font: Theme.appFont(15, Font.Bold)
                color: "white"
            }
            MouseArea {
                id: addButton
                objectName: "vpnAddApp"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: addRow.implicitWidth
                implicitHeight: addRow.implicitHeight + 4
                cursorShape: Qt.PointingHandCursor
                Accessible.role: Accessible.Button
                Accessible.name: qsTrId("Add app")
                onClicked: pickerCover.isPresented = true
                Row {
                    id: addRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "plus"
                        pointSize: 13
                        weight: Font.DemiBold
                        color: Theme.appGreen
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTrId("Add app")
                        font: Theme.appFont(13, Font.DemiBold)
                        color: Theme.appGreen
                    }
                }
            }
        }

        Text {
            objectName: "vpnHint"
            visible: root.viewModel.isEmpty
            width: parent.width
            text: qsTrId("Apps you allow stay open while the block is on, such as a VPN you use for work.")
            wrapMode: Text.Wrap
            font: Theme.appFont(12, Font.Medium)
            color: Qt.rgba(1, 1, 1, 0.5)
        }

        Item {
            objectName: "vpnChips"
            visible: !root.viewModel.isEmpty
            width: parent.width
            height: Math.min(flow.implicitHeight, 70)
            Flickable {
                id: scroller
                anchors.fill: parent
                contentWidth: width
                contentHeight: flow.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                FlowLayout {
                    id: flow
                    objectName: "vpnFlow"
                    width: scroller.width
                    spacing: 8
                    Repeater {
                        model: root.viewModel.chips
                        delegate: GuardEditorChip {
                            required property var modelData
                            // Not drawn once wholly scrolled out (the software renderer does not clip
                            // the drawn symbols).
                            opacity: y + height > scroller.contentY && y < scroller.contentY + scroller.height ? 1 : 0
                            objectName: "vpnChip_" + modelData.bundleID
                            title: modelData.title
                            showsIcon: true
                            iconUrl: modelData.iconUrl
                            onTapped: root.viewModel.remove(modelData.bundleID)
                        }
                    }
                }
            }
            // The scroll indicator, while more chips than fit.
            Rectangle {
                visible: scroller.contentHeight > scroller.height
                anchors.right: parent.right
                y: scroller.visibleArea.yPosition * scroller.height
                width: 3
                height: scroller.visibleArea.heightRatio * scroller.height
                radius: 1.5
                color: Qt.rgba(1, 1, 1, 0.35)
            }
        }

        Text {
            objectName: "vpnMessage"
            visible: root.viewModel.message !== ""
            width: parent.width
            text: root.viewModel.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.appFont(12, Font.Medium)
            color: Qt.rgba(1, 0.62, 0.55, 1)
        }
    }

    MacCardCover {
        id: pickerCover
        objectName: "vpnPickerCover"
        size: Qt.size(720, 560)
        interactiveDismiss: true
        card: Component {
            AppPickerView { viewModel: root.viewModel.makeAppPicker() }
        }
    }

    PinGateCover {
        gate: root.showsPinCover ? root.viewModel.pinGate : null
    }
}
