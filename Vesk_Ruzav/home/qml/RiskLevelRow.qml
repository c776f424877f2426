import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// One risky-word level of the toggle sheet: a radio mark, the title with its badge and lock, and the
// detail (the lock caption while locked). A tap selects it unless it is already selected or locked.
T.AbstractButton {
    id: root

    property string title
    property string badge
    property string detail
    property bool isSelected: false
    property bool isLocked: false
    property string lockCaption: ""
    signal selectRequested()

    focusPolicy: Qt.NoFocus
    padding: 16
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    Accessible.role: Accessible.RadioButton
    Accessible.checked: isSelected
    Accessible.name: qsTrId(title)
    onClicked: if (!isSelected && !isLocked) root.selectRequested()

    background: Rectangle {
        radius: 20
        color: Qt.rgba(1, 1, 1, 0.08)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, root.isSelected ? 0.6 : 0.2)
    }

    contentItem: RowLayout {
        spacing: 12

        Item {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 18
            implicitHeight: 18
            Rectangle {
                anchors.fill: parent
                radius: 9
                color: "transparent"
                border.width: 2
                border.color: root.isSelected ? Theme.appGreen : Qt.rgba(0.5, 0.5, 0.5, 0.5)
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: 4.5
                radius: width / 2
                color: Theme.appGreen
                opacity: root.isSelected ? 1 : 0
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2
            RowLayout {
                spacing: 6
                Text {
                    text: qsTrId(root.title)
                    textFormat: Text.PlainText
                    font: Theme.appFont(15, Font.Bold)
                    color: "white"
                }
                Rectangle {
                    visible: root.badge !== ""
                    implicitWidth: badgeText.implicitWidth + 14
                    implicitHeight: badgeText.implicitHeight + 4
                    radius: 6
                    color: Qt.rgba(0.61, 0.89, 0.73, 0.16)
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: root.badge !== "" ? qsTrId(root.badge) : ""
                        textFormat: Text.PlainText
                        font: Theme.appFont(11, Font.DemiBold)
                        color: Qt.rgba(0.65, 0.91, 0.76, 1)
                    }
                }
                RuzavSymbol {
                    visible: root.isLocked
                    name: "lock.fill"
                    pointSize: 11
                    weight: Font.DemiBold
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
            Text {
                Layout.fillWidth: true
                text: root.isLocked ? qsTrId(root.lockCaption) : qsTrId(root.detail)
                textFormat: Text.PlainText
                font: Theme.appFont(13, root.isLocked ? Font.Medium : Font.Normal)
                color: Qt.rgba(1, 1, 1, 0.6)
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
            }
        }

        Item { Layout.minimumWidth: 8; Layout.fillWidth: false }
    }
}
