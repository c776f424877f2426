import QtQuick
import VeskRuzav.UiKit

// The appearance sheet: the system's, light or dark. A choice is stored and applied to the whole
// application at once (Appearance.save); the sheet stays open and its mark follows the stored
// "appAppearance" (nothing stored marks "Match System"; a stored text other than the three marks
// nothing). `closed()` when its close button asks the presenter to close it.
Item {
    id: root
    objectName: "appearanceSelectionSheet"

    signal closed()

    property alias closeButtonShown: frame.closeButtonShown

    implicitWidth: 560
    implicitHeight: 360

    readonly property var choices: [
        { raw: "system", symbol: "circle.lefthalf.filled", title: "Match System" },
        { raw: "light", symbol: "sun.max.fill", title: "Light" },
        { raw: "dark", symbol: "moon.fill", title: "Dark" }
    ]

    ChoiceSheetFrame {
        id: frame
        anchors.fill: parent
        title: "Appearance"
        subtitle: "Choose Light even while your desktop stays in dark mode."
        listTopSpacing: 12
        onCloseClicked: root.closed()

        Repeater {
            model: root.choices

            ChoiceSheetRow {
                id: row
                required property var modelData
                objectName: "appearanceRow_" + modelData.raw
                width: parent ? parent.width : 0
                selected: Appearance.storedAppearance === modelData.raw
                label: qsTrId(modelData.title)
                leading: Component {
                    Item {
                        ChoiceGlyph {
                            anchors.centerIn: parent
                            width: 18
                            height: 18
                            name: row.modelData.symbol
                            color: Theme.palette(row).primaryLabel
                        }
                    }
                }
                onClicked: Appearance.save(modelData.raw)
            }
        }
    }
}
