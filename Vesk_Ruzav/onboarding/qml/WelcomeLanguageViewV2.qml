import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Onboarding

// The welcome step: a greeting, the language cards, "More Languages" (the language sheet over the
// window) and "Get Started", which reports `continueRequested()` once. A card stores its language at
// once; every text follows the stored language (the window's AppLanguageModifier rebuilds the step).
Rectangle {
    id: root
    objectName: "welcomeLanguageView"

    signal continueRequested()

    readonly property WelcomeLanguageModel model: welcome
    readonly property var colors: Theme.palette(root)

    color: colors.appBackground

    WelcomeLanguageModel {
        id: welcome
        onContinueRequested: root.continueRequested()
        onSheetShownChanged: sheetCover.isPresented = sheetShown
    }

    Component.onCompleted: welcome.appear()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item { Layout.fillHeight: true }

        WelcomeArtwork {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: Math.min(implicitHeight, Math.max(0, root.height - 540))
            visible: Layout.preferredHeight > 40
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 32
            spacing: 0

            Text {
                objectName: "welcomeTo"
                Layout.fillWidth: true
                text: qsTrId("Welcome to")
                font: Theme.appFont(28, Font.Black)
                color: root.colors.secondaryLabel
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "welcomeProduct"
                Layout.fillWidth: true
                text: qsTrId("Vesk Redav")
                font: Theme.appFont(28, Font.Black)
                color: root.colors.primaryLabel
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "welcomeTagline"
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: qsTrId("Shield up against Online Harm")
                font: Theme.appFont(15, Font.Bold)
                color: root.colors.primaryLabel
                opacity: 0.7
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 40
            spacing: 12

            GridLayout {
                objectName: "languageCards"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(600, parent.width)
                columns: 2
                columnSpacing: 12
                rowSpacing: 12

                Repeater {
                    model: welcome.cards

                    T.AbstractButton {
                        id: card
                        required property var modelData
                        objectName: "languageCard_" + modelData.code
                        Layout.fillWidth: true
                        Layout.minimumWidth: 10
                        Layout.preferredWidth: 10
                        implicitHeight: cardRow.implicitHeight + 28
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: qsTrId(modelData.nativeName)
                        Accessible.checked: modelData.selected
                        onClicked: welcome.selectCard(modelData.code)

                        background: GlassCard {
                            Rectangle {
                                anchors.fill: parent
                                radius: 26
                                color: "transparent"
                                border.width: 1.5
                                border.color: root.colors.accentGreen
                                opacity: card.modelData.selected ? 0.9 : 0
                            }
                        }

                        contentItem: Item {
                            implicitHeight: cardRow.implicitHeight

                            RowLayout {
                                id: cardRow
                                anchors.fill: parent
                                anchors.leftMargin: 16
                                anchors.rightMargin: 16
                                spacing: 10

                                LanguageFlag {
                                    Layout.preferredWidth: 26
                                    Layout.preferredHeight: 26
                                    flagCode: card.modelData.flagCode
                                }
                                Text {
                                    objectName: "languageCardName"
                                    Layout.fillWidth: true
                                    text: qsTrId(card.modelData.nativeName)
                                    textFormat: Text.PlainText
                                    font: Theme.appFont(15, Font.DemiBold)
                                    color: root.colors.primaryLabel
                                    horizontalAlignment: Text.AlignLeft
                                    maximumLineCount: 1
                                    fontSizeMode: Text.HorizontalFit
                                    minimumPixelSize: 12
                                    elide: Text.ElideRight
                                }
                                ChoiceGlyph {
                                    objectName: "languageCardCheck"
                                    visible: card.modelData.selected
                                    Layout.preferredWidth: 17
                                    Layout.preferredHeight: 17
                                    name: "checkmark.circle.fill"
                                    color: root.colors.accentGreen
                                    innerColor: root.colors.accentForeground
                                }
                            }
                        }
                    }
                }
            }

            T.AbstractButton {
                id: moreLanguages
                objectName: "moreLanguagesButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                implicitWidth: moreRow.implicitWidth + 32
                implicitHeight: moreRow.implicitHeight + 16
                focusPolicy: Qt.StrongFocus
                Accessible.name: qsTrId("More Languages")
                onClicked: welcome.openMoreLanguages()

                background: Rectangle {
                    radius: height / 2
                    color: "#5856D6"
                    opacity: moreLanguages.pressed ? 0.85 : 1
                }
                contentItem: Item {
                    Row {
                        id: moreRow
                        anchors.centerIn: parent
                        spacing: 4

                        ChoiceGlyph {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14
                            height: 14
                            name: "translate"
                            color: "white"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTrId("More Languages")
                            font: Theme.appFont(14, Font.Bold)
                            color: "white"
                        }
                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.right"
                            pointSize: 12
                            weight: Font.Bold
                            color: "white"
                        }
                    }
                }
            }
        }

        MainCTAButton {
            objectName: "getStartedButton"
            Layout.fillWidth: true
            Layout.bottomMargin: 16
            padding: 20
            title: "Get Started"
            isEnabled: !welcome.started
            onAction: welcome.getStarted()
        }
    }

    MacCardCover {
        id: sheetCover
        objectName: "languageSheetCover"
        size: Qt.size(560, 640)
        card: Component {
            AppLanguageModifier {
                LanguageSelectionSheet {
                    Component.onCompleted: welcome.attachSheet(model)
                }
            }
        }
        onDismiss: welcome.sheetDismissed()
    }
}
