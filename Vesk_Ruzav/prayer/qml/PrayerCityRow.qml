import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// One city of the search: its name over its country and, while it is the city picked in this sheet,
// the green check mark; tinted and outlined in appGreen while picked.
T.AbstractButton {
    id: root

    property string cityName
    property string countryName
    property bool selected: false
    readonly property var colors: Theme.palette(root)

    implicitHeight: labels.implicitHeight + 20
    focusPolicy: Qt.StrongFocus
    Accessible.name: cityName + ", " + countryName

    background: GlassCard {
        radius: height / 2
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: root.selected ? Qt.rgba(52 / 255, 199 / 255, 89 / 255, 0.2) : "transparent"
            border.width: 1
            border.color: root.selected ? Theme.appGreen : "transparent"
        }
    }

    contentItem: RowLayout {
        spacing: 12
        ColumnLayout {
            id: labels
            Layout.fillWidth: true
            Layout.leftMargin: 16
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.cityName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(15, Font.DemiBold)
                color: root.colors.primaryLabel
            }
            Text {
                Layout.fillWidth: true
                text: root.countryName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(12, Font.Medium)
                color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.5)
            }
        }
        PrayerSettingsSymbol {
            objectName: "prayerCityCheck"
            Layout.rightMargin: 16
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            visible: root.selected
            name: "checkmark.circle.fill"
            pointSize: 20
            color: Theme.appGreen
            knockoutColor: "white"
        }
    }
}
