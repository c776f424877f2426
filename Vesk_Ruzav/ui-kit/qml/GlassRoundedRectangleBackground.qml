import QtQuick
import VeskRuzav.UiKit

// The glass recipe as a rounded rectangle of `radius`, placed behind content.
GlassRecipeBackground {
    shape: "roundedRectangle"
}
