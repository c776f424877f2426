import QtQuick

// The report being prepared; reports its end once.
Item {
    objectName: "screenTimeLoadingView"
    signal completed()
}
