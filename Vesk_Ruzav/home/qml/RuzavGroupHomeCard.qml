import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Home

// A guard group's card on the home screen: the group's symbol and status pill, its title and subtitle,
// its guards' icons and, for the risky-word group while it is on, how many words are guarded. A guard the
// user switched on that nothing enforces (no account signed in) says so, with a "Sign In" button. Tapping
// anywhere else emits `tapped`; the card reloads when it appears.
//
//     RuzavGroupHomeCard { group: "riskyWords"; onTapped: openSheet("riskyWords") }
T.AbstractButton {
    id: root

    property alias group: cardModel.group
    readonly property RuzavGroupHomeCardModel model: cardModel
    signal tapped()

    readonly property color tint: cardModel.tint
    readonly property color primary: Theme.palette(root).primaryLabel
    readonly property bool signedOut: cardModel.pill === "signedOut"
    readonly property string countLabel: cardModel.guardCount === 1
        ? qsTrId("On")
        : qsTrId("%lld of %lld").replace("%lld", Theme.count(cardModel.enabledCount)).replace("%lld", Theme.count(cardModel.guardCount))

    RuzavGroupHomeCardModel { id: cardModel }

    focusPolicy: Qt.NoFocus
    padding: 16
    implicitWidth: 320
    implicitHeight: 200
    onClicked: root.tapped()
    onVisibleChanged: if (visible) cardModel.appeared()
    Component.onCompleted: if (visible) cardModel.appeared()
    Accessible.name: qsTrId(cardModel.title)

    background: BloomCard {
        tint: root.tint
        cornerRadius: 26
        intensity: 1
        edge: BloomEdge.Bottom
    }

    contentItem: ColumnLayout {
        spacing: 0

        // The header: symbol and pill.
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            RuzavSymbol { name: cardModel.symbol; pointSize: 18; weight: Font.Black; color: root.tint }
            Item { Layout.fillWidth: true }
            Rectangle {
                objectName: "ruzavPill"
                implicitWidth: pillRow.implicitWidth + 18
                implicitHeight: pillRow.implicitHeight + 8
                radius: height / 2
                color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.15)
                RowLayout {
                    id: pillRow
                    anchors.centerIn: parent
                    spacing: 6
                    RuzavSymbol {
                        objectName: "ruzavPillSymbol"
                        visible: cardModel.pill !== "off" && !root.signedOut
                        name: cardModel.pill === "orgLocked" ? "lock.fill" : "bolt.fill"
                        pointSize: 10
                        weight: Font.DemiBold
                        color: root.tint
                        Accessible.name: cardModel.pill === "orgLocked" ? qsTrId(cardModel.lockCaption) : ""
                    }
                    Text {
                        objectName: "ruzavPillLabel"
                        text: cardModel.pill === "off" ? qsTrId("Off")
                              : root.signedOut ? qsTrId("Not enforced") : root.countLabel
                        textFormat: Text.PlainText
                        font: Theme.appFont(12, Font.DemiBold)
                        color: root.tint
                        maximumLineCount: 1
                    }
                }
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "ruzavCardTitle"
                Layout.fillWidth: true
                text: qsTrId(cardModel.title)
                textFormat: Text.PlainText
                font: Theme.appFont(20, Font.Bold)
                color: root.primary
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "ruzavCardSubtitle"
                Layout.fillWidth: true
                text: root.signedOut ? qsTrId("Switched on, but not enforced: no account is signed in.")
                                     : qsTrId(cardModel.subtitle)
                textFormat: Text.PlainText
                font: Theme.appFont(13, Font.DemiBold)
                color: root.primary
                opacity: 0.6
                wrapMode: Text.WordWrap
                maximumLineCount: 3
                horizontalAlignment: Text.AlignLeft
            }
        }

        Item { Layout.fillHeight: true; Layout.minimumHeight: 10 }

        // The footer: the guards' icons, the word count, the arrow.
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: cardModel.specs
                RuzavIcon {
                    required property var modelData
                    guard: modelData
                    size: 20
                    color: root.tint
                }
            }
            Text {
                objectName: "ruzavWordCount"
                visible: cardModel.showsWordCount
                text: qsTrId("%lld words").replace("%lld", Theme.count(cardModel.wordCount))
                textFormat: Text.PlainText
                font: Theme.appFont(12, Font.DemiBold)
                color: root.primary
                opacity: 0.6
                maximumLineCount: 1
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
            T.AbstractButton {
                id: signInButton
                objectName: "ruzavSignIn"
                visible: root.signedOut
                focusPolicy: Qt.NoFocus
                implicitWidth: signInLabel.implicitWidth + 20
                implicitHeight: signInLabel.implicitHeight + 8
                Accessible.name: signInLabel.text
                onClicked: cardModel.signIn()
                background: Rectangle {
                    radius: height / 2
                    color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, signInButton.down ? 0.45 : 0.3)
                    border.color: root.tint
                    border.width: 1
                }
                contentItem: Text {
                    id: signInLabel
                    text: qsTrId("Sign In")
                    textFormat: Text.PlainText
                    font: Theme.appFont(12, Font.Bold)
                    color: root.primary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
            RuzavSymbol { name: "arrow.forward"; pointSize: 14; weight: Font.Bold; color: root.tint }
        }
    }
}
