import QtQuick

// The add-child guide card's content (placeholder). Interface:
//   signal continueRequested()          "I have got the code"
Item {
    signal continueRequested()
}
