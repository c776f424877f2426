import QtQuick
import QtQuick.Layouts
import VeskRuzav.UiKit

// A page of the managed device screen's page stack: the title bar with its back button over the page's
// content.
Item {
    id: root

    property var model: null
    property string title
    property var backAction: null

    MacScreenTitle {
        id: titleBar
        anchors.left: parent.left
        anchors.right: parent.right
        title: root.title
        showsBack: true
        backAction: root.backAction
    }
}
