import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Onboarding

// The language sheet: the twelve interface languages, the stored one marked. A choice is told through
// `selected(code)`, stored at once (the views follow it) and closes the sheet; `closed()` is emitted when
// the sheet is asked to close, by a choice or by its close button. Present it in a card of the large
// sheet size (MacCardCover with MacSheetSize); the card's own dismissal tells the presenter it has gone.
//
//     MacCardCover {
//         size: Qt.size(560, 640)
//         card: Component { AppLanguageModifier { LanguageSelectionSheet { onSelected: code => ... } } }
//     }
Item {
    id: root
    objectName: "languageSelectionSheet"

    signal selected(string code)
    signal closed()

    property alias closeButtonShown: frame.closeButtonShown
    readonly property LanguageSheetModel model: sheetModel

    implicitWidth: 560
    implicitHeight: 640

    LanguageSheetModel {
        id: sheetModel
        onSelected: code => root.selected(code)
        onDismissRequested: {
            root.closed()
            MacCardEnvironment.macCardDismiss()
        }
    }

    ChoiceSheetFrame {
        id: frame
        anchors.fill: parent
        title: "Select Language"
        listTopSpacing: 4
        onCloseClicked: root.closed()

        Repeater {
            model: sheetModel.rows

            ChoiceSheetRow {
                required property var modelData
                objectName: "languageRow_" + modelData.code
                width: parent ? parent.width : 0
                selected: modelData.selected
                label: qsTrId(modelData.nativeName)
                leading: Component {
                    LanguageFlag { flagCode: modelData.flagCode }
                }
                onClicked: sheetModel.choose(modelData.code)
            }
        }
    }
}
