import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock
import VeskRuzav.SafeInternet

// The dialog in which the user picks the Safe Internet protection level, over its view model: the
// options at the bottom, the close button at the top, the details of a level in a sheet of its own
// height, and the PIN pad in front of any level weaker than the one in force.
//
//     MacCardCover {
//         isPresented: selection.isPresented
//         size: Qt.size(720, 560)
//         card: Component { AppLanguageModifier { ProtectionLevelSelectionSheet { viewModel: selection } } }
//     }
BlockSheetBackdrop {
    id: root

    property ProtectionLevelSelectionModel viewModel: null

    image: "qrc:/qt/qml/VeskRuzav/SafeInternet/images/safe_internet_protection.jpg"
    blurFraction: 0.5

    onVisibleChanged: {
        if (visible && viewModel !== null)
            viewModel.refresh()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 16
            Item {
                Layout.fillWidth: true
            }
            T.AbstractButton {
                objectName: "selectionClose"
                implicitWidth: 44
                implicitHeight: 44
                focusPolicy: Qt.NoFocus
                Accessible.name: qsTrId("Close")
                onClicked: root.viewModel.close()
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
        Item {
            Layout.fillHeight: true
        }
        Text {
            objectName: "selectionTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTrId("Choose Protection Level")
            font: Theme.appFont(18, Font.Bold)
            color: "white"
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 24
            spacing: 10

            Repeater {
                objectName: "selectionOptions"
                model: root.viewModel ? root.viewModel.options : []

                ProtectionOptionCard {
                    required property var modelData
                    objectName: "option:" + modelData.level
                    Layout.fillWidth: true
                    level: modelData.level
                    description: modelData.description
                    isSelected: modelData.isSelected
                    onClicked: root.viewModel.tap(modelData.id)
                    onInfoTapped: root.viewModel.showDetails(modelData.level)
                }
            }
        }
    }

    // The details of a level: a sheet of the level's height; closing it leaves this sheet open.
    MacCardCover {
        id: detailsCover
        objectName: "detailsCover"
        size: Qt.size(500, root.viewModel && root.viewModel.detailsHeight > 0 ? root.viewModel.detailsHeight : 300)
        onDismiss: {
            if (root.viewModel !== null)
                root.viewModel.closeDetails()
        }
        card: Component {
            AppLanguageModifier {
                Item {
                    // A system sheet inside the card: macCardDismiss here closes the details only.
                    MacCardEnvironment.systemDismiss: function () { detailsCover.close() }

                    ProtectionDetailsView {
                        objectName: "detailsView"
                        anchors.fill: parent
                        protectionLevel: root.viewModel ? root.viewModel.detailsLevel : ""
                    }
                    Rectangle {
                        objectName: "detailsDragIndicator"
                        anchors.top: parent.top
                        anchors.topMargin: 5
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 36
                        height: 5
                        radius: 2.5
                        color: Qt.rgba(0.5, 0.5, 0.5, 0.5)
                    }
                }
            }
        }
    }

    Connections {
        target: root.viewModel
        function onDetailsChanged() {
            detailsCover.isPresented = root.viewModel.detailsLevel !== ""
        }
    }

    PinGateCover {
        gate: root.viewModel ? root.viewModel.pinGate : null
    }
}
