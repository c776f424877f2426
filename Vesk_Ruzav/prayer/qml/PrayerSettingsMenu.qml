import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The pickers of the prayer sheets: a list of `entries` (texts shown as given) with a check mark at
// `currentIndex`; a choice is reported by `chosen` and closes the list.
T.Popup {
    id: root

    property var entries: []
    property int currentIndex: -1
    readonly property var colors: Theme.palette(root.parent)

    signal chosen(int index)

    padding: 6
    // Kept inside the window.
    margins: 8
    modal: false
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    implicitHeight: Math.min(list.contentHeight + 12, 360)

    background: Rectangle {
        radius: 12
        color: root.colors.raisedBackground
        border.color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.12)
    }

    contentItem: ListView {
        id: list
        clip: true
        model: root.entries
        boundsBehavior: Flickable.StopAtBounds
        delegate: T.AbstractButton {
            id: entry
            required property int index
            required property string modelData
            objectName: "menuEntry" + index
            width: ListView.view.width
            implicitHeight: 30
            onClicked: {
                root.close()
                root.chosen(index)
            }
            background: Rectangle {
                radius: 8
                color: entry.hovered ? Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                               root.colors.primaryLabel.b, 0.08) : "transparent"
            }
            contentItem: RowLayout {
                spacing: 6
                PrayerSettingsSymbol {
                    Layout.leftMargin: 6
                    Layout.preferredWidth: 14
                    Layout.preferredHeight: 14
                    opacity: entry.index === root.currentIndex ? 1 : 0
                    name: "checkmark"
                    pointSize: 12
                    weight: Font.Bold
                    color: root.colors.primaryLabel
                }
                Text {
                    Layout.fillWidth: true
                    Layout.rightMargin: 10
                    text: entry.modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.appFont(14, Font.Medium)
                    color: root.colors.primaryLabel
                }
            }
        }
    }
}
