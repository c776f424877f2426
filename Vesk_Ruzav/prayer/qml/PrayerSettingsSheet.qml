import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Prayer

// The prayer settings sheet: the place, the calculation method, the Asr school, the Hijri date's source
// and turn, and the reminders. Every control saves at once; there is no save or cancel step. Each shown
// sheet makes its own model (with its own city search) through PrayerSheetModels, unless one is given.
Rectangle {
    id: root

    property PrayerSettingsSheetModel model: PrayerSheetModels.makeSettingsSheet(root)
    readonly property bool dark: Theme.isDarkAt(root)
    readonly property var colors: Theme.palette(root)

    implicitWidth: 460
    implicitHeight: 640
    color: dark ? Qt.rgba(20 / 255, 20 / 255, 21 / 255, 1) : Qt.rgba(246 / 255, 246 / 255, 247 / 255, 1)

    Component.onCompleted: {
        if (root.model)
            root.model.onAppear()
    }

    Flickable {
        id: scroller
        objectName: "prayerSettingsScroll"
        anchors.fill: parent
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Loader {
            id: content
            width: scroller.width
            active: root.model !== null
            sourceComponent: sheetContent
        }
    }

    Rectangle {
        objectName: "prayerSettingsGrabber"
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: 36
        height: 5
        radius: 2.5
        color: Qt.rgba(root.colors.secondaryLabel.r, root.colors.secondaryLabel.g, root.colors.secondaryLabel.b, 0.3)
    }

    Component {
        id: sheetContent

        ColumnLayout {
            spacing: 0

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 48
                spacing: 6
                Text {
                    objectName: "prayerSettingsTitle"
                    Layout.fillWidth: true
                    text: qsTrId("Prayer Settings")
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.appFont(24, Font.Black)
                    color: root.colors.primaryLabel
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Prayer times are calculated on this computer from your location. Nothing is tracked.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.appFont(14, Font.Medium)
                    color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.6)
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 20
                Layout.bottomMargin: 24
                spacing: 24

                PrayerLocationSection {
                    objectName: "prayerLocationSection"
                    Layout.fillWidth: true
                    model: root.model
                }

                ColumnLayout {
                    objectName: "prayerMethodSection"
                    visible: root.model.hasSettings
                    Layout.fillWidth: true
                    spacing: 8
                    PrayerSectionTitle { text: qsTrId("Calculation method") }
                    PrayerSettingsRow {
                        id: methodRow
                        objectName: "prayerMethodRow"
                        Layout.fillWidth: true
                        icon: "function"
                        clickable: true
                        onClicked: methodMenu.open()
                        Text {
                            objectName: "prayerMethodName"
                            Layout.fillWidth: true
                            text: root.model.methodName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.appFont(16, Font.DemiBold)
                            color: root.colors.primaryLabel
                        }
                        PrayerSettingsSymbol {
                            Layout.preferredWidth: 14
                            Layout.preferredHeight: 14
                            name: "chevron.up.chevron.down"
                            pointSize: 12
                            weight: Font.DemiBold
                            opacity: 0.5
                            color: root.colors.primaryLabel
                        }
                        PrayerSettingsMenu {
                            id: methodMenu
                            objectName: "prayerMethodMenu"
                            parent: methodRow
                            x: 0
                            y: methodRow.height + 4
                            width: methodRow.width
                            entries: root.model.methodNames
                            currentIndex: root.model.methodIndex
                            onChosen: (index) => root.model.selectMethod(index)
                        }
                    }
                }

                ColumnLayout {
                    objectName: "prayerMadhabSection"
                    visible: root.model.hasSettings
                    Layout.fillWidth: true
                    spacing: 8
                    PrayerSectionTitle { text: qsTrId("Asr (madhab)") }
                    PrayerOptionRow {
                        objectName: "prayerMadhabHanafi"
                        Layout.fillWidth: true
                        title: qsTrId("Hanafi")
                        selected: root.model.isHanafi
                        onClicked: root.model.selectMadhab(true)
                    }
                    PrayerOptionRow {
                        objectName: "prayerMadhabStandard"
                        Layout.fillWidth: true
                        title: qsTrId("Standard (Shafi'i, Maliki, Hanbali)")
                        selected: root.model.isStandardMadhab
                        onClicked: root.model.selectMadhab(false)
                    }
                }

                ColumnLayout {
                    objectName: "prayerHijriSection"
                    visible: root.model.hasSettings
                    Layout.fillWidth: true
                    spacing: 8
                    PrayerSectionTitle { text: qsTrId("Hijri date") }
                    PrayerOptionRow {
                        objectName: "prayerHijriManaged"
                        Layout.fillWidth: true
                        title: qsTrId("%1 managed").arg(root.model.prayerDataServiceName)
                        selected: root.model.isManagedHijri
                        onClicked: root.model.selectHijriMode(false)
                    }
                    PrayerOptionRow {
                        objectName: "prayerHijriMoon"
                        Layout.fillWidth: true
                        title: qsTrId("Moon calculation")
                        selected: root.model.isMoonCalculation
                        onClicked: root.model.selectHijriMode(true)
                    }
                    PrayerSettingsRow {
                        objectName: "prayerDayAdjustment"
                        visible: root.model.isMoonCalculation
                        Layout.fillWidth: true
                        icon: "plusminus"
                        Text {
                            Layout.fillWidth: true
                            text: qsTrId("Day adjustment")
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.appFont(16, Font.DemiBold)
                            color: root.colors.primaryLabel
                        }
                        PrayerStepperIcon {
                            objectName: "prayerDayMinus"
                            symbol: "minus"
                            enabled: root.model.canDecreaseHijriOffset
                            onClicked: root.model.stepHijriOffset(-1)
                        }
                        Text {
                            objectName: "prayerDayValue"
                            Layout.minimumWidth: 28
                            text: root.model.hijriOffsetText
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            font.family: Theme.fontFamily
                            font.pixelSize: 16
                            font.weight: Font.Bold
                            color: root.colors.primaryLabel
                        }
                        PrayerStepperIcon {
                            objectName: "prayerDayPlus"
                            symbol: "plus"
                            enabled: root.model.canIncreaseHijriOffset
                            onClicked: root.model.stepHijriOffset(1)
                        }
                    }
                }

                ColumnLayout {
                    objectName: "prayerHijriChangesSection"
                    visible: root.model.hasSettings
                    Layout.fillWidth: true
                    spacing: 8
                    PrayerSectionTitle { text: qsTrId("Hijri date changes") }
                    PrayerOptionRow {
                        objectName: "prayerHijriAtMidnight"
                        Layout.fillWidth: true
                        title: qsTrId("At midnight")
                        selected: !root.model.hijriChangesAtSunset
                        onClicked: root.model.setHijriChangesAtSunset(false)
                    }
                    PrayerOptionRow {
                        objectName: "prayerHijriAfterSunset"
                        Layout.fillWidth: true
                        title: qsTrId("After sunset")
                        selected: root.model.hijriChangesAtSunset
                        onClicked: root.model.setHijriChangesAtSunset(true)
                    }
                }

                ColumnLayout {
                    objectName: "prayerNotificationsSection"
                    visible: root.model.hasSettings && root.model.reminders !== null
                    Layout.fillWidth: true
                    spacing: 8
                    PrayerSectionTitle { text: qsTrId("Notifications") }
                    Loader {
                        Layout.fillWidth: true
                        active: root.model.reminders !== null
                        sourceComponent: Component {
                            PrayerRemindersCard {
                                objectName: "prayerRemindersCard"
                                model: root.model.reminders
                            }
                        }
                    }
                }
            }
        }
    }
}
