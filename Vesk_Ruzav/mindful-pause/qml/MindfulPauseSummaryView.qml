import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.MindfulPause

// The summary page: preventions and time saved of all time and of the last 24 hours.
Rectangle {
    id: root
    objectName: "mindfulPauseSummaryView"
    property MindfulPauseSummaryViewModel viewModel: MindfulPauseSummaryViewModel {}
    readonly property var colors: Theme.palette(root)
    color: colors.appBackground

    Component.onCompleted: viewModel.reload()

    component FigureTile: ColumnLayout {
        property string label
        property string value
        spacing: 2
        Text { text: qsTrId(parent.label); font: Theme.appFont(14, Font.Normal); color: root.colors.secondaryLabel }
        MindfulPauseFigure { text: parent.value; size: 30; color: root.colors.accentGreen }
    }

    component SummaryCard: GlassCard {
        id: card
        property string symbol
        property string title
        property string description
        property string preventions
        property string minutes
        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 40
        ColumnLayout {
            id: cardColumn
            anchors.fill: parent
            anchors.margins: 20
            spacing: 0
            RowLayout {
                spacing: 8
                MindfulSymbol { name: card.symbol; pointSize: 16; weight: Font.DemiBold; color: root.colors.primaryLabel; knockoutColor: root.colors.cardBackground }
                Text { text: qsTrId(card.title); font: Theme.appFont(18, Font.DemiBold); color: root.colors.primaryLabel }
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: qsTrId(card.description)
                wrapMode: Text.Wrap
                font: Theme.appFont(15, Font.Medium)
                color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.6)
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.bottomMargin: 16
                implicitHeight: 1
                color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.12)
            }
            RowLayout {
                spacing: 28
                FigureTile { label: "Preventions"; value: card.preventions }
                FigureTile { label: "Time saved"; value: card.minutes }
                Item { Layout.fillWidth: true }
            }
        }
    }

    Basic.ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth
        Basic.ScrollBar.vertical.policy: Basic.ScrollBar.AlwaysOff

        ColumnLayout {
            x: 16
            width: scroll.availableWidth - 32
            spacing: 20
            Item { implicitHeight: 12 - 20 }
            SummaryCard {
                objectName: "allTimeCard"
                symbol: "hand.raised.fill"
                title: "Prevented attempts"
                description: root.viewModel.allTimeDescription
                preventions: root.viewModel.allTimePreventionsText
                minutes: root.viewModel.allTimeMinutesText
            }
            SummaryCard {
                objectName: "lastDayCard"
                symbol: "clock.fill"
                title: "Last 24 hours"
                description: "How many times you reached for a guarded app in the last 24 hours, then decided not to continue."
                preventions: root.viewModel.lastDayPreventionsText
                minutes: root.viewModel.lastDayMinutesText
            }
            Item { implicitHeight: 40 - 20 }
        }
    }
}
