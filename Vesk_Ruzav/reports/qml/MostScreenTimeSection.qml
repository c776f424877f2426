import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Reports

// The applications used longest, five at first and five more per "Show More".
ReportSectionFrame {
    id: section

    required property CombinedReportModel model

    title: "Most Screen Time"

    Item {
        width: parent.width
        height: list.implicitHeight + 20

        ColumnLayout {
            id: list
            x: 20
            width: parent.width - 40
            spacing: 0

            Repeater {
                objectName: "appRows"
                model: section.model.appRows
                ReportAppRowView {
                    required property var modelData
                    objectName: "appRow_" + modelData.bundleIdentifier
                    Layout.fillWidth: true
                    Layout.topMargin: 20
                    app: modelData
                }
            }

            Text {
                id: showMore
                objectName: "showMore"
                visible: section.model.canShowMore
                Layout.fillWidth: true
                Layout.topMargin: 20
                text: qsTrId("Show More")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font: Theme.appFont(15, Font.Medium)
                color: Qt.rgba(3 / 255, 113 / 255, 67 / 255, 1)
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: section.model.showMore()
                }
            }
        }
    }
}
