import QtQuick

// The profile's referral card (placeholder, invitation or the account's code).
Item {
    objectName: "referralProfileCard"
}
