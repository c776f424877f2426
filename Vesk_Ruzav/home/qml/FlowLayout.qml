import QtQuick
import VeskRuzav.Home

// Places its visible children left to right at their implicit sizes and wraps to a new row when the next
// one would overflow the width (FlowLayout in C++ does the arithmetic). Rows start at the leading edge
// (the right one in right-to-left layouts) and hang from the top. The item's implicit height is what its
// rows take at its width; its implicit width is the one row it would make with the width open. It lays
// out again when its width or a child's size changes.
//
//     FlowLayout {
//         width: parent.width
//         spacing: 8
//         Repeater { model: words; delegate: Chip { ... } }
//     }
Item {
    id: root

    property real spacing: 8

    // The children laid out, in order: the visible items other than repeaters.
    function placedChildren() {
        const placed = []
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            if (child.visible && !(child instanceof Repeater))
                placed.push(child)
        }
        return placed
    }

    function relayout() {
        const placed = placedChildren()
        const sizes = placed.map(child => Qt.size(child.implicitWidth, child.implicitHeight))
        const open = FlowLayoutArithmetic.arrange(sizes, -1, spacing)
        implicitWidth = open.width
        const laid = FlowLayoutArithmetic.arrange(sizes, width, spacing)
        implicitHeight = laid.height
        const mirrored = LayoutMirroring.enabled
        for (let i = 0; i < placed.length; ++i) {
            const child = placed[i]
            child.width = sizes[i].width
            child.height = sizes[i].height
            const point = laid.positions[i]
            child.x = mirrored ? width - point.x - sizes[i].width : point.x
            child.y = point.y
        }
    }

    property var watched: []
    function watchChildren() {
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            if (watched.indexOf(child) >= 0)
                continue
            watched.push(child)
            child.implicitWidthChanged.connect(root.scheduleLayout)
            child.implicitHeightChanged.connect(root.scheduleLayout)
            child.visibleChanged.connect(root.scheduleLayout)
        }
        watched = watched.filter(child => child !== null && child.parent === root)
        scheduleLayout()
    }
    function scheduleLayout() {
        if (root !== null)
            Qt.callLater(root.relayout)
    }

    onChildrenChanged: watchChildren()
    onWidthChanged: scheduleLayout()
    onSpacingChanged: scheduleLayout()
    LayoutMirroring.onEnabledChanged: scheduleLayout()
    Component.onCompleted: watchChildren()
}
