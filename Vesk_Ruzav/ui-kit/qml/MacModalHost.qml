import QtQuick
import VeskRuzav.UiKit

// Draws the card stack over the whole window, bottom card first; each card fades in and out. The root
// view lays it over its content (inside its AppLanguageModifier):
//
//     MacModalHost { anchors.fill: parent }
Item {
    id: host

    property var presenter: MacModalPresenter

    ListView {
        id: stack
        anchors.fill: parent
        // Nothing to click while no card is shown (or the last one fades out): the window below answers.
        enabled: host.presenter !== null && host.presenter.count > 0
        interactive: false
        keyNavigationEnabled: false
        highlightFollowsCurrentItem: false
        currentIndex: -1
        model: host.presenter

        // Every card covers the whole host; the slots themselves take no room, so the cards lie on top
        // of each other in stack order.
        delegate: Item {
            id: slot
            required property int index
            required property string cardId
            required property var view
            width: stack.width
            height: 0
            z: index

            // A card being removed fades out without answering clicks or keys.
            ListView.onRemove: {
                slot.enabled = false
                if (cardLoader.item)
                    cardLoader.item.leaving = true
            }

            Loader {
                id: cardLoader
                objectName: "cardSlot"
                width: host.width
                height: host.height
                sourceComponent: slot.view
            }
        }

        add: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.InOutQuad }
        }
        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: 200; easing.type: Easing.InOutQuad }
        }
    }
}
