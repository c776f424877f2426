import QtQuick
import VeskRuzav.UiKit

// The glass recipe as a capsule, placed behind content:
//
//     Text { ...; GlassCapsuleBackground { anchors.fill: parent; z: -1 } }
GlassRecipeBackground {
    shape: "capsule"
}
