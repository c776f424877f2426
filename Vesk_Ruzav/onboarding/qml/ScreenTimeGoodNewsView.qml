import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.Onboarding

// The years the product can give back, from the two answers (case names). "Continue" reports
// `continueRequested()` once.
ScreenTimeReportPage {
    id: root
    objectName: "screenTimeGoodNewsView"

    property string screenTime
    property string ageGroup
    signal continueRequested()

    readonly property ScreenTimeReportModel model: report

    ScreenTimeReportModel {
        id: report
        screen: "goodNews"
        screenTime: root.screenTime
        ageGroup: root.ageGroup
        onContinueRequested: root.continueRequested()
    }

    Component.onCompleted: report.appear()

    visible: report.valid
    lead: qsTrId("The good news is that Vesk Redav can help you get back")
    figure: qsTrId("%lld years+").replace("%lld", Theme.count(report.yearsSavedWithVesk))
    closing: qsTrId("of your life free from distractions, and help you achieve your dreams.")
    continueEnabled: report.valid
    onContinueClicked: report.continueTapped()
}
