import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Prayer

// The one-time offer of prayer reminders, shown as a 460 by 640 card: the prayers to be reminded of,
// one sound, "Turn On Notifications" and "Not Now". The explanation is shown as built, in every
// language.
Rectangle {
    id: root

    required property PrayerSetupSheetModel model
    readonly property bool dark: Theme.isDarkAt(root)
    readonly property var colors: Theme.palette(root)
    readonly property color cardSurface: dark ? Qt.rgba(27 / 255, 28 / 255, 29 / 255, 1) : "white"

    implicitWidth: 460
    implicitHeight: 640
    color: dark ? Qt.rgba(20 / 255, 20 / 255, 21 / 255, 1) : Qt.rgba(242 / 255, 242 / 255, 247 / 255, 1)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 12
            Item { Layout.fillWidth: true }
            T.AbstractButton {
                objectName: "prayerSetupClose"
                implicitWidth: 44
                implicitHeight: 44
                focusPolicy: Qt.NoFocus
                Accessible.name: qsTrId("Close")
                onClicked: root.model.decline()
                contentItem: Item {
                    PrayerSettingsSymbol {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        name: "xmark"
                        pointSize: 16
                        weight: Font.DemiBold
                        color: root.colors.primaryLabel
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 20
            spacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                AccentGradientFill {
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    PrayerSettingsSymbol {
                        width: 32
                        height: 32
                        name: "bell.badge.fill"
                        pointSize: 26
                        color: Theme.accentGreen
                    }
                }
                Text {
                    objectName: "prayerSetupTitle"
                    Layout.fillWidth: true
                    text: qsTrId("Prayer notifications?")
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.appFont(22, Font.Bold)
                    color: root.colors.primaryLabel
                }
                Text {
                    objectName: "prayerSetupExplanation"
                    Layout.fillWidth: true
                    // The English text keeps its own direction (its full stops) in right-to-left layouts.
                    text: "\u202A" + root.model.explanation + "\u202C"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.appFont(13, Font.Medium)
                    color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.6)
                }
            }

            // The prayers and the sound; they scroll only when the card is too short for them.
            Flickable {
                id: choices
                objectName: "prayerSetupChoices"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: choiceColumn.implicitHeight
                contentHeight: choiceColumn.implicitHeight
                interactive: contentHeight > height
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                ColumnLayout {
                    id: choiceColumn
                    width: choices.width
                    spacing: 16

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Repeater {
                            // One delegate per prayer for the card's life; each reads its row again on every change.
                            model: root.model.rows.length
                            Rectangle {
                                id: prayerRow
                                readonly property var row: root.model.rows[index]
                                required property int index
                                objectName: "prayerSetupRow_" + row.waqt
                                Layout.fillWidth: true
                                implicitHeight: rowContent.implicitHeight + 14
                                radius: 14
                                color: root.cardSurface
                                RowLayout {
                                    id: rowContent
                                    anchors.fill: parent
                                    anchors.leftMargin: 14
                                    anchors.rightMargin: 14
                                    spacing: 12
                                    AccentGradientFill {
                                        Layout.preferredWidth: 24
                                        Layout.preferredHeight: 20
                                        PrayerSettingsSymbol {
                                            width: 24
                                            height: 20
                                            name: prayerRow.row.icon
                                            pointSize: 15
                                            weight: Font.DemiBold
                                            color: Theme.accentGreen
                                        }
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        text: qsTrId(prayerRow.row.title)
                                        textFormat: Text.PlainText
                                        horizontalAlignment: Text.AlignLeft
                                        font: Theme.appFont(15, Font.DemiBold)
                                        color: root.colors.primaryLabel
                                    }
                                    PrayerSettingsSwitch {
                                        objectName: "prayerSetupSwitch_" + prayerRow.row.waqt
                                        implicitWidth: 36
                                        implicitHeight: 20
                                        accessibleName: qsTrId(prayerRow.row.title)
                                        on: prayerRow.row.selected
                                        onToggledTo: (on) => root.model.setSelected(prayerRow.index, on)
                                    }
                                }
                            }
                        }
                    }

                    Rectangle {
                        objectName: "prayerSetupSoundRow"
                        Layout.fillWidth: true
                        implicitHeight: soundContent.implicitHeight + 14
                        radius: 14
                        color: root.cardSurface
                        RowLayout {
                            id: soundContent
                            anchors.fill: parent
                            anchors.leftMargin: 14
                            anchors.rightMargin: 14
                            spacing: 12
                            AccentGradientFill {
                                Layout.preferredWidth: 24
                                Layout.preferredHeight: 20
                                PrayerSettingsSymbol {
                                    width: 24
                                    height: 20
                                    name: "speaker.wave.2.fill"
                                    pointSize: 15
                                    weight: Font.DemiBold
                                    color: Theme.accentGreen
                                }
                            }
                            Text {
                                Layout.fillWidth: true
                                text: qsTrId("Sound")
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                font: Theme.appFont(15, Font.DemiBold)
                                color: root.colors.primaryLabel
                            }
                            PrayerSoundMenuButton {
                                objectName: "prayerSetupSound"
                                showsSpeaker: false
                                labels: root.model.soundLabels
                                currentIndex: root.model.soundIndex
                                onChosen: (index) => root.model.setSound(index)
                            }
                        }
                    }
                }
            }


            T.AbstractButton {
                id: turnOn
                objectName: "prayerSetupTurnOn"
                // Read by tests: the gradient while a prayer is chosen, else appGreen at 40 %.
                readonly property bool gradientShown: root.model.canTurnOn
                Layout.fillWidth: true
                implicitHeight: turnOnLabel.implicitHeight + 26
                enabled: root.model.canTurnOn
                focusPolicy: Qt.StrongFocus
                Accessible.name: qsTrId("Turn On Notifications")
                onClicked: root.model.turnOn()
                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        visible: turnOn.gradientShown
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop {
                                position: 0
                                color: turnOn.LayoutMirroring.enabled ? Qt.rgba(245 / 255, 175 / 255, 25 / 255, 1)
                                                                      : Qt.rgba(241 / 255, 39 / 255, 17 / 255, 1)
                            }
                            GradientStop {
                                position: 1
                                color: turnOn.LayoutMirroring.enabled ? Qt.rgba(241 / 255, 39 / 255, 17 / 255, 1)
                                                                      : Qt.rgba(245 / 255, 175 / 255, 25 / 255, 1)
                            }
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        visible: !turnOn.gradientShown
                        color: Qt.rgba(52 / 255, 199 / 255, 89 / 255, 0.4)
                    }
                }
                contentItem: Text {
                    id: turnOnLabel
                    text: qsTrId("Turn On Notifications")
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: Theme.appFont(15, Font.Bold)
                    color: "white"
                }
            }

            T.AbstractButton {
                objectName: "prayerSetupNotNow"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 2
                implicitWidth: notNowLabel.implicitWidth + 16
                implicitHeight: notNowLabel.implicitHeight + 8
                focusPolicy: Qt.StrongFocus
                Accessible.name: qsTrId("Not Now")
                onClicked: root.model.decline()
                contentItem: Text {
                    id: notNowLabel
                    text: qsTrId("Not Now")
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.appFont(13, Font.DemiBold)
                    color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.6)
                }
            }
        }
    }
}
