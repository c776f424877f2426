import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.SafeInternet

// The confirmation after Safe Internet was switched on: a green shield badge, the title, one line of
// congratulation and "Continue", with a burst of confetti each time it appears. "Continue" sets
// `isPresented` to false and does nothing else; the presenter follows it.
Item {
    id: root

    property bool isPresented: true
    // Each increase throws one burst.
    property int confettiTrigger: 0
    readonly property var colors: Theme.palette(root)

    implicitWidth: 460
    implicitHeight: 260

    onConfettiTriggerChanged: confetti.fire()
    onVisibleChanged: {
        if (visible)
            confettiTrigger += 1
    }
    Component.onCompleted: {
        if (visible)
            confettiTrigger += 1
    }

    Rectangle {
        anchors.fill: parent
        color: root.colors.appBackground
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "congratsBadge"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 32
            implicitWidth: 60
            implicitHeight: 60
            radius: 30
            color: root.colors.accentGreen
            DrawnSymbol {
                anchors.centerIn: parent
                name: "checkmark.shield.fill"
                pointSize: 28
                weight: Font.DemiBold
                color: "white"
                knockoutColor: root.colors.accentGreen
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 16
            spacing: 4

            Text {
                objectName: "congratsTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTrId("Safe Internet Activated!")
                font: Theme.appFont(22, Font.Bold)
                color: root.colors.primaryLabel
            }
            Text {
                objectName: "congratsLine"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTrId("Congratulations! Your device is now protected by Vesk Redav")
                font: Theme.appFont(16, Font.DemiBold)
                color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.6)
            }
        }
        Item {
            Layout.fillHeight: true
        }
        T.AbstractButton {
            objectName: "congratsContinue"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 20
            implicitHeight: 48
            focusPolicy: Qt.StrongFocus
            Accessible.name: qsTrId("Continue")
            onClicked: root.isPresented = false
            background: Rectangle {
                radius: height / 2
                color: root.colors.accentGreen
                opacity: parent.pressed ? 0.85 : 1
            }
            contentItem: Text {
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: qsTrId("Continue")
                font: Theme.appFont(16, Font.Bold)
                color: "white"
            }
        }
    }

    // The burst rises from the centre no higher than the view's top (the card it is shown in clips what
    // lies outside), then falls out of sight at the bottom as it fades.
    ConfettiBurst {
        id: confetti
        objectName: "confetti"
        anchors.centerIn: parent
        width: 0
        height: 0
        z: 1
        radius: Math.max(0, Math.min(200, root.height / 2 - confettiSize))
        fallHeight: root.height
    }
}
