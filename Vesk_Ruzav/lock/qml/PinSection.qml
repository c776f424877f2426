import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock

// The PIN settings card: a lock, an On/Off pill, the title and its line, and an arrow; a tap opens the
// setup flow (no PIN yet) or the removal pad (a PIN exists), each as a 720 by 560 card that only its
// own buttons close.
//
//     PinSection { model: homeModel.pinSection; tint: Theme.accentGreen }
T.AbstractButton {
    id: root

    property PinSectionModel model: null
    property color tint: Theme.palette(root).accentGreen
    readonly property var colors: Theme.palette(root)

    function fade(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    implicitWidth: 320
    implicitHeight: 200
    focusPolicy: Qt.NoFocus
    Accessible.name: qsTrId("Pin Code")
    onClicked: if (root.model) root.model.open()

    background: BloomCard {
        tint: root.tint
        cornerRadius: 26
        intensity: 1
        edge: BloomEdge.Bottom
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            // A closed padlock.
            Shape {
                implicitWidth: 18
                implicitHeight: 22
                ShapePath {
                    strokeColor: root.tint
                    strokeWidth: 3
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathSvg { path: "M 4.5 10 L 4.5 6.5 A 4.5 4.5 0 0 1 13.5 6.5 L 13.5 10" }
                }
                ShapePath {
                    strokeColor: "transparent"
                    fillColor: root.tint
                    PathSvg { path: "M 2 9 L 16 9 Q 18 9 18 11 L 18 20 Q 18 22 16 22 L 2 22 Q 0 22 0 20 L 0 11 Q 0 9 2 9 Z" }
                }
            }
            Item { Layout.fillWidth: true }
            Rectangle {
                objectName: "pinSectionPill"
                implicitWidth: pillRow.implicitWidth + 18
                implicitHeight: pillRow.implicitHeight + 8
                radius: height / 2
                color: root.fade(root.tint, 0.15)
                RowLayout {
                    id: pillRow
                    anchors.centerIn: parent
                    spacing: 6
                    // A lightning bolt.
                    Shape {
                        visible: root.model !== null && root.model.isPinSet
                        implicitWidth: 8
                        implicitHeight: 11
                        ShapePath {
                            strokeColor: "transparent"
                            fillColor: root.tint
                            PathSvg { path: "M 5 0 L 0 6.5 L 3.5 6.5 L 2.5 11 L 8 4.5 L 4.5 4.5 Z" }
                        }
                    }
                    Text {
                        objectName: "pinSectionStatus"
                        text: root.model !== null && root.model.isPinSet ? qsTrId("On") : qsTrId("Off")
                        font: Theme.appFont(12, Font.DemiBold)
                        color: root.tint
                        maximumLineCount: 1
                    }
                }
            }
        }
        Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: qsTrId("Pin Code")
                font: Theme.appFont(20, Font.Bold)
                color: root.colors.primaryLabel
            }
            Text {
                Layout.fillWidth: true
                text: qsTrId("Require a PIN to access Vesk Redav and change settings")
                font: Theme.appFont(13, Font.DemiBold)
                color: root.fade(root.colors.primaryLabel, 0.6)
                wrapMode: Text.WordWrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
        Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
            SymbolImage {
                name: Theme.availableSymbolName("arrow.forward", ["arrow.right"])
                pointSize: 14
                weight: Font.Bold
                color: root.tint
            }
        }
    }
    padding: 16

    MacCardCover {
        objectName: "pinSetupCover"
        isPresented: root.model !== null && root.model.showSetup
        interactiveDismiss: false
        size: Qt.size(720, 560)
        onDismiss: if (root.model) root.model.showSetup = false
        card: Component {
            AppLanguageModifier {
                PinSetupFlowView {
                    objectName: "pinSetupFlow"
                    flow: root.model ? root.model.setupFlow : null
                }
            }
        }
    }

    PinGateCover {
        objectName: "pinRemoveCover"
        gate: root.model ? root.model.removalGate : null
        mode: "remove"
    }
}
