import QtQuick
import QtQuick.Layouts
import VeskRuzav.PrayerCore
import VeskRuzav.PrayerWidget

// One entry of the widget in its family (small or medium): the Hijri date, the waqt in progress (or the
// coming one) with its symbol and countdown over its picture; the small family adds the next waqt's line,
// the medium family the city and the day's strip. Without a place, a prompt to set it in the application.
// Nothing reacts to a click.
Item {
    id: root

    required property PrayerWidgetModel widget

    readonly property bool small: widget.small
    readonly property color accentGreen: widget.dark ? Qt.rgba(168 / 255, 255 / 255, 120 / 255, 1)
                                                     : Qt.rgba(34 / 255, 197 / 255, 94 / 255, 1)
    readonly property color secondGradientColour: widget.dark ? Qt.rgba(45 / 255, 226 / 255, 230 / 255, 1)
                                                              : Qt.rgba(2 / 255, 132 / 255, 156 / 255, 1)
    readonly property color shadowColour: Qt.rgba(0, 0, 0, 0.35)

    LayoutMirroring.enabled: widget.rightToLeft
    LayoutMirroring.childrenInherit: true

    PrayerBackground {
        objectName: "widgetBackground"
        anchors.fill: parent
        waqt: root.widget.hasSchedule ? root.widget.backgroundWaqt : ""
        set: root.widget.backgroundSet
    }

    // Without a schedule: the prompt.
    Column {
        objectName: "locationPrompt"
        visible: !root.widget.hasSchedule
        anchors.centerIn: parent
        width: parent.width - 28
        spacing: 8

        WidgetSymbol {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 30
            height: 30
            name: "moon.stars.fill"
            gradientStart: root.accentGreen
            gradientEnd: root.secondGradientColour
        }
        Text {
            objectName: "promptText"
            width: parent.width
            text: root.widget.promptText
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: root.widget.dark ? "white" : "black"
        }
    }

    // With a schedule.
    ColumnLayout {
        objectName: "widgetContent"
        visible: root.widget.hasSchedule
        anchors.fill: parent
        anchors.margins: 14
        spacing: 6

        RowLayout {
            objectName: "headerRow"
            Layout.fillWidth: true
            spacing: 6

            Text {
                objectName: "hijriText"
                Layout.fillWidth: true
                text: root.widget.hijriText
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.bold: true
                color: "white"
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                style: Text.Raised
                styleColor: root.shadowColour
            }
            Row {
                objectName: "cityLabel"
                visible: !root.small && root.widget.cityLabel !== ""
                Layout.maximumWidth: root.width * 0.45
                spacing: 3

                WidgetSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 11
                    height: 11
                    name: "location.fill"
                    useGradient: false
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
                Text {
                    objectName: "cityText"
                    width: Math.min(implicitWidth, root.width * 0.45 - 14)
                    text: root.widget.cityLabel
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: Qt.rgba(1, 1, 1, 0.7)
                    elide: Text.ElideRight
                    style: Text.Raised
                    styleColor: root.shadowColour
                }
            }
        }

        Item { Layout.fillHeight: true }

        GridLayout {
            objectName: "focusBlock"
            Layout.fillWidth: true
            columns: root.small ? 1 : 2
            rowSpacing: 4
            columnSpacing: 8

            WidgetSymbol {
                objectName: "focusSymbol"
                Layout.alignment: root.small ? Qt.AlignLeft : Qt.AlignVCenter
                Layout.preferredWidth: 26
                Layout.preferredHeight: 26
                name: root.widget.symbol
                gradientStart: root.accentGreen
                gradientEnd: root.secondGradientColour
            }
            Column {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 0

                Text {
                    objectName: "focusTitle"
                    visible: text !== ""
                    width: parent.width
                    text: root.widget.title
                    textFormat: Text.PlainText
                    font.pixelSize: 20
                    font.bold: true
                    color: "white"
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    style: Text.Raised
                    styleColor: root.shadowColour
                }
                Text {
                    objectName: "countdownText"
                    visible: text !== ""
                    width: parent.width
                    text: root.widget.countdownText
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: Qt.rgba(1, 1, 1, 0.85)
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    style: Text.Raised
                    styleColor: root.shadowColour
                }
            }
        }

        Item { Layout.fillHeight: true }

        Text {
            objectName: "nextLine"
            visible: root.small && root.widget.showNextLine
            Layout.fillWidth: true
            text: root.widget.nextLineText
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: root.accentGreen
            style: Text.Raised
            styleColor: root.shadowColour
        }

        RowLayout {
            objectName: "dayStrip"
            visible: !root.small
            Layout.fillWidth: true
            spacing: 4

            Repeater {
                model: root.small ? [] : root.widget.dayColumns

                Rectangle {
                    id: column
                    required property var modelData
                    required property int index
                    objectName: "dayColumn" + index
                    readonly property bool isCurrent: modelData.current
                    readonly property bool isNext: modelData.next
                    readonly property color ink: isNext ? root.accentGreen : "white"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: cell.implicitHeight + 12
                    radius: 8
                    color: isCurrent ? Qt.rgba(1, 1, 1, 0.2) : "transparent"

                    Column {
                        id: cell
                        anchors.centerIn: parent
                        spacing: 2

                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: column.modelData.title
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.bold: true
                            color: column.ink
                            style: Text.Raised
                            styleColor: root.shadowColour
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: column.modelData.time
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.family: "DejaVu Sans Mono"
                            color: column.ink
                            style: Text.Raised
                            styleColor: root.shadowColour
                        }
                    }
                }
            }
        }
    }
}
