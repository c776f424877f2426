import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Websites
import VeskRuzav.Managed

// The card in which a parent ticks the phone's apps or adds domains for one rule. Every tick changes the
// rule's items at once; "Done" (and any other close) keeps them.
//
//     ManagedPicker { model: editor.picker; onDone: cover.close() }
Rectangle {
    id: root

    property ManagedPickerModel model: null

    signal done()

    readonly property var colors: Theme.palette(root)
    readonly property color primary: colors.primaryLabel
    readonly property bool websites: model !== null && model.isWebsites

    color: colors.appBackground

    DomainFieldState { id: idleField }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        ManagedCardHeader {
            Layout.fillWidth: true
            title: root.model !== null ? root.model.title : ""
        }

        // Search (apps) or the domain entry (websites).
        Rectangle {
            visible: !root.websites
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            implicitHeight: 44
            radius: height / 2
            color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.08)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 8
                ManagedPickerSymbol { name: "magnifyingglass"; pointSize: 14; color: root.colors.secondaryLabel }
                Basic.TextField {
                    objectName: "managedPickerSearch"
                    Layout.fillWidth: true
                    text: root.model !== null ? root.model.query : ""
                    placeholderText: qsTrId("Search apps...")
                    placeholderTextColor: root.colors.secondaryLabel
                    font: Theme.appFont(15, Font.Medium)
                    color: root.primary
                    background: null
                    padding: 0
                    onTextEdited: root.model.query = text
                }
            }
        }
        DomainField {
            objectName: "managedPickerDomain"
            visible: root.websites
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            text: root.model !== null ? root.model.query : ""
            // The picker's own rule: any host goes on to addSite, which says "Invalid URL" to what the
            // phone does not take.
            fieldState: root.model !== null ? root.model.domainField : idleField
            cornerRadius: 20
            onTextEdited: (t) => root.model.query = t
            onAdd: root.model.addSite()
        }

        Flickable {
            id: scroll
            objectName: "managedPickerScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: listColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: listColumn
                width: scroll.width

                Text {
                    objectName: "managedPickerEmpty"
                    visible: !root.websites && rowsRepeater.count === 0
                    width: parent.width
                    topPadding: 24
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTrId("No apps found")
                    font: Theme.appFont(14, Font.Medium)
                    color: root.colors.secondaryLabel
                }

                GlassCardTint {
                    visible: rowsRepeater.count > 0
                    x: 24
                    width: parent.width - 48
                    height: rows.implicitHeight
                    radius: 20

                    Column {
                        id: rows
                        width: parent.width

                        Repeater {
                            id: rowsRepeater
                            model: root.model !== null ? root.model.entries : []

                            delegate: Column {
                                id: entry
                                required property var modelData
                                required property int index
                                width: rows.width

                                Rectangle {
                                    visible: entry.index > 0
                                    width: parent.width
                                    height: 1
                                    color: root.colors.secondaryLabel
                                    opacity: 0.2
                                }
                                T.AbstractButton {
                                    objectName: "managedPickerRow_" + entry.modelData.item
                                    width: parent.width
                                    leftPadding: 16
                                    rightPadding: 16
                                    topPadding: 10
                                    bottomPadding: 10
                                    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
                                    focusPolicy: Qt.NoFocus
                                    Accessible.name: entry.modelData.title
                                    Accessible.checkable: true
                                    Accessible.checked: entry.modelData.chosen
                                    onClicked: root.model.toggle(entry.modelData.item)

                                    contentItem: RowLayout {
                                        spacing: 12
                                        ManagedPickerIcon {
                                            item: entry.modelData.item
                                            name: entry.modelData.title
                                            isWebsite: root.websites
                                            size: 30
                                        }
                                        Text {
                                            Layout.fillWidth: true
                                            Layout.minimumWidth: 8
                                            text: entry.modelData.title
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            horizontalAlignment: Text.AlignLeft
                                            font: Theme.appFont(16, Font.DemiBold)
                                            color: root.primary
                                        }
                                        DrawnSymbol {
                                            objectName: "managedPickerMark_" + entry.modelData.item
                                            visible: entry.modelData.chosen
                                            name: "checkmark.circle.fill"
                                            pointSize: 22
                                            weight: Font.Medium
                                            color: Theme.appGreen
                                            knockoutColor: "white"
                                        }
                                        ManagedPickerSymbol {
                                            visible: !entry.modelData.chosen
                                            name: "circle"
                                            pointSize: 22
                                            color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.3)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        MainCTAButton {
            objectName: "managedPickerDone"
            Layout.fillWidth: true
            Layout.bottomMargin: 12
            title: "Done"
            backgroundColor: Theme.appGreen
            foregroundColor: "white"
            padding: 24
            onAction: root.done()
        }
    }

    ManagedPickerAlert {
        anchors.fill: parent
        shown: root.model !== null && root.model.invalid
        title: qsTrId("Invalid URL")
        onClosed: root.model.clearInvalid()
    }
}
