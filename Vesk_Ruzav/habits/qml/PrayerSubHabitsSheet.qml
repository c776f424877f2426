import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Habits

// The deeds done with one prayer on one day (the tracker's sub-habit context): praying in the masjid,
// the adhkar after it, Ayatul Kursi. A tick is stored at once through the tracker's view model; each
// row's information button opens the deed's explanation. The presenter closes the card on `closed`.
//
//     PrayerSubHabitsSheet { viewModel: tracker; onClosed: tracker.showPrayerSubHabitsSheet = false }
BlockSheetBackdrop {
    id: root

    property HabitTrackerViewModel viewModel: null

    signal closed()

    image: "qrc:/qt/qml/VeskRuzav/Habits/images/prayer_sub_habits.png"
    blurFraction: 0.5
    implicitWidth: 720
    implicitHeight: 560

    PrayerSubHabitsSheetModel {
        id: sheet
        viewModel: root.viewModel
    }

    Component.onCompleted: sheet.open()

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            Item { Layout.fillWidth: true }
            T.AbstractButton {
                objectName: "subHabitsClose"
                implicitWidth: 44
                implicitHeight: 44
                focusPolicy: Qt.NoFocus
                Accessible.name: qsTrId("Close")
                onClicked: root.closed()
                background: TextButtonGlassEffect {}
                contentItem: Item {
                    SymbolImage {
                        anchors.centerIn: parent
                        name: "xmark"
                        pointSize: 16
                        weight: Font.DemiBold
                        color: "white"
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "subHabitsTitle"
                Layout.fillWidth: true
                text: sheet.habitName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.appFont(20, Font.Bold)
                color: "white"
            }
            Text {
                objectName: "subHabitsSubtitle"
                Layout.fillWidth: true
                text: qsTrId("Mark what you completed with this prayer.")
                wrapMode: Text.Wrap
                font: Theme.appFont(13, Font.Medium)
                color: Qt.rgba(1, 1, 1, 0.6)
            }
        }

        Rectangle {
            objectName: "subHabitsList"
            Layout.fillWidth: true
            implicitHeight: rows.implicitHeight
            radius: 22
            color: Theme.colors(true).ultraThinMaterial
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.2)
            clip: true

            ColumnLayout {
                id: rows
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 0

                Repeater {
                    model: sheet.rows

                    ColumnLayout {
                        id: entry
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        spacing: 0

                        T.AbstractButton {
                            id: row
                            objectName: "subHabitRow_" + entry.modelData.type
                            Layout.fillWidth: true
                            implicitHeight: rowContent.implicitHeight + 24
                            focusPolicy: Qt.NoFocus
                            Accessible.name: entry.modelData.title
                            readonly property bool ticked: entry.modelData.ticked
                            onClicked: sheet.toggle(entry.modelData.type)

                            contentItem: Item {
                                RowLayout {
                                    id: rowContent
                                    anchors.fill: parent
                                    anchors.leftMargin: 14
                                    anchors.rightMargin: 14
                                    spacing: 12

                                    T.AbstractButton {
                                        objectName: "subHabitTick_" + entry.modelData.type
                                        implicitWidth: 20
                                        implicitHeight: 20
                                        focusPolicy: Qt.NoFocus
                                        onClicked: sheet.toggle(entry.modelData.type)
                                        contentItem: Item {
                                            Rectangle {
                                                anchors.fill: parent
                                                radius: 10
                                                color: row.ticked ? Theme.appGreen : "transparent"
                                                border.width: 1.5
                                                border.color: row.ticked ? Theme.appGreen : Qt.rgba(1, 1, 1, 0.4)
                                            }
                                            SymbolImage {
                                                visible: row.ticked
                                                anchors.centerIn: parent
                                                name: "checkmark"
                                                pointSize: 12
                                                weight: Font.Bold
                                                color: "white"
                                            }
                                        }
                                    }
                                    HabitSheetSymbol {
                                        Layout.preferredWidth: 22
                                        name: entry.modelData.symbol
                                        pointSize: 15
                                        weight: Font.DemiBold
                                        color: Qt.rgba(1, 1, 1, 0.7)
                                    }
                                    Text {
                                        objectName: "subHabitTitle_" + entry.modelData.type
                                        Layout.fillWidth: true
                                        text: entry.modelData.title
                                        wrapMode: Text.Wrap
                                        font: Theme.appFont(14, Font.Medium)
                                        color: "white"
                                    }
                                    Item { Layout.preferredWidth: 8 }
                                    T.AbstractButton {
                                        objectName: "subHabitInfo_" + entry.modelData.type
                                        implicitWidth: 22
                                        implicitHeight: 22
                                        focusPolicy: Qt.NoFocus
                                        Accessible.name: qsTrId("More information")
                                        onClicked: {
                                            infoCover.subHabitType = entry.modelData.type
                                            infoCover.isPresented = true
                                        }
                                        contentItem: Item {
                                            DrawnSymbol {
                                                anchors.centerIn: parent
                                                name: "info.circle"
                                                pointSize: 16
                                                weight: Font.Medium
                                                color: Qt.rgba(1, 1, 1, 0.6)
                                            }
                                        }
                                    }
                                }
                            }
                        }

                        Rectangle {
                            objectName: "subHabitDivider" + entry.index
                            visible: entry.index < 2
                            Layout.fillWidth: true
                            Layout.leftMargin: 50
                            implicitHeight: 1
                            color: Qt.rgba(1, 1, 1, 0.15)
                        }
                    }
                }
            }
        }

        Text {
            objectName: "subHabitsError"
            Layout.fillWidth: true
            visible: sheet.errorMessage !== ""
            text: sheet.errorMessage
            wrapMode: Text.Wrap
            font: Theme.appFont(13, Font.DemiBold)
            color: "#FF6B6B"
        }

        Item { Layout.fillHeight: true }

        T.AbstractButton {
            objectName: "subHabitsDone"
            Layout.fillWidth: true
            Layout.bottomMargin: 20
            implicitHeight: doneLabel.implicitHeight + 28
            focusPolicy: Qt.NoFocus
            onClicked: root.closed()
            background: Rectangle {
                radius: height / 2
                color: "white"
                opacity: parent.pressed ? 0.85 : 1
            }
            contentItem: Item {
                Text {
                    id: doneLabel
                    anchors.centerIn: parent
                    text: qsTrId("Done")
                    font: Theme.appFont(16, Font.Bold)
                    color: "black"
                }
            }
        }
    }

    // The explanation of one deed, over this sheet; closing it leaves this sheet open.
    MacCardCover {
        id: infoCover
        objectName: "subHabitInfoCover"
        property string subHabitType
        size: Qt.size(640, 520)
        card: Component {
            AppLanguageModifier {
                Item {
                    MacCardEnvironment.systemDismiss: function () { infoCover.close() }
                    PrayerSubHabitInfoSheet {
                        objectName: "subHabitInfoSheet"
                        anchors.fill: parent
                        subHabitType: infoCover.subHabitType
                        onClosed: infoCover.close()
                    }
                }
            }
        }
    }
}
