import QtQuick

// The content of a card the tracker presents (the date picker, a prayer's sub-habits), made from
// `component` with the tracker's view model and filling this item. It passes on the content's `closed()`
// and, when the content has one, its `dateSelected(day)`. Without a component it stays empty.
Item {
    id: root

    property var component: null
    property var viewModel: null
    readonly property var contentItem: holder.made

    signal closed()
    signal dateSelected(string day)

    QtObject {
        id: holder
        property var made: null
    }

    function build() {
        if (holder.made) {
            holder.made.destroy()
            holder.made = null
        }
        if (!root.component)
            return
        const made = root.component.createObject(root, { "viewModel": root.viewModel })
        if (!made)
            return
        made.width = Qt.binding(() => root.width)
        made.height = Qt.binding(() => root.height)
        if (made.closed !== undefined)
            made.closed.connect(root.closed)
        if (made.dateSelected !== undefined)
            made.dateSelected.connect(root.dateSelected)
        holder.made = made
    }

    onComponentChanged: build()
    Component.onCompleted: build()
}
