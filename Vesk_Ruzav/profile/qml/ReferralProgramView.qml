import QtQuick

// The referral programme screen.
Item {
    objectName: "referralProgramView"
}
