import QtQuick
import VeskRuzav.UiKit

// Shows its content in the selected language: the content is built inside it (declare it as the only
// child), laid out right to left for Arabic, and built afresh when the language changes, so every text,
// date and number in it follows the new language at once and its transient state starts over.
//
//     AppLanguageModifier {
//         anchors.fill: parent
//         MyScreen { }
//     }
//
// The window's root view, every sheet and every card content wrap themselves in it.
Item {
    id: root

    // The content, built once per language.
    default property Component content
    readonly property Item contentItem: loader.item
    readonly property string languageCode: LanguageManager.languageCode

    implicitWidth: loader.item ? loader.item.implicitWidth : 0
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    LayoutMirroring.enabled: LanguageManager.isRightToLeft
    LayoutMirroring.childrenInherit: true

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: root.content
    }

    onLanguageCodeChanged: {
        loader.sourceComponent = null
        loader.sourceComponent = root.content
    }
}
