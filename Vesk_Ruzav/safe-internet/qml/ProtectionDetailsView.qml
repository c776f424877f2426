import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit
import VeskRuzav.SafeInternet

// The details of one protection level: its name, what it filters and a recommendation. No controls;
// whoever presents it closes it.
Rectangle {
    id: root

    // The level's raw value ("Strong Protection" ...), fixed when the screen is made.
    property string protectionLevel
    readonly property ProtectionDetailsModel details: ProtectionDetailsModel {
        level: root.protectionLevel
    }
    readonly property var colors: Theme.palette(root)
    readonly property color badgeColor: details.isNoProtection ? "red" : colors.accentGreen

    function fade(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    color: colors.appBackground
    implicitWidth: 500
    implicitHeight: details.sheetHeight

    Flickable {
        id: flick
        objectName: "detailsScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            width: flick.width
            spacing: 0

            Text {
                objectName: "detailsTitle"
                Layout.fillWidth: true
                Layout.topMargin: 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTrId(root.details.level)
                font: Theme.appFont(20, Font.Black)
                color: root.colors.primaryLabel
            }
            Text {
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                Layout.topMargin: 20
                Layout.bottomMargin: 8
                horizontalAlignment: Text.AlignLeft
                text: qsTrId("Protection Features")
                font: Theme.appFont(18, Font.DemiBold)
                color: root.fade(root.colors.primaryLabel, 0.6)
            }
            GlassCard {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0

                    Repeater {
                        objectName: "featureRows"
                        model: root.details.features

                        ColumnLayout {
                            id: featureRow
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            spacing: 0

                            RowLayout {
                                objectName: "featureRow"
                                Layout.fillWidth: true
                                Layout.margins: 16
                                spacing: 16

                                Rectangle {
                                    objectName: "featureBadge"
                                    property color tint: root.badgeColor
                                    Layout.alignment: Qt.AlignTop
                                    implicitWidth: 38
                                    implicitHeight: 38
                                    radius: 19
                                    color: root.fade(tint, 0.15)
                                    DrawnSymbol {
                                        anchors.centerIn: parent
                                        name: featureRow.modelData.icon
                                        pointSize: 18
                                        weight: Font.DemiBold
                                        color: parent.tint
                                    }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        Layout.fillWidth: true
                                        horizontalAlignment: Text.AlignLeft
                                        wrapMode: Text.Wrap
                                        text: qsTrId(featureRow.modelData.title)
                                        font: Theme.appFont(15, Font.DemiBold)
                                        color: root.colors.primaryLabel
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        horizontalAlignment: Text.AlignLeft
                                        wrapMode: Text.Wrap
                                        text: qsTrId(featureRow.modelData.description)
                                        font: Theme.appFont(14)
                                        color: root.colors.secondaryLabel
                                    }
                                }
                            }
                            Rectangle {
                                objectName: "featureDivider"
                                visible: featureRow.index < root.details.features.length - 1
                                Layout.fillWidth: true
                                Layout.leftMargin: 56
                                Layout.rightMargin: 16
                                implicitHeight: 1
                                color: root.fade(root.colors.primaryLabel, 0.12)
                            }
                        }
                    }
                }
            }
            Text {
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                Layout.topMargin: 16
                horizontalAlignment: Text.AlignLeft
                text: qsTrId("Recommendation")
                font: Theme.appFont(18, Font.DemiBold)
                color: root.fade(root.colors.primaryLabel, 0.6)
            }
            GlassCard {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 8
                Layout.bottomMargin: 20

                Item {
                    anchors.fill: parent
                    implicitWidth: adviceRow.implicitWidth + 32
                    implicitHeight: adviceRow.implicitHeight + 32

                    RowLayout {
                        id: adviceRow
                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 16

                        Rectangle {
                            id: infoBadge
                            implicitWidth: 38
                            implicitHeight: 38
                            radius: 19
                            color: Qt.rgba(0, 0.48, 1, 0.15)
                            DrawnSymbol {
                                anchors.centerIn: parent
                                name: "info.circle"
                                pointSize: 18
                                weight: Font.DemiBold
                                color: Qt.rgba(0, 0.48, 1, 1)
                            }
                        }
                        Text {
                            id: advice
                            objectName: "detailsRecommendation"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            text: qsTrId(root.details.recommendation)
                            font: Theme.appFont(14, Font.Medium)
                            color: root.colors.primaryLabel
                        }
                    }
                }
            }
        }
    }
}
