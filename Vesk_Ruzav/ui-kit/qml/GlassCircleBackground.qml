import QtQuick
import VeskRuzav.UiKit

// The glass recipe as the largest circle centred in the item, placed behind content.
GlassRecipeBackground {
    shape: "circle"
}
