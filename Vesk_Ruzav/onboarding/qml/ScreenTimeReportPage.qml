import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects as Effects
import VeskRuzav.UiKit

// The layout the report and good-news screens share: a centred block of a lead text, a large figure in
// the purple-to-blue gradient and a closing text, an optional footnote, and "Continue".
Rectangle {
    id: root

    // Shown as given (the caller translates and fills in numbers).
    property string lead
    property string figure
    property string closing
    property string footnote
    // Styled text of the lead (a number in purple), when set in place of `lead`.
    property string styledLead
    property bool continueEnabled: true

    signal continueClicked()

    readonly property var colors: Theme.palette(root)
    // Shader effects draw only with a hardware renderer.
    readonly property bool effectsAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    color: colors.appBackground

    ColumnLayout {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(650, parent.width)
        height: parent.height
        spacing: 0

        Item { Layout.fillHeight: true }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 8

            Text {
                objectName: "reportLead"
                Layout.fillWidth: true
                text: root.styledLead !== "" ? root.styledLead : root.lead
                textFormat: root.styledLead !== "" ? Text.StyledText : Text.PlainText
                font: Theme.appFont(18, Font.DemiBold)
                color: root.colors.primaryLabel
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: figureText.implicitHeight + 32

                Text {
                    id: figureText
                    objectName: "reportFigure"
                    anchors.centerIn: parent
                    text: root.figure
                    textFormat: Text.PlainText
                    font: Theme.appFont(56, Font.Bold)
                    // Without shader effects the figure is drawn in the gradient's middle colour.
                    color: "#7C5CF0"
                    visible: !root.effectsAvailable
                }
                Effects.LinearGradient {
                    anchors.fill: figureText
                    visible: root.effectsAvailable
                    source: figureText
                    start: Qt.point(0, 0)
                    end: Qt.point(width, 0)
                    gradient: Gradient {
                        GradientStop { position: 0; color: root.LayoutMirroring.enabled ? "#0A84FF" : "#AF52DE" }
                        GradientStop { position: 1; color: root.LayoutMirroring.enabled ? "#AF52DE" : "#0A84FF" }
                    }
                }
            }
            Text {
                objectName: "reportClosing"
                Layout.fillWidth: true
                text: root.closing
                textFormat: Text.PlainText
                font: Theme.appFont(18, Font.DemiBold)
                color: root.colors.primaryLabel
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }

        Item { Layout.fillHeight: true }

        Text {
            objectName: "reportFootnote"
            visible: root.footnote !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.bottomMargin: 16
            text: root.footnote
            textFormat: Text.PlainText
            font: Theme.appFont(14, Font.DemiBold)
            color: root.colors.secondaryLabel
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        MainCTAButton {
            objectName: "reportContinue"
            Layout.fillWidth: true
            Layout.bottomMargin: 16
            padding: 20
            title: "Continue"
            isEnabled: root.continueEnabled
            onAction: root.continueClicked()
        }
    }
}
