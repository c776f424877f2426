pragma Singleton
import QtQuick
import VeskRuzav.UiKit

// The application's palette and fonts.
//
// Every palette colour has a light and a dark value. `Theme.appBackground` and its siblings follow the
// application's appearance; a view inside a subtree that forces a scheme (ColorSchemeScope, or any
// ancestor item or window declaring `property string colorScheme: "dark"`) reads its colours with
// `Theme.palette(item)`, which finds the scheme where the item sits:
//
//     readonly property var colors: Theme.palette(root)
//     color: colors.cardBackground
//
// Fonts: `font: Theme.appFont(17, Font.Bold)`.
QtObject {
    id: theme

    // The application's appearance.
    readonly property bool isDark: Appearance.isDark
    // The application's green for filled buttons and selections, the same in both appearances (the
    // palette's dark accent is too light under white text).
    readonly property color appGreen: "#34C759"
    // Surfaces take the system's glass look (newer systems) or the solid one.
    readonly property bool glassSurfaces: Appearance.glassSurfaces

    readonly property var lightColors: KitResources.colors(false)
    readonly property var darkColors: KitResources.colors(true)

    function colors(dark) {
        return dark ? darkColors : lightColors
    }

    // Whether `item` draws in the dark scheme: the nearest ancestor (or the window) that forces a
    // scheme decides, else the application's appearance. Reads every step, so a binding follows
    // reparenting and scheme changes.
    function isDarkAt(item) {
        for (let p = item; p; p = p.parent) {
            const scheme = p.colorScheme
            if (scheme === "dark")
                return true
            if (scheme === "light")
                return false
        }
        const window = item ? KitResources.windowOf(item) : null
        if (window) {
            const scheme = window.colorScheme
            if (scheme === "dark")
                return true
            if (scheme === "light")
                return false
        }
        return isDark
    }

    function palette(item) {
        return colors(isDarkAt(item))
    }

    readonly property var current: colors(isDark)
    readonly property color appBackground: current.appBackground
    readonly property color cardBackground: current.cardBackground
    readonly property color cardTint: current.cardTint
    readonly property color raisedBackground: current.raisedBackground
    readonly property color selectionFill: current.selectionFill
    readonly property color noteCardBackground: current.noteCardBackground
    readonly property color accentGreen: current.accentGreen
    readonly property color accentTeal: current.accentTeal
    readonly property color primaryLabel: current.primaryLabel
    readonly property color secondaryLabel: current.secondaryLabel

    // The rounded system face does not exist on this desktop; the application font stands in for it.
    readonly property string fontFamily: Qt.application.font.family

    // The application's font: the system face at `size` points and `weight` (Font.Normal, Font.Medium,
    // Font.DemiBold, Font.Bold, ...).
    function appFont(size, weight) {
        return Qt.font({
            family: fontFamily,
            pixelSize: size,
            weight: weight === undefined ? Font.Normal : weight
        })
    }

    // A count in the selected language's digits ("1204"; Arabic digits in Arabic), and a translated
    // text's digits written the same way ("12 AM").
    function count(value) {
        return KitResources.count(value)
    }
    function localeDigits(text) {
        return KitResources.withLocaleDigits(text)
    }

    // The first of the symbol and its fallbacks that can be drawn.
    function availableSymbolName(name, fallbacks) {
        return KitResources.availableSymbolName(name, fallbacks === undefined ? [] : fallbacks)
    }
}
