import QtQuick

// A small spinner and "Waiting for permission…".
Item {
    implicitHeight: 20
}
