import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// Every component of the kit, once in the light and once in the dark scheme, for review. Only a test
// shows it.
Item {
    id: gallery
    objectName: "kitGallery"

    implicitWidth: 1440
    implicitHeight: 1180

    Row {
        anchors.fill: parent

        Repeater {
            model: ["light", "dark"]

            delegate: ColorSchemeScope {
                id: column
                required property string modelData
                colorScheme: modelData
                width: gallery.width / 2
                height: gallery.height

                readonly property var colors: Theme.colors(modelData === "dark")

                Rectangle {
                    anchors.fill: parent
                    color: column.colors.appBackground
                }

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 24
                    spacing: 16

                    MacScreenTitle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 40
                        title: column.modelData === "dark" ? "Kit gallery (dark)" : "Kit gallery (light)"
                        showsBack: true
                        accessory: Component {
                            GlassCapsule {
                                Text {
                                    anchors.fill: parent
                                    leftPadding: 12
                                    rightPadding: 12
                                    topPadding: 6
                                    bottomPadding: 6
                                    text: "Accessory"
                                    font: Theme.appFont(13, Font.Medium)
                                    color: column.colors.primaryLabel
                                }
                            }
                        }
                    }

                    // The palette.
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8

                        Repeater {
                            model: ["appBackground", "cardBackground", "cardTint", "raisedBackground", "selectionFill",
                                "noteCardBackground", "accentGreen", "accentTeal"]

                            delegate: Column {
                                required property string modelData
                                spacing: 2

                                Rectangle {
                                    width: 72
                                    height: 28
                                    radius: 6
                                    color: column.colors[modelData]
                                    border.width: 1
                                    border.color: Qt.rgba(0.5, 0.5, 0.5, 0.4)
                                }
                                Text {
                                    width: 72
                                    text: modelData
                                    elide: Text.ElideRight
                                    font: Theme.appFont(9)
                                    color: column.colors.secondaryLabel
                                }
                            }
                        }
                    }

                    // Fonts and the accent gradient.
                    RowLayout {
                        spacing: 16

                        Text {
                            text: "Regular 15"
                            font: Theme.appFont(15)
                            color: column.colors.primaryLabel
                        }
                        Text {
                            text: "Semibold 17"
                            font: Theme.appFont(17, Font.DemiBold)
                            color: column.colors.primaryLabel
                        }
                        Text {
                            text: "Bold 22"
                            font: Theme.appFont(22, Font.Bold)
                            color: column.colors.primaryLabel
                        }
                        AccentGradientFill {
                            Text {
                                text: "42 min"
                                font: Theme.appFont(22, Font.Bold)
                                color: column.colors.accentGreen
                            }
                        }
                    }

                    // The glass family.
                    RowLayout {
                        spacing: 12

                        GlassCard {
                            Layout.preferredWidth: 150
                            Layout.preferredHeight: 80
                            Text {
                                anchors.centerIn: parent
                                text: "GlassCard"
                                font: Theme.appFont(13, Font.Medium)
                                color: column.colors.primaryLabel
                            }
                        }
                        GlassCardTint {
                            Layout.preferredWidth: 150
                            Layout.preferredHeight: 80
                            radius: 12
                            color: column.colors.cardTint
                            Text {
                                anchors.centerIn: parent
                                text: "GlassCardTint 12"
                                font: Theme.appFont(13, Font.Medium)
                                color: column.colors.primaryLabel
                            }
                        }
                        GlassCardTintNonInterActive {
                            Layout.preferredWidth: 170
                            Layout.preferredHeight: 80
                            color: column.colors.noteCardBackground
                            Text {
                                anchors.centerIn: parent
                                text: "NonInterActive"
                                font: Theme.appFont(13, Font.Medium)
                                color: column.colors.primaryLabel
                            }
                        }
                    }

                    RowLayout {
                        spacing: 12

                        GlassCircle {
                            Layout.preferredWidth: 44
                            Layout.preferredHeight: 44
                            SymbolImage {
                                anchors.centerIn: parent
                                name: "plus"
                                pointSize: 16
                                weight: Font.Bold
                            }
                        }
                        GlassCircleTint {
                            Layout.preferredWidth: 44
                            Layout.preferredHeight: 44
                            color: column.colors.accentGreen
                            SymbolImage {
                                anchors.centerIn: parent
                                name: "checkmark"
                                pointSize: 16
                                weight: Font.Bold
                                color: "white"
                            }
                        }
                        GlassCapsule {
                            Text {
                                anchors.fill: parent
                                leftPadding: 14
                                rightPadding: 14
                                topPadding: 8
                                bottomPadding: 8
                                text: "GlassCapsule"
                                font: Theme.appFont(13, Font.Medium)
                                color: column.colors.primaryLabel
                            }
                        }
                        TextButtonGlassEffect {
                            Text {
                                anchors.fill: parent
                                leftPadding: 14
                                rightPadding: 14
                                topPadding: 8
                                bottomPadding: 8
                                text: "TextButtonGlassEffect"
                                font: Theme.appFont(13, Font.Medium)
                                color: column.colors.primaryLabel
                            }
                        }
                    }

                    // Bloom cards along both edges.
                    RowLayout {
                        spacing: 12

                        Repeater {
                            model: [BloomEdge.Top, BloomEdge.Bottom]

                            delegate: BloomCard {
                                id: bloom
                                required property int modelData
                                Layout.preferredWidth: 300
                                Layout.preferredHeight: 130
                                edge: modelData
                                tint: column.colors.accentGreen
                                Text {
                                    anchors.centerIn: parent
                                    text: bloom.edge === BloomEdge.Top ? "BloomCard (top)" : "BloomCard (bottom)"
                                    font: Theme.appFont(15, Font.DemiBold)
                                    color: column.colors.primaryLabel
                                }
                            }
                        }
                    }

                    // The primary button.
                    MainCTAButton {
                        Layout.fillWidth: true
                        title: "Update available"
                        backgroundColor: column.colors.accentGreen
                        foregroundColor: "black"
                        leadingIcon: "checkmark"
                        trailingIcon: "arrow.right"
                    }
                    MainCTAButton {
                        Layout.fillWidth: true
                        verbatimTitle: "Disabled, verbatim title"
                        isEnabled: false
                        padding: 40
                        backgroundColor: column.colors.accentTeal
                    }

                    // The symbols the kit carries.
                    Flow {
                        Layout.fillWidth: true
                        spacing: 14

                        Repeater {
                            model: ["xmark", "chevron.left", "chevron.right", "chevron.up", "chevron.down", "checkmark",
                                "plus", "minus", "arrow.right", "arrow.left"]

                            delegate: SymbolImage {
                                required property string modelData
                                name: modelData
                                pointSize: 18
                                weight: Font.DemiBold
                            }
                        }
                    }

                    // A card as the stack shows it (at half size), with its close button.
                    RowLayout {
                        spacing: 12

                        Item {
                            Layout.preferredWidth: 400
                            Layout.preferredHeight: 350
                            clip: true

                            Rectangle {
                                anchors.fill: parent
                                color: column.colors.cardBackground
                            }
                            Item {
                                width: 800
                                height: 700
                                scale: 0.5
                                transformOrigin: Item.TopLeft

                                MacCardLayer {
                                    size: Qt.size(460, 320)
                                    content: Component {
                                        Rectangle {
                                            color: column.colors.appBackground

                                            Text {
                                                anchors.centerIn: parent
                                                text: "Card content"
                                                font: Theme.appFont(22, Font.Bold)
                                                color: column.colors.primaryLabel
                                            }
                                            MacCloseButton {}
                                        }
                                    }
                                }
                            }
                        }

                    }

                    BlockSheetBackdrop {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 110
                        Text {
                            anchors.centerIn: parent
                            text: "BlockSheetBackdrop"
                            font: Theme.appFont(15, Font.DemiBold)
                            color: Theme.palette(parent).primaryLabel
                        }
                    }

                    Item {
                        Layout.fillHeight: true
                    }
                }
            }
        }
    }
}
