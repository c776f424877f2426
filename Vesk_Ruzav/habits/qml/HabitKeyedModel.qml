import QtQuick

// A list of keys (one role, `key`) that follows a list of ids with the fewest changes: rows of ids that
// stay are kept (moved when the order changed), so the views made for them keep their state when the
// list they show is rebuilt (a card's confetti, a section's cards).
//
//     HabitKeyedModel { id: keys }
//     onItemsChanged: keys.follow(items.map(item => item.id))
ListModel {
    id: root

    function follow(ids) {
        for (let i = root.count - 1; i >= 0; --i) {
            if (ids.indexOf(root.get(i).key) < 0)
                root.remove(i)
        }
        for (let i = 0; i < ids.length; ++i) {
            let found = -1
            for (let j = i; j < root.count; ++j) {
                if (root.get(j).key === ids[i]) {
                    found = j
                    break
                }
            }
            if (found < 0)
                root.insert(i, { key: ids[i] })
            else if (found !== i)
                root.move(found, i, 1)
        }
    }
}
