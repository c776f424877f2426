import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Websites
import VeskRuzav.Managed

// The items of a rule as a short row: the first three icons, each overlapping the one before by a fifth
// of an edge and ringed in the screen's background, then "+N" for the N items more.
//
//     ManagedIconStack { values: rule.items; apps: true; size: 26 }
Row {
    id: root

    // Bundle identifiers (apps) or domains (websites).
    property var values: []
    property bool apps: true
    property real size: 26

    readonly property var colors: Theme.palette(root)

    spacing: 6

    Row {
        id: icons
        objectName: "managedIconStackIcons"
        anchors.verticalCenter: parent.verticalCenter
        spacing: -0.2 * root.size

        Repeater {
            model: ManagedViewHelpers.stackValues(root.values)
            delegate: Item {
                required property string modelData
                objectName: "managedIconStackIcon"
                width: root.size
                height: root.size

                Loader {
                    anchors.fill: parent
                    sourceComponent: root.apps ? appIcon : siteIcon
                }
                Component {
                    id: appIcon
                    AppIcon { bundleId: modelData; size: root.size }
                }
                Component {
                    id: siteIcon
                    SiteFavicon { domain: modelData; size: root.size }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: root.size * 0.25
                    color: "transparent"
                    border.width: 2
                    border.color: root.colors.appBackground
                }
            }
        }
    }

    Rectangle {
        objectName: "managedIconStackMore"
        anchors.verticalCenter: parent.verticalCenter
        visible: moreText.text !== ""
        width: moreText.implicitWidth + 0.6 * root.size
        height: root.size
        radius: height / 2
        color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.08)

        Text {
            id: moreText
            objectName: "managedIconStackMoreText"
            anchors.centerIn: parent
            text: Theme.localeDigits(ManagedViewHelpers.moreCount(root.values.length))
            textFormat: Text.PlainText
            font: Theme.appFont(root.size * 0.4, Font.Bold)
            color: root.colors.primaryLabel
        }
    }
}
