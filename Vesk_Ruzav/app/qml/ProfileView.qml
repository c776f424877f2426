import QtQuick

// The profile and account screen (under the shell's "Profile" title).
ScreenPlaceholder {
    objectName: "profileView"
    symbol: "person.fill"
}
