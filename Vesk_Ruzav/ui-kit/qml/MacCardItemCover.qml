import QtQuick
import VeskRuzav.UiKit

// Shows a card built from `item` while it holds a value. The card's content receives the item as its
// required property `item`:
//
//     MacCardItemCover {
//         id: details
//         size: Qt.size(520, 600)
//         card: Component { DeviceDetails { required property var item } }
//     }
//     ... details.item = device
//
// The item's identity is its `id` when it has one, else the value itself: another identity replaces
// the card (no `dismiss`); the same identity keeps the card as it is. Closing sets `item` to null and
// emits `dismiss` once; the screen going away removes the card silently.
Item {
    id: cover

    property var item: null
    property bool interactiveDismiss: true
    property size size: Qt.size(480, 360)
    property Component card: null
    readonly property string cardId: MacModalPresenter.newCardId()

    signal dismiss()

    function close() {
        item = null
    }

    function identityOf(value) {
        if (value === null || value === undefined)
            return null
        if (value.id !== undefined && value.id !== null)
            return value.id
        return value
    }

    visible: false

    QtObject {
        id: coverState
        property bool completed: false
        property var shownIdentity: null
    }

    Component {
        id: layerComponent

        MacCardLayer {
            cardId: cover.cardId
            content: cover.card
            contentProperties: ({ item: cover.item })
            size: cover.size
            interactiveDismiss: cover.interactiveDismiss
            closeAction: cover.close
        }
    }

    onItemChanged: {
        if (!coverState.completed)
            return
        const identity = identityOf(item)
        if (identity === coverState.shownIdentity)
            return
        coverState.shownIdentity = identity
        if (identity !== null) {
            MacModalPresenter.present(cardId, layerComponent, interactiveDismiss ? cover.close : null)
        } else {
            MacModalPresenter.present(cardId, null)
            dismiss()
        }
    }

    Component.onCompleted: {
        coverState.completed = true
        coverState.shownIdentity = identityOf(item)
        if (coverState.shownIdentity !== null)
            MacModalPresenter.present(cardId, layerComponent, interactiveDismiss ? cover.close : null)
    }
    Component.onDestruction: MacModalPresenter.present(cardId, null)
}
