import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit

// The referral card of an account with a record: the commission headline and the code with its copy
// and share buttons. A click anywhere else opens the referral programme (`openProgram`).
T.AbstractButton {
    id: root

    objectName: "activeReferralCard"
    // The card's model (ReferralCardModel): code, commission text, copy and share.
    property var model
    // The card's text is white in both schemes: its gradient ends in the light scheme's deeper green so that
    // the text stays readable over it in the dark scheme too.
    readonly property color endGreen: AssetCatalog.colors(false).appGreen

    signal openProgram()

    implicitHeight: column.implicitHeight + 40
    onClicked: root.openProgram()

    background: Rectangle {
        radius: 26
        clip: true
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(11 / 255, 110 / 255, 61 / 255, 1) }
            GradientStop { position: 1; color: root.endGreen }
        }
        DotGridPattern {
            objectName: "referralDotGrid"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 8
            anchors.rightMargin: 8
            width: 150
            height: 120
            dotSize: 3.5
            spacing: 15
            color: Qt.rgba(1, 1, 1, 0.22)
        }
    }

    contentItem: Item {
        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 20
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                Text {
                    text: qsTrId("REFER & EARN")
                    font: Theme.appFont(11, Font.Bold)
                    color: "white"
                    leftPadding: 10; rightPadding: 10; topPadding: 5; bottomPadding: 5
                    Rectangle { anchors.fill: parent; radius: height / 2; color: Qt.rgba(1, 1, 1, 0.2); z: -1 }
                }
                Item { Layout.fillWidth: true }
                Text {
                    text: qsTrId("View Details")
                    font: Theme.appFont(14, Font.Bold)
                    color: "white"
                }
                SymbolImage { name: "chevron.right"; pointSize: 12; weight: Font.Bold; color: "white" }
            }

            Text {
                objectName: "referralCommission"
                Layout.fillWidth: true
                Layout.rightMargin: 16
                text: root.model ? root.model.commissionText : ""
                textFormat: Text.PlainText
                font: Theme.appFont(18, Font.Bold)
                color: "white"
                wrapMode: Text.Wrap
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: codeRow.implicitHeight + 24
                radius: 16
                color: Qt.rgba(0, 0, 0, 0.18)

                RowLayout {
                    id: codeRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        Text {
                            text: qsTrId("Referral Code")
                            font: Theme.appFont(12, Font.Bold)
                            color: Qt.rgba(1, 1, 1, 0.6)
                            maximumLineCount: 1
                        }
                        Text {
                            objectName: "referralCardCode"
                            Layout.fillWidth: true
                            text: root.model ? root.model.code : ""
                            textFormat: Text.PlainText
                            font: Theme.appFont(15, Font.Bold)
                            color: "white"
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                    }
                    T.AbstractButton {
                        objectName: "referralCardCopy"
                        implicitWidth: 36
                        implicitHeight: 36
                        onClicked: root.model.copyCode()
                        background: Rectangle { radius: 18; color: Qt.rgba(1, 1, 1, 0.2) }
                        contentItem: Item {
                            ReferralSymbol {
                                anchors.centerIn: parent
                                name: root.model && root.model.didCopy ? "checkmark" : "doc.on.doc"
                                pointSize: 14; weight: Font.DemiBold; color: "white"
                            }
                        }
                    }
                    T.AbstractButton {
                        id: shareButton
                        objectName: "referralCardShare"
                        visible: root.model ? root.model.canShare : false
                        implicitWidth: 36
                        implicitHeight: 36
                        onClicked: shareMenu.open()
                        background: Rectangle { radius: 18; color: Qt.rgba(1, 1, 1, 0.2) }
                        contentItem: Item {
                            ReferralSymbol { anchors.centerIn: parent; name: "square.and.arrow.up"; pointSize: 14; weight: Font.DemiBold; color: "white" }
                        }
                        ReferralShareMenu {
                            id: shareMenu
                            y: shareButton.height + 4
                            targets: root.model ? root.model.shareTargets() : []
                            onChosen: (target) => root.model.shareTo(target)
                        }
                    }
                }
            }
        }
    }
}
