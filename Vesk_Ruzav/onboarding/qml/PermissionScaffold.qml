import QtQuick
import QtQuick.Controls
import VeskRuzav.UiKit

// The page of the permission steps: a large serif title, a subtitle, numbered instructions and notes side
// by side in a scrolling page on the window's colour, over a footer bar that stays at the bottom.
//
//     PermissionScaffold {
//         title: qsTrId("…"); subtitle: qsTrId("…")
//         steps: [{number: "01", title: qsTrId("…"), detail: qsTrId("…")}]
//         notes: [{label: qsTrId("Sends"), tint: Theme.appGreen, body: qsTrId("…")}]
//         PermissionPillButton { width: parent.width; title: qsTrId("…"); onClicked: … }   // the footer
//     }
//
// The footer's items are laid out top to bottom, 12 apart, centred, in a column as wide as the footer.
Rectangle {
    id: root
    objectName: "permissionScaffold"

    property string title
    property string subtitle
    // [{number, title, detail}], in order.
    property var steps: []
    // [{label, tint, body}], in order.
    property var notes: []
    // The horizontal inset of the page and of the footer.
    property real gutter: 56
    default property alias footer: footerColumn.data

    readonly property var colors: Theme.palette(root)
    function faded(c, alpha) { return Qt.rgba(c.r, c.g, c.b, alpha) }
    function serif(size, weight) {
        return Qt.font({family: "serif", pixelSize: size, weight: weight === undefined ? Font.Normal : weight})
    }

    color: colors.appBackground

    Flickable {
        id: page
        objectName: "permissionPage"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: footerBar.top
        contentWidth: width
        contentHeight: pageColumn.implicitHeight + 44 + 28
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: pageColumn
            x: root.gutter
            y: 44
            width: page.width - 2 * root.gutter
            spacing: 0

            // The title block.
            Column {
                width: parent.width
                spacing: 14

                Text {
                    objectName: "permissionTitle"
                    width: parent.width
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    text: root.title
                    font: root.serif(38, Font.DemiBold)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.ceil(fontMetricsTitle.lineSpacing) + 2
                    color: root.colors.primaryLabel
                    FontMetrics { id: fontMetricsTitle; font: root.serif(38, Font.DemiBold) }
                }

                Text {
                    objectName: "permissionSubtitle"
                    width: parent.width
                    visible: text.length > 0
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    text: root.subtitle
                    font: Theme.appFont(15)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.ceil(fontMetricsSubtitle.lineSpacing) + 3
                    color: root.faded(root.colors.primaryLabel, 0.55)
                    FontMetrics { id: fontMetricsSubtitle; font: Theme.appFont(15) }
                }
            }

            Item { width: 1; height: 30 }

            // The numbered instructions.
            Column {
                objectName: "permissionSteps"
                width: parent.width

                Repeater {
                    model: root.steps
                    delegate: Item {
                        required property var modelData
                        width: parent.width
                        implicitHeight: stepRow.implicitHeight + 32
                        height: implicitHeight

                        Row {
                            id: stepRow
                            y: 16
                            width: parent.width
                            spacing: 22

                            Text {
                                width: 40
                                horizontalAlignment: Text.AlignLeft
                                text: modelData.number
                                textFormat: Text.PlainText
                                font: root.serif(30)
                                color: Theme.appGreen
                            }

                            Column {
                                width: parent.width - 40 - 22
                                spacing: 3

                                Text {
                                    width: parent.width
                                    wrapMode: Text.Wrap
                                    horizontalAlignment: Text.AlignLeft
                                    text: modelData.title
                                    font: Theme.appFont(15, Font.Bold)
                                    color: root.colors.primaryLabel
                                }

                                Text {
                                    width: parent.width
                                    wrapMode: Text.Wrap
                                    horizontalAlignment: Text.AlignLeft
                                    text: modelData.detail
                                    font: Theme.appFont(14)
                                    color: root.faded(root.colors.primaryLabel, 0.45)
                                }
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: 26 }

            // The notes, side by side, each as wide as the row lets it grow, all starting at its top.
            Row {
                id: notesRow
                objectName: "permissionNotes"
                width: parent.width
                spacing: 26
                readonly property real columnWidth: root.notes.length > 0
                    ? (width - spacing * (root.notes.length - 1)) / root.notes.length : 0

                Repeater {
                    model: root.notes
                    delegate: Column {
                        required property var modelData
                        width: notesRow.columnWidth
                        spacing: 8

                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            text: String(modelData.label).toLocaleUpperCase(Qt.locale())
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            font.weight: Font.Bold
                            font.letterSpacing: 1.4
                            color: modelData.tint
                        }

                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                            text: modelData.body
                            font: Theme.appFont(14)
                            lineHeightMode: Text.FixedHeight
                            lineHeight: Math.ceil(fontMetricsNote.lineSpacing) + 2
                            color: root.faded(root.colors.primaryLabel, 0.55)
                            FontMetrics { id: fontMetricsNote; font: Theme.appFont(14) }
                        }
                    }
                }
            }
        }
    }

    // The footer bar: always visible, on the page-under colour, a hairline on top.
    Rectangle {
        id: footerBar
        objectName: "permissionFooter"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: footerPad.implicitHeight + 1
        color: root.colors.cardBackground

        PermissionRule {
            id: rule
            anchors.top: parent.top
            width: parent.width
        }

        BottomPaddingWhenNoSafeArea {
            id: footerPad
            anchors.top: rule.bottom
            x: root.gutter
            width: parent.width - 2 * root.gutter
            padding: 16

            Item {
                width: parent.width
                implicitWidth: footerColumn.implicitWidth
                implicitHeight: footerColumn.implicitHeight + 22 + 20

                Column {
                    id: footerColumn
                    y: 22
                    width: parent.width
                    spacing: 12
                }
            }
        }
    }
}
