import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// One protection level to choose: its name with an information button, its one-line description and
// the selection mark. A click anywhere but the information button emits `tapped`.
T.AbstractButton {
    id: root

    // The level's raw value (its name's text key) and its description's text key.
    property string level
    property string description
    property bool isSelected: false
    signal infoTapped()

    readonly property var colors: Theme.palette(root)

    implicitWidth: content.implicitWidth + 32
    implicitHeight: content.implicitHeight + 24
    focusPolicy: Qt.NoFocus
    Accessible.name: qsTrId(level)

    background: Rectangle {
        radius: 20
        color: root.colors.ultraThinMaterial
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.2)
    }

    contentItem: Item {
        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 12
            anchors.bottomMargin: 12
            spacing: 0

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                RowLayout {
                    spacing: 4
                    Text {
                        objectName: "optionName"
                        text: qsTrId(root.level)
                        font: Theme.appFont(15, Font.Bold)
                        color: "white"
                    }
                    T.AbstractButton {
                        objectName: "optionInfo"
                        implicitWidth: 22
                        implicitHeight: 22
                        focusPolicy: Qt.NoFocus
                        Accessible.name: qsTrId("Protection Features")
                        onClicked: root.infoTapped()
                        contentItem: DrawnSymbol {
                            name: "info.circle"
                            pointSize: 13
                            weight: Font.DemiBold
                            color: Qt.rgba(1, 1, 1, 0.6)
                        }
                    }
                }
                Text {
                    objectName: "optionDescription"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    text: qsTrId(root.description)
                    font: Theme.appFont(13, Font.Medium)
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
            DrawnSymbol {
                objectName: "optionMark"
                Layout.alignment: Qt.AlignVCenter
                name: root.isSelected ? "checkmark.circle.fill" : "circle"
                pointSize: 20
                weight: Font.Medium
                color: root.isSelected ? root.colors.accentGreen : Qt.rgba(1, 1, 1, 0.3)
            }
        }
    }
}
