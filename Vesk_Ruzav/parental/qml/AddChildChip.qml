import QtQuick
import QtQuick.Shapes
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The "Add Child" chip at the head of the device row: a child's picture in a 60-point circle with a plus
// badge at its bottom trailing corner, over the words "Add Child". The whole chip is one button.
T.AbstractButton {
    id: root

    readonly property var colors: Theme.palette(root)

    focusPolicy: Qt.NoFocus
    padding: 0
    implicitWidth: Math.max(picture.width, caption.implicitWidth)
    implicitHeight: picture.height + 8 + caption.implicitHeight
    Accessible.name: qsTrId("Add Child")

    contentItem: Item {
        Item {
            id: picture
            objectName: "addChildPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 60
            height: 60

            // A child's head and shoulders on a soft green disc, drawn in a 64 by 64 box and cut to the
            // circle.
            Shape {
                width: 64
                height: 64
                scale: 60 / 64
                transformOrigin: Item.TopLeft
                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: LinearGradient {
                        x1: 0; y1: 0; x2: 64; y2: 64
                        GradientStop { position: 0; color: "#BFF0CF" }
                        GradientStop { position: 1; color: "#8FD9C9" }
                    }
                    PathSvg { path: "M 32 0 A 32 32 0 1 0 32.01 0 Z" }
                }
                ShapePath {
                    // Shoulders and shirt, inside the disc.
                    strokeColor: "transparent"
                    fillColor: "#2FA866"
                    PathSvg { path: "M 11 57 C 13 47 21 42 32 42 C 43 42 51 47 53 57 C 47 61.5 40 64 32 64 C 24 64 17 61.5 11 57 Z" }
                }
                ShapePath {
                    // Neck.
                    strokeColor: "transparent"
                    fillColor: "#F2C29B"
                    PathSvg { path: "M 28 36 L 36 36 L 36 44 Q 32 46.5 28 44 Z" }
                }
                ShapePath {
                    // Face.
                    strokeColor: "transparent"
                    fillColor: "#F8D3B0"
                    PathSvg { path: "M 32 15 A 12 13 0 1 0 32.01 15 Z" }
                }
                ShapePath {
                    // Hair, with a fringe.
                    strokeColor: "transparent"
                    fillColor: "#6B4A2E"
                    PathSvg { path: "M 19.6 27 C 19 18 24 13 32 13 C 40 13 45 18 44.4 27 C 42 22.5 38 21 35 20 C 33 23 27 24.5 19.6 27 Z" }
                }
                ShapePath {
                    // Eyes and smile.
                    strokeColor: "#5A3E28"
                    strokeWidth: 1.8
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathSvg { path: "M 27.5 28.5 L 27.5 29.5 M 36.5 28.5 L 36.5 29.5 M 28.5 33.5 Q 32 36.5 35.5 33.5" }
                }
            }

            // The badge: "plus" on the card colour, pushed 10 points past the trailing edge.
            Rectangle {
                objectName: "addChildBadge"
                width: 28
                height: 28
                radius: 14
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                anchors.rightMargin: -10
                color: root.colors.cardBackground
                SymbolImage {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    name: "plus"
                    pointSize: 16
                    weight: Font.DemiBold
                    color: root.colors.primaryLabel
                }
            }
        }

        Text {
            id: caption
            objectName: "addChildCaption"
            anchors.top: picture.bottom
            anchors.topMargin: 8
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTrId("Add Child")
            font: Theme.appFont(13, Font.DemiBold)
            color: root.colors.primaryLabel
        }
    }
}
