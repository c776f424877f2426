import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Onboarding

// The screen-time analysis of the two answers (case names): the days this year and the years of life
// that the answered screen time comes to. "Continue" reports `continueRequested()` once.
ScreenTimeReportPage {
    id: root
    objectName: "screenTimeReportView"

    property string screenTime
    property string ageGroup
    signal continueRequested()

    readonly property ScreenTimeReportModel model: report

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    ScreenTimeReportModel {
        id: report
        screen: "report"
        screenTime: root.screenTime
        ageGroup: root.ageGroup
        onContinueRequested: root.continueRequested()
    }

    Component.onCompleted: report.appear()

    visible: report.valid
    styledLead: escaped(qsTrId("The bad news is that you'll spend continuous"))
                + "<font color=\"#AF52DE\">" + escaped(qsTrId(" %lld ").replace("%lld", Theme.count(report.daysThisYear)))
                + "</font>" + escaped(qsTrId("days worth of time on your computer this year. Meaning that you're on track to spend"))
    figure: qsTrId("%lld years").replace("%lld", Theme.count(report.yearsOnPhoneLifetime))
    closing: qsTrId("worth of time of your life looking down at your computer. Yep, you read this right.")
    footnote: qsTrId("Projection of your current Screen Time habits, based on an average 16 waking hours each day.")
    continueEnabled: report.valid
    onContinueClicked: report.continueTapped()
}
