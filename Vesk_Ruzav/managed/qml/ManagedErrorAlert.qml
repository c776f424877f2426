import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The alert of a failed save of the managed phone's model: "Error" with the model's failure text and one
// "OK" that clears the failure. It shows while `active` and the model has a failure; a screen passes
// false while a screen pushed over it shows its own, so that one failure raises one alert. Closing it
// (OK or Escape) clears the failure; becoming inactive closes it and keeps the failure.
//
//     ManagedErrorAlert { model: screenModel.device; active: !pushedScreen }
T.Popup {
    id: root

    // The managed phone's model: `failure` ("" for none), `failureText`, clearFailure().
    property var model: null
    property bool active: true

    readonly property bool wanted: root.active && root.model !== null && root.model.failure !== ""
    readonly property var colors: Theme.palette(root.parent !== null ? root.parent : null)
    readonly property color primary: colors.primaryLabel

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    dim: true
    closePolicy: T.Popup.CloseOnEscape
    width: 300
    padding: 20
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

    // Closed because it is no longer wanted (not by the user): the failure stays for whoever shows it.
    property bool closingUnwanted: false

    onWantedChanged: {
        if (wanted) {
            open()
        } else if (opened) {
            closingUnwanted = true
            close()
        }
    }
    Component.onCompleted: if (wanted) open()
    onClosed: {
        if (!closingUnwanted && root.model !== null && root.model.failure !== "")
            root.model.clearFailure()
        closingUnwanted = false
    }

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.35) }

    background: Rectangle {
        radius: 14
        color: root.colors.raisedBackground
        border.width: 1
        border.color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.08)
    }

    contentItem: ColumnLayout {
        objectName: "managedErrorAlert"
        spacing: 10
        Text {
            objectName: "managedErrorAlertTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTrId("Error")
            textFormat: Text.PlainText
            font: Theme.appFont(15, Font.Bold)
            color: root.primary
        }
        Text {
            objectName: "managedErrorAlertMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.model !== null ? root.model.failureText : ""
            textFormat: Text.PlainText
            font: Theme.appFont(13, Font.Normal)
            color: root.primary
        }
        T.AbstractButton {
            id: ok
            objectName: "managedErrorAlertOK"
            Layout.fillWidth: true
            Layout.topMargin: 6
            implicitHeight: 32
            focusPolicy: Qt.NoFocus
            Accessible.name: qsTrId("OK")
            onClicked: {
                if (root.model !== null)
                    root.model.clearFailure()
                root.close()
            }
            background: Rectangle {
                radius: 8
                color: Theme.appGreen
                opacity: ok.pressed ? 0.8 : 1
            }
            contentItem: Text {
                text: qsTrId("OK")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: Theme.appFont(13, Font.DemiBold)
                color: "white"
            }
        }
    }
}
