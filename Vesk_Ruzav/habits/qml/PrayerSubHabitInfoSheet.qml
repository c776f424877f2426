import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Habits

// The explanation of one prayer sub-habit: the hadiths on praying in the masjid, the adhkar after the
// prayer with their counts, or Ayatul Kursi with its translation and a hadith. Arabic texts read right
// to left, each with its English meaning. Read-only; "Done" closes it (`closed`).
//
//     PrayerSubHabitInfoSheet { subHabitType: "prayed_adhkar"; onClosed: cover.close() }
Rectangle {
    id: root

    // The sub-habit's raw value.
    property alias subHabitType: info.subHabitType

    signal closed()

    readonly property var colors: Theme.palette(root)

    color: colors.appBackground
    implicitWidth: 800
    implicitHeight: 700

    PrayerSubHabitInfoModel {
        id: info
    }

    Component.onCompleted: info.opened()

    // The title bar: the sub-habit's title and "Done".
    Item {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 52

        Text {
            objectName: "subHabitInfoTitle"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * (doneButton.width + 24))
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: info.title
            font: Theme.appFont(15, Font.Bold)
            color: root.colors.primaryLabel
        }
        T.AbstractButton {
            id: doneButton
            objectName: "subHabitInfoDone"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: doneText.implicitWidth + 24
            implicitHeight: 30
            focusPolicy: Qt.NoFocus
            onClicked: {
                info.done()
                root.closed()
            }
            background: TextButtonGlassEffect {}
            contentItem: Item {
                Text {
                    id: doneText
                    anchors.centerIn: parent
                    text: qsTrId("Done")
                    font: Theme.appFont(14, Font.DemiBold)
                    color: root.colors.primaryLabel
                }
            }
        }
    }

    Flickable {
        id: scroll
        objectName: "subHabitInfoScroll"
        anchors.fill: parent
        anchors.topMargin: bar.height
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 20 + 52
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: 20
            y: 20
            width: scroll.width - 40
            spacing: 16

            Repeater {
                objectName: "subHabitInfoCards"
                model: info.cards

                GlassCard {
                    id: card
                    required property var modelData
                    required property int index
                    objectName: "subHabitInfoCard" + index + "_" + modelData.kind
                    Layout.fillWidth: true
                    implicitHeight: body.implicitHeight + 2 * pad
                    readonly property real pad: modelData.kind === "verse" ? 20 : 16

                    ColumnLayout {
                        id: body
                        x: card.pad
                        y: card.pad
                        width: card.width - 2 * card.pad
                        spacing: card.modelData.kind === "verse" ? 12 : (card.modelData.kind === "hadith" ? 10 : 8)

                        // The verse's opening.
                        Text {
                            visible: card.modelData.kind === "verse"
                            Layout.fillWidth: true
                            text: card.modelData.opening !== undefined ? card.modelData.opening : ""
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            font: Theme.appFont(20)
                            color: root.colors.primaryLabel
                        }
                        // The Arabic wording: right to left inside its full-width frame.
                        Text {
                            objectName: card.objectName + "Arabic"
                            visible: card.modelData.kind !== "translation"
                            Layout.fillWidth: true
                            text: card.modelData.arabic !== undefined ? card.modelData.arabic : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            LayoutMirroring.enabled: false
                            horizontalAlignment: card.modelData.kind === "verse" ? Text.AlignHCenter : Text.AlignRight
                            lineHeightMode: Text.FixedHeight
                            lineHeight: font.pixelSize * 1.35 + (card.modelData.kind === "verse" ? 10 : 6)
                            font: Theme.appFont(card.modelData.kind === "verse" ? 24 : (card.modelData.kind === "dhikr" ? 22 : 20))
                            color: root.colors.primaryLabel
                        }
                        Text {
                            visible: card.modelData.kind === "translation"
                            Layout.fillWidth: true
                            text: qsTrId("Translation")
                            font: Theme.appFont(14, Font.DemiBold)
                            color: root.colors.primaryLabel
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            visible: card.modelData.kind !== "verse"
                            Text {
                                objectName: card.objectName + "English"
                                Layout.fillWidth: true
                                Layout.alignment: Qt.AlignTop
                                text: card.modelData.english !== undefined ? card.modelData.english : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                lineHeight: 1.2
                                font: Theme.appFont(14)
                                color: root.colors.secondaryLabel
                            }
                            Text {
                                objectName: card.objectName + "Count"
                                visible: card.modelData.kind === "dhikr"
                                Layout.alignment: Qt.AlignTop
                                text: card.modelData.count !== undefined ? card.modelData.count : ""
                                font: Theme.appFont(14, Font.Bold)
                                color: Theme.appGreen
                            }
                        }
                        Text {
                            objectName: card.objectName + "Reference"
                            visible: card.modelData.kind === "hadith" || card.modelData.kind === "verse"
                            Layout.fillWidth: true
                            horizontalAlignment: card.modelData.kind === "verse" ? Text.AlignHCenter : Text.AlignLeft
                            text: card.modelData.reference !== undefined ? card.modelData.reference : ""
                            wrapMode: Text.Wrap
                            font: Theme.appFont(12, Font.Medium)
                            color: Theme.appGreen
                        }
                    }
                }
            }

            Text {
                objectName: "subHabitInfoNote"
                visible: info.note !== ""
                Layout.fillWidth: true
                Layout.leftMargin: 4
                Layout.rightMargin: 4
                text: info.note
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.italic: true
                color: root.colors.secondaryLabel
            }
        }
    }
}
