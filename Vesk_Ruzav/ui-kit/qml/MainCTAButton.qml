import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The wide pill-shaped primary button at the foot of steps, sheets and editors. It takes the available
// width up to 650 points (plus `padding` on each side), centred.
//
//     MainCTAButton {
//         Layout.fillWidth: true
//         title: "Continue"                 // a text key, shown in the selected language
//         backgroundColor: Theme.accentGreen
//         foregroundColor: "black"
//         trailingIcon: "arrow.right"
//         onAction: viewModel.next()
//     }
Item {
    id: root

    // The text key of the title; `verbatimTitle`, when set, is shown as it is instead.
    property string title
    property var verbatimTitle: undefined
    // False: clicks are ignored and the button is drawn at half opacity.
    property bool isEnabled: true
    property color backgroundColor: Theme.palette(root).accentGreen
    // Readable on the accent in either scheme (white would fade into the dark scheme's pale accent).
    property color foregroundColor: Theme.palette(root).accentForeground
    // The horizontal margin around the whole button.
    property real padding: 0
    property string trailingIcon
    property string leadingIcon

    signal action()

    readonly property string shownTitle: verbatimTitle !== undefined && verbatimTitle !== null
                                         ? String(verbatimTitle) : qsTrId(title)
    readonly property bool glass: Theme.glassSurfaces
    readonly property real maximumPillWidth: 650

    implicitWidth: maximumPillWidth + 2 * padding
    implicitHeight: button.implicitHeight

    T.AbstractButton {
        id: button
        objectName: "mainCTAButtonPill"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.max(0, Math.min(root.maximumPillWidth, root.width - 2 * root.padding))
        height: implicitHeight
        enabled: root.isEnabled
        opacity: root.isEnabled ? 1 : 0.5
        padding: 0
        topPadding: 6
        bottomPadding: 6
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        focusPolicy: Qt.StrongFocus
        Accessible.name: root.shownTitle

        onClicked: root.action()

        contentItem: Item {
            implicitWidth: label.implicitWidth
            implicitHeight: label.implicitHeight + 16

            Row {
                id: label
                anchors.centerIn: parent
                spacing: 8

                SymbolImage {
                    visible: root.leadingIcon !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.leadingIcon
                    pointSize: 14
                    weight: Font.Bold
                    color: root.foregroundColor
                }
                Text {
                    objectName: "mainCTAButtonTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.shownTitle
                    font: Theme.appFont(17, Font.Bold)
                    color: root.foregroundColor
                }
                SymbolImage {
                    visible: root.trailingIcon !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.trailingIcon
                    pointSize: 14
                    weight: Font.Bold
                    color: root.foregroundColor
                }
            }
        }

        // Older systems: a solid capsule. Newer systems: the prominent glass button tinted with the colour.
        background: Rectangle {
            radius: height / 2
            color: root.backgroundColor
            opacity: button.pressed ? 0.85 : 1
            border.width: root.glass ? 1 : 0
            border.color: Qt.rgba(1, 1, 1, 0.35)
        }
    }
}
