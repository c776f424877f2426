import QtQuick

// A one-point hairline in the primary colour at 10 % opacity.
Item {
    implicitHeight: 1
}
