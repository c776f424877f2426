import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Websites

// The entry field for a domain with its "Add" button. The border turns green while the field has focus
// or the text is a valid domain; below it either the invalid hint (after a refused submit, until the
// next change of the text) or a preview of the domain the text becomes. A valid submit (return key or
// "Add") emits `add`; the caller reads `text` and clears it itself.
//
//     DomainField {
//         text: picker.typed
//         cornerRadius: 14
//         onTextEdited: (t) => picker.typed = t
//         onAdd: picker.addTyped()
//     }
ColumnLayout {
    id: root

    property string text
    property real cornerRadius: 14

    signal textEdited(string text)
    signal add()

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    // The application's green (the same in both appearances, so the white "Add" reads on it).
    readonly property color green: Theme.appGreen
    readonly property bool highlighted: input.activeFocus || root.fieldState.isValid

    spacing: 6

    // What the field accepts and its hint: validatedDomain, unless the caller hands in a state of its own
    // rule.
    property DomainFieldState fieldState: DomainFieldState {}
    Binding {
        target: root.fieldState
        property: "text"
        value: input.text
    }

    function submit() {
        if (root.fieldState.submit())
            root.add()
    }

    Rectangle {
        objectName: "domainFieldBox"
        Layout.fillWidth: true
        implicitHeight: 36 + 20
        radius: root.cornerRadius
        color: root.colors.cardBackground
        border.width: root.highlighted ? 1.5 : 1
        border.color: root.highlighted ? root.green
                                       : Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.12)
        Behavior on border.color { ColorAnimation { duration: 150; easing.type: Easing.InOutQuad } }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            anchors.topMargin: 10
            anchors.bottomMargin: 10
            spacing: 10

            TextInput {
                id: input
                objectName: "domainFieldInput"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                text: root.text
                font: Theme.appFont(15, Font.Medium)
                color: root.primary
                selectByMouse: true
                clip: true
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhUrlCharactersOnly
                horizontalAlignment: root.LayoutMirroring.enabled ? TextInput.AlignRight : TextInput.AlignLeft
                onTextEdited: root.textEdited(text)
                onAccepted: root.submit()

                Text {
                    objectName: "domainFieldPlaceholder"
                    anchors.fill: parent
                    visible: input.text.length === 0
                    text: qsTrId("Type any domain or website name")
                    font: input.font
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: input.horizontalAlignment
                    color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.35)
                }
            }

            T.AbstractButton {
                id: addButton
                objectName: "domainFieldAdd"
                Layout.alignment: Qt.AlignVCenter
                leftPadding: 18
                rightPadding: 18
                topPadding: 8
                bottomPadding: 8
                implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
                implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
                Accessible.name: qsTrId("Add")
                onClicked: root.submit()

                background: Rectangle {
                    radius: Math.min(root.cornerRadius, height / 2)
                    color: root.green
                    opacity: addButton.pressed ? 0.8 : 1

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: -3
                        z: -1
                        radius: parent.radius + 3
                        color: "transparent"
                        border.width: 3
                        border.color: Qt.rgba(root.green.r, root.green.g, root.green.b, 0.35)
                    }
                }
                contentItem: Text {
                    text: qsTrId("Add")
                    font: Theme.appFont(14, Font.Bold)
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }

    RowLayout {
        objectName: "domainFieldHint"
        Layout.leftMargin: 14
        spacing: 4
        visible: root.fieldState.showsInvalidHint || root.fieldState.preview.length > 0

        readonly property color hintColor: root.fieldState.showsInvalidHint
            ? "orange" : Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.6)

        WebsiteSymbol {
            objectName: "domainFieldHintSymbol"
            name: root.fieldState.showsInvalidHint ? "exclamationmark.triangle.fill" : "arrow.turn.down.right"
            pointSize: 12
            color: parent.hintColor
        }
        Text {
            objectName: "domainFieldHintText"
            text: root.fieldState.showsInvalidHint ? qsTrId("Enter a domain, like example.com") : root.fieldState.preview
            textFormat: Text.PlainText
            font: Theme.appFont(12, Font.Medium)
            color: parent.hintColor
        }
    }
}
