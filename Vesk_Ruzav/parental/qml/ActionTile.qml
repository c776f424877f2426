import QtQuick

// One action tile (placeholder). Interface:
//   property string symbol; property string text (may hold a line feed); signal clicked()
Item {
    property string symbol: ""
    property string text: ""
    signal clicked()
    implicitHeight: 56
}
