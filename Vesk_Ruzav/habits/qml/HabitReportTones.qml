import QtQuick
import VeskRuzav.UiKit

// The system colours of the habit report pages in one appearance, their figures in the selected
// language ("12%", "3d", "12/35") and the day keys ("yyyy-MM-dd") by which they tell today and the
// days after it.
//
//     HabitReportTones { id: tones; dark: Theme.isDarkAt(root) }
QtObject {
    property bool dark: false

    readonly property color red: dark ? "#FF453A" : "#FF3B30"
    readonly property color orange: dark ? "#FF9F0A" : "#FF9500"
    readonly property color green: dark ? "#30D158" : "#34C759"
    readonly property color blue: dark ? "#0A84FF" : "#007AFF"
    readonly property color grey: "#8E8E93"
    readonly property color tertiaryFill: dark ? Qt.rgba(118 / 255, 118 / 255, 128 / 255, 0.24)
                                               : Qt.rgba(118 / 255, 118 / 255, 128 / 255, 0.12)
    readonly property color quaternaryFill: dark ? Qt.rgba(118 / 255, 118 / 255, 128 / 255, 0.18)
                                                 : Qt.rgba(116 / 255, 116 / 255, 128 / 255, 0.08)
    readonly property color gridLine: Qt.rgba(142 / 255, 142 / 255, 147 / 255, 0.25)

    function numberText(value) {
        return Theme.count(value === undefined || value === null ? 0 : value)
    }
    function percentText(value) {
        return qsTrId("%lld%").replace("%lld", numberText(value))
    }
    function daysText(value) {
        return qsTrId("%lldd").replace("%lld", numberText(value))
    }
    function fractionText(count, total) {
        return qsTrId("%lld/%lld").replace("%lld", numberText(count)).replace("%lld", numberText(total))
    }

    function pad(number) {
        return number < 10 ? "0" + number : "" + number
    }

    // The day of a report date: a C++ date arrives as the start of its day in UTC, so its UTC fields
    // are the calendar day whatever the computer's zone; a text is read as "yyyy-MM-dd". "" for none.
    function dayKey(value) {
        if (value === null || value === undefined)
            return ""
        if (typeof value === "string")
            return value.length >= 10 ? value.substring(0, 10) : ""
        if (!(value instanceof Date) || isNaN(value.getTime()))
            return ""
        return value.getUTCFullYear() + "-" + pad(value.getUTCMonth() + 1) + "-" + pad(value.getUTCDate())
    }

    // The day of the month of a report date (0 for none).
    function dayOfMonth(value) {
        const key = dayKey(value)
        return key === "" ? 0 : parseInt(key.substring(8, 10), 10)
    }

    // Whether the day lies after `today` (never when either is unknown).
    function isFuture(key, today) {
        return key !== "" && today !== "" && key > today
    }
}
