import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock

// The home screen's emergency-pass card: whether the pass is available, used or running; a click opens
// the pass card. Nothing at all while the pass cannot be used on this Mac.
//
//     EmergencyPassSection { manager: theManager; tint: Theme.accentGreen }
Item {
    id: root

    property EmergencyPassManager manager: null
    property color tint: Theme.palette(root).accentGreen
    property bool showSheet: false
    readonly property int passState: manager !== null ? manager.state : EmergencyPassManager.Unavailable
    readonly property var colors: Theme.palette(root)

    implicitWidth: 320
    implicitHeight: 180

    T.AbstractButton {
        objectName: "passSectionCard"
        anchors.fill: parent
        visible: root.passState !== EmergencyPassManager.Unavailable
        onClicked: root.showSheet = true

        background: BloomCard {
            tint: root.tint
            cornerRadius: 26
            intensity: 1
            edge: BloomEdge.Bottom
        }

        contentItem: ColumnLayout {
            spacing: 10
            anchors.fill: parent
            anchors.margins: 16

            RowLayout {
                Layout.fillWidth: true
                Rectangle {
                    width: 26; height: 26; radius: 13
                    color: "transparent"
                    border.color: root.tint; border.width: 2.5
                    Text { anchors.centerIn: parent; text: "!"; font: Theme.appFont(15, Font.Black); color: root.tint }
                }
                Item { Layout.fillWidth: true }
                Rectangle {
                    objectName: "passPill"
                    radius: height / 2
                    color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.15)
                    implicitWidth: pill.implicitWidth + 18
                    implicitHeight: pill.implicitHeight + 8
                    Text {
                        id: pill
                        objectName: "passPillText"
                        anchors.centerIn: parent
                        text: root.passState === EmergencyPassManager.Active ? "⚡ " + root.manager.timeText
                              : root.manager !== null && root.manager.canClaim ? qsTrId("Available") : qsTrId("Used")
                        font: Theme.appFont(12, Font.DemiBold)
                        color: root.tint
                    }
                }
            }
            Text {
                Layout.fillWidth: true
                text: qsTrId("Emergency Pass")
                font: Theme.appFont(20, Font.Bold)
                color: root.colors.primaryLabel
            }
            Text {
                Layout.fillWidth: true
                text: qsTrId("Pause blocking for one hour in a real emergency")
                wrapMode: Text.WordWrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font: Theme.appFont(13, Font.DemiBold)
                color: root.colors.primaryLabel
                opacity: 0.6
            }
            Item { Layout.fillHeight: true }
            SymbolImage {
                Layout.alignment: Qt.AlignRight
                name: "arrow.right"
                pointSize: 16
                weight: Font.DemiBold
                color: root.tint
            }
        }
    }

    MacCardCover {
        objectName: "passSheetCover"
        isPresented: root.showSheet
        onIsPresentedChanged: root.showSheet = isPresented
        interactiveDismiss: true
        size: Qt.size(720, 560)
        card: Component {
            AppLanguageModifier {
                EmergencyPassSheet { objectName: "passSheet"; manager: root.manager }
            }
        }
    }
}
