import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.BlockEditor

// A time of day as hour and minute in the user's locale (12- or 24-hour, its digits), with a stepper:
// click a part to choose it, then step it with the arrows, the Up and Down keys or the wheel.
FocusScope {
    id: root

    property ScheduleDraftModel draft: null
    property int hour: 0
    property int minute: 0
    // The part the stepper moves: 0 hour, 1 minute, 2 day period.
    property int part: 0
    readonly property var colors: Theme.palette(root)
    // Content on the accent green: white, black on the dark scheme's light green.
    readonly property color onAccent: Theme.isDarkAt(root) ? "black" : "white"
    readonly property bool twelveHour: draft !== null && draft.uses12HourClock

    signal picked(int hour, int minute)

    function step(delta) {
        if (part === 0)
            picked((hour + delta + 24) % 24, minute)
        else if (part === 1)
            picked(hour, (minute + delta + 60) % 60)
        else
            picked((hour + 12) % 24, minute)
    }

    implicitWidth: layout.implicitWidth
    implicitHeight: layout.implicitHeight
    activeFocusOnTab: true
    Keys.onUpPressed: step(1)
    Keys.onDownPressed: step(-1)

    WheelHandler {
        onWheel: (event) => root.step(event.angleDelta.y > 0 ? 1 : -1)
    }

    component Part: T.AbstractButton {
        id: partButton
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
        property int index: 0
        focusPolicy: Qt.NoFocus
        leftPadding: 2
        rightPadding: 2
        onClicked: { root.part = index; root.forceActiveFocus() }
        contentItem: Text {
            text: partButton.text
            textFormat: Text.PlainText
            font: Theme.appFont(14, Font.Medium)
            color: root.part === partButton.index && root.activeFocus ? root.onAccent : root.colors.primaryLabel
        }
        background: Rectangle {
            radius: 4
            color: root.colors.accentGreen
            visible: root.part === partButton.index && root.activeFocus
        }
    }

    RowLayout {
        id: layout
        anchors.fill: parent
        spacing: 0
        // The parts in the locale's reading order; a right-to-left layout mirrors the row.
        Part {
            objectName: root.objectName + "Hour"
            index: 0
            text: root.draft !== null ? root.draft.hourText(root.hour) : ""
        }
        Text {
            text: ":"
            font: Theme.appFont(14, Font.Medium)
            color: root.colors.primaryLabel
        }
        Part {
            objectName: root.objectName + "Minute"
            index: 1
            text: root.draft !== null ? root.draft.minuteText(root.minute) : ""
        }
        Part {
            objectName: root.objectName + "Period"
            visible: root.twelveHour
            index: 2
            Layout.leftMargin: 4
            text: root.draft !== null ? root.draft.periodText(root.hour) : ""
        }
        ColumnLayout {
            Layout.leftMargin: 6
            spacing: 0
            T.AbstractButton {
                objectName: root.objectName + "Up"
                implicitWidth: 16
                implicitHeight: 11
                focusPolicy: Qt.NoFocus
                Accessible.name: "+"
                onClicked: root.step(1)
                contentItem: SymbolImage { name: "chevron.up"; pointSize: 9; weight: Font.Bold; color: root.colors.secondaryLabel }
            }
            T.AbstractButton {
                objectName: root.objectName + "Down"
                implicitWidth: 16
                implicitHeight: 11
                focusPolicy: Qt.NoFocus
                Accessible.name: "-"
                onClicked: root.step(-1)
                contentItem: SymbolImage { name: "chevron.down"; pointSize: 9; weight: Font.Bold; color: root.colors.secondaryLabel }
            }
        }
    }
}
