import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.Onboarding

// The report being prepared: "Calculating", then "Preparing report...", over a bar that fills on fixed
// timings; reports its end once, one second after it was shown. Hidden or gone before that, it reports
// nothing.
Rectangle {
    id: root
    objectName: "screenTimeLoadingView"

    signal completed()

    readonly property ScreenTimeLoadingModel model: loading
    readonly property var colors: Theme.palette(root)

    color: colors.appBackground

    ScreenTimeLoadingModel {
        id: loading
        onCompleted: root.completed()
    }

    Component.onCompleted: if (visible) loading.appear()
    Component.onDestruction: loading.disappear()
    onVisibleChanged: visible ? loading.appear() : loading.disappear()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item { Layout.fillHeight: true; Layout.preferredHeight: 1 }

        Text {
            objectName: "loadingStatus"
            Layout.fillWidth: true
            text: loading.phase === 0 ? qsTrId("Calculating") : qsTrId("Preparing report...")
            font: Theme.appFont(24, Font.Bold)
            color: root.colors.primaryLabel
            horizontalAlignment: Text.AlignHCenter
            Behavior on text {
                SequentialAnimation {
                    NumberAnimation { target: statusFade; property: "opacity"; to: 0; duration: 150; easing.type: Easing.InOutQuad }
                    PropertyAction {}
                    NumberAnimation { target: statusFade; property: "opacity"; to: 1; duration: 150; easing.type: Easing.InOutQuad }
                }
            }
            QtObject { id: statusFade; property real opacity: 1 }
            opacity: statusFade.opacity
        }

        Item {
            id: track
            objectName: "loadingTrack"
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.preferredHeight: 8

            Rectangle {
                anchors.fill: parent
                radius: 4
                color: root.colors.secondaryLabel
                opacity: 0.3
            }
            Rectangle {
                objectName: "loadingFill"
                height: 8
                radius: 4
                anchors.left: parent.left
                width: track.width * loading.progress
                Behavior on width { NumberAnimation { duration: 400; easing.type: Easing.InOutQuad } }
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: root.LayoutMirroring.enabled ? "#0A84FF" : "#AF52DE" }
                    GradientStop { position: 1; color: root.LayoutMirroring.enabled ? "#AF52DE" : "#0A84FF" }
                }
            }
        }

        Item { Layout.fillHeight: true; Layout.preferredHeight: 2 }
    }
}
