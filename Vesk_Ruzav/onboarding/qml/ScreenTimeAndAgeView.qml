import QtQuick

// The daily screen time and age questions; reports both answers as case names ("underThree" …,
// "under25" …).
Item {
    objectName: "screenTimeAndAgeView"
    signal completed(string screenTime, string ageGroup)
}
