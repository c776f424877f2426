import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// The settings sheet's row style: a symbol filled with the accent gradient in a 28 by 28 frame, then
// the row's content, on a glass capsule; 16 points of horizontal and 12 of vertical padding. Clicks
// anywhere in the row report `clicked` when `clickable`.
GlassCard {
    id: root

    property string icon
    property bool clickable: false
    default property alias content: contentRow.data
    readonly property var colors: Theme.palette(root)

    signal clicked()

    radius: height / 2
    implicitHeight: Math.max(52, row.implicitHeight + 24)

    MouseArea {
        anchors.fill: parent
        enabled: root.clickable
        cursorShape: root.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.clicked()
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        AccentGradientFill {
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            PrayerSettingsSymbol {
                width: 28
                height: 28
                name: root.icon
                pointSize: 16
                weight: Font.DemiBold
                color: Theme.accentGreen
            }
        }
        RowLayout {
            id: contentRow
            Layout.fillWidth: true
            spacing: 8
        }
    }
}
