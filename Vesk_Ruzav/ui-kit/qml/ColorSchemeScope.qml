import QtQuick
import VeskRuzav.UiKit

// Forces a colour scheme on everything inside it: "light" or "dark" (an empty text follows the
// surroundings). Kit components and Theme.palette(item) read the nearest forcing ancestor.
Item {
    property string colorScheme: ""
}
