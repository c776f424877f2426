import QtQuick

// The page of the permission steps: a large title, a subtitle, numbered instructions and notes side by
// side in a scrolling page, over a footer bar that stays at the bottom.
//
//     PermissionScaffold {
//         title: qsTrId("…"); subtitle: qsTrId("…")
//         steps: [{number: "01", title: qsTrId("…"), detail: qsTrId("…")}]
//         notes: [{label: qsTrId("Sends"), tint: Theme.appGreen, body: qsTrId("…")}]
//         PermissionPillButton { width: parent.width; title: qsTrId("…"); onClicked: … }   // the footer
//     }
Item {
    id: root
    property string title
    property string subtitle
    // [{number, title, detail}], in order.
    property var steps: []
    // [{label, tint, body}], in order.
    property var notes: []
    // The horizontal inset of the page and of the footer.
    property real gutter: 56
    // The footer's content, laid out top to bottom, 12 apart, as wide as the footer.
    default property alias footer: footerColumn.data

    Column {
        id: footerColumn
        anchors.bottom: parent.bottom
        width: parent.width
        spacing: 12
    }
}
