import QtQuick

// The sign-in card of the profile: who this Mac is for, then the browser sign-in or the pairing or
// enrolment form; `closed()` when the choice is complete or the card is dismissed.
Item {
    objectName: "signInRoleSheet"
    signal closed()
}
