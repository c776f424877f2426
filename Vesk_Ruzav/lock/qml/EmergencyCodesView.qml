import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Lock

// The parent's emergency codes: choose how long a code stays valid, make one behind the PIN, read it
// off the display card, see the unexpired codes counting down, copy or withdraw them.
Item {
    id: root

    // A fresh view model for each screen.
    property EmergencyCodesViewModel viewModel: EmergencyCodesViewModel {}
    readonly property var colors: Theme.palette(root)
    readonly property color tertiaryFill: Theme.isDarkAt(root) ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.05)
    // Advances every second so the countdowns redraw.
    property int tick: 0

    objectName: "emergencyCodesView"

    function green(alpha) {
        return Qt.rgba(colors.accentGreen.r, colors.accentGreen.g, colors.accentGreen.b, alpha)
    }

    Timer {
        interval: 1000
        repeat: true
        running: root.visible
        onTriggered: root.tick++
    }

    component QuickDurationButton: T.AbstractButton {
        id: quick
        property int duration
        readonly property bool isSelected: duration === Math.trunc(root.viewModel.selectedDuration)
        Layout.fillWidth: true
        implicitHeight: quickLabel.implicitHeight + 16
        focusPolicy: Qt.NoFocus
        onClicked: root.viewModel.selectedDuration = duration
        background: Rectangle {
            radius: height / 2
            color: quick.isSelected ? root.colors.accentGreen : root.tertiaryFill
            Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        }
        contentItem: Text {
            id: quickLabel
            text: EmergencyCodeFormat.duration(quick.duration)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: Theme.appFont(14, Font.DemiBold)
            color: quick.isSelected ? root.colors.accentForeground : root.colors.primaryLabel
        }
    }

    component RoundButton: T.AbstractButton {
        id: round
        property string symbol
        property color tint
        implicitWidth: 36
        implicitHeight: 36
        Layout.preferredWidth: 36
        Layout.preferredHeight: 36
        Layout.fillWidth: false
        focusPolicy: Qt.NoFocus
        containmentMask: QtObject {
            function contains(point: point): bool {
                const dx = point.x - 18
                const dy = point.y - 18
                return dx * dx + dy * dy <= 18 * 18
            }
        }
        background: GlassCircleTint { color: Qt.rgba(round.tint.r, round.tint.g, round.tint.b, 0.1) }
        contentItem: Item {
            LockSymbol { anchors.centerIn: parent; name: round.symbol; pointSize: 15; color: round.tint }
        }
    }

    component ActiveCodeRow: Item {
        id: row
        required property var codeData
        readonly property bool soon: root.tick >= 0 && root.viewModel.isExpiringSoon(codeData.code)
        readonly property string remainingTime: root.tick >= 0
            ? qsTrId("%@ left").replace("%@", root.viewModel.remainingTimeText(codeData.code)) : ""
        Layout.fillWidth: true
        implicitHeight: rowLayout.implicitHeight + 32
        RowLayout {
            id: rowLayout
            anchors.fill: parent
            anchors.margins: 16
            spacing: 8
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1000
                spacing: 4
                Text {
                    objectName: "activeCodeText"
                    textFormat: Text.PlainText
                    text: row.codeData.code
                    font.pixelSize: 24
                    font.bold: true
                    font.family: "monospace"
                    color: root.colors.primaryLabel
                }
                RowLayout {
                    spacing: 6
                    LockSymbol { name: "clock"; pointSize: 12; color: root.colors.secondaryLabel }
                    Text {
                        text: row.codeData.durationText
                        font: Theme.appFont(12, Font.Normal)
                        color: root.colors.secondaryLabel
                    }
                    LockSymbol { visible: row.soon; name: "exclamationmark.triangle.fill"; pointSize: 12; color: "orange" }
                    Text {
                        objectName: "activeCodeRemaining"
                        text: row.remainingTime
                        font: Theme.appFont(12, row.soon ? Font.DemiBold : Font.Normal)
                        color: row.soon ? "orange" : root.colors.accentGreen
                    }
                }
            }
            RoundButton {
                objectName: "activeCodeCopy"
                symbol: "doc.on.doc"
                tint: root.colors.accentGreen
                Accessible.name: qsTrId("Copy Code")
                onClicked: root.viewModel.copyCode(row.codeData.code)
            }
            RoundButton {
                objectName: "activeCodeRemove"
                symbol: "xmark"
                tint: "red"
                Accessible.name: qsTrId("Remove")
                onClicked: root.viewModel.removeCode(row.codeData.code)
            }
        }
    }

    component HowItWorksStep: RowLayout {
        property int number
        property string text
        Layout.fillWidth: true
        spacing: 8
        Text {
            Layout.alignment: Qt.AlignTop
            text: qsTrId("%lld.").replace("%lld", Theme.count(parent.number))
            font: Theme.appFont(14, Font.DemiBold)
            color: root.colors.secondaryLabel
        }
        Text {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: parent.text
            font: Theme.appFont(14, Font.Normal)
            color: root.colors.secondaryLabel
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.colors.appBackground
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: 20
            y: 20
            width: scroll.width - 40
            spacing: 20

            GlassCard {
                objectName: "emergencyHeaderCard"
                Layout.fillWidth: true
                implicitHeight: header.implicitHeight + 40
                ColumnLayout {
                    id: header
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 10
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        width: 64; height: 64; radius: 32
                        color: root.tertiaryFill
                        LockSymbol { anchors.centerIn: parent; name: "shield.checkmark"; pointSize: 30; color: root.colors.accentGreen }
                    }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTrId("Emergency Access System")
                        font: Theme.appFont(20, Font.Bold)
                        color: root.colors.primaryLabel
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: qsTrId("Generate temporary codes that allow your child to disable protections during genuine emergencies. Codes work completely offline and expire automatically.")
                        font: Theme.appFont(14, Font.Normal)
                        color: root.colors.secondaryLabel
                    }
                }
            }

            GlassCard {
                Layout.fillWidth: true
                implicitHeight: durationColumn.implicitHeight + 40
                ColumnLayout {
                    id: durationColumn
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 14
                    RowLayout {
                        spacing: 8
                        LockSymbol { name: "clock"; pointSize: 16; color: root.colors.primaryLabel }
                        Text {
                            text: qsTrId("Select Duration")
                            font: Theme.appFont(16, Font.DemiBold)
                            color: root.colors.primaryLabel
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: durationPanel.implicitHeight + 24
                        radius: 14
                        color: root.tertiaryFill
                        ColumnLayout {
                            id: durationPanel
                            anchors.centerIn: parent
                            spacing: 2
                            Text {
                                objectName: "selectedDurationText"
                                Layout.alignment: Qt.AlignHCenter
                                text: root.viewModel.selectedDurationText
                                font: Theme.appFont(40, Font.Bold)
                                color: root.colors.primaryLabel
                            }
                            Text {
                                Layout.alignment: Qt.AlignHCenter
                                text: qsTrId("Code will be valid for this duration")
                                font: Theme.appFont(13, Font.Normal)
                                color: root.colors.secondaryLabel
                            }
                        }
                    }
                    Basic.Slider {
                        id: slider
                        objectName: "durationSlider"
                        Layout.fillWidth: true
                        from: 5
                        to: 360
                        value: root.viewModel.selectedDuration
                        onMoved: {
                            root.viewModel.selectedDuration = value
                            value = Qt.binding(() => root.viewModel.selectedDuration)
                        }
                        palette.dark: root.colors.accentGreen
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            text: qsTrId("%lld min").replace("%lld", Theme.count(5))
                            font: Theme.appFont(12, Font.Normal)
                            color: root.colors.secondaryLabel
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            text: qsTrId("6 hours")
                            font: Theme.appFont(12, Font.Normal)
                            color: root.colors.secondaryLabel
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: root.viewModel.standardDurations
                            QuickDurationButton {
                                required property int modelData
                                objectName: "quickDuration" + modelData
                                duration: modelData
                            }
                        }
                    }
                }
            }

            MainCTAButton {
                objectName: "generateCodeButton"
                Layout.fillWidth: true
                title: "Generate Emergency Code"
                leadingIcon: "key.fill"
                backgroundColor: root.colors.accentGreen
                isEnabled: root.viewModel.canGenerate
                onAction: root.viewModel.requestCode()
            }

            ColumnLayout {
                objectName: "activeCodesSection"
                visible: root.viewModel.activeCodeCount > 0
                Layout.fillWidth: true
                spacing: 10
                RowLayout {
                    spacing: 8
                    Text {
                        text: qsTrId("Active Codes")
                        font: Theme.appFont(17, Font.DemiBold)
                        color: root.colors.primaryLabel
                    }
                    Rectangle {
                        implicitWidth: badge.implicitWidth + 14
                        implicitHeight: badge.implicitHeight + 6
                        radius: 8
                        color: root.tertiaryFill
                        Text {
                            id: badge
                            objectName: "activeCodesBadge"
                            anchors.centerIn: parent
                            text: qsTrId("%lld/%lld").replace("%lld", Theme.count(root.viewModel.activeCodeCount)).replace("%lld", Theme.count(5))
                            font: Theme.appFont(12, Font.DemiBold)
                            color: root.colors.secondaryLabel
                        }
                    }
                }
                GlassCard {
                    Layout.fillWidth: true
                    implicitHeight: rows.implicitHeight
                    ColumnLayout {
                        id: rows
                        anchors.left: parent.left
                        anchors.right: parent.right
                        spacing: 0
                        Repeater {
                            model: root.viewModel.activeCodes
                            ColumnLayout {
                                required property var modelData
                                required property int index
                                Layout.fillWidth: true
                                spacing: 0
                                ActiveCodeRow { codeData: modelData }
                                Rectangle {
                                    visible: index < root.viewModel.activeCodeCount - 1
                                    Layout.fillWidth: true
                                    Layout.leftMargin: 16
                                    Layout.rightMargin: 16
                                    implicitHeight: 1
                                    color: root.tertiaryFill
                                }
                            }
                        }
                    }
                }
            }

            GlassCard {
                Layout.fillWidth: true
                implicitHeight: how.implicitHeight + 40
                ColumnLayout {
                    id: how
                    anchors.fill: parent
                    anchors.margins: 20
                    spacing: 12
                    RowLayout {
                        spacing: 8
                        LockSymbol { name: "info.circle.fill"; pointSize: 16; color: root.colors.accentGreen; knockoutColor: Theme.isDarkAt(root) ? "black" : "white" }
                        Text {
                            text: qsTrId("How It Works")
                            font: Theme.appFont(16, Font.DemiBold)
                            color: root.colors.primaryLabel
                        }
                    }
                    HowItWorksStep { number: 1; text: "Select the duration for temporary access" }
                    HowItWorksStep { number: 2; text: "Generate a 6-digit emergency code" }
                    HowItWorksStep { number: 3; text: "Share the code with your child (call/text)" }
                    HowItWorksStep { number: 4; text: "Child enters code on their device" }
                    HowItWorksStep { number: 5; text: "While the code is valid, it lets your child remove the PIN or switch off uninstall protection" }
                    HowItWorksStep { number: 6; text: "After the code expires, it no longer works" }
                    HowItWorksStep { number: 7; text: "Codes work completely offline" }
                    HowItWorksStep { number: 8; text: "Each code can only be used once" }
                }
            }
        }
    }

    MacCardItemCover {
        objectName: "codeDisplayCover"
        item: root.viewModel.generatedCode === undefined ? null : root.viewModel.generatedCode
        interactiveDismiss: true
        size: Qt.size(480, 500)
        onDismiss: root.viewModel.clearGeneratedCode()
        card: Component {
            AppLanguageModifier {
                id: displayCard
                required property var item
                EmergencyCodeDisplaySheet {
                    anchors.fill: parent
                    codeData: displayCard.item
                }
            }
        }
    }

    PinGateCover { gate: root.viewModel.pinGate }
}
