import QtQuick
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.MindfulPause

// The pause screen: over a dark background (and the ambient video, when there is one) the breathing
// ring grows and shrinks with "Breathe in" and "Breathe out" while the countdown runs; then the
// attempts of the last 24 hours show and continuing is offered. Letting go is offered from the start.
// The screen fills the frame it is given; `viewModel` holds its state and runs the two choices.
Item {
    id: root

    required property MindfulPauseViewModel viewModel

    readonly property real w: width
    readonly property real h: height
    readonly property string name: viewModel ? viewModel.targetName : ""
    readonly property int remaining: viewModel ? viewModel.remaining : 0
    readonly property color appGreen: Theme.palette(root).accentGreen
    // A localised text with the target's name in the place of "%@" (taken as it is, whatever it holds).
    function withName(text) {
        return text.split("%@").join(root.name)
    }
    // The fill of the waiting bar, 0 to 1 over the pause's length.
    property real progress: 0

    implicitWidth: 900
    implicitHeight: 700

    NumberAnimation on progress {
        from: 0
        to: 1
        duration: Math.max(0, root.viewModel ? root.viewModel.seconds : 0) * 1000
        easing.type: Easing.Linear
    }

    Component.onCompleted: if (viewModel) viewModel.start()
    Component.onDestruction: if (viewModel) viewModel.stop()

    // The background.
    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Loader {
        anchors.fill: parent
        active: root.viewModel !== null && root.viewModel.ambientVideo.toString() !== ""
        sourceComponent: Item {
            LoopingVideoPlayer {
                objectName: "ambientVideo"
                anchors.fill: parent
                url: root.viewModel.ambientVideo
                videoGravity: LoopingVideoPlayer.Fill
            }
            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.2)
            }
        }
    }

    Canvas {
        id: glow
        anchors.fill: parent
        renderStrategy: Canvas.Cooperative
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const x = width * 0.5
            const y = height * 0.392
            const gradient = ctx.createRadialGradient(x, y, 0, x, y, 440)
            gradient.addColorStop(0, Qt.rgba(root.appGreen.r, root.appGreen.g, root.appGreen.b, 0.14))
            gradient.addColorStop(1, Qt.rgba(root.appGreen.r, root.appGreen.g, root.appGreen.b, 0))
            ctx.fillStyle = gradient
            ctx.fillRect(0, 0, width, height)
        }
    }

    // The ring.
    BreathRing {
        id: ring
        objectName: "breathRing"
        x: root.w * 0.5 - width / 2
        y: root.h * 0.392 - height / 2
        // Inhaled 230 points across, exhaled 99.
        diameter: root.viewModel && root.viewModel.inhaling ? 230 : 99
        opacity: root.viewModel && root.viewModel.appeared ? 1 : 0

        Behavior on diameter { NumberAnimation { duration: 4200; easing.type: Easing.InOutSine } }
        Behavior on opacity { NumberAnimation { duration: 600; easing.type: Easing.OutCubic } }
    }

    // The breathing label.
    Text {
        objectName: "breathLabel"
        x: root.w * 0.5 - width / 2
        y: root.h * 0.585 - height / 2
        text: root.viewModel && root.viewModel.inhaling ? qsTrId("Breathe in") : qsTrId("Breathe out")
        color: "white"
        font: Theme.appFont(34, Font.Bold)
        opacity: root.viewModel && root.viewModel.labelOn ? 1 : 0

        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
    }

    // The attempts of the last 24 hours, once the countdown is over.
    Column {
        objectName: "attemptsBlock"
        width: Math.max(0, root.w - 72)
        x: root.w * 0.5 - width / 2
        y: root.h * 0.672 - height / 2
        spacing: 2
        opacity: root.remaining === 0 ? 1 : 0
        visible: opacity > 0

        Behavior on opacity { NumberAnimation { duration: 300 } }

        Text {
            objectName: "attemptsCount"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.viewModel ? Number(root.viewModel.attempts).toString() : ""
            textFormat: Text.PlainText
            color: "white"
            font: Theme.appFont(34, Font.Bold)
        }
        Text {
            objectName: "attemptsText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.withName(qsTrId("Attempts to open %@ within 24 hours."))
            textFormat: Text.PlainText
            color: "white"
            font: Theme.appFont(16, Font.DemiBold)
        }
    }

    // The two ways out.
    Column {
        id: choices
        objectName: "choices"
        width: Math.min(650, Math.max(0, root.w - 36))
        x: root.w * 0.5 - width / 2
        y: root.h * 0.906 - height / 2
        spacing: 2

        T.AbstractButton {
            id: letGoButton
            objectName: "letGoButton"
            width: parent.width
            implicitHeight: Math.max(52, letGoLabel.implicitHeight + 16)
            focusPolicy: Qt.NoFocus
            Accessible.name: letGoLabel.text
            onClicked: root.viewModel.letGo()

            background: Rectangle {
                radius: height / 2
                color: "white"
                opacity: letGoButton.pressed ? 0.85 : 1
            }
            contentItem: Text {
                id: letGoLabel
                objectName: "letGoLabel"
                text: root.withName(qsTrId("I don't want to open %@"))
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                leftPadding: 16
                rightPadding: 16
                color: "black"
                font: Theme.appFont(17, Font.DemiBold)
            }
        }

        // The waiting bar, while the countdown runs.
        Item {
            objectName: "waitingBar"
            width: parent.width
            height: Math.max(52, waitLabel.implicitHeight + 16)
            visible: root.remaining > 0

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.1)
            }
            // The filled part, cut to the capsule's shape.
            Item {
                objectName: "waitingFill"
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                width: parent.width * root.progress
                clip: true

                // On the leading edge, as the capsule is.
                Rectangle {
                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    width: choices.width
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.1)
                }
            }
            Text {
                id: waitLabel
                objectName: "waitLabel"
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: qsTrId("Wait for %llds").replace("%lld", Number(root.remaining).toString())
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.45)
                font: Theme.appFont(16, Font.DemiBold)
            }
        }

        // Continuing, once the countdown is over.
        T.AbstractButton {
            id: continueButton
            objectName: "continueButton"
            width: parent.width
            implicitHeight: Math.max(52, continueLabel.implicitHeight + 16)
            focusPolicy: Qt.NoFocus
            visible: root.remaining === 0
            opacity: visible ? 1 : 0
            Accessible.name: continueLabel.text
            onClicked: root.viewModel.continueToTarget()

            Behavior on opacity { NumberAnimation { duration: 300 } }

            contentItem: Text {
                id: continueLabel
                objectName: "continueLabel"
                text: root.withName(qsTrId("Continue to %@"))
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, continueButton.pressed ? 0.4 : 0.6)
                font: Theme.appFont(16, Font.DemiBold)
            }
        }
    }
}
