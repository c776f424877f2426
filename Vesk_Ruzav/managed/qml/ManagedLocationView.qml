import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock
import VeskRuzav.Managed

// The location screen of a managed phone: the offline map of the chosen day's points over the whole
// window, the row of day chips (today first), and the card with the status or the shown point on the
// leading side and the sharing settings on the trailing side. `model` is a ManagedLocationModel; its
// `active` follows the window's activeness, so it reloads only while the window is active. The screen
// shows the PIN pad of the model's gate itself unless `hostsPinGate` is false (a host that already shows
// the pad of the same gate).
//
//     ManagedLocationView { model: locationModel; backAction: function () { stack.pop() } }
Rectangle {
    id: root

    property ManagedLocationModel model: null
    property var backAction: null
    property bool hostsPinGate: true
    readonly property var colors: Theme.palette(root)

    color: colors.appBackground

    Binding {
        target: root.model
        property: "active"
        value: root.Window.active
        when: root.model !== null
    }

    ManagedLocationMap {
        objectName: "locationMap"
        anchors.fill: parent
        model: root.model
    }

    MacScreenTitle {
        anchors.fill: parent
        title: qsTrId("Location")
        showsBack: true
        backAction: root.backAction

        Item {
            anchors.fill: parent

            Flickable {
                id: chips
                objectName: "locationDayChips"
                visible: root.model !== null && !root.model.off
                anchors.top: parent.top
                anchors.topMargin: 12
                anchors.left: parent.left
                anchors.right: parent.right
                height: chipRow.height
                contentWidth: chipRow.width + 40
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Row {
                    id: chipRow
                    x: 20
                    spacing: 6
                    Repeater {
                        model: root.model ? root.model.dayLabels : []
                        delegate: T.Button {
                            id: chip
                            required property string modelData
                            required property int index
                            readonly property bool chosen: root.model !== null && root.model.day === index
                            objectName: "locationDayChip" + index
                            text: modelData
                            implicitWidth: chipText.implicitWidth + 28
                            implicitHeight: chipText.implicitHeight + 16
                            onClicked: root.model.day = index
                            contentItem: Text {
                                id: chipText
                                text: chip.text
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                color: chip.chosen ? "white" : root.colors.primaryLabel
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                            }
                            background: Item {
                                Rectangle {
                                    anchors.fill: parent
                                    visible: chip.chosen
                                    radius: height / 2
                                    color: Theme.appGreen
                                }
                                TextButtonGlassEffect {
                                    anchors.fill: parent
                                    visible: !chip.chosen
                                }
                            }
                        }
                    }
                }
            }

            GlassCard {
                objectName: "locationCard"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 12
                height: cardRow.implicitHeight + 36
                enabled: root.model !== null && !root.model.isSaving

                RowLayout {
                    id: cardRow
                    anchors.fill: parent
                    anchors.margins: 18
                    spacing: 20

                    ManagedLocationStatus {
                        objectName: "locationStatus"
                        visible: root.model !== null && !root.model.off
                        model: root.model
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                    }
                    ManagedLocationSettings {
                        objectName: "locationSettings"
                        model: root.model
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                    }
                }
            }
        }
    }

    PinGateCover { gate: root.hostsPinGate && root.model ? root.model.pinGate : null }

    ManagedErrorAlert {
        objectName: "locationErrorAlert"
        model: root.model ? root.model.deviceModel : null
    }
}
