import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects as Effects
import VeskRuzav.UiKit
import VeskRuzav.PrayerCore
import VeskRuzav.Prayer

// The Prayers tab: for the saved place, a hero with today's Hijri and civil date, the window in force (or
// the one picked in the list), a countdown and the next prayer over the window's picture; below it the
// Today card with today's windows on the day's rail; while no place is saved, the location card instead.
// The toolbar leads back to now, and to the settings sheet. Every value comes from the model.
Item {
    id: root
    objectName: "prayersView"

    // The tab's navigation stack (given by the shell); this screen pushes nothing.
    property var navigationController: null
    // The screen's model; the one made here reads PrayerTimeService.shared() and the installed clock.
    property PrayersScreenModel model: PrayersScreenModel { }

    readonly property var colors: Theme.palette(root)
    readonly property bool dark: Theme.isDarkAt(root)
    readonly property color sheetBackground: dark ? Qt.rgba(20 / 255, 20 / 255, 21 / 255, 1)
                                                  : Qt.rgba(246 / 255, 246 / 255, 247 / 255, 1)
    readonly property color tintedCard: dark ? Qt.rgba(27 / 255, 28 / 255, 29 / 255, 1) : Qt.rgba(1, 1, 1, 0.5)
    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    // Letter spacing of the upper-case captions; none in right-to-left layouts, where it would pull the
    // joined letters of Arabic script apart.
    function trackedSpacing(points) {
        return root.LayoutMirroring.enabled ? 0 : points
    }

    onVisibleChanged: if (model) visible ? model.appear() : model.disappear()
    onModelChanged: if (model && visible) model.appear()
    Component.onCompleted: if (model && visible) model.appear()
    Component.onDestruction: if (model) model.disappear()

    Rectangle {
        anchors.fill: parent
        color: root.sheetBackground
    }

    Flickable {
        id: scroll
        objectName: "prayersScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, lower.y + lower.height + 20)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // The hero: the window's picture under white text, in the dark scheme whatever the appearance.
        Item {
            id: hero
            objectName: "prayersHero"
            property string colorScheme: "dark"
            width: scroll.width
            height: heroContent.implicitHeight + 52

            // Drawn through a layer of the hero's size, so that nothing of the picture reaches past the
            // hero on renderers that do not clip drawn shapes.
            Item {
                anchors.fill: parent
                clip: true
                layer.enabled: true
                PrayerBackground {
                    objectName: "prayersHeroBackground"
                    anchors.fill: parent
                    waqt: root.model ? root.model.backgroundWaqt : ""
                    set: ""
                }
            }

            ColumnLayout {
                id: heroContent
                x: 36
                width: parent.width - 72
                spacing: 0

                Text {
                    // The caption line is empty; it keeps the hero's height under the toolbar.
                    Layout.topMargin: 30
                    textFormat: Text.PlainText
                    text: ""
                    color: "white"
                    font: Qt.font({ family: Theme.fontFamily, pixelSize: 13, weight: Font.Bold,
                                    capitalization: Font.AllUppercase, letterSpacing: root.trackedSpacing(2.5) })
                }

                Item {
                    id: heroText
                    visible: root.model !== null && root.model.heroVisible
                    Layout.fillWidth: true
                    implicitHeight: heroColumn.implicitHeight

                    // A change of the previewed window fades the hero's text in.
                    property int previewChanges: root.model ? root.model.previewChanges : 0
                    onPreviewChangesChanged: previewFade.restart()
                    NumberAnimation {
                        id: previewFade
                        target: heroText
                        property: "opacity"
                        from: 0.35
                        to: 1
                        duration: 350
                        easing.type: Easing.InOutQuad
                    }

                    Effects.DropShadow {
                        visible: root.effectsAvailable
                        anchors.fill: heroColumn
                        source: heroColumn
                        color: Qt.rgba(0, 0, 0, 0.3)
                        radius: 3
                        samples: 7
                        verticalOffset: 1
                    }

                    ColumnLayout {
                        id: heroColumn
                        width: parent.width
                        spacing: 0

                        Row {
                            objectName: "prayersDateLine"
                            Layout.topMargin: 14
                            Layout.fillWidth: true
                            Text {
                                objectName: "prayersHijriDate"
                                textFormat: Text.PlainText
                                text: root.model ? root.model.hijriDateText : ""
                                color: "white"
                                font: Theme.appFont(14, Font.Bold)
                            }
                            // The separator is a text of its own, so that it stays between the two dates
                            // whichever way the layout and each date's words run.
                            Text {
                                objectName: "prayersDateSeparator"
                                textFormat: Text.PlainText
                                text: root.model ? "  \u00B7  " : ""
                                color: "white"
                                font: Theme.appFont(14, Font.Medium)
                            }
                            Text {
                                objectName: "prayersCivilDate"
                                textFormat: Text.PlainText
                                text: root.model ? root.model.civilDateText : ""
                                color: "white"
                                font: Theme.appFont(14, Font.Medium)
                            }
                        }

                        Text {
                            objectName: "prayersTitle"
                            Layout.topMargin: 2
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: root.model ? root.model.title : ""
                            color: "white"
                            font.family: "serif"
                            font.pixelSize: 58
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 35
                            maximumLineCount: 1
                            horizontalAlignment: Text.AlignLeft
                        }

                        RowLayout {
                            objectName: "prayersColumns"
                            Layout.topMargin: 4
                            spacing: 48
                            visible: root.model !== null && root.model.firstColumn !== ""

                            ColumnLayout {
                                objectName: "prayersFirstColumn"
                                Layout.alignment: Qt.AlignTop
                                spacing: 2

                                Text {
                                    objectName: "prayersFirstLabel"
                                    textFormat: Text.PlainText
                                    text: root.model ? qsTrId(root.model.firstLabelKey) : ""
                                    color: "white"
                                    opacity: 0.85
                                    font: Qt.font({ family: Theme.fontFamily, pixelSize: 12, weight: Font.Bold,
                                                    capitalization: Font.AllUppercase, letterSpacing: root.trackedSpacing(2) })
                                }
                                Text {
                                    objectName: "prayersTimeRange"
                                    visible: root.model !== null && root.model.firstColumn === "time"
                                    textFormat: Text.PlainText
                                    text: root.model ? root.model.timeRangeText : ""
                                    color: "white"
                                    font: Theme.appFont(30, Font.DemiBold)
                                }
                                LiveCountdown {
                                    objectName: "prayersCountdown"
                                    visible: root.model !== null && (root.model.firstColumn === "endsIn"
                                                                     || root.model.firstColumn === "startsIn")
                                    model: root.model ? root.model.countdown : null
                                }
                            }

                            ColumnLayout {
                                objectName: "prayersNextColumn"
                                visible: root.model !== null && root.model.showNext
                                Layout.alignment: Qt.AlignTop
                                spacing: 2

                                Text {
                                    textFormat: Text.PlainText
                                    text: qsTrId("Next")
                                    color: "white"
                                    opacity: 0.85
                                    font: Qt.font({ family: Theme.fontFamily, pixelSize: 12, weight: Font.Bold,
                                                    capitalization: Font.AllUppercase, letterSpacing: root.trackedSpacing(2) })
                                }
                                // A blank's width apart, whichever way the layout and the time's words run.
                                Row {
                                    spacing: nextBlank.advanceWidth
                                    TextMetrics {
                                        id: nextBlank
                                        font: Theme.appFont(30, Font.DemiBold)
                                        text: " "
                                    }
                                    Text {
                                        objectName: "prayersNextTitle"
                                        textFormat: Text.PlainText
                                        text: root.model ? root.model.nextTitle : ""
                                        color: "white"
                                        font: Theme.appFont(30, Font.Bold)
                                    }
                                    Text {
                                        objectName: "prayersNextTime"
                                        textFormat: Text.PlainText
                                        text: root.model ? root.model.nextTimeText : ""
                                        color: "white"
                                        font: Theme.appFont(30, Font.DemiBold)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        // The lower card overlaps the hero's foot by 32 points and stretches to the window's bottom.
        Item {
            id: lower
            x: 24
            y: hero.height - 32
            width: scroll.width - 48
            height: Math.max(implicitHeight, scroll.height - y - 20)
            implicitHeight: root.model && root.model.hasSchedule ? todayColumn.implicitHeight + 32
                                                                 : locationCard.implicitHeight

            GlassCardTint {
                objectName: "prayersTodayCard"
                visible: root.model !== null && root.model.hasSchedule
                anchors.fill: parent
                color: root.tintedCard
                radius: 26

                ColumnLayout {
                    id: todayColumn
                    anchors.fill: parent
                    anchors.topMargin: 16
                    anchors.bottomMargin: 16
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 0

                    Text {
                        objectName: "prayersTodayHeader"
                        Layout.leftMargin: 24
                        Layout.rightMargin: 24
                        Layout.bottomMargin: 8
                        textFormat: Text.PlainText
                        text: qsTrId("Today")
                        color: root.colors.primaryLabel
                        font: Qt.font({ family: Theme.fontFamily, pixelSize: 13, weight: Font.Bold,
                                        capitalization: Font.AllUppercase, letterSpacing: root.trackedSpacing(2) })
                    }

                    Repeater {
                        model: root.model ? root.model.rows : []
                        delegate: PrayerRow {
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredHeight: 64
                            row: modelData
                            onTapped: root.model.tapRow(modelData.index)
                        }
                    }

                    Item {
                        // Keeps the header at the top when there are no rows.
                        visible: root.model !== null && root.model.rows.length === 0
                        Layout.fillHeight: true
                    }
                }
            }

            Rectangle {
                id: locationCard
                objectName: "prayersLocationCard"
                visible: root.model === null || !root.model.hasSchedule
                width: parent.width
                implicitHeight: locationColumn.implicitHeight + 56
                radius: 28
                color: root.colors.cardBackground

                Effects.DropShadow {
                    visible: root.effectsAvailable
                    anchors.fill: parent
                    source: parent
                    z: -1
                    color: Qt.rgba(0, 0, 0, 0.08)
                    radius: 20
                    samples: 41
                    verticalOffset: 6
                    transparentBorder: true
                }

                ColumnLayout {
                    id: locationColumn
                    x: 28
                    y: 28
                    width: parent.width - 56
                    spacing: 12

                    Text {
                        objectName: "prayersLocationTitle"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: qsTrId("Set your location")
                        color: root.colors.primaryLabel
                        font: Theme.appFont(20, Font.Bold)
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        textFormat: Text.PlainText
                        text: qsTrId("Prayer times are calculated on this computer from your location. Nothing is tracked.")
                        color: root.colors.primaryLabel
                        opacity: 0.6
                        font: Theme.appFont(14, Font.Medium)
                    }
                    MainCTAButton {
                        objectName: "prayersDetectButton"
                        Layout.fillWidth: true
                        title: "Detect my location"
                        backgroundColor: Theme.appGreen
                        foregroundColor: "white"
                        padding: 20
                        isEnabled: root.model !== null && !root.model.isLocating
                        onAction: root.model.detectLocation()
                    }
                    T.AbstractButton {
                        id: enterManually
                        objectName: "prayersEnterManually"
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: enterManuallyText.implicitWidth + 8
                        implicitHeight: enterManuallyText.implicitHeight + 8
                        Accessible.name: enterManuallyText.text
                        onClicked: if (root.model) root.model.openSettings()
                        contentItem: Text {
                            id: enterManuallyText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            textFormat: Text.PlainText
                            text: qsTrId("Enter manually")
                            color: Theme.appGreen
                            opacity: enterManually.pressed ? 0.6 : 1
                            font: Theme.appFont(14, Font.DemiBold)
                        }
                    }
                    Text {
                        objectName: "prayersLocationError"
                        visible: root.model !== null && root.model.locationError !== ""
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        textFormat: Text.PlainText
                        text: root.model && root.model.locationError !== "" ? qsTrId(root.model.locationError) : ""
                        color: "#FF3B30"
                        font: Theme.appFont(12, Font.Normal)
                    }
                }
            }
        }
    }

    // A toolbar symbol drawn in a 24 by 24 box.
    component ToolbarSymbol: Shape {
        id: symbol
        property string name
        property color color: "white"
        readonly property var paths: ({
            "arrow.counterclockwise": { stroke: "M 5.5 12 A 6.5 6.5 0 1 0 8 6.9 M 8.5 3.5 L 8 6.9 L 11.5 7.6", fill: "" },
            "location.fill": { stroke: "", fill: "M 20 4 L 4 11 L 11.5 12.5 L 13 20 Z" },
            "gearshape": { stroke: "M 12 4.5 A 7.5 7.5 0 1 0 12.01 4.5 Z M 12 9 A 3 3 0 1 0 12.01 9 Z "
                                   + "M 12 1.8 L 12 4.5 M 12 19.5 L 12 22.2 M 1.8 12 L 4.5 12 M 19.5 12 L 22.2 12 "
                                   + "M 4.8 4.8 L 6.7 6.7 M 17.3 17.3 L 19.2 19.2 M 4.8 19.2 L 6.7 17.3 M 17.3 6.7 L 19.2 4.8",
                           fill: "" }
        })
        readonly property var entry: paths[name] || { stroke: "", fill: "" }
        implicitWidth: 16
        implicitHeight: 16
        antialiasing: true
        layer.enabled: true
        layer.samples: 4
        transform: Scale { xScale: symbol.width / 24; yScale: symbol.height / 24 }
        ShapePath {
            strokeColor: symbol.entry.stroke !== "" ? symbol.color : "transparent"
            strokeWidth: 1.8
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: symbol.entry.stroke !== "" ? symbol.entry.stroke : "M 0 0" }
        }
        ShapePath {
            strokeColor: symbol.entry.fill !== "" ? symbol.color : "transparent"
            strokeWidth: 1
            fillColor: symbol.entry.fill !== "" ? symbol.color : "transparent"
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: symbol.entry.fill !== "" ? symbol.entry.fill : "M 0 0" }
        }
    }

    component ToolbarButton: T.AbstractButton {
        id: button
        property string symbolName
        property string label
        implicitHeight: 32
        implicitWidth: row.implicitWidth + (label !== "" ? 24 : 16)
        Accessible.name: label
        background: Rectangle {
            radius: height / 2
            color: Qt.rgba(1, 1, 1, button.pressed ? 0.35 : button.hovered ? 0.28 : 0.2)
            border.color: Qt.rgba(1, 1, 1, 0.25)
        }
        contentItem: Item {
            RowLayout {
                id: row
                anchors.centerIn: parent
                spacing: 6
                ToolbarSymbol {
                    name: button.symbolName
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                }
                Text {
                    visible: button.label !== ""
                    textFormat: Text.PlainText
                    text: button.label
                    color: "white"
                    elide: Text.ElideRight
                    Layout.maximumWidth: 220
                    font: Theme.appFont(13, Font.DemiBold)
                }
            }
        }
    }

    Row {
        objectName: "prayersToolbar"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 12
        anchors.rightMargin: 16
        spacing: 8

        ToolbarButton {
            objectName: "prayersBackToNow"
            visible: root.model !== null && root.model.isPreviewing
            symbolName: "arrow.counterclockwise"
            label: qsTrId("Back to now")
            onClicked: root.model.backToNow()
        }
        ToolbarButton {
            objectName: "prayersCityButton"
            visible: root.model !== null && root.model.showCityButton
            symbolName: "location.fill"
            label: root.model ? root.model.cityLabel : ""
            onClicked: root.model.openSettings()
        }
        ToolbarButton {
            objectName: "prayersSettingsButton"
            symbolName: "gearshape"
            label: ""
            Accessible.name: qsTrId("Settings")
            onClicked: if (root.model) root.model.openSettings()
        }
    }

    MacCardCover {
        id: settingsCover
        objectName: "prayersSettingsCover"
        size: Qt.size(560, 640)
        card: Component {
            Item {
                id: settingsCard
                objectName: "prayersSettingsCard"
                Rectangle {
                    anchors.fill: parent
                    color: Theme.isDarkAt(settingsCard) ? Qt.rgba(20 / 255, 20 / 255, 21 / 255, 1)
                                                        : Qt.rgba(246 / 255, 246 / 255, 247 / 255, 1)
                }
                Loader {
                    anchors.fill: parent
                    active: root.model !== null && root.model.settingsSheetUrl.toString() !== ""
                    source: active ? root.model.settingsSheetUrl : ""
                }
                MacCloseButton { }
            }
        }
        onDismiss: if (root.model) root.model.showSettings = false
    }

    Binding {
        target: settingsCover
        property: "isPresented"
        value: root.model !== null && root.model.showSettings
    }
}
