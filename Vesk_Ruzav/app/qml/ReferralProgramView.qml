import QtQuick

// The referral programme.
ScreenPlaceholder {
    objectName: "referralProgramView"
    symbol: "person"
}
