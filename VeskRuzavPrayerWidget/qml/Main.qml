import QtQuick

// The prayer widget's window. Its timeline arrives with the prayer-times files it reads.
Window {
    objectName: "prayerWidget"
    title: "Prayer Times"
    width: 338
    height: 158
    visible: true
    color: "#10241D"
}
