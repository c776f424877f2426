import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The sound menu of the prayer sheets: a capsule with the speaker, the chosen sound's label and the
// up-down chevron; a click lists the sounds (`labels`, keys) with a check mark at `currentIndex`.
T.AbstractButton {
    id: root

    property var labels: []
    property int currentIndex: 0
    property bool showsSpeaker: true
    readonly property var colors: Theme.palette(root)

    signal chosen(int index)

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 12
    focusPolicy: Qt.StrongFocus
    Accessible.name: qsTrId("Sound")
    onClicked: menu.open()

    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.06)
    }

    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 6
            PrayerSettingsSymbol {
                visible: root.showsSpeaker
                Layout.preferredWidth: 15
                Layout.preferredHeight: 15
                name: "speaker.wave.2.fill"
                pointSize: 13
                weight: Font.DemiBold
                color: root.colors.primaryLabel
            }
            Text {
                objectName: "soundMenuLabel"
                text: root.currentIndex >= 0 && root.currentIndex < root.labels.length
                      ? qsTrId(root.labels[root.currentIndex]) : ""
                textFormat: Text.PlainText
                font: Theme.appFont(13, Font.DemiBold)
                color: root.colors.primaryLabel
            }
            PrayerSettingsSymbol {
                Layout.preferredWidth: 12
                Layout.preferredHeight: 12
                name: "chevron.up.chevron.down"
                pointSize: 10
                weight: Font.DemiBold
                opacity: 0.5
                color: root.colors.primaryLabel
            }
        }
    }

    PrayerSettingsMenu {
        id: menu
        x: root.width - width
        y: root.height + 4
        width: 200
        entries: root.labels.map(label => qsTrId(label))
        currentIndex: root.currentIndex
        onChosen: (index) => root.chosen(index)
    }
}
