import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.MindfulPause

// The searchable list of installed applications with a check mark per row, over a picker model whose
// `selection` its owner keeps (bind it, and take the new set from the model's selectionChanged).
//
//     AppPicker { model: picker }
Rectangle {
    id: root

    property AppPickerModel model: null
    readonly property var colors: Theme.palette(root)

    color: colors.appBackground

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 20
        spacing: 12

        // Search field.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 40
            radius: height / 2
            color: root.colors.selectionFill
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                spacing: 8
                MindfulPauseSetupSymbol { name: "magnifyingglass"; pointSize: 14; weight: Font.DemiBold; color: root.colors.secondaryLabel }
                Basic.TextField {
                    objectName: "pickerSearch"
                    Layout.fillWidth: true
                    text: root.model !== null ? root.model.query : ""
                    placeholderText: qsTrId("Search apps")
                    placeholderTextColor: root.colors.secondaryLabel
                    font: Theme.appFont(15, Font.Medium)
                    color: root.colors.primaryLabel
                    background: null
                    padding: 0
                    onTextEdited: root.model.query = text
                }
            }
        }

        // The list.
        GlassCard {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.bottomMargin: 20

            Flickable {
                id: pickerScroll
                objectName: "pickerScroll"
                anchors.fill: parent
                contentWidth: width
                contentHeight: rows.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: rows
                    width: pickerScroll.width
                    Repeater {
                        id: rowsRepeater
                        objectName: "pickerRows"
                        model: root.model !== null ? root.model.apps : []
                        delegate: Column {
                            id: entry
                            required property var modelData
                            required property int index
                            width: rows.width
                            T.AbstractButton {
                                objectName: "pickerApp_" + entry.modelData.bundleID
                                width: parent.width
                                implicitHeight: 44
                                focusPolicy: Qt.NoFocus
                                leftPadding: 16
                                rightPadding: 16
                                onClicked: root.model.toggle(entry.modelData.bundleID)
                                contentItem: RowLayout {
                                    spacing: 12
                                    Item {
                                        implicitWidth: 24
                                        implicitHeight: 24
                                        Image {
                                            id: icon
                                            objectName: "pickerIcon"
                                            anchors.fill: parent
                                            source: entry.modelData.iconUrl
                                            sourceSize: Qt.size(48, 48)
                                            fillMode: Image.PreserveAspectFit
                                            visible: status === Image.Ready
                                        }
                                        MindfulPauseSetupSymbol {
                                            anchors.fill: parent
                                            visible: icon.status !== Image.Ready
                                            name: "app.generic"
                                            color: root.colors.secondaryLabel
                                        }
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        text: entry.modelData.name
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font: Theme.appFont(15, Font.Medium)
                                        color: root.colors.primaryLabel
                                        horizontalAlignment: Text.AlignLeft
                                    }
                                    DrawnSymbol {
                                        objectName: "pickerMark_" + entry.modelData.bundleID
                                        readonly property bool on: entry.modelData.selected
                                        name: on ? "checkmark.circle.fill" : "circle"
                                        pointSize: 16
                                        weight: Font.Medium
                                        color: on ? root.colors.accentGreen : root.colors.secondaryLabel
                                        knockoutColor: "white"
                                    }
                                }
                            }
                            Rectangle {
                                objectName: "pickerDivider"
                                visible: entry.index < rowsRepeater.count - 1
                                x: entry.LayoutMirroring.enabled ? 0 : 56
                                width: parent.width - 56
                                height: 1
                                color: root.colors.secondaryLabel
                                opacity: 0.25
                            }
                        }
                    }
                }
            }

            // Nothing to list: one line says so.
            Text {
                objectName: "pickerEmpty"
                visible: root.model !== null && rowsRepeater.count === 0
                anchors.centerIn: parent
                width: parent.width - 40
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.model !== null && root.model.query !== "" ? qsTrId("No app matches your search.")
                                                                      : qsTrId("There are no apps to choose from.")
                font: Theme.appFont(15, Font.Medium)
                color: root.colors.secondaryLabel
            }
        }
    }
}
