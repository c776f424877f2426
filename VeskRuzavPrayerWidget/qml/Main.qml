import QtQuick
import QtQuick.Controls.Basic
import VeskRuzav.PrayerWidget

// The widget's window: the view of the widget in its family, dragged by the mouse; a right click offers
// the two sizes and quitting. The program sets the window's flags (frameless, below other windows, no
// taskbar entry) and keeps its position.
Window {
    id: window

    required property PrayerWidgetModel widget

    objectName: "prayerWidget"
    title: "Prayer Times"
    width: widget.small ? 170 : 364
    height: 170
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    color: "black"

    PrayerWidgetView {
        anchors.fill: parent
        widget: window.widget
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: mouse => {
            if (mouse.button === Qt.RightButton)
                menu.popup()
            else
                window.startSystemMove()
        }
    }

    Menu {
        id: menu
        objectName: "widgetMenu"

        MenuItem {
            text: window.widget.text("Small")
            checkable: true
            checked: window.widget.small
            onTriggered: window.widget.family = "small"
        }
        MenuItem {
            text: window.widget.text("Medium")
            checkable: true
            checked: !window.widget.small
            onTriggered: window.widget.family = "medium"
        }
        MenuItem {
            text: window.widget.text("Quit")
            onTriggered: Qt.quit()
        }
    }
}
