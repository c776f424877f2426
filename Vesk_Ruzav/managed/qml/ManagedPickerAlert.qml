import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// A small alert over the card: a title, an optional message and one "OK" button that closes it.
//
//     ManagedPickerAlert { shown: picker.invalid; title: qsTrId("Invalid URL"); onClosed: picker.clearInvalid() }
Item {
    id: root

    property bool shown: false
    property string title
    property string message

    signal closed()

    readonly property var colors: Theme.palette(root)

    visible: shown
    z: 10

    // Clicks outside the box go nowhere.
    MouseArea {
        anchors.fill: parent
        onClicked: {}
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.25)
    }
    Rectangle {
        anchors.centerIn: parent
        width: 280
        height: box.implicitHeight + 32
        radius: 16
        color: root.colors.cardBackground

        ColumnLayout {
            id: box
            anchors.fill: parent
            anchors.margins: 16
            spacing: 10

            Text {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font: Theme.appFont(16, Font.Bold)
                color: root.colors.primaryLabel
            }
            Text {
                Layout.fillWidth: true
                visible: root.message !== ""
                text: root.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.appFont(13, Font.Medium)
                color: root.colors.secondaryLabel
            }
            T.AbstractButton {
                objectName: "managedAlertOK"
                Layout.fillWidth: true
                implicitHeight: 36
                Accessible.name: qsTrId("OK")
                onClicked: root.closed()
                background: Rectangle { radius: 10; color: Theme.appGreen }
                contentItem: Text {
                    text: qsTrId("OK")
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: Theme.appFont(14, Font.DemiBold)
                    color: "white"
                }
            }
        }
    }
}
