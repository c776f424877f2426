import QtQuick

// A plain text button of the first-run steps, its title in `tint`.
Item {
    id: root
    property string title
    property color tint: "gray"
    signal clicked()
    implicitHeight: 20
}
