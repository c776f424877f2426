import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The PIN keypad: 1 2 3 / 4 5 6 / 7 8 9 / blank 0 delete, three columns 24 points apart and rows 18
// apart, in that order in every language. Digits are 70-point circles; the delete key sits in a
// 78-point cell.
Item {
    id: root

    signal digit(int value)
    signal backspace()

    readonly property var colors: Theme.palette(root)

    function fade(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    implicitWidth: grid.implicitWidth + 128
    implicitHeight: grid.implicitHeight

    // Keypads keep their order in right-to-left languages.
    GridLayout {
        id: grid
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        anchors.horizontalCenter: parent.horizontalCenter
        columns: 3
        columnSpacing: 24
        rowSpacing: 18

        Repeater {
            model: [1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 0, -2]

            Item {
                id: cell
                required property var modelData
                Layout.preferredWidth: 78
                Layout.preferredHeight: 78

                T.AbstractButton {
                    objectName: cell.modelData >= 0 ? "pinKey" + cell.modelData : cell.modelData === -2 ? "pinKeyDelete" : ""
                    visible: cell.modelData !== -1
                    anchors.centerIn: parent
                    width: cell.modelData >= 0 ? 70 : 78
                    height: width
                    focusPolicy: Qt.NoFocus
                    Accessible.name: cell.modelData >= 0 ? String(cell.modelData) : qsTrId("Delete")
                    containmentMask: QtObject {
                        function contains(point: point): bool {
                            const r = 35
                            const dx = point.x - 35
                            const dy = point.y - 35
                            return dx * dx + dy * dy <= r * r
                        }
                    }
                    onClicked: {
                        if (cell.modelData >= 0)
                            root.digit(cell.modelData)
                        else
                            root.backspace()
                    }

                    background: Rectangle {
                        visible: cell.modelData >= 0
                        radius: width / 2
                        color: parent.pressed ? root.fade(root.colors.primaryLabel, 0.12) : "transparent"
                        border.width: 1
                        border.color: root.fade(root.colors.primaryLabel, 0.65)
                    }
                    contentItem: Item {
                        Text {
                            visible: cell.modelData >= 0
                            anchors.centerIn: parent
                            text: Number(Math.max(0, cell.modelData)).toLocaleString(Qt.locale(LanguageManager.languageCode), "f", 0)
                            font: Theme.appFont(34, Font.Light)
                            color: root.colors.primaryLabel
                        }
                        // A key outline pointing back, with a cross in it.
                        Shape {
                            visible: cell.modelData === -2
                            anchors.centerIn: parent
                            width: 28
                            height: 20
                            ShapePath {
                                strokeColor: root.colors.primaryLabel
                                strokeWidth: 1.6
                                fillColor: "transparent"
                                joinStyle: ShapePath.RoundJoin
                                capStyle: ShapePath.RoundCap
                                PathSvg {
                                    path: "M 9 1 L 26 1 Q 27 1 27 2 L 27 18 Q 27 19 26 19 L 9 19 L 1 10 Z M 13 6 L 21 14 M 21 6 L 13 14"
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
