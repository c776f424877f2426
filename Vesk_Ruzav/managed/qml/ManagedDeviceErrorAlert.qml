import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// The screen's alert over a failed edit: "Error" with the model's failure text and "OK", presented while
// `active` and the model has a failure; "OK" and closing it clear the failure.
MacCardCover {
    id: alert

    property var model: null
    property bool active: true

    isPresented: active && model !== null && model.failure !== ""
    interactiveDismiss: true
    size: Qt.size(360, 200)
    onDismiss: {
        if (model !== null)
            model.clearFailure()
    }

    card: Component {
        AppLanguageModifier {
            Rectangle {
                id: body
                anchors.fill: parent
                readonly property var colors: Theme.palette(body)
                color: colors.appBackground
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 10
                    Text {
                        Layout.fillWidth: true
                        text: qsTrId("Error")
                        textFormat: Text.PlainText
                        font: Theme.appFont(17, Font.Bold)
                        color: body.colors.primaryLabel
                        horizontalAlignment: Text.AlignHCenter
                    }
                    Text {
                        objectName: "managedAlertMessage"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        text: alert.model !== null ? alert.model.failureText : ""
                        textFormat: Text.PlainText
                        font: Theme.appFont(14, Font.Medium)
                        color: body.colors.secondaryLabel
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                    MainCTAButton {
                        Layout.fillWidth: true
                        title: "OK"
                        onAction: alert.close()
                    }
                }
            }
        }
    }
}
