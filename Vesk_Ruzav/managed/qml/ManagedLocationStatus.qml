import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// The status column of the location screen's card: why the phone reports no positions, or the shown
// point's time and accuracy; while it reports, the "Track now" button and the unreachable line.
ColumnLayout {
    id: root

    property var model: null
    readonly property var colors: Theme.palette(root)
    readonly property string note: model ? model.note : "off"
    readonly property color orange: "#FF9500"

    spacing: 12

    Text {
        objectName: "locationNoteText"
        visible: text !== ""
        Layout.fillWidth: true
        text: root.note === "permission"
              ? qsTrId("Location isn't allowed on the child's device. Open Vesk Redav there and tap \"Allow location\", then choose Always.")
              : root.note === "precise" ? qsTrId("Turn on Precise Location on the child's device")
              : root.note === "update" ? qsTrId("Waiting for the child's device. If this stays, update Vesk Redav there.")
              : ""
        color: root.orange
        font.pixelSize: 13
        font.weight: Font.Medium
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignLeft
    }

    Text {
        objectName: "locationNoPoints"
        visible: (root.note === "updated" || root.note === "empty") && root.model.pointCount === 0
        text: qsTrId("No location yet")
        color: root.colors.secondaryLabel
        font.pixelSize: 13
        font.weight: Font.Medium
    }

    ColumnLayout {
        objectName: "locationSummary"
        visible: (root.note === "updated" || root.note === "empty") && root.model.pointCount > 0
        Layout.fillWidth: true
        spacing: 2
        Row {
            spacing: 4
            Text {
                objectName: "locationSummaryTime"
                text: root.model ? root.model.summaryTime : ""
                textFormat: Text.PlainText
                color: root.colors.primaryLabel
                font.pixelSize: 16
                font.weight: Font.Bold
            }
            Text {
                visible: relative.text !== ""
                text: "·"
                color: root.colors.primaryLabel
                font.pixelSize: 16
                font.weight: Font.Bold
            }
            Text {
                id: relative
                objectName: "locationSummaryRelative"
                visible: text !== ""
                text: root.model ? root.model.summaryRelative : ""
                textFormat: Text.PlainText
                color: root.colors.primaryLabel
                font.pixelSize: 16
                font.weight: Font.Bold
            }
        }
        Text {
            objectName: "locationSummaryDetail"
            Layout.fillWidth: true
            text: root.model ? root.model.summaryDetail : ""
            textFormat: Text.PlainText
            color: root.colors.secondaryLabel
            font.pixelSize: 13
            font.weight: Font.Medium
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
        }
    }

    MainCTAButton {
        objectName: "locationTrackNow"
        visible: root.model !== null && root.model.live
        Layout.fillWidth: true
        readonly property bool locating: root.model !== null && root.model.locating
        title: locating ? "Locating…" : "Track now"
        isEnabled: !locating
        backgroundColor: Theme.appGreen
        foregroundColor: "white"
        leadingIcon: locating ? "" : Theme.availableSymbolName("scope", [""])
        onAction: if (!locating) root.model.trackNow()
    }

    Text {
        objectName: "locationUnreachable"
        visible: root.model !== null && root.model.live && root.model.unreachable
        text: qsTrId("Couldn't reach the device")
        color: root.orange
        font.pixelSize: 13
        font.weight: Font.Medium
    }
}
