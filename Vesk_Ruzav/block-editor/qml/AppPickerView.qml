import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.MindfulPause
import VeskRuzav.BlockEditor

// The card for choosing applications by bundle identifier: the searchable list over the view model's
// draft, "Save" and "Cancel". Both close the card; only "Save" hands the draft back.
//
//     MacCardCover { size: Qt.size(720, 660); card: Component { AppPickerView { viewModel: picker } } }
Rectangle {
    id: root

    property AppPickerViewModel viewModel: null
    readonly property var colors: Theme.palette(root)
    // The asset catalogue's "appGreen", as the lock sheets draw it: white reads on it in both appearances.
    readonly property color appGreen: Theme.appGreen

    color: colors.appBackground

    // "Opened" is told once per view, as soon as it has its view model.
    property bool told: false
    function tellOpened() {
        if (!told && viewModel !== null) {
            told = true
            viewModel.opened()
        }
    }
    Component.onCompleted: tellOpened()
    onViewModelChanged: tellOpened()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        AppPicker {
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: root.viewModel !== null ? root.viewModel.picker : null
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            spacing: 6

            T.AbstractButton {
                id: saveButton
                objectName: "appPickerSave"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                focusPolicy: Qt.NoFocus
                topPadding: 12
                bottomPadding: 12
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                onClicked: {
                    root.viewModel.save()
                    MacCardEnvironment.macCardDismiss()
                }
                background: Rectangle {
                    radius: height / 2
                    color: root.appGreen
                }
                contentItem: Text {
                    text: qsTrId("Save")
                    font: Theme.appFont(18, Font.Bold)
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                }
            }

            T.AbstractButton {
                objectName: "appPickerCancel"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                focusPolicy: Qt.NoFocus
                topPadding: 12
                bottomPadding: 12
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                onClicked: {
                    root.viewModel.cancel()
                    MacCardEnvironment.macCardDismiss()
                }
                background: Item { }
                contentItem: Text {
                    text: qsTrId("Cancel")
                    font: Theme.appFont(15, Font.Medium)
                    color: root.colors.primaryLabel
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }
}
