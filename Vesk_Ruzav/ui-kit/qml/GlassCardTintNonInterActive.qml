import QtQuick
import VeskRuzav.UiKit

// GlassCardTint at corner radius 26 whose glass does not react to the pointer.
GlassCardTint {
    radius: 26
    glassInteractive: false
}
