import QtQuick
import QtQuick.Controls.Basic as Basic
import VeskRuzav.UiKit
import VeskRuzav.BlockerHome as BlockerHome
import VeskRuzav.Reports

// The analytics tab: "Checking permissions..." until the first accessibility check has run, then the
// warning card while the permission is missing (a press checks again), else the report of the chosen
// period and date under the date selector. The report is `reportComponent`, given `period` ("Month",
// "Week" or "Day") and `date`.
Rectangle {
    id: root

    property AnalyticsViewModel viewModel: AnalyticsViewModel {}
    property Component reportComponent: Component {
        Item {
            property string period
            property var date
            UsageReportView {
                objectName: "usageReport"
                anchors.fill: parent
                period: parent.period.toLowerCase()
                date: parent.date
                reportDelegate: Component { CombinedReportView {} }
            }
        }
    }

    readonly property var colors: Theme.palette(root)
    readonly property string screenState: viewModel.state

    color: screenState === "warning" ? "transparent" : colors.appBackground

    // Each time the screen is shown (also when a screen over it goes away) the trust is checked again.
    Component.onCompleted: viewModel.appeared()
    onVisibleChanged: if (visible) viewModel.appeared()

    // Checking.
    Column {
        objectName: "analyticsChecking"
        visible: root.screenState === "checking"
        anchors.centerIn: parent
        Basic.BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            scale: 1.2
            running: parent.visible
        }
        Text {
            topPadding: 8
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTrId("Checking permissions...")
            font: Theme.appFont(14)
            color: root.colors.secondaryLabel
        }
    }

    // Warning.
    Flickable {
        objectName: "analyticsWarning"
        visible: root.screenState === "warning"
        anchors.fill: parent
        contentWidth: width
        contentHeight: warningColumn.implicitHeight + 32
        clip: true
        Basic.ScrollBar.vertical: Basic.ScrollBar {}
        Column {
            id: warningColumn
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 24
            BlockerHome.BlockerCard {
                objectName: "analyticsWarningCard"
                width: parent.width
                cardType: "analyticsWarning"
                hasAction: true
                onAction: root.viewModel.warningPressed()
            }
        }
    }

    // The report under the date selector.
    Item {
        objectName: "analyticsReport"
        visible: root.screenState === "report"
        anchors.fill: parent

        Loader {
            id: reportLoader
            objectName: "analyticsReportLoader"
            active: root.screenState === "report"
            anchors.top: selectorBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            sourceComponent: root.reportComponent
        }
        Binding { target: reportLoader.item; property: "period"; value: root.viewModel.period; when: reportLoader.item !== null }
        Binding { target: reportLoader.item; property: "date"; value: root.viewModel.date; when: reportLoader.item !== null }

        Rectangle {
            id: selectorBar
            anchors.left: parent.left
            anchors.right: parent.right
            height: selectorView.implicitHeight + 24
            color: root.colors.appBackground
            AnalyticsDateSelectorView {
                id: selectorView
                objectName: "analyticsSelector"
                y: 8
                width: parent.width
                selector: root.viewModel.selector
            }
        }
    }
}
