import QtQuick

// The Safe Internet step; reports whether Safe Internet was on when it ended.
Item {
    objectName: "safeInternetOnboardingView"
    property bool requiresSetup: false
    signal completed(bool safeInternetOn)
}
