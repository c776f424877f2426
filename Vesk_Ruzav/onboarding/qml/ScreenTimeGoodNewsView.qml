import QtQuick

// The years the product can give back, from the two answers (case names).
Item {
    objectName: "screenTimeGoodNewsView"
    property string screenTime
    property string ageGroup
    signal continueRequested()
}
