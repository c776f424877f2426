import QtQuick
import VeskRuzav.UiKit
import VeskRuzav.ParentalChild

// The parent gate's sheet: the lock-PIN prompt with the gate's title and the length of an unlock, 24
// points in from the sides and 44 from the top and bottom, and the kit's close button. It reports a
// granted unlock with `unlocked`; the presenter closes it then. Shown in a 360-point wide card.
Rectangle {
    id: sheet
    objectName: "parentGateSheet"

    signal unlocked()

    color: Theme.palette(sheet).appBackground
    implicitWidth: 360
    implicitHeight: entry.implicitHeight + 88

    LockPinEntry {
        id: entry
        objectName: "parentGateEntry"
        x: 24
        y: 44
        width: parent.width - 48
        title: qsTrId("Parent: enter the lock PIN")
        subtitle: entry.lengthSubtitle
        onUnlocked: sheet.unlocked()
    }

    MacCloseButton { objectName: "parentGateSheetClose" }
}
