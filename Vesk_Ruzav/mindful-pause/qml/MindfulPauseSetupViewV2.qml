import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.MindfulPause

// The setup card of the mindful pause: the Apps and Websites panes over the setup model. Every tap goes
// straight to the model, which checks the rights and stores the change at once; "Done" and the close
// button only close the card (the model's closeRequested, also when a parent unlock ends).
//
//     MacCardCover {
//         isPresented: showSetup
//         size: Qt.size(720, 560)
//         card: Component { AppLanguageModifier { MindfulPauseSetupViewV2 { model: setup } } }
//     }
BlockSheetBackdrop {
    id: root

    property MindfulPauseSetupModel model: null
    readonly property bool sites: model !== null && model.pane === "sites"
    readonly property color appGreen: Theme.colors(true).accentGreen

    // Set false by the close button, "Done" and the model's own request; the presenter binds to it.
    property bool isPresented: true
    signal closed()

    image: "qrc:/qt/qml/VeskRuzav/MindfulPause/images/mindful_pause_setup.jpg"
    blurFraction: 0.5

    Connections {
        target: root.model
        function onCloseRequested() {
            root.isPresented = false
            root.closed()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 20
        spacing: 12

        // 1. Close button at the trailing end.
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            Item { Layout.fillWidth: true }
            T.AbstractButton {
                objectName: "setupClose"
                implicitWidth: 44
                implicitHeight: 44
                focusPolicy: Qt.NoFocus
                Accessible.name: qsTrId("Close")
                onClicked: root.model.close()
                background: TextButtonGlassEffect {}
                contentItem: Item {
                    SymbolImage { anchors.centerIn: parent; name: "xmark"; pointSize: 16; weight: Font.DemiBold; color: "white" }
                }
            }
        }

        // 2. Title and subtitle.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "setupTitle"
                Layout.fillWidth: true
                text: root.sites ? qsTrId("Choose the websites to pause") : qsTrId("Choose the apps to pause")
                font: Theme.appFont(22, Font.Bold)
                color: "white"
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "setupSubtitle"
                Layout.fillWidth: true
                text: root.sites ? qsTrId("Vesk Redav pauses before the site loads. Blocked sites in Website Blocker stay blocked.")
                                 : qsTrId("Vesk Redav takes over for a short breath each time you open one of these.")
                font: Theme.appFont(13, Font.Medium)
                color: Qt.rgba(1, 1, 1, 0.6)
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
            }
        }

        // 3. Pane picker (absent on a family child's Mac).
        GlassCapsule {
            objectName: "setupPanePicker"
            visible: root.model !== null && root.model.showsPanePicker
            Layout.fillWidth: true
            implicitWidth: 200
            implicitHeight: 34
            Row {
                id: paneRow
                anchors.fill: parent
                anchors.margins: 3
                Repeater {
                    model: [{ pane: "apps", title: qsTrId("Apps") }, { pane: "sites", title: qsTrId("Websites") }]
                    delegate: T.AbstractButton {
                        required property var modelData
                        objectName: "setupPane_" + modelData.pane
                        width: paneRow.width / 2
                        height: paneRow.height
                        focusPolicy: Qt.NoFocus
                        readonly property bool chosen: root.model !== null && root.model.pane === modelData.pane
                        onClicked: root.model.pane = modelData.pane
                        background: Rectangle { radius: height / 2; color: parent.chosen ? Qt.rgba(1, 1, 1, 0.9) : "transparent" }
                        contentItem: Text {
                            text: parent.modelData.title
                            font: Theme.appFont(13, Font.DemiBold)
                            color: parent.chosen ? "black" : "white"
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }
        }

        // The refusal of the last change, when there is one.
        Text {
            objectName: "setupNotice"
            visible: text.length > 0
            Layout.fillWidth: true
            text: root.model !== null ? root.model.notice : ""
            textFormat: Text.PlainText
            font: Theme.appFont(12, Font.Medium)
            color: Qt.rgba(1, 0.75, 0.4, 1)
            wrapMode: Text.WordWrap
        }

        // 4a. Apps pane.
        ColumnLayout {
            objectName: "setupAppsPane"
            visible: !root.sites
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 12

            GlassCapsule {
                Layout.fillWidth: true
                implicitWidth: 200
                implicitHeight: 36
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    spacing: 8
                    MindfulPauseSetupSymbol { name: "magnifyingglass"; pointSize: 13; color: Qt.rgba(1, 1, 1, 0.6) }
                    Basic.TextField {
                        objectName: "setupSearch"
                        Layout.fillWidth: true
                        text: root.model !== null ? root.model.query : ""
                        placeholderText: qsTrId("Search apps")
                        placeholderTextColor: Qt.rgba(1, 1, 1, 0.45)
                        font: Theme.appFont(14, Font.Medium)
                        color: "white"
                        background: null
                        padding: 0
                        onTextEdited: root.model.query = text
                    }
                }
            }

            // Nothing to list: one line says so.
            MindfulPauseGlassList {
                objectName: "setupNoApps"
                visible: root.model !== null && appsRepeater.count === 0
                Layout.fillWidth: true
                implicitWidth: 200
                implicitHeight: 52
                Text {
                    objectName: "setupNoAppsText"
                    anchors.centerIn: parent
                    width: parent.width - 28
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: root.model !== null && root.model.query !== "" ? qsTrId("No app matches your search.")
                                                                          : qsTrId("There are no apps to choose from.")
                    font: Theme.appFont(13, Font.Medium)
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }

            Flickable {
                id: appsScroll
                objectName: "setupAppsScroll"
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: width
                contentHeight: appsCard.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                MindfulPauseGlassList {
                    id: appsCard
                    width: appsScroll.width
                    height: appsColumn.implicitHeight
                    visible: appsRepeater.count > 0
                    Column {
                        id: appsColumn
                        width: appsScroll.width
                        Repeater {
                            id: appsRepeater
                            objectName: "setupAppRows"
                            model: root.model !== null ? root.model.apps : []
                            delegate: Column {
                                id: appEntry
                                required property var modelData
                                required property int index
                                width: appsColumn.width
                                T.AbstractButton {
                                    objectName: "setupApp_" + appEntry.modelData.bundleID
                                    width: parent.width
                                    implicitHeight: 44
                                    focusPolicy: Qt.NoFocus
                                    leftPadding: 14
                                    rightPadding: 14
                                    onClicked: root.model.toggleApp(appEntry.modelData.bundleID)
                                    contentItem: RowLayout {
                                        spacing: 12
                                        Item {
                                            implicitWidth: 24
                                            implicitHeight: 24
                                            Image {
                                                id: appIcon
                                                anchors.fill: parent
                                                source: appEntry.modelData.iconUrl
                                                sourceSize: Qt.size(48, 48)
                                                fillMode: Image.PreserveAspectFit
                                                visible: status === Image.Ready
                                            }
                                            MindfulPauseSetupSymbol {
                                                anchors.fill: parent
                                                visible: appIcon.status !== Image.Ready
                                                name: "app.generic"
                                                color: Qt.rgba(1, 1, 1, 0.7)
                                            }
                                        }
                                        Text {
                                            Layout.fillWidth: true
                                            text: appEntry.modelData.name
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            font: Theme.appFont(14, Font.Medium)
                                            color: "white"
                                            horizontalAlignment: Text.AlignLeft
                                        }
                                        DrawnSymbol {
                                            objectName: "setupAppMark_" + appEntry.modelData.bundleID
                                            readonly property bool on: appEntry.modelData.guarded
                                            name: on ? "checkmark.circle.fill" : "circle"
                                            pointSize: 17
                                            color: on ? root.appGreen : Qt.rgba(1, 1, 1, 0.4)
                                            knockoutColor: "white"
                                        }
                                    }
                                }
                                Rectangle {
                                    objectName: "setupAppDivider"
                                    visible: appEntry.index < appsRepeater.count - 1
                                    x: appEntry.LayoutMirroring.enabled ? 0 : 50
                                    width: parent.width - 50
                                    height: 1
                                    color: Qt.rgba(1, 1, 1, 0.12)
                                }
                            }
                        }
                    }
                }
            }
        }

        // 4b. Websites pane.
        ColumnLayout {
            objectName: "setupSitesPane"
            visible: root.sites
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 12

            GlassCapsule {
                Layout.fillWidth: true
                implicitWidth: 200
                implicitHeight: 36
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    spacing: 8
                    MindfulPauseSetupSymbol { name: "globe"; pointSize: 13; color: Qt.rgba(1, 1, 1, 0.6) }
                    Basic.TextField {
                        id: domainField
                        objectName: "setupDomainField"
                        Layout.fillWidth: true
                        text: root.model !== null ? root.model.newDomain : ""
                        placeholderText: qsTrId("Website, e.g. ")
                                         + (root.model !== null && root.model.suggestions.length > 0 ? root.model.suggestions[0].domain : "")
                        placeholderTextColor: Qt.rgba(1, 1, 1, 0.45)
                        font: Theme.appFont(14, Font.Medium)
                        color: "white"
                        background: null
                        padding: 0
                        onTextEdited: root.model.newDomain = text
                        onAccepted: root.model.addWebsite(text)
                    }
                    T.AbstractButton {
                        objectName: "setupAddSite"
                        focusPolicy: Qt.NoFocus
                        implicitWidth: addLabel.implicitWidth
                        implicitHeight: 28
                        onClicked: root.model.addWebsite(root.model.newDomain)
                        contentItem: Text {
                            id: addLabel
                            text: qsTrId("Add")
                            font: Theme.appFont(14, Font.Bold)
                            color: root.appGreen
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }

            GridLayout {
                objectName: "setupSuggestions"
                Layout.fillWidth: true
                columns: 3
                columnSpacing: 8
                rowSpacing: 8
                Repeater {
                    model: root.model !== null ? root.model.suggestions : []
                    delegate: T.AbstractButton {
                        id: chip
                        required property var modelData
                        objectName: "setupChip_" + modelData.domain
                        readonly property bool on: modelData.guarded
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: 30
                        focusPolicy: Qt.NoFocus
                        onClicked: root.model.toggleSuggestion(modelData.domain)
                        background: Rectangle { radius: height / 2; color: chip.on ? "white" : Qt.rgba(1, 1, 1, 0.12) }
                        contentItem: Item {
                            Row {
                                anchors.centerIn: parent
                                spacing: 5
                                SymbolImage {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: chip.on ? "checkmark" : "plus"
                                    pointSize: 11
                                    weight: Font.Bold
                                    color: chip.on ? "black" : "white"
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.modelData.name
                                    textFormat: Text.PlainText
                                    font: Theme.appFont(13, Font.DemiBold)
                                    color: chip.on ? "black" : "white"
                                }
                            }
                        }
                    }
                }
            }

            MindfulPauseGlassList {
                objectName: "setupNoSites"
                visible: root.model !== null && root.model.guardedDomains.length === 0
                Layout.fillWidth: true
                implicitWidth: 200
                implicitHeight: 52
                Text {
                    anchors.centerIn: parent
                    text: qsTrId("No websites yet.")
                    font: Theme.appFont(13, Font.Medium)
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }

            Flickable {
                id: sitesScroll
                objectName: "setupSitesScroll"
                visible: root.model !== null && root.model.guardedDomains.length > 0
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: width
                contentHeight: sitesCard.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                MindfulPauseGlassList {
                    id: sitesCard
                    width: sitesScroll.width
                    height: sitesColumn.implicitHeight
                    Column {
                        id: sitesColumn
                        width: sitesScroll.width
                        Repeater {
                            id: sitesRepeater
                            objectName: "setupSiteRows"
                            model: root.model !== null ? root.model.guardedDomains : []
                            delegate: Column {
                                id: siteEntry
                                required property string modelData
                                required property int index
                                width: sitesColumn.width
                                RowLayout {
                                    width: parent.width
                                    height: 44
                                    spacing: 12
                                    Item { implicitWidth: 2 }
                                    MindfulPauseSetupSymbol {
                                        implicitWidth: 24
                                        implicitHeight: 24
                                        name: "globe"
                                        pointSize: 16
                                        color: "white"
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        text: siteEntry.modelData
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font: Theme.appFont(14, Font.Medium)
                                        color: "white"
                                        horizontalAlignment: Text.AlignLeft
                                    }
                                    T.AbstractButton {
                                        objectName: "setupRemove_" + siteEntry.modelData
                                        implicitWidth: 32
                                        implicitHeight: 32
                                        focusPolicy: Qt.NoFocus
                                        Accessible.name: qsTrId("Remove")
                                        onClicked: root.model.removeWebsite(siteEntry.modelData)
                                        contentItem: Item {
                                            MindfulPauseSetupSymbol {
                                                anchors.centerIn: parent
                                                name: "trash"
                                                pointSize: 14
                                                color: Qt.rgba(1, 1, 1, 0.6)
                                            }
                                        }
                                    }
                                    Item { implicitWidth: 4 }
                                }
                                Rectangle {
                                    objectName: "setupSiteDivider"
                                    visible: siteEntry.index < sitesRepeater.count - 1
                                    x: siteEntry.LayoutMirroring.enabled ? 0 : 50
                                    width: parent.width - 50
                                    height: 1
                                    color: Qt.rgba(1, 1, 1, 0.12)
                                }
                            }
                        }
                    }
                }
            }

            Item { Layout.fillHeight: true; visible: root.model !== null && root.model.guardedDomains.length === 0 }
        }

        // 5. Done.
        T.AbstractButton {
            objectName: "setupDone"
            Layout.fillWidth: true
            implicitHeight: 44
            focusPolicy: Qt.NoFocus
            onClicked: root.model.close()
            background: Rectangle { radius: height / 2; color: "white" }
            contentItem: Text {
                text: qsTrId("Done")
                font: Theme.appFont(15, Font.Bold)
                color: "black"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
