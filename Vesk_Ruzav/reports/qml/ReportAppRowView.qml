import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects as Effects
import VeskRuzav.UiKit

// One most-used application: its icon (the generic one when it has none), name, duration, a bar against
// the longest entry and its pickups.
RowLayout {
    id: row

    // {bundleIdentifier, name, icon, duration, fraction, pickups} from CombinedReportModel.
    required property var app
    readonly property var colors: Theme.palette(row)
    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    spacing: 12

    Item {
        objectName: "appIcon"
        Layout.preferredWidth: 56
        Layout.preferredHeight: 56
        Layout.alignment: Qt.AlignVCenter

        Image {
            id: icon
            objectName: "appIconImage"
            anchors.fill: parent
            visible: status === Image.Ready
            source: row.app.icon
            sourceSize: Qt.size(112, 112)
            fillMode: Image.Stretch
            asynchronous: false
            layer.enabled: row.effectsAvailable
            layer.effect: Effects.OpacityMask {
                maskSource: Rectangle { width: icon.width; height: icon.height; radius: 9 }
            }
        }
        // The generic application icon.
        Rectangle {
            objectName: "genericIcon"
            anchors.fill: parent
            visible: icon.status !== Image.Ready
            radius: 9
            gradient: Gradient {
                GradientStop { position: 0; color: "#d9dde3" }
                GradientStop { position: 1; color: "#a9b0ba" }
            }
            Rectangle {
                anchors.centerIn: parent
                width: 26; height: 26
                radius: 6
                color: "transparent"
                border.width: 2
                border.color: "white"
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                objectName: "appName"
                Layout.fillWidth: true
                text: row.app.name
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(15, Font.Medium)
                color: row.colors.primaryLabel
            }
            Text {
                objectName: "appDuration"
                text: row.app.duration
                textFormat: Text.PlainText
                font: Theme.appFont(14, Font.Normal)
                color: row.colors.secondaryLabel
            }
        }

        Item {
            objectName: "appBarTrack"
            Layout.fillWidth: true
            Layout.preferredHeight: 4
            Rectangle {
                anchors.fill: parent
                radius: 2
                color: Qt.rgba(142 / 255, 142 / 255, 147 / 255, 0.2)
            }
            Rectangle {
                objectName: "appBar"
                anchors.left: parent.left
                height: parent.height
                width: parent.width * row.app.fraction
                radius: 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(17 / 255, 153 / 255, 142 / 255, 1) }
                    GradientStop { position: 1; color: Qt.rgba(56 / 255, 239 / 255, 125 / 255, 1) }
                }
            }
        }

        Text {
            objectName: "appPickups"
            Layout.fillWidth: true
            text: qsTrId("%lld pickups").replace("%lld", Theme.count(row.app.pickups))
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: Theme.appFont(12, Font.Normal)
            color: row.colors.secondaryLabel
        }
    }
}
