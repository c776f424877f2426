import QtQuick
import VeskRuzav.Parental as Parental

// The Parental tab's screen: the parental area's screen, given the tab's stack for the routes it pushes
// (a device's details, the emergency codes).
Parental.ParentalControlView {
    property string symbol: "figure.and.child.holdinghands"
}
