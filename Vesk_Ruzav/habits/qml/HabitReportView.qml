import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Habits

// The habit report: the period control (Week, Month, Year), the row that steps to the previous or next
// period around its title, and the page of the period (WeeklyHabitReport, MonthlyHabitReport,
// YearlyHabitReport), or a card asking for habits when the period has none. The model is made on the
// first appearance and reloads the report on every one; the screen records its three events through it.
Item {
    id: root
    objectName: "habitReportView"

    // The tab's navigation stack (given by the shell); the way back is the shell's, this screen pushes
    // nothing.
    property var navigationController: null
    // The screen's model: none until the first appearance makes one over the installed habit
    // environment (a test may hand in its own first).
    property HabitReportViewModel viewModel: null

    readonly property var colors: Theme.palette(root)
    readonly property string period: viewModel ? viewModel.selectedPeriod : "week"
    readonly property bool loading: viewModel === null || viewModel.isLoading
    readonly property var shownData: {
        if (!viewModel)
            return null
        if (period === "month")
            return viewModel.monthlyData
        if (period === "year")
            return viewModel.yearlyData
        return viewModel.weeklyData
    }
    // A period without habits shows the empty card.
    readonly property bool hasHabits: {
        const data = shownData
        if (!data)
            return false
        const list = period === "month" ? data.habitCards : period === "year" ? data.habitRows : data.habits
        return list !== undefined && list !== null && list.length > 0
    }

    HabitReportTones { id: tones; dark: Theme.isDarkAt(root) }

    Component {
        id: viewModelComponent
        HabitReportViewModel { }
    }

    function appear() {
        if (!viewModel)
            viewModel = viewModelComponent.createObject(root)
        viewModel.loadReport()
        viewModel.recordEvent("habit_report_opened", { period: viewModel.selectedPeriod })
    }

    function choosePeriod(period) {
        if (!viewModel)
            return
        viewModel.selectedPeriod = period
        viewModel.loadReport()
        viewModel.recordEvent("habit_report_period_changed", { period: period })
    }

    function goBack() {
        if (!viewModel)
            return
        viewModel.goBack()
        viewModel.recordEvent("habit_report_navigated", { direction: "previous", period: viewModel.selectedPeriod })
    }

    function goForward() {
        if (!viewModel || !viewModel.canGoForward)
            return
        viewModel.goForward()
        viewModel.recordEvent("habit_report_navigated", { direction: "next", period: viewModel.selectedPeriod })
    }

    onVisibleChanged: if (visible) appear()
    Component.onCompleted: if (visible) appear()

    Rectangle {
        anchors.fill: parent
        color: root.colors.appBackground
    }

    BusyIndicator {
        objectName: "habitReportLoading"
        anchors.centerIn: parent
        visible: root.loading
        running: visible
        palette.dark: root.colors.secondaryLabel
    }

    Flickable {
        id: scroll
        objectName: "habitReportScroll"
        anchors.fill: parent
        visible: !root.loading
        contentWidth: width
        contentHeight: content.implicitHeight + 8 + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: content
            x: 20
            y: 8
            width: scroll.width - 40
            spacing: 16

            HabitReportPeriodPicker {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 220
                selected: root.period
                onChosen: period => root.choosePeriod(period)
            }

            RowLayout {
                objectName: "habitReportNavigation"
                Layout.alignment: Qt.AlignHCenter
                spacing: 16

                HabitReportSymbol {
                    id: previous
                    objectName: "habitReportPrevious"
                    name: "chevron.backward.circle.fill"
                    pointSize: 20
                    weight: Font.DemiBold
                    color: root.colors.primaryLabel
                    knockoutColor: root.colors.appBackground
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.goBack()
                    }
                }
                Text {
                    objectName: "habitReportTitle"
                    Layout.minimumWidth: 160
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: root.viewModel ? root.viewModel.periodTitle : ""
                    font: Theme.appFont(15, Font.DemiBold)
                    color: root.colors.primaryLabel
                }
                HabitReportSymbol {
                    id: next
                    objectName: "habitReportNext"
                    readonly property bool isEnabled: root.viewModel !== null && root.viewModel.canGoForward
                    name: "chevron.forward.circle.fill"
                    pointSize: 20
                    weight: Font.DemiBold
                    color: isEnabled ? root.colors.primaryLabel : Qt.rgba(tones.grey.r, tones.grey.g, tones.grey.b, 0.4)
                    knockoutColor: root.colors.appBackground
                    MouseArea {
                        anchors.fill: parent
                        enabled: next.isEnabled
                        cursorShape: next.isEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: root.goForward()
                    }
                }
            }

            GlassCard {
                objectName: "habitReportEmpty"
                visible: !root.hasHabits
                Layout.fillWidth: true
                implicitHeight: emptyColumn.implicitHeight + 120

                ColumnLayout {
                    id: emptyColumn
                    anchors.fill: parent
                    anchors.topMargin: 60
                    anchors.bottomMargin: 60
                    spacing: 16
                    HabitReportSymbol {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 48
                        Layout.preferredHeight: 48
                        name: "chart.bar.doc.horizontal"
                        pointSize: 48
                        color: root.colors.secondaryLabel
                    }
                    Text {
                        objectName: "habitReportEmptyText"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: qsTrId("Add habits to see reports")
                        font: Theme.appFont(16, Font.Medium)
                        color: root.colors.secondaryLabel
                    }
                }
            }

            Loader {
                id: pageLoader
                objectName: "habitReportPage"
                active: root.hasHabits
                visible: active
                Layout.fillWidth: true
                Layout.preferredHeight: item ? item.implicitHeight : 0
                sourceComponent: root.period === "month" ? monthPage : root.period === "year" ? yearPage : weekPage
            }
        }
    }

    Component {
        id: weekPage
        WeeklyHabitReport {
            width: pageLoader.width
            data: root.shownData
            today: root.viewModel ? root.viewModel.today : ""
        }
    }
    Component {
        id: monthPage
        MonthlyHabitReport {
            width: pageLoader.width
            data: root.shownData
            today: root.viewModel ? root.viewModel.today : ""
        }
    }
    Component {
        id: yearPage
        YearlyHabitReport {
            width: pageLoader.width
            data: root.shownData
        }
    }
}
