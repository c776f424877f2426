import QtQuick
import VeskRuzav.Parental as Parental

// One child device's details, pushed on the Parental tab's stack with the device's record.
Parental.DeviceDetailsView {
}
