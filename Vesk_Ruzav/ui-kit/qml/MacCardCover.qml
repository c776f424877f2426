import QtQuick
import VeskRuzav.UiKit

// Shows `card` as an in-window card while `isPresented` is true. Place it anywhere in the screen that
// owns the card; while the screen exists the card can show, and it goes with the screen.
//
//     MacCardCover {
//         id: editor
//         size: Qt.size(560, 520)
//         card: Component { EditorSheet { } }
//         onDismiss: viewModel.reload()
//     }
//     ... editor.isPresented = true
//
// Closing it (backdrop click or Escape when `interactiveDismiss`, or macCardDismiss from inside) sets
// `isPresented` to false and emits `dismiss` once; the screen going away removes the card silently.
Item {
    id: cover

    property bool isPresented: false
    property bool interactiveDismiss: true
    property size size: Qt.size(480, 360)
    property Component card: null
    // This cover's identifier in the stack.
    readonly property string cardId: MacModalPresenter.newCardId()

    signal dismiss()

    function close() {
        isPresented = false
    }

    visible: false

    QtObject {
        id: coverState
        property bool completed: false
    }

    Component {
        id: layerComponent

        MacCardLayer {
            cardId: cover.cardId
            content: cover.card
            size: cover.size
            interactiveDismiss: cover.interactiveDismiss
            closeAction: cover.close
        }
    }

    function show() {
        MacModalPresenter.present(cardId, layerComponent, interactiveDismiss ? cover.close : null)
    }

    onIsPresentedChanged: {
        if (!coverState.completed)
            return
        if (isPresented) {
            show()
        } else {
            MacModalPresenter.present(cardId, null)
            dismiss()
        }
    }

    Component.onCompleted: {
        coverState.completed = true
        if (isPresented)
            show()
    }
    Component.onDestruction: MacModalPresenter.present(cardId, null)
}
