import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import VeskRuzav.UiKit
import VeskRuzav.Parental

// One social platform of the social tab: a header (logo, name, chevron) that opens and closes the
// card, and while open the platform's two features with their switches on a card of their own. Each
// switch asks the device editor to turn its feature on or off.
//
//     ExpandablePlatformCard { platform: ParentalTabText.platforms()[0]; isExpanded: true; viewModel: vm }
Item {
    id: root

    // {raw, name, asset, color, features: [{featureId, title, symbol}]}
    property var platform: ({})
    property bool isExpanded: false
    property var viewModel: null

    signal toggleExpand()

    readonly property var colors: Theme.palette(root)
    readonly property var features: platform.features || []

    objectName: "platformCard_" + (platform.raw || "")
    implicitHeight: column.implicitHeight

    GlassCard { anchors.fill: parent }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 0

        T.AbstractButton {
            id: header
            objectName: "platformHeader_" + (root.platform.raw || "")
            Layout.fillWidth: true
            padding: 16
            focusPolicy: Qt.StrongFocus
            Accessible.name: root.platform.name || ""
            implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
            onClicked: root.toggleExpand()

            // The whole header takes clicks, the space between name and chevron included.
            background: Item {}
            contentItem: RowLayout {
                spacing: 12

                AssetImage {
                    objectName: "platformLogo"
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                    name: root.platform.asset || ""
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: root.platform.name || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.appFont(16, Font.DemiBold)
                    color: root.colors.primaryLabel
                }
                GlassCircleTint {
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    color: root.colors.appBackground

                    SymbolImage {
                        objectName: "platformChevron"
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        name: "chevron.up"
                        pointSize: 16
                        weight: Font.Medium
                        color: root.colors.primaryLabel
                        // Points down while the card is closed.
                        rotation: root.isExpanded ? 0 : 180
                        Behavior on rotation { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
                    }
                }
            }
        }

        Item {
            objectName: "platformFeatures_" + (root.platform.raw || "")
            visible: root.isExpanded
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            implicitHeight: features.implicitHeight

            GlassCard { anchors.fill: parent }

            ColumnLayout {
                id: features
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 4

                Repeater {
                    model: root.isExpanded ? root.features : []
                    delegate: ColumnLayout {
                        id: entry
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        spacing: 4

                        FeatureToggleRow {
                            Layout.fillWidth: true
                            feature: entry.modelData
                            isEnabled: root.viewModel !== null
                                       && root.viewModel.featureStates[entry.modelData.featureId] === true
                            onToggled: (on) => {
                                if (root.viewModel !== null)
                                    root.viewModel.requestToggleFeature(entry.modelData.featureId, on)
                            }
                        }
                        Rectangle {
                            objectName: "featureDivider"
                            visible: entry.index < root.features.length - 1
                            Layout.fillWidth: true
                            Layout.leftMargin: 16
                            Layout.rightMargin: 16
                            implicitHeight: 1
                            color: Qt.rgba(root.colors.primaryLabel.r, root.colors.primaryLabel.g,
                                           root.colors.primaryLabel.b, 0.1)
                        }
                    }
                }
            }
        }
    }
}
