import QtQuick

// The screen-time analysis of the two answers (case names).
Item {
    objectName: "screenTimeReportView"
    property string screenTime
    property string ageGroup
    signal continueRequested()
}
