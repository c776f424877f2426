import QtQuick
import QtQuick.Controls.Basic as Basic
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// Internal to MinutesCard and TimeTile: a number of one or two digits typed in place, with an optional
// unit after it. Typing keeps the first two digits and caps the number at `limit`; the field shows the
// number padded to two digits (when `pad`) once it is no longer being typed in. Focus selects the whole
// number, so the next digit replaces it.
//
//     UnitField {
//         value: card.hours; onValueEdited: (v) => card.setHours(v)
//         limit: 23; label: qsTrId("hours"); unit: qsTrId("hours")
//         size: 40; fieldWidth: 64; pad: false; align: Text.AlignRight
//     }
Row {
    id: root

    property int value: 0
    property int limit: 99
    property string label
    property string unit
    property real size: 32
    property real fieldWidth: 44
    property bool pad: false
    // Text.AlignLeft (leading), Text.AlignHCenter or Text.AlignRight (trailing); mirrored right to left.
    property int align: Text.AlignRight

    signal valueEdited(int value)

    readonly property alias text: field.text
    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel

    spacing: 6

    function formatted(v) {
        return EditorControls.unitFieldText(v, root.pad)
    }

    onValueChanged: {
        if (!EditorControls.unitFieldShows(field.text, value))
            field.text = formatted(value)
    }

    Basic.TextField {
        id: field
        objectName: "unitFieldInput"
        width: root.fieldWidth
        height: root.size * 1.25
        font: Theme.appFont(root.size, Font.Bold)
        color: root.primary
        horizontalAlignment: root.align
        verticalAlignment: TextInput.AlignVCenter
        inputMethodHints: Qt.ImhDigitsOnly
        selectByMouse: true
        background: null
        padding: 0
        Accessible.name: root.label

        Component.onCompleted: text = root.formatted(root.value)

        onTextEdited: {
            const edit = EditorControls.unitFieldEdit(text, root.limit)
            if (edit.text !== text)
                text = edit.text
            if (edit.value !== root.value)
                root.valueEdited(edit.value)
        }
        onActiveFocusChanged: {
            if (activeFocus)
                Qt.callLater(field.selectAll)
            else
                text = root.formatted(root.value)
        }
    }

    Text {
        visible: root.unit !== ""
        anchors.baseline: field.baseline
        text: root.unit
        font: Theme.appFont(17, Font.DemiBold)
        color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, root.primary.a * 0.6)
    }
}
