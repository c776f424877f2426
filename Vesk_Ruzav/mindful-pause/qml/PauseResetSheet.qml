import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The five choices of how soon a guarded app may pause again after a continue. Choosing one keeps the
// sheet open; its close button closes it.
Rectangle {
    id: root
    objectName: "pauseResetSheet"
    required property var viewModel
    readonly property var colors: Theme.palette(root)
    color: colors.appBackground

    Basic.ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        Basic.ScrollBar.vertical.policy: Basic.ScrollBar.AlwaysOff

        ColumnLayout {
            width: parent.width
            spacing: 0

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 48
                spacing: 6
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Pause again after")
                    font: Theme.appFont(24, Font.Black)
                    color: root.colors.primaryLabel
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("How soon a guarded app can interrupt you again once you continue to it.")
                    wrapMode: Text.Wrap
                    font: Theme.appFont(14, Font.Medium)
                    color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.6)
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 12
                Layout.bottomMargin: 24
                spacing: 8
                Repeater {
                    model: root.viewModel.resetOptions
                    T.AbstractButton {
                        id: option
                        required property var modelData
                        readonly property bool isSelected: modelData.seconds === root.viewModel.resetSeconds
                        objectName: "resetOption" + modelData.seconds
                        Layout.fillWidth: true
                        implicitHeight: optionRow.implicitHeight + 24
                        focusPolicy: Qt.NoFocus
                        onClicked: root.viewModel.applyReset(modelData.seconds)
                        background: GlassCard {
                            Rectangle {
                                anchors.fill: parent
                                radius: height / 2
                                color: option.isSelected ? Qt.rgba(root.colors.accentGreen.r, root.colors.accentGreen.g, root.colors.accentGreen.b, 0.2) : "transparent"
                                border.width: 1
                                border.color: option.isSelected ? root.colors.accentGreen : "transparent"
                            }
                        }
                        contentItem: Item {
                            RowLayout {
                                id: optionRow
                                anchors.fill: parent
                                anchors.leftMargin: 20
                                anchors.rightMargin: 20
                                spacing: 12
                                Text {
                                    text: Theme.localeDigits(qsTrId(option.modelData.label))
                                    font: Theme.appFont(16, Font.DemiBold)
                                    color: root.colors.primaryLabel
                                }
                                Item { Layout.fillWidth: true }
                                MindfulSymbol {
                                    visible: option.isSelected
                                    name: "checkmark.circle.fill"
                                    pointSize: 20
                                    color: root.colors.accentGreen
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    MacCloseButton {}
}
