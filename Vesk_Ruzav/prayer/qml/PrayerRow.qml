import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects as Effects
import VeskRuzav.UiKit

// One prayer window of today's list: a segment of the day's rail (two halves that fill as the day
// passes, with a marker where they meet), the window's title and its start time. Every value comes from
// `row` (PrayerRow::toVariant()); a tap anywhere on the row emits `tapped`.
Item {
    id: root

    property var row: ({})

    signal tapped()

    readonly property var colors: Theme.palette(root)
    readonly property bool isCurrent: row.isCurrent === true
    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    objectName: "prayerRow_" + (row.waqt || "")
    implicitHeight: Math.max(56, content.implicitHeight)
    implicitWidth: content.implicitWidth + 32

    Rectangle {
        objectName: "prayerRowHighlight"
        anchors.fill: parent
        radius: 20
        color: root.row.isPreviewed === true
               ? Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.05)
               : "transparent"
    }

    component RailHalf: Item {
        id: half
        property color topColor
        property color bottomColor
        property real fill: 0
        property bool glow: false

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(half.topColor.r, half.topColor.g, half.topColor.b, 0.18) }
                GradientStop { position: 1; color: Qt.rgba(half.bottomColor.r, half.bottomColor.g, half.bottomColor.b, 0.18) }
            }
        }
        Rectangle {
            id: filled
            width: parent.width
            height: Math.max(0, Math.min(1, half.fill)) * parent.height
            visible: height > 0
            gradient: Gradient {
                GradientStop { position: 0; color: half.topColor }
                GradientStop { position: 1; color: half.bottomColor }
            }
        }
        Effects.FastBlur {
            visible: half.glow && filled.visible
            anchors.fill: filled
            source: filled
            radius: 3
            transparentBorder: true
            opacity: 0.75
            z: -1
        }
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 20

        Item {
            id: rail
            objectName: "prayerRowRail"
            Layout.preferredWidth: 24
            Layout.fillHeight: true

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 2
                height: parent.height
                spacing: 0

                RailHalf {
                    objectName: "prayerRowUpper"
                    width: 2
                    height: parent.height / 2
                    topColor: root.row.upperTop || "transparent"
                    bottomColor: root.row.upperBottom || "transparent"
                    fill: root.row.upperFill || 0
                    glow: root.effectsAvailable
                }
                RailHalf {
                    objectName: "prayerRowLower"
                    width: 2
                    height: parent.height / 2
                    topColor: root.row.lowerTop || "transparent"
                    bottomColor: root.row.lowerBottom || "transparent"
                    fill: root.row.lowerFill || 0
                    glow: root.effectsAvailable
                }
            }

            Rectangle {
                objectName: "prayerRowMarker"
                readonly property color tone: root.row.markerColor || "transparent"
                readonly property bool started: root.row.marker === "started"
                anchors.centerIn: parent
                width: root.isCurrent ? 22 : 14
                height: width
                radius: width / 2
                color: started ? tone : root.colors.cardBackground
                border.width: root.isCurrent ? 2.5 : 2
                border.color: root.isCurrent || started ? tone : Qt.rgba(tone.r, tone.g, tone.b, 0.4)

                Rectangle {
                    visible: root.isCurrent
                    anchors.centerIn: parent
                    width: 11
                    height: 11
                    radius: 5.5
                    color: parent.tone
                }
            }
        }

        Text {
            objectName: "prayerRowTitle"
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            Layout.alignment: Qt.AlignVCenter
            textFormat: Text.PlainText
            text: root.row.title || ""
            color: root.colors.primaryLabel
            opacity: root.row.dimmed === true ? 0.45 : 1
            font: Theme.appFont(root.isCurrent ? 22 : 19, Font.DemiBold)
        }

        Item { Layout.fillWidth: true }

        RowLayout {
            Layout.alignment: Qt.AlignVCenter
            spacing: 6
            opacity: root.row.dimmed === true ? 0.45 : 1

            Text {
                objectName: "prayerRowNumber"
                Layout.alignment: Qt.AlignBaseline
                textFormat: Text.PlainText
                text: root.row.number || ""
                color: root.colors.primaryLabel
                font.family: "serif"
                font.weight: Font.Light
                font.pixelSize: root.isCurrent ? 40 : 32
            }
            Text {
                objectName: "prayerRowSuffix"
                visible: text !== ""
                Layout.alignment: Qt.AlignBaseline
                textFormat: Text.PlainText
                text: root.row.suffix || ""
                color: root.colors.primaryLabel
                font: Qt.font({ family: Theme.fontFamily, pixelSize: 12, weight: Font.Bold, letterSpacing: 1 })
            }
        }
    }

    TapHandler {
        onTapped: root.tapped()
    }
}
