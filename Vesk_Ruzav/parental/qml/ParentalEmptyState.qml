import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// The parental screen's empty state (signed out, or signed in without children): the card that invites
// the parent to add a first child device, then the list of what the parent will be able to do.
ColumnLayout {
    id: root

    signal addChild()

    readonly property var colors: Theme.palette(root)
    readonly property color appGreen: Theme.appGreen

    spacing: 0

    component FeatureDivider: Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 12
        Layout.bottomMargin: 12
        implicitHeight: 1
        color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.1)
    }

    GlassCard {
        objectName: "parentalEmptyHero"
        Layout.fillWidth: true
        Layout.margins: 16
        implicitHeight: hero.implicitHeight + 40

        ColumnLayout {
            id: hero
            anchors.fill: parent
            anchors.margins: 20
            spacing: 0

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 54
                Layout.preferredHeight: 54
                radius: 27
                color: Qt.rgba(root.appGreen.r, root.appGreen.g, root.appGreen.b, 0.15)

                ParentalControlSymbol {
                    anchors.centerIn: parent
                    name: "shield.checkered"
                    pointSize: 24
                    weight: Font.DemiBold
                    color: root.appGreen
                }
            }

            Text {
                objectName: "parentalEmptyTitle"
                Layout.fillWidth: true
                Layout.topMargin: 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTrId("Protect Your Child Digital Life")
                font: Theme.appFont(18, Font.Bold)
                color: root.colors.primaryLabel
            }

            Text {
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTrId("Start by adding a child device to manage their online safety, control app access, and monitor their digital activities.")
                font: Theme.appFont(14, Font.Medium)
                color: root.colors.secondaryLabel
            }

            MainCTAButton {
                objectName: "parentalAddChildButton"
                Layout.fillWidth: true
                Layout.topMargin: 16
                title: "Add Child Device"
                backgroundColor: root.appGreen
                foregroundColor: "white"
                onAction: root.addChild()
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.bottomMargin: 32
        spacing: 12

        Text {
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            horizontalAlignment: Text.AlignLeft
            text: qsTrId("What you can do:")
            font: Theme.appFont(17, Font.DemiBold)
            color: root.colors.primaryLabel
        }

        GlassCard {
            objectName: "parentalFeatureOverview"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            implicitHeight: rows.implicitHeight + 40

            ColumnLayout {
                id: rows
                anchors.fill: parent
                anchors.margins: 20
                spacing: 0

                FeatureRowView {
                    Layout.fillWidth: true
                    icon: "message"
                    iconColor: root.appGreen
                    title: qsTrId("Social Media Protection")
                    description: qsTrId("Control access to social platforms and limit screen time")
                }
                FeatureDivider {}
                FeatureRowView {
                    Layout.fillWidth: true
                    icon: "square.grid.3x3.fill"
                    iconColor: root.appGreen
                    title: qsTrId("App Blocking")
                    description: qsTrId("Block specific apps or entire app categories")
                }
                FeatureDivider {}
                FeatureRowView {
                    Layout.fillWidth: true
                    icon: "globe"
                    iconColor: root.appGreen
                    title: qsTrId("Website Filtering")
                    description: qsTrId("Block harmful websites and inappropriate content")
                }
                FeatureDivider {}
                FeatureRowView {
                    Layout.fillWidth: true
                    icon: "checkerboard.shield"
                    iconColor: root.appGreen
                    title: qsTrId("Device Security")
                    description: qsTrId("Prevent DNS changes and app uninstallation")
                }
            }
        }
    }
}
