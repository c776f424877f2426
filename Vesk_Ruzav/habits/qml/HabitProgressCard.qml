import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import VeskRuzav.UiKit

// The selected day's summary: a ring with the share of habits done, the heading and "n Done / m Left",
// on a card whose colour tells the level (three quarters and more, half and more, less). The ring and
// its percentage move to a new share by animation; the colours and the line follow the counts at once.
//
//     HabitProgressCard { completed: 3; total: 5; label: "Today's Progress" }
Item {
    id: root

    property int completed: 0
    property int total: 0
    // The heading, shown as given.
    property string label

    // The share the ring and its percentage show; moves towards `progress`.
    property real animatedProgress: 0

    // Not capped: more done than counted shows a full ring and more than 100 %.
    readonly property real progress: total <= 0 ? 0 : completed / total
    readonly property string level: progress >= 0.75 ? "high" : progress >= 0.5 ? "middle" : "low"
    readonly property int leftCount: Math.max(0, total - completed)
    readonly property bool dark: Theme.isDarkAt(root)

    readonly property color backgroundColor: level === "high" ? (dark ? "#1A804D" : "#29B373")
                                           : level === "middle" ? (dark ? "#2659B3" : "#338CF2")
                                           : (dark ? "#D99A2E" : "#FFC73F")
    readonly property color arcColor: level === "high" ? (dark ? "#34D399" : "#167A4F")
                                    : level === "middle" ? (dark ? "#60A5FA" : "#1E4FAF")
                                    : (dark ? "#FFD36B" : "#8C661A")
    readonly property color trackColor: Qt.rgba(1, 1, 1, dark ? 0.18 : 0.3)
    readonly property color textColor: level === "low" && !dark ? Qt.rgba(0, 0, 0, 0.95) : "white"

    readonly property string percentText: Theme.count(Math.trunc(animatedProgress * 100)) + "%"
    // "3 Done / 2 Left"; a translation carries two counts, done first.
    readonly property string doneLeftText: {
        const key = "progress.done_left"
        const format = qsTrId(key)
        if (format === key || format === "")
            return root.completed + " Done / " + root.leftCount + " Left"
        const counts = [root.completed, root.leftCount]
        let next = 0
        return format.replace(/%lld|%d/g, () => Theme.count(next < counts.length ? counts[next++] : 0))
    }

    objectName: "habitProgressCard"
    implicitWidth: 360
    implicitHeight: row.implicitHeight + 40

    // A new card moves from 0 over 1.2 s; later changes of the share take 0.6 s.
    property bool shown: false
    NumberAnimation {
        id: ringAnimation
        target: root
        property: "animatedProgress"
        easing.type: Easing.InOutQuad
    }
    function animateTo(value, duration) {
        ringAnimation.stop()
        ringAnimation.to = value
        ringAnimation.duration = duration
        ringAnimation.start()
    }
    onProgressChanged: if (shown) animateTo(progress, 600)
    Component.onCompleted: {
        shown = true
        animateTo(progress, 1200)
    }

    Rectangle {
        anchors.fill: parent
        radius: 26
        color: root.backgroundColor
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16

        Item {
            objectName: "habitProgressRing"
            Layout.preferredWidth: 64
            Layout.preferredHeight: 64

            Shape {
                anchors.fill: parent
                ShapePath {
                    strokeColor: root.trackColor
                    strokeWidth: 6
                    fillColor: "transparent"
                    PathAngleArc { centerX: 32; centerY: 32; radiusX: 29; radiusY: 29; startAngle: 0; sweepAngle: 360 }
                }
                ShapePath {
                    strokeColor: root.animatedProgress > 0 ? root.arcColor : "transparent"
                    strokeWidth: 6
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc {
                        centerX: 32; centerY: 32; radiusX: 29; radiusY: 29
                        startAngle: -90
                        sweepAngle: 360 * Math.min(1, Math.max(0, root.animatedProgress))
                    }
                }
            }
            Text {
                objectName: "habitProgressPercent"
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: root.percentText
                font: Theme.appFont(16, Font.Bold)
                color: root.textColor
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Text {
                objectName: "habitProgressLabel"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: root.label
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(16, Font.Bold)
                color: root.textColor
            }
            Text {
                objectName: "habitProgressDoneLeft"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: root.doneLeftText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(14, Font.DemiBold)
                color: root.textColor
            }
        }
    }
}
