import QtQuick

// "Who is this Mac for?": reports the role ("personal", "family_child" or "fleet") once it is settled:
// at once for personal, after the pairing or enrolment form succeeded for the others.
Item {
    objectName: "deviceRoleChooserView"
    signal chosen(string role)
}
