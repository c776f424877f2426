import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The title bar above every pushed screen, with the screen's content below it:
//
//     MacScreenTitle {
//         anchors.fill: parent
//         title: qsTrId("Habits")
//         showsBack: true
//         accessory: Component { GlassCapsule { ... } }
//         ScreenContent { anchors.fill: parent }
//     }
//
// The bar: the back button (when `showsBack`; also Ctrl+[), the title in full, and the accessory at the
// trailing end. The back button runs `backAction` when one is set, otherwise the system dismiss of the
// place the screen is shown in (the navigation stack pops it). The navigation stack reads
// `hidesSystemBackButton` and `navigationTitle`.
Item {
    id: root

    property string title
    property bool showsBack: false
    // A function run by the back button instead of the system dismiss.
    property var backAction: null
    property Component accessory: null
    default property alias content: body.data

    readonly property bool hidesSystemBackButton: showsBack
    readonly property string navigationTitle: ""
    readonly property real barHeight: 32
    readonly property var colors: Theme.palette(root)
    readonly property Item contentItem: body.children.length > 0 ? body.children[0] : null

    function goBack() {
        if (typeof backAction === "function")
            backAction()
        else
            MacCardEnvironment.dismiss()
    }

    implicitWidth: Math.max(bar.implicitWidth + 40, contentItem ? contentItem.implicitWidth : 0)
    implicitHeight: barHeight + 8 + (contentItem ? contentItem.implicitHeight : 0)

    RowLayout {
        id: bar
        objectName: "screenTitleBar"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        height: root.barHeight
        spacing: 10

        T.AbstractButton {
            id: back
            objectName: "screenTitleBack"
            visible: root.showsBack
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            Layout.alignment: Qt.AlignVCenter
            focusPolicy: Qt.NoFocus
            Accessible.name: qsTrId("Back")
            containmentMask: QtObject {
                function contains(point: point): bool {
                    const dx = point.x - back.width / 2
                    const dy = point.y - back.height / 2
                    return dx * dx + dy * dy <= back.width * back.width / 4
                }
            }
            onClicked: root.goBack()

            background: GlassCircle {}
            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    name: "chevron.left"
                    pointSize: 15
                    weight: Font.DemiBold
                    color: root.colors.primaryLabel
                }
            }
        }

        Text {
            objectName: "screenTitleText"
            text: root.title
            // Titles may come from data (a guarded site's name).
            textFormat: Text.PlainText
            font: Theme.appFont(22, Font.Bold)
            color: root.colors.primaryLabel
            elide: Text.ElideNone
            wrapMode: Text.NoWrap
            Layout.minimumWidth: implicitWidth
            Layout.preferredWidth: implicitWidth
            Layout.alignment: Qt.AlignVCenter
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
        }

        Loader {
            objectName: "screenTitleAccessory"
            sourceComponent: root.accessory
            Layout.alignment: Qt.AlignVCenter
        }
    }

    Item {
        id: body
        anchors.top: parent.top
        anchors.topMargin: root.barHeight + 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    Shortcut {
        sequence: "Ctrl+["
        enabled: root.showsBack && root.visible
        onActivated: root.goBack()
    }
}
