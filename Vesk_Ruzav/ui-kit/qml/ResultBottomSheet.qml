import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// The content of the result sheet for one model: the symbol (red for a failure, green for a success),
// the title, the explanatory line and the green button, which emits `okay`.
Item {
    id: root

    // {isFailure, title, subtitle, symbol, buttonTitle}; a ResultSheetPresentation serves.
    property var model: null
    signal okay()

    readonly property var colors: Theme.palette(root)
    readonly property bool isFailure: model !== null && model.isFailure

    implicitWidth: 400
    implicitHeight: column.implicitHeight

    BottomPaddingWhenNoSafeArea {
        id: column
        anchors.fill: parent
        padding: 16

        ColumnLayout {
            anchors.fill: parent
            spacing: 12

            DrawnSymbol {
                objectName: "resultSymbol"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 28
                name: root.model ? root.model.symbol : ""
                pointSize: 54
                color: root.isFailure ? "red" : root.colors.accentGreen
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                spacing: 4

                Text {
                    objectName: "resultTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.model ? qsTrId(root.model.title) : ""
                    font: Theme.appFont(20, Font.Bold)
                    color: root.colors.primaryLabel
                }
                Text {
                    objectName: "resultSubtitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    // It may carry a service's own message: never read as markup.
                    textFormat: Text.PlainText
                    text: root.model ? qsTrId(root.model.subtitle) : ""
                    font: Theme.appFont(15, Font.Medium)
                    color: root.colors.primaryLabel
                    opacity: 0.6
                }
            }
            Item {
                Layout.fillHeight: true
            }
            MainCTAButton {
                objectName: "resultButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                title: root.model ? root.model.buttonTitle : ""
                backgroundColor: root.colors.accentGreen
                padding: 20
                onAction: root.okay()
            }
        }
    }
}
