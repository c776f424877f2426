import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The settings column of the location screen's card: the sharing switch and, while sharing is on, how
// often the phone reads its location. The switch shows what the device says; turning it off asks the
// model, which asks the PIN first, so a cancelled PIN leaves it on.
ColumnLayout {
    id: root

    property var model: null
    readonly property var colors: Theme.palette(root)
    readonly property bool on: model !== null && model.sharing

    spacing: 12

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "locationShareTitle"
                Layout.fillWidth: true
                text: qsTrId("Share location")
                color: root.colors.primaryLabel
                font.pixelSize: 16
                font.weight: Font.Bold
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "locationShareSubtitle"
                Layout.fillWidth: true
                text: root.on ? qsTrId("Kept for 7 days") : qsTrId("Off: the device does not read its location")
                color: root.colors.secondaryLabel
                font.pixelSize: 13
                font.weight: Font.Medium
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
            }
        }
        T.Switch {
            id: toggle
            objectName: "locationShareSwitch"
            checkable: false
            checked: root.on
            implicitWidth: 42
            implicitHeight: 24
            focusPolicy: Qt.StrongFocus
            Accessible.name: qsTrId("Share location")
            onClicked: root.model.setSharing(!root.on)
            indicator: Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: toggle.checked ? Theme.appGreen : Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                                                 root.colors.primaryLabel.b, 0.16)
                Rectangle {
                    width: parent.height - 4
                    height: width
                    radius: width / 2
                    y: 2
                    x: toggle.checked === !toggle.mirrored ? parent.width - width - 2 : 2
                    color: "white"
                }
            }
        }
    }

    ColumnLayout {
        objectName: "locationEveryBlock"
        visible: root.on
        Layout.fillWidth: true
        spacing: 6
        Text {
            text: qsTrId("Check every")
            color: root.colors.secondaryLabel
            font.pixelSize: 13
            font.weight: Font.Medium
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: root.model ? root.model.intervalChoices : []
                delegate: T.Button {
                    id: choice
                    required property var modelData
                    required property int index
                    readonly property bool chosen: root.model !== null && root.model.every === modelData.minutes
                    objectName: "locationEvery" + index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: label.implicitHeight + 18
                    onClicked: root.model.selectInterval(modelData.minutes)
                    contentItem: Text {
                        id: label
                        text: choice.modelData.label
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: choice.chosen ? "white" : root.colors.primaryLabel
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                    background: Rectangle {
                        radius: 14
                        color: choice.chosen ? Theme.appGreen
                                             : Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                                       root.colors.primaryLabel.b, 0.08)
                    }
                }
            }
        }
    }
}
