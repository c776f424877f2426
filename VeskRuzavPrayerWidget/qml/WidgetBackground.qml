import QtQuick

// The widget's full-bleed background: the prayer core's waqt picture (PrayerBackground) where the
// program carries it, else a colour wash of the same waqt key under the same shading.
Item {
    id: root

    // A waqt's case name, "" for none.
    property string waqt
    // "Small" for the small family, "" otherwise.
    property string set
    // The prayer core's PrayerBackground component, "" when the program has none.
    property url pictureSource

    readonly property string key: {
        switch (waqt) {
        case "fajr": return "fajr"
        case "zawal": case "dhuhr": case "jumma": return "dhuhr"
        case "asr": return "asr"
        case "maghrib": return "maghrib"
        case "isha": return "isha"
        default: return "duha"
        }
    }
    readonly property var washes: ({
        "fajr": ["#1B2A4E", "#6B5B95"],
        "duha": ["#3C8DD0", "#E9C46A"],
        "dhuhr": ["#1F6FD1", "#7CC4F2"],
        "asr": ["#9A5B16", "#E0A13A"],
        "maghrib": ["#4E2A68", "#E07A43"],
        "isha": ["#0B1026", "#22345C"]
    })

    Loader {
        id: picture
        anchors.fill: parent
        active: root.pictureSource.toString() !== ""
        source: active ? root.pictureSource : ""
        onLoaded: {
            item.waqt = Qt.binding(() => root.waqt)
            item.set = Qt.binding(() => root.set)
        }
    }

    Item {
        anchors.fill: parent
        visible: !picture.active

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: root.washes[root.key][0] }
                GradientStop { position: 1; color: root.washes[root.key][1] }
            }
        }
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.08)
        }
        Rectangle {
            id: shade
            anchors.fill: parent
            readonly property bool mirrored: root.LayoutMirroring.enabled
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, shade.mirrored ? 0 : 0.40) }
                GradientStop { position: shade.mirrored ? 0.25 : 0.45; color: Qt.rgba(0, 0, 0, shade.mirrored ? 0 : 0.15) }
                GradientStop { position: shade.mirrored ? 0.55 : 0.75; color: Qt.rgba(0, 0, 0, shade.mirrored ? 0.15 : 0) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, shade.mirrored ? 0.40 : 0) }
            }
        }
    }
}
