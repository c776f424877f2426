import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Prayer

// The "Location" section of the prayer settings sheet: the saved place with the detect button, the last
// detection's failure, "Enter manually" and, while it is open, the city search with its result area.
ColumnLayout {
    id: root

    required property PrayerSettingsSheetModel model
    readonly property var colors: Theme.palette(root)
    readonly property color faint: Qt.rgba(colors.primaryLabel.r, colors.primaryLabel.g, colors.primaryLabel.b, 0.5)

    spacing: 8

    PrayerSectionTitle { text: qsTrId("Location") }

    PrayerSettingsRow {
        objectName: "prayerPlaceRow"
        Layout.fillWidth: true
        icon: "location.fill"

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "prayerPlaceName"
                Layout.fillWidth: true
                text: root.model.hasSettings ? root.model.placeName : qsTrId("Set your location")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(16, Font.DemiBold)
                color: root.colors.primaryLabel
            }
            Text {
                objectName: "prayerPlaceCoordinates"
                visible: root.model.hasSettings
                Layout.fillWidth: true
                // Latitude first in every layout direction.
                text: "\u200E" + root.model.placeCoordinates
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Medium
                color: root.faint
            }
        }

        T.AbstractButton {
            id: detect
            objectName: "prayerDetectButton"
            enabled: !root.model.isLocating
            implicitWidth: Math.max(detectLabel.implicitWidth, 16) + 24
            implicitHeight: detectLabel.implicitHeight + 12
            focusPolicy: Qt.StrongFocus
            Accessible.name: qsTrId("Detect my location")
            onClicked: root.model.detectLocation()

            background: Rectangle {
                radius: height / 2
                color: Theme.appGreen
            }
            contentItem: Item {
                Text {
                    id: detectLabel
                    anchors.centerIn: parent
                    visible: !root.model.isLocating
                    text: qsTrId("Detect my location")
                    textFormat: Text.PlainText
                    font: Theme.appFont(13, Font.Bold)
                    color: "white"
                }
                PrayerSpinner {
                    objectName: "prayerDetectBusy"
                    anchors.centerIn: parent
                    size: 16
                    visible: root.model.isLocating
                    color: "white"
                }
            }
        }
    }

    Text {
        objectName: "prayerLocationError"
        visible: root.model.locationError !== ""
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        text: root.model.locationError !== "" ? qsTrId(root.model.locationError) : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.appFont(12, Font.Medium)
        color: "#FF3B30"
    }

    PrayerOptionRow {
        objectName: "prayerEnterManually"
        Layout.fillWidth: true
        title: qsTrId("Enter manually")
        selected: root.model.editingLocation
        onClicked: root.model.toggleEditingLocation()
    }

    ColumnLayout {
        objectName: "prayerCitySearch"
        visible: root.model.editingLocation
        Layout.fillWidth: true
        spacing: 8

        GlassCard {
            Layout.fillWidth: true
            implicitHeight: 48
            radius: height / 2

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 8
                PrayerSettingsSymbol {
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                    name: "magnifyingglass"
                    pointSize: 15
                    weight: Font.Medium
                    color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g, root.colors.primaryLabel.b, 0.4)
                }
                Basic.TextField {
                    objectName: "prayerCityField"
                    Layout.fillWidth: true
                    text: root.model.query
                    placeholderText: qsTrId("Search city")
                    placeholderTextColor: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                                  root.colors.primaryLabel.b, 0.4)
                    horizontalAlignment: TextInput.AlignLeft
                    font: Theme.appFont(15, Font.Medium)
                    color: root.colors.primaryLabel
                    background: null
                    padding: 0
                    onTextEdited: root.model.query = text
                }
                PrayerSpinner {
                    objectName: "prayerCitySearching"
                    visible: root.model.isSearching
                    size: 16
                }
            }
        }

        Text {
            objectName: "prayerCityNote"
            visible: root.model.resultArea === "preparing" || root.model.resultArea === "noCities"
            Layout.fillWidth: true
            topPadding: 8
            bottomPadding: 8
            text: root.model.resultArea === "preparing" ? qsTrId("Preparing city list…") : qsTrId("No cities found")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font: Theme.appFont(13, Font.Medium)
            color: root.faint
        }

        ColumnLayout {
            visible: root.model.resultArea === "results" || root.model.resultArea === "suggestions"
            Layout.fillWidth: true
            spacing: 4

            Text {
                objectName: "prayerSuggestionsTitle"
                visible: root.model.resultArea === "suggestions"
                Layout.fillWidth: true
                text: qsTrId("Suggestions")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font: Theme.appFont(13, Font.Bold)
                color: root.faint
            }

            Flickable {
                objectName: "prayerCityList"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(cities.implicitHeight, 300)
                contentHeight: cities.implicitHeight
                clip: true
                boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
                Basic.ScrollBar.vertical: Basic.ScrollBar { policy: Basic.ScrollBar.AsNeeded }

                ColumnLayout {
                    id: cities
                    width: parent.width
                    spacing: 4

                    Repeater {
                        model: root.model.cityRows
                        PrayerCityRow {
                            required property var modelData
                            required property int index
                            objectName: "prayerCityRow" + index
                            Layout.fillWidth: true
                            cityName: modelData.cityName
                            countryName: modelData.countryName
                            selected: modelData.selected
                            onClicked: root.model.selectCity(modelData)
                        }
                    }
                }
            }
        }
    }
}
